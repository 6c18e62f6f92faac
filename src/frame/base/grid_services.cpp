/*
 * Shared helpers over the two grid kinds, a data grid and a tree list, that pick the concrete type
 * with qobject_cast and work through its columns and data source. Column layouts, footers,
 * editable columns and bands are driven by comma lists, read with GetItemCount and GetListItem
 * from item 1 and matched to columns by position or by trimmed field name. Other helpers read cell
 * texts to total columns, compute a value from fields of the current row, paint header and band
 * cells, and export the visible columns to an Excel file. A widget of neither grid kind yields no
 * columns, no source and empty texts.
 */
#include "frame/base/grid_services.h"

#include <QFileDialog>
#include <QPainter>

#include "charset/chinese_convert.h"
#include "frame/core/comma_list.h"
#include "frame/core/data_set_services.h"
#include "frame/core/interface_state.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/ui/cell_values.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/header_paint.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/grid_view_support.h"
#include "platform/ui/xls_writer.h"

namespace {

// Builds the columns of a grid or tree list from the comma lists.
void buildColumns(ui::GridColumns* columns, const QString& fields, const QString& captions, const QString& widths,
                  const QString& moneyMarks)
{
    // Every listed field first becomes a hidden column. Only the first fields that have a caption
    // are made visible, so trailing fields stay as hidden columns. Example: fields "a,b,c" with
    // captions "A,B" leave column c hidden.
    columns->clear();
    const int fieldCount = GetItemCount(fields);
    for (int k = 1; k <= fieldCount; ++k)
        columns->add(TrimBlanks(GetListItem(fields, k)))->setVisible(false);
    const int captionCount = qMin(GetItemCount(captions), columns->count());
    for (int k = 1; k <= captionCount; ++k) {
        ui::GridColumn* column = columns->at(k - 1);
        column->setCaption(TrimBlanks(GetListItem(captions, k)));
        column->setVisible(true);
    }
    // Widths, like captions and money marks, apply by position and stop at the shorter of the list
    // and the column count.
    const int widthCount = qMin(GetItemCount(widths), columns->count());
    for (int k = 1; k <= widthCount; ++k)
        columns->at(k - 1)->setWidth(TextToInt(GetListItem(widths, k)));
    const int markCount = qMin(GetItemCount(moneyMarks), columns->count());
    for (int k = 1; k <= markCount; ++k) {
        // A "$" mark turns the column at that position into a right-aligned money column through
        // ChangeColumnClass.
        if (TrimBlanks(GetListItem(moneyMarks, k)) == QLatin1String("$"))
            ChangeColumnClass(columns, columns->at(k - 1), ui::EditorKind::Money);
    }
}

// The columns a list names by field, in list order; fields without a column are skipped.
QList<ui::GridColumn*> listedColumns(ui::GridColumns* columns, const QString& list)
{
    QList<ui::GridColumn*> found;
    const int count = GetItemCount(list);
    for (int k = 1; k <= count; ++k) {
        if (ui::GridColumn* column = columns->byField(TrimBlanks(GetListItem(list, k))))
            found.append(column);
    }
    return found;
}

QString cellText(QAbstractItemView* grid, int row, int column)
{
    // Any widget that is neither a data grid nor a tree list gives an empty text.
    if (auto* g = qobject_cast<ui::DataGrid*>(grid))
        return g->cellText(row, column);
    if (auto* t = qobject_cast<ui::DataTreeList*>(grid))
        return t->cellText(row, column);
    return QString();
}

int rowCountOf(QAbstractItemView* grid)
{
    const ui::DataSource* source = GridSourceOf(grid);
    // No source counts as zero rows, so the totals below then sum nothing.
    return source ? source->rowCount() : 0;
}

void setFooterVisible(QAbstractItemView* grid)
{
    if (auto* g = qobject_cast<ui::DataGrid*>(grid))
        g->setFooterVisible(true);
    else if (auto* t = qobject_cast<ui::DataTreeList*>(grid))
        t->setFooterVisible(true);
}

// Draws a header or band cell: the fill, the caption centred at 11 pixels, raised edges.
void drawHeaderCell(ui::DataGrid* grid, QPainter* painter, const QRect& rect, const QString& caption,
                    const QColor& fill)
{
    painter->save();
    QFont font = grid->font();
    font.setPixelSize(11);
    painter->setFont(font);
    painter->setClipRect(rect);
    // An invalid fill colour falls back to the palette's button colour.
    painter->fillRect(rect, fill.isValid() ? fill : grid->palette().button().color());
    painter->setPen(grid->palette().buttonText().color());
    const QFontMetrics metrics(font);
    // The caption is centred by hand. Example: a 100-pixel-wide cell and a caption 40 pixels wide
    // give x = left + 30.
    const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(caption)) / 2;
    const int y = rect.top() + (rect.height() - metrics.height()) / 2;
    painter->drawText(QRect(x, y, metrics.horizontalAdvance(caption), metrics.height()), Qt::AlignCenter, caption);
    ui::drawRaisedFrame(*painter, rect, ui::HeaderLook::Standard, grid->palette());
    // save and restore keep the font, clip and pen changes from reaching the rest of the painting.
    painter->restore();
}

}  // namespace

