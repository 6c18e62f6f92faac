#pragma once

#include "platform/ui/cell_access.h"

#include <QAbstractTableModel>
#include <vector>

namespace ui {

// A table model over a data set: one row per data-set row, one column per grid
// column (hidden ones included). Rows show in the data set's order, or sorted
// by a column (sort(); the data set itself keeps its order). It follows the
// data set's notifications, except while its controls are disabled; then it
// keeps its row count and catches up when they are enabled again. A sorted
// model stays sorted: an edited, inserted or deleted row is moved, inserted or
// removed alone.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataSetModel(GridColumns* columns, QObject* parent = nullptr);

    void setSource(DataSource* source);
    DataSource* source() const { return m_cells.source(); }
    CellAccess& cells() { return m_cells; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rebuilds from the data set (its rows may have changed in any way).
    void refresh();

    // Sorts the rows by a column's values (numbers as numbers, dates by date,
    // texts without case, empty first); column -1 restores the data set's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    // Data-set row of a model row and back; identity while unsorted, -1 when out of range.
    int sourceRow(int modelRow) const;
    int modelRow(int sourceRow) const;

signals:
    // An edit was refused; the text is the data set's message.
    void editFailed(const QString& message);

private:
    // A row's place in the sort: numbers as numbers, texts folded as the
    // database's NOCASE collation folds them (ASCII letters only), computed
    // once per row and again only when the row changes.
    struct SortKey {
        bool null = true;
        double number = 0;
        QString text;
    };
    SortKey keyOf(int sourceRow) const;
    // Whether data-set row a comes before row b in the sorted order (ties keep the data set's order).
    bool before(int a, int b) const;
    void order();
    void rebuildInverse();
    void rowWasChanged(int row);
    void rowWasInserted(int row);
    void rowWasRemoved(int row);

    CellAccess m_cells;
    int m_rows = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_sortField = -1;
    bool m_sortNumeric = false;
    FieldKind m_sortKind = FieldKind::Text;
    std::vector<SortKey> m_keys;  // by data-set row, while sorted
    std::vector<int> m_order;      // model row -> data-set row; empty while unsorted
    std::vector<int> m_inverse;    // data-set row -> model row
    bool m_readOnly = false;
    QList<QMetaObject::Connection> m_links;
};

}  // namespace ui
