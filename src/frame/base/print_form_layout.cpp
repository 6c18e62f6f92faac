// The layout a print generates from a window: its caption as the title, the
// controls above the grid in the report title, the grid's bands and column
// headers as page header, its row as detail, its footer and the controls below
// it in the summary.
#include "frame/base/print_form.h"

#include "frame/base/grid_services.h"
#include "platform/report/core/page_fit.h"
#include "platform/report/core/report_data.h"
#include "platform/ui/cell_values.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/cell_editors.h"

using report::ReportBand;
using report::ReportView;

// A snapshot of one grid or tree list, taken by partOf for a single layout step. It holds the
// columns, the header and footer objects, the look and row height, and the owner and data set
// names that detail memos refer to. The pointers are borrowed from the view.
struct TfrmPrintForm::GridPart {
    QAbstractItemView* view = nullptr;
    bool tree = false;
    ui::GridColumns* columns = nullptr;
    ui::BandHeader* header = nullptr;
    ui::FooterBar* footer = nullptr;
    bool footerVisible = false;
    bool gridLines = true;
    // 18 stays only for a view that is neither a DataGrid nor a DataTreeList.
    int rowHeight = 18;
    QColor color;
    QString dataRef;  // owner.dataset
    QString owner;
    QString dataSet;
};

namespace {

// A generated layout starts this far from the paper's left edge; as much is
// kept free on the right.
constexpr int kLayoutMargin = 20;

// Right takes precedence over centre, and anything else prints left; e.g. AlignRight|AlignVCenter
// gives AlignRight.
int alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return report::AlignRight;
    if (a & Qt::AlignHCenter)
        return report::AlignCenter;
    return report::AlignLeft;
}

// Multi-line text is stored as one entry per line.
ReportView memoView(const QString& name, const QRect& geometry, const QString& text, const QFont& font)
{
    ReportView v;
    v.name = name;
    v.geometry = geometry;
    v.lines = text.split(QLatin1Char('\n'));
    v.font = font;
    return v;
}

QString labelText(const QLabel* label)
{
    QString text = label->text();
    // A mnemonic mark is not printed; "&&" prints one "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The placeholder shields escaped pairs from the removal; e.g. 'Save && E&xit' becomes 'Save &
    // Exit'.
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}  // namespace