ui::GridColumns* GridColumnsOf(QAbstractItemView* grid)
{
    if (auto* g = qobject_cast<ui::DataGrid*>(grid))
        return g->columns();
    if (auto* t = qobject_cast<ui::DataTreeList*>(grid))
        return t->columns();
    return nullptr;
}

ui::DataSource* GridSourceOf(QAbstractItemView* grid)
{
    if (auto* g = qobject_cast<ui::DataGrid*>(grid))
        return g->source();
    if (auto* t = qobject_cast<ui::DataTreeList*>(grid))
        return t->source();
    return nullptr;
}

QString GridFieldTypeName(QAbstractItemView* grid, const QString& field)
{
    const ui::DataSource* source = GridSourceOf(grid);
    // Empty when the grid has no source or the source has no such field.
    if (!source || !source->hasField(field))
        return QString();
    // A dataset's field names its own kind.
    if (auto* dataSource = qobject_cast<const ui::DataSetSource*>(source))
        if (const db::Field* bound = dataSource->dataSet() ? dataSource->dataSet()->findField(field) : nullptr)
            return GetFieldTypeName(*bound);
    // A source that is not backed by a dataset, or a field the dataset cannot find, uses the
    // source's generic field kind.
    return db::gridKindName(source->fieldKind(field));
}

bool SetGridColumns(ui::DataGrid* grid, const QString& fields, const QString& captions, const QString& widths,
                    const QString& moneyMarks)
{
    // A grid needs both fields and captions; the tree list below only needs captions.
    if (!grid || fields.isEmpty() || captions.isEmpty())
        return false;
    buildColumns(grid->columns(), fields, captions, widths, moneyMarks);
    return true;
}

bool SetTreeColumns(ui::DataTreeList* tree, const QString& fields, const QString& captions, const QString& widths,
                    const QString& moneyMarks)
{
    if (!tree || captions.isEmpty())
        return false;
    buildColumns(tree->columns(), fields, captions, widths, moneyMarks);
    return true;
}

bool SetGridBands(ui::DataGrid* grid, const QString& bandCaptions, const QString& bandCounts)
{
    if (!grid || IsBlank(bandCaptions))
        return false;
    ui::GridColumns* columns = grid->columns();
    grid->setBandsVisible(true);
    // The bands are laid out afresh, so building the grid again gives the same bands.
    QList<ui::GridBand> bands;
    // next is the first column not yet given to a band; each band takes the following count
    // columns.
    int next = 0;
    const int bandCount = GetItemCount(bandCaptions);
    for (int i = 1; i <= bandCount; ++i) {
        ui::GridBand band;
        band.caption = GetListItem(bandCaptions, i);
        // A count of zero or less gives the band no columns and leaves its width unset.
        const int count = TextToInt(GetListItem(bandCounts, i));
        if (count > 0) {
            int width = 0;
            for (int c = next; c < next + count && c < columns->count(); ++c) {
                columns->at(c)->setBandIndex(i - 1);
                width += columns->at(c)->width();
            }
            // The first band's width leaves out the first column. Example: counts "2,3" over
            // widths 50, 60, 70, 80 and 90 give band 0 a width of 110 - 50 = 60 and band 1 a width
            // of 240.
            if (next == 0 && columns->count() > 0)
                width -= columns->at(0)->width();
            band.width = width;
            next += count;
        }
        bands.append(band);
    }
    // The band list is replaced as a whole rather than appended to.
    columns->setBands(bands);
    return true;
}

bool SetGridFooter(ui::DataGrid* grid, const QString& footerFields)
{
    QString caption = QStringLiteral("合  计");
    // With Big5Mode 1 the caption is shown in traditional characters.
    if (Big5Mode == 1)
        caption = ToTraditional(caption);
    const QList<ui::GridColumn*> listed = listedColumns(grid->columns(), footerFields);
    for (int i = 0; i < listed.size(); ++i) {
        // The first listed column shows the caption as its footer text, through the Count type;
        // GetFooterValue returns summaryFormat for that type. Every later listed column is summed.
        if (i == 0) {
            listed[i]->setSummaryType(ui::SummaryType::Count);
            listed[i]->setSummaryFormat(caption);
        } else {
            listed[i]->setSummaryType(ui::SummaryType::Sum);
        }
    }
    grid->setFooterVisible(true);
    return true;
}

