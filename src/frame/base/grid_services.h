#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "platform/ui/grid_column.h"

class QAbstractItemView;
class QPainter;
namespace db { class DataSet; }
namespace ui {
class DataGrid;
class DataSource;
class DataTreeList;
}

// The grid builders and the services that go with them. Every list, report,
// bill and voucher window builds its grid from comma lists: field names,
// captions, widths in pixels and money marks ("$"), positionally; blank items
// are skipped and do not count. A "grid" here is a ui::DataGrid or a
// ui::DataTreeList; the services find its columns, rows and texts.

// Column model, data source and display text of a grid or tree list; null /
// empty for any other view.
ui::GridColumns* GridColumnsOf(QAbstractItemView* grid);
ui::DataSource* GridSourceOf(QAbstractItemView* grid);
// The kind name of a field of the grid's dataset: GetFieldTypeName of the
// dataset's field; for other sources "Str", "Int", "Bool", "Date" or empty.
QString GridFieldTypeName(QAbstractItemView* grid, const QString& field);

// Rebuilds the grid's columns from the lists: one hidden column per field, the
// captioned ones visible, widths from the leading digits, "$" items money
// columns. False (nothing changed) when fields or captions is empty.
bool SetGridColumns(ui::DataGrid* grid, const QString& fields, const QString& captions,
                    const QString& widths = {}, const QString& moneyMarks = {});
// The same for a tree list; false when there is none or captions is empty.
bool SetTreeColumns(ui::DataTreeList* tree, const QString& fields, const QString& captions,
                    const QString& widths = {}, const QString& moneyMarks = {});

// Shows the bands: band i takes the caption (as written; "　" shows none) and
// the next count_i columns; its width is theirs (the first band without the
// hidden ID column 0). False when the band captions are blank.
bool SetGridBands(ui::DataGrid* grid, const QString& bandCaptions, const QString& bandCounts);

// The footer "合  计" under the first field's column (a count whose format is
// the caption), sums under the others. True.
bool SetGridFooter(ui::DataGrid* grid, const QString& footerFields);

// Footer type of the columns of the listed fields: 1 sum, 2 count, anything
// else none; format "0.00".
void SetFooterType(QAbstractItemView* grid, const QString& footerFields, int footerType);

// Every column read-only in the read-only colour, then the listed fields
// editable in the editable colour; with a list the indicator goes.
void SetEditColumns(ui::DataGrid* grid, const QString& editFields);

// Replaces the column by a new one of the editor kind at its place, with its
// settings and object name. Returns the new column.
ui::GridColumn* ChangeColumnClass(ui::GridColumns* columns, ui::GridColumn* column, ui::EditorKind kind);

// Over the listed fields of the current row: kind 0 sum, 1 product, 2 the
// running difference (B - A for two fields). Stores the value into target
// (edit state, posted when post is set) unless target is blank. 0 for a
// read-only dataset.
double CalcGridFields(QAbstractItemView* grid, const QString& fields, const QString& target, int kind, bool post);

// Adds a calculated field to the dataset, reopening it: the letter picks the
// kind (B Boolean, C money, D/F real, I integer, M memo, O object, S text,
// T date-time, V any); another letter does nothing.
void AddDataSetField(db::DataSet* dataSet, const QString& name, const QString& letter);

// Field names / captions of the visible columns joined by the separator.
QString GetGridFieldNames(QAbstractItemView* grid, const QString& separator);
QString GetGridCaptions(QAbstractItemView* grid, const QString& separator);
// Caption of the first column bound to the field; empty when none.
QString GetTreeFieldCaption(QAbstractItemView* tree, const QString& field);
// The text a row (data-set row number) shows in a column.
QString GetNodeText(QAbstractItemView* grid, int columnIndex, int rowIndex);
// Over every row's display text of the field's column: kind 1 sum, 2 largest,
// 3 smallest, rounded to "0.00" in the shortest form ("100", "0.33").
QString GetColumnTotal(QAbstractItemView* grid, const QString& field, int kind);
// The footer text computed by the system: a sum over every row's display text
// ("0.0000", shortest form; a date column has none), a count footer's format
// unchanged, else empty.
QString GetFooterValue(QAbstractItemView* grid, const ui::GridColumn* column);

// Row colours: even rows RGB(230, 240, 240), odd rows RGB(240, 240, 240).
QColor GetRowColor(int row);
// A column header reaching up through a band row without caption: the cell
// grows upward by its height and is drawn with the caption centred. True.
bool DrawGridHeaderCell(ui::DataGrid* grid, QPainter* painter, const QRect& rect, const QString& caption);
// A band cell drawn with the band colour. True.
bool DrawGridBandCell(ui::DataGrid* grid, QPainter* painter, const QString& caption, const QRect& rect);

// Asks for a file (default name + ".xls", "Excel 文件|*.xls"), appends ".xls"
// unless the name ends in it (any case), and writes the grid's visible columns
// and all rows of its dataset as an Excel 97-2003 workbook.
void ExportGridToExcel(const QString& defaultName, QAbstractItemView* grid);
// The file name the export writes for a chosen name.
QString ExcelFileName(const QString& chosen);