// The view starts as a memo in the control's font, and each supported kind sets its text or
// switches the kind. A label with a pixmap prints as a picture. Only an exact QFrame drawn as a
// line becomes a shape, so QFrame subclasses such as item views are unsupported.
bool TfrmPrintForm::SetTextView(ReportView& view, QWidget* control, QWidget* form)
{
    Q_UNUSED(form);
    view.kind = report::ViewKind::Memo;
    view.font = control->font();
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (!label->pixmap().isNull()) {
            view.kind = report::ViewKind::Picture;
            view.picture = label->pixmap().toImage();
            return true;
        }
        text = labelText(label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // A line edit inside a button edit or spin box prints through its owner.
        if (qobject_cast<ui::ButtonEdit*>(control->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(control->parentWidget()) || qobject_cast<QComboBox*>(control->parentWidget()))
            return false;
        text = edit->text();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        text = memo->toPlainText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        text = rich->toPlainText();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        text = spin->text();
    } else if (auto* button = qobject_cast<ui::ButtonEdit*>(control)) {
        text = button->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        text = combo->currentText();
    } else if (auto* frame = qobject_cast<QFrame*>(control);
               frame && frame->metaObject() == &QFrame::staticMetaObject &&
               (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)) {
        view.kind = report::ViewKind::Shape;
        view.shape = frame->frameShape() == QFrame::HLine ? report::ShapeKind::HorizontalLine
                                                          : report::ShapeKind::VerticalLine;
        return true;
    } else {
        return false;
    }
    // Every text kind ends here; single-line text gives a one-entry list.
    view.lines = text.split(QLatin1Char('\n'));
    return true;
}

// ContentTop is the vertical offset added to every control's form position: 60 when the 40-high
// title starts at 20, otherwise 20.
void TfrmPrintForm::AddReportTitle()
{
    ContentTop = 20;
    GridTop = 0;
    if (TitleMode <= 0 || !SourceForm)
        return;
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(22);
    font.setBold(true);
    // FitLayoutToPaper rebuilds this same name from the form's object name to find the title.
    ReportView title = memoView(QStringLiteral("TiTtle") + SourceForm->objectName(),
                                QRect(20, 20, SourceForm->width(), 40), SourceForm->windowTitle(), font);
    title.gapX = 0;
    title.gapY = 0;
    // TitleMode 1 centres the title; any other positive mode aligns it left.
    title.hAlign = TitleMode == 1 ? report::AlignCenter : report::AlignLeft;
    page().addOrReplace(title);
    ReportBand& rt = band("BandReportTitle");
    rt.top = 20;
    rt.height = 40;
    ContentTop = 60;
}

void TfrmPrintForm::AddTitleControl(QWidget* control)
{
    const ReportBand& rt = band("BandReportTitle");
    // Each call puts the summary band 80 below the title's height so far; addFooterViews moves it
    // again when a grid or tree is laid out.
    band("BandReportSummary").top = rt.top + rt.height + 80;
    // the title is printed once: a label repeating it (a bill's caption over
    // its header) is not printed under it again
    if (auto* label = qobject_cast<QLabel*>(control);
        label && TitleMode > 0 && !SourceForm->windowTitle().trimmed().isEmpty() &&
        labelText(label).trimmed() == SourceForm->windowTitle().trimmed())
        return;
    // Controls at or above the grid's top go in the title. Without a grid, GridTop stays 0, so
    // nearly every control falls to the summary pass instead.
    if (control->mapTo(SourceForm, QPoint(0, 0)).y() <= GridTop)
        AddControlView(control);
}

void TfrmPrintForm::AddSummaryControl(QWidget* control)
{
    if (control->mapTo(SourceForm, QPoint(0, 0)).y() >= GridTop)
        AddControlView(control);
}

void TfrmPrintForm::AddControlView(QWidget* control)
{
    // Controls whose container would not show with the form are skipped.
    if (control->parentWidget() != SourceForm && !control->parentWidget()->isVisibleTo(SourceForm))
        return;
    ReportView view;
    view.gapX = 0;
    view.gapY = 0;
    const QPoint at = control->mapTo(SourceForm, QPoint(0, 0));
    // Form coordinates shift right by 20 and down by ContentTop; e.g. a control at (10,5) under a
    // title lands at (30,65).
    view.geometry = QRect(at.x() + 20, at.y() + ContentTop, control->width(), control->height());
    if (!SetTextView(view, control, SourceForm))
        return;
    view.name = control->objectName();
    if (view.name.isEmpty())
        return;  // a control without a name cannot be matched by a template
    ReportBand& rt = band("BandReportTitle");
    ReportBand& summary = band("BandReportSummary");
    const int bottom = view.geometry.top() + view.geometry.height();
    // The title band grows to cover any view that starts above the grid's shifted top.
    if (rt.height < bottom && view.geometry.top() < GridTop + ContentTop)
        rt.height = bottom;
    // A view below the grid moves into the summary band, one grid row plus 8 below its top, and
    // the band grows to hold it. E.g. row height 18 and view height 21 give a height of at least
    // 47. Every such view gets the same top and keeps its x.
    if (view.geometry.top() > GridTop + ContentTop) {
        view.geometry.moveTop(summary.top + GridRowHeight + 8);
        summary.height = std::max(summary.height, GridRowHeight + 8 + view.geometry.height());
    }
    page().addOrReplace(view);
}

void TfrmPrintForm::RefreshControlView(QWidget* control)
{
    // For a loaded template, only the text, font or picture of the view named after the control is
    // updated. The user's position and size stay, and a view whose kind differs from the control
    // is left untouched.
    ReportView* existing = page().view(control->objectName());
    if (control->objectName().isEmpty() || !existing)
        return;
    ReportView fresh;
    if (!SetTextView(fresh, control, SourceForm))
        return;
    if (existing->kind == report::ViewKind::Memo && fresh.kind == report::ViewKind::Memo) {
        existing->font = fresh.font;
        existing->lines = fresh.lines;
    } else if (existing->kind == report::ViewKind::Picture && fresh.kind == report::ViewKind::Picture) {
        existing->picture = fresh.picture;
    }
}

// A grid's row height is its default section size. A tree's row height is its first row's height,
// or its font height plus 4 when it has no rows or that height is not positive.
TfrmPrintForm::GridPart TfrmPrintForm::partOf(QAbstractItemView* view, bool tree) const
{
    GridPart g;
    g.view = view;
    g.tree = tree;
    g.columns = GridColumnsOf(view);
    g.color = view->palette().color(QPalette::Base);
    if (auto* grid = qobject_cast<ui::DataGrid*>(view)) {
        g.header = grid->bandHeader();
        g.footer = grid->footer();
        g.footerVisible = grid->footerVisible();
        g.gridLines = grid->showGrid();
        g.rowHeight = grid->verticalHeader()->defaultSectionSize();
    } else if (auto* list = qobject_cast<ui::DataTreeList*>(view)) {
        g.header = list->bandHeader();
        g.footer = list->footer();
        g.footerVisible = list->footerVisible();
        const QModelIndex first = list->model() ? list->model()->index(0, 0) : QModelIndex();
        g.rowHeight = first.isValid() ? list->visualRect(first).height() : 0;
        if (g.rowHeight <= 0)
            g.rowHeight = list->fontMetrics().height() + 4;
    }
    g.owner = SourceForm ? SourceForm->objectName() : QString();
    // The data set name is that of the wrapped data set when the source has one, else the source's
    // own name; with the owner name, it forms each detail memo's field reference.
    if (auto* source = qobject_cast<ui::DataSetSource*>(GridSourceOf(view)); source && source->dataSet())
        g.dataSet = source->dataSet()->objectName();
    else if (const ui::DataSource* other = GridSourceOf(view))
        g.dataSet = other->objectName();
    return g;
}

// The tree flag does not affect row height, so false serves for trees too.
int TfrmPrintForm::rowHeightOf(QAbstractItemView* view) const { return partOf(view, false).rowHeight; }

bool TfrmPrintForm::bindGrid(QAbstractItemView* view)
{
    ui::DataSource* source = GridSourceOf(view);
    if (!source)
        return false;
    // A data-set source whose set is missing or closed is not bound, and its grid is then left out
    // of the layout.
    if (auto* set = qobject_cast<ui::DataSetSource*>(source); set && (!set->dataSet() || !set->dataSet()->isOpen()))
        return false;
    // Each bound grid replaces the data bound before it, so the report's rows come from the last
    // grid bound.
    RMDBDataSet1 = std::make_unique<TGridReportData>(view);
    // A Tag property of 5 marks a payslip grid, which changes band sizes in the header and detail
    // steps.
    PayslipMode = view->property("Tag").toInt() == 5;
    return true;
}

void TfrmPrintForm::AddGridToReport(ui::DataGrid* grid)
{
    if (!bindGrid(grid))
        return;
    if (!Generated) {
        // The footer memos of a loaded template show the sums of the rows printed now.
        if (grid->footerVisible())
            for (ui::GridColumn* c : grid->columns()->visibleColumns())
                if (ReportView* v = page().view(QStringLiteral("Summary") + c->objectName()); v && v->kind == report::ViewKind::Memo)
                    v->lines = grid->footer()->cellText(c->index()).split(QLatin1Char('\n'));
        return;
    }
    AddGridHeaderViews(grid);
    AddGridDetailViews(grid);
    AddGridFooterViews(grid);
}

void TfrmPrintForm::AddTreeToReport(ui::DataTreeList* tree)
{
    if (!bindGrid(tree))
        return;
    // Unlike grids, trees add their cells to a loaded template too. Band positions stay as loaded,
    // since each step changes them only when Generated.
    AddTreeHeaderViews(tree);
    AddTreeDetailViews(tree);
    AddTreeFooterViews(tree);
}

void TfrmPrintForm::AddGridHeaderViews(ui::DataGrid* grid) { addHeaderViews(partOf(grid, false)); }
void TfrmPrintForm::AddGridDetailViews(ui::DataGrid* grid) { addDetailViews(partOf(grid, false)); }
void TfrmPrintForm::AddGridFooterViews(ui::DataGrid* grid) { addFooterViews(partOf(grid, false)); }
void TfrmPrintForm::AddTreeHeaderViews(ui::DataTreeList* tree) { addHeaderViews(partOf(tree, true)); }
void TfrmPrintForm::AddTreeDetailViews(ui::DataTreeList* tree) { addDetailViews(partOf(tree, true)); }
void TfrmPrintForm::AddTreeFooterViews(ui::DataTreeList* tree) { addFooterViews(partOf(tree, true)); }

// Builds up to two header rows: band captions spanning their visible columns, then one caption per
// visible column. Both rows start at x=20 like the detail and footer, so the columns line up.
void TfrmPrintForm::addHeaderViews(const GridPart& g)
{
    const int h = g.rowHeight;
    ReportBand& header = band("BandPageHeader");
    const ReportBand& rt = band("BandReportTitle");
    if (Generated)
        header.top = rt.top + rt.height + 20;
    const int frame = g.tree || g.gridLines ? report::FrameAll : 0;
    const bool bands = g.header && g.header->bandsVisible();
    if (bands) {
        int x = 20;
        if (Generated)
            header.height = PayslipMode ? 0 : header.height + h + 4;
        const QList<ui::GridBand>& list = g.columns->bands();
        for (int i = 0; i < list.size(); ++i) {
            // A band's width is the sum of its visible column widths plus one per column, matching
            // the +1 of each column cell; e.g. columns 80 and 60 give 142.
            int width = 0, count = 0;
            for (const ui::GridColumn* c : g.columns->bandColumns(i))
                if (c->isVisible())
                    width += c->width(), ++count;
            // A band with no visible column prints nothing and takes no width.
            if (count == 0)
                continue;
            ReportView v = memoView(QStringLiteral("Grid_Band_") + QString::number(i), QRect(x, header.top, width + count, h + 4),
                                    list[i].caption, g.header->font());
            v.vAlign = report::LayoutCenter;
            v.hAlign = report::AlignCenter;
            v.fillColor = g.color;
            v.frameTyp = frame;
            addColumnView(v);
            x += width + count;
        }
    }
    // Column captions print when there is no band header object or its column row is shown; with
    // bands shown, they sit one band row lower.
    if (!g.header || g.header->columnRowVisible()) {
        int x = 20;
        if (Generated)
            header.height = PayslipMode ? 0 : header.height + h + 4;
        for (ui::GridColumn* c : g.columns->visibleColumns()) {
            ReportView v = memoView(QStringLiteral("Row0") + c->objectName(),
                                    QRect(x, bands ? header.top + h + 4 : header.top, c->width() + 1, h + 4),
                                    c->caption(), g.view->font());
            v.vAlign = report::LayoutCenter;
            v.hAlign = alignmentCode(c->alignment());
            v.fillColor = g.color;
            v.frameTyp = frame;
            addColumnView(v);
            x += c->width() + 1;
        }
    }
}

// Each visible column gets a Row1 memo whose text is a field reference filled per record; for a
// generated layout, the detail band starts 20 below the header band.
void TfrmPrintForm::addDetailViews(const GridPart& g)
{
    const int h = g.rowHeight;
    ReportBand& header = band("BandPageHeader");
    ReportBand& detail = band("BandDetail");
    if (Generated) {
        detail.top = header.top + header.height + 20;
        detail.height = h + 4;
    }
    const ui::DataSource* source = GridSourceOf(g.view);
    int top = detail.top;
    int height = detail.height;
    // In a loaded payslip template, the cells sit one row below the band top at a single row's
    // height.
    if (!Generated && PayslipMode) {
        top = detail.top + h + 4;
        height = h + 4;
    }
    int x = 20;
    for (ui::GridColumn* c : g.columns->visibleColumns()) {
        const QString name = QStringLiteral("Row1") + c->objectName();
        ReportView v = memoView(name, QRect(x, top, c->width() + 1, height),
                                report::fieldReference(g.owner, g.dataSet, c->fieldName()), g.view->font());
        v.hAlign = alignmentCode(ui::cellAlignment(*c, source ? source->fieldKind(c->fieldName()) : ui::FieldKind::Text));
        v.frameTyp = g.tree || g.gridLines ? report::FrameAll : 0;
        v.fillColor = g.color;
        // For a chart print, the cells are kept but hidden at zero height. The memos of the name
        // and value fields, matched ignoring case, are remembered for AddChartBand.
        if (isChartPrint()) {
            if (c->fieldName().compare(ChartNameField, Qt::CaseInsensitive) == 0)
                ChartNameMemo = name;
            if (c->fieldName().compare(ChartValueField, Qt::CaseInsensitive) == 0)
                ChartValueMemo = name;
            v.geometry.setHeight(0);
            v.visible = false;
        }
        addColumnView(v);
        x += c->width() + 1;
    }
    // A payslip's detail band starts at the header and spans three rows plus padding; e.g. row
    // height 18 gives 66.
    if (Generated && PayslipMode) {
        detail.top = header.top;
        detail.height = 3 * h + 12;
    }
}

void TfrmPrintForm::addFooterViews(const GridPart& g)
{
    const int h = g.rowHeight;
    const ReportBand& detail = band("BandDetail");
    ReportBand& footer = band("BandPageFooter");
    ReportBand& summary = band("BandReportSummary");
    // A generated layout places the footer and summary even when no footer is shown, and the
    // summary grows by one row for each grid or tree laid out.
    if (Generated) {
        footer.top = detail.top + detail.height + 20;
        footer.height = 0;
        summary.top = footer.top + 20;
        summary.height += h + 4;
    }
    if (!g.footerVisible || !g.footer)
        return;
    const ui::DataSource* source = GridSourceOf(g.view);
    int x = 20;
    // Footer cells take the text the grid's footer shows at print time, as fixed memo text.
    for (ui::GridColumn* c : g.columns->visibleColumns()) {
        ReportView v = memoView(QStringLiteral("Summary") + c->objectName(), QRect(x, summary.top, c->width() + 1, h + 4),
                                g.footer->cellText(c->index()), g.view->font());
        v.hAlign = alignmentCode(ui::cellAlignment(*c, source ? source->fieldKind(c->fieldName()) : ui::FieldKind::Text));
        v.frameTyp = g.tree || g.gridLines ? report::FrameAll : 0;
        v.fillColor = g.color;
        addColumnView(v);
        x += c->width() + 1;
    }
}

// Each cell name is recorded, so fitting to paper moves or narrows just these cells.
void TfrmPrintForm::addColumnView(const ReportView& view)
{
    page().addOrReplace(view);
    ColumnViews << view.name;
}

void TfrmPrintForm::FitLayoutToPaper()
{
    // For a loaded template printing only grids, ColumnViews is empty, since AddGridToReport
    // returns before adding any cell.
    if (!Generated) {
        report::narrowToPage(page(), ColumnViews, kLayoutMargin);
        return;
    }
    QStringList title;
    if (SourceForm)
        title << QStringLiteral("TiTtle") + SourceForm->objectName();
    report::fitToPaper(page(), ColumnViews, title, kLayoutMargin);
}

void TfrmPrintForm::AddChartBand()
{
    // The chart takes the table's place: header and summary are hidden, detail shrinks to 0, and a
    // 300-high band is appended 20 below the summary.
    band("BandPageHeader").visible = false;
    band("BandReportSummary").visible = false;
    band("BandDetail").height = 0;
    const ReportBand& summary = band("BandReportSummary");
    ReportBand chart;
    chart.kind = report::BandKind::Chart;
    chart.name = QStringLiteral("BandDetailChart");
    chart.top = summary.top + summary.height + 20;
    chart.height = 300;
    page().bands.append(chart);
    // The chart itself: the detail's name and value fields in the stored style.
    ReportView view;
    view.kind = report::ViewKind::Chart;
    view.name = QStringLiteral("ChartDetail");
    // The chart spans the printable width minus the layout margin on each side; e.g. width 2100
    // with margins of 100 each gives 2100-200-40 = 1860.
    const int width = page().setup.width - page().setup.marginLeft - page().setup.marginRight - 2 * kLayoutMargin;
    view.geometry = QRect(20, chart.top, width, chart.height);
    view.chartStyle = ChartStyle;
    view.chartNameField = ChartNameField;
    view.chartValueField = ChartValueField;
    page().addOrReplace(view);
}
