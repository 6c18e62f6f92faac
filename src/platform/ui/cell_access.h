#pragma once

#include "platform/ui/data_source.h"
#include "platform/ui/grid_column.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <functional>
#include <vector>

class QPainter;

namespace ui {

// Item data role giving the data-set row of a model index (grid and tree list alike).
constexpr int SourceRowRole = Qt::UserRole + 1;

// How one cell is drawn; style hooks change it before painting.
struct CellStyle {
    QColor background;  // invalid: the view's base colour
    QColor foreground;  // invalid: the view's text colour
    QFont font;
    bool fontSet = false;
};

// Colours per row (alternating rows), then per cell; both run for every cell
// painted, the cell hook last. A paint hook draws a cell itself and returns true.
using RowStyleHook = std::function<void(int row, CellStyle& style)>;
using CellStyleHook = std::function<void(int row, const GridColumn& column, CellStyle& style)>;
using CellPaintHook =
    std::function<bool(QPainter* painter, const QStyleOptionViewItem& option, int row, const GridColumn& column)>;

// The cell logic both the grid and the tree-list models share: values, texts,
// colours and checks read from the data set, edits written through it.
class CellAccess {
public:
    explicit CellAccess(GridColumns* columns) : m_columns(columns) {}

    GridColumns* columns() const { return m_columns; }
    DataSource* source() const { return m_source; }
    void setSource(DataSource* source)
    {
        m_source = source;
        invalidateFields();
    }
    // The source's index of a column's field, resolved once; -1 when the
    // source lacks it. Resolved again after invalidateFields() (the models
    // call it when the source resets or the columns change).
    int fieldOf(int column) const;
    void invalidateFields() { m_fieldOf.clear(); }

    RowStyleHook rowStyleHook;
    CellStyleHook cellStyleHook;

    QVariant data(int row, int column, int role) const;
    Qt::ItemFlags flags(int column, bool viewReadOnly) const;
    // Writes the edited value through the data set (set field, post). False with
    // the data set's message when it refuses.
    bool setData(int row, int column, const QVariant& value, int role, QString* error);
    CellStyle style(int row, const GridColumn& column) const;
    // The header of a column: its caption, centred.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const;

private:
    GridColumns* m_columns;
    QPointer<DataSource> m_source;
    mutable std::vector<int> m_fieldOf;  // by column; -2 not resolved yet
};

}  // namespace ui