void SetFooterType(QAbstractItemView* grid, const QString& footerFields, int footerType)
{
    ui::GridColumns* columns = GridColumnsOf(grid);
    if (!columns || IsBlank(footerFields))
        return;
    // 1 sums, 2 counts, and any other value clears the summary of the listed columns.
    const ui::SummaryType type = footerType == 1   ? ui::SummaryType::Sum
                                 : footerType == 2 ? ui::SummaryType::Count
                                                   : ui::SummaryType::None;
    for (ui::GridColumn* column : listedColumns(columns, footerFields)) {
        column->setSummaryType(type);
        column->setSummaryFormat(QStringLiteral("0.00"));
    }
    // The footer is shown even when the type clears the summaries.
    setFooterVisible(grid);
}

void SetEditColumns(ui::DataGrid* grid, const QString& editFields)
{
    ui::GridColumns* columns = grid->columns();
    // All columns become read-only first, so only the listed ones end up editable.
    for (ui::GridColumn* column : columns->all()) {
        column->setReadOnly(true);
        column->setColor(ui::kReadOnlyColumnColor);
    }
    // With no edit list the row indicator keeps its setting.
    if (IsBlank(editFields))
        return;
    for (ui::GridColumn* column : listedColumns(columns, editFields)) {
        column->setReadOnly(false);
        column->setColor(ui::kEditableColumnColor);
    }
    grid->setIndicatorVisible(false);
}

ui::GridColumn* ChangeColumnClass(ui::GridColumns* columns, ui::GridColumn* column, ui::EditorKind kind)
{
    // The column at the same position is replaced by a new one, which is returned.
    ui::GridColumn* replaced = columns->replace(columns->indexOf(column));
    replaced->setEditorKind(kind);
    // Only money and number editors are right-aligned here.
    if (kind == ui::EditorKind::Money || kind == ui::EditorKind::Number)
        replaced->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return replaced;
}

double CalcGridFields(QAbstractItemView* grid, const QString& fields, const QString& target, int kind, bool post)
{
    ui::DataSource* source = GridSourceOf(grid);
    // A missing or read-only source returns 0 without reading any field.
    if (!source || source->isReadOnly())
        return 0;
    // Kind 1 multiplies, so it starts from 1; kind 0 sums and kind 2 alternates differences, both
    // starting from 0. Any other kind leaves the value at 0.
    double value = kind == 1 ? 1 : 0;
    const int row = source->currentRow();
    const int count = GetItemCount(fields);
    for (int k = 1; k <= count; ++k) {
        const double v = ui::valueAsNumber(source->value(row, TrimBlanks(GetListItem(fields, k))));
        if (kind == 0)
            value += v;
        else if (kind == 1)
            value *= v;
        else if (kind == 2)
            value = v - value;
    }
    // With a blank target the result is only returned, and nothing is written or posted.
    if (IsBlank(target))
        return value;
    source->setFieldValue(TrimBlanks(target), value);
    // Without post the target is written but the row is left for the caller to post.
    if (post)
        source->post();
    return value;
}

void AddDataSetField(db::DataSet* dataSet, const QString& name, const QString& letter)
{
    db::FieldKind kind;
    // The letter is matched case-insensitively; D and F both give a float field.
    const QString l = letter.toUpper();
    if (l == QLatin1String("B"))
        kind = db::FieldKind::Boolean;
    else if (l == QLatin1String("C"))
        kind = db::FieldKind::Currency;
    else if (l == QLatin1String("D") || l == QLatin1String("F"))
        kind = db::FieldKind::Float;
    else if (l == QLatin1String("I"))
        kind = db::FieldKind::Integer;
    else if (l == QLatin1String("M"))
        kind = db::FieldKind::Memo;
    else if (l == QLatin1String("O"))
        kind = db::FieldKind::Blob;
    else if (l == QLatin1String("S"))
        kind = db::FieldKind::String;
    else if (l == QLatin1String("T"))
        kind = db::FieldKind::DateTime;
    else if (l == QLatin1String("V"))
        kind = db::FieldKind::Unknown;
    else
        return;
    // The field is added while the dataset is closed, and the dataset is opened again afterwards.
    dataSet->close();
    dataSet->addCalculatedField(name, kind);
    dataSet->open();
}

QString GetGridFieldNames(QAbstractItemView* grid, const QString& separator)
{
    QStringList names;
    // Only visible columns, in visible order; empty when the widget is neither grid kind.
    if (ui::GridColumns* columns = GridColumnsOf(grid))
        for (const ui::GridColumn* column : columns->visibleColumns())
            names << column->fieldName();
    return names.join(separator);
}

