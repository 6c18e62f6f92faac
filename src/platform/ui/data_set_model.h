#pragma once

#include "platform/ui/cell_access.h"

#include <QAbstractTableModel>

namespace ui {

// A table model over a data set: one row per data-set row, one column per grid
// column (hidden ones included). It follows the data set's notifications,
// except while its controls are disabled; then it keeps its row count and
// catches up when they are enabled again.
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

signals:
    // An edit was refused; the text is the data set's message.
    void editFailed(const QString& message);

private:
    CellAccess m_cells;
    int m_rows = 0;
    bool m_readOnly = false;
    QList<QMetaObject::Connection> m_links;
};

}  // namespace ui