QString GetGridCaptions(QAbstractItemView* grid, const QString& separator)
{
    QStringList captions;
    if (ui::GridColumns* columns = GridColumnsOf(grid))
        for (const ui::GridColumn* column : columns->visibleColumns())
            captions << column->caption();
    return captions.join(separator);
}

QString GetTreeFieldCaption(QAbstractItemView* tree, const QString& field)
{
    if (ui::GridColumns* columns = GridColumnsOf(tree))
        for (const ui::GridColumn* column : columns->all())
            if (TrimBlanks(column->fieldName()) == field)
                return column->caption();
    return QString();
}

QString GetNodeText(QAbstractItemView* grid, int columnIndex, int rowIndex)
{
    // The column index comes first here, while cellText takes the row first.
    return cellText(grid, rowIndex, columnIndex);
}

QString GetColumnTotal(QAbstractItemView* grid, const QString& field, int kind)
{
    double value = 0;
    const ui::GridColumns* columns = GridColumnsOf(grid);
    const ui::GridColumn* column = columns ? columns->byField(field) : nullptr;
    if (column) {
        const int rows = rowCountOf(grid);
        // Every row of the source is read through the cell texts as the grid shows them.
        for (int row = 0; row < rows; ++row) {
            const double v = TextToFloat(cellText(grid, row, column->index()));
            // Kind 1 sums, 2 keeps the largest and 3 the smallest value. All three start from 0,
            // so a maximum never falls below 0 and a minimum never rises above 0. Any other kind
            // returns 0.00.
            if (kind == 1)
                value += v;
            else if (kind == 2)
                value = qMax(value, v);
            else if (kind == 3)
                value = qMin(value, v);
        }
    }
    return RoundFloat(QStringLiteral("0.00"), value);
}

QString GetFooterValue(QAbstractItemView* grid, const ui::GridColumn* column)
{
    if (!column)
        return QString();
    // A Count column returns its format text, which SetGridFooter sets to the footer caption.
    if (column->summaryType() == ui::SummaryType::Count)
        return column->summaryFormat();
    // Only summed columns that are not date columns get a total.
    if (column->summaryType() != ui::SummaryType::Sum || ui::isDateColumn(*column, GridSourceOf(grid)))
        return QString();
    double sum = 0;
    const int rows = rowCountOf(grid);
    for (int row = 0; row < rows; ++row)
        sum += TextToFloat(cellText(grid, row, column->index()));
    // The footer sum keeps four decimals, the column total above two.
    return RoundFloat(QStringLiteral("0.0000"), sum);
}

QColor GetRowColor(int row)
{
    // Even rows and odd rows alternate between two light greys, giving striped rows.
    return row % 2 == 0 ? QColor(230, 240, 240) : QColor(240, 240, 240);
}

bool DrawGridHeaderCell(ui::DataGrid* grid, QPainter* painter, const QRect& rect, const QString& caption)
{
    QRect cell = rect;
    // The top is moved up by the cell's height. Example: top 20 and bottom 39 give a new top of 0,
    // so the cell also covers the band row above it.
    cell.setTop(2 * rect.top() - rect.bottom() - 1);
    drawHeaderCell(grid, painter, cell, caption, grid->bandHeader()->headerColor());
    return true;
}

bool DrawGridBandCell(ui::DataGrid* grid, QPainter* painter, const QString& caption, const QRect& rect)
{
    drawHeaderCell(grid, painter, rect, caption, grid->bandHeader()->bandColor());
    return true;
}

QString ExcelFileName(const QString& chosen)
{
    // Example: "report.XLS" is kept as it is, while "report" becomes "report.xls".
    if (chosen.right(4).compare(QLatin1String(".XLS"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".xls");
}

void ExportGridToExcel(const QString& defaultName, QAbstractItemView* grid)
{
    QFileDialog dialog(grid ? grid->window() : nullptr);
    dialog.setObjectName(QStringLiteral("ExcelSaveDialog"));
    // The dialog is not asked to confirm an existing file name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Excel 文件 (*.xls)"));
    dialog.selectFile(defaultName + QStringLiteral(".xls"));
    // A cancelled dialog, or one with no file selected, exports nothing.
    if (ui::runModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = ExcelFileName(dialog.selectedFiles().constFirst());

    ui::GridColumns* columns = GridColumnsOf(grid);
    // A widget of neither grid kind has no columns, so nothing is written even after a file was
    // chosen.
    if (!columns)
        return;
    QList<int> widths;
    // Widths are passed in the order of the visible columns.
    for (const ui::GridColumn* column : columns->visibleColumns())
        widths << column->width();
    // Rows are read as the sheet is written; a sheet too long is refused before any is read.
    QString error;
    // A failed export shows the message it reported.
    if (!ui::exportToXls(*columns, GridSourceOf(grid), fileName, widths, &error))
        ui::showErrorBox(error);
}
