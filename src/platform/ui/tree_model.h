#pragma once

#include "platform/ui/cell_access.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <vector>

namespace ui {

// A tree over a data set's rows by key and parent fields ("ID" and
// "TreeParent"). A row is at the top level when its parent value is the root
// value (-1), 0, null, not a row's key, its own key, or part of a parent loop;
// otherwise it sits under the first row with that key. Children keep the data
// set's order. Columns and cells as in DataSetModel.
class DataTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    DataTreeModel(GridColumns* columns, QObject* parent = nullptr);

    void setSource(DataSource* source);
    DataSource* source() const { return m_cells.source(); }
    CellAccess& cells() { return m_cells; }
    void setKeyFields(const QString& keyField, const QString& parentField, const QVariant& rootValue);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Node images: `normal` for leaves and collapsed nodes, `expanded` for an
    // expanded node with children; shown in the tree column.
    void setNodeImages(const QIcon& normal, const QIcon& expanded);
    void setTreeColumn(int column) { m_treeColumn = column; }
    // Notes a node as expanded or not; repaints its image unless told not to
    // (a caller that lays out the whole view next).
    void setExpanded(int sourceRow, bool expanded, bool repaint = true);

    QModelIndex indexOfRow(int sourceRow, int column = 0) const;
    int rowOf(const QModelIndex& index) const;
    // Data-set row of a node's parent, -1 at the top level.
    int parentRow(int sourceRow) const;
    QList<int> childRows(int sourceRow) const;  // -1: top-level rows

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void refresh();

signals:
    void editFailed(const QString& message);

private:
    // The key and parent values a row was placed by, to tell whether an edit moves it.
    struct Link {
        QVariant key;
        QVariant parent;
    };
    static QString linkText(const QVariant& value);
    void build();
    void rowWasChanged(int row);
    int nodeCount() const { return int(m_parent.size()); }
    int childCount(int row) const { return m_childStart[size_t(row) + 1] - m_childStart[size_t(row)]; }

    CellAccess m_cells;
    QString m_keyField = QStringLiteral("ID");
    QString m_parentField = QStringLiteral("TreeParent");
    QVariant m_rootValue = -1;
    // By data-set row: the parent (-1 at the top), the position among its
    // siblings, where its children start in m_children (children of row r are
    // m_children[m_childStart[r] .. m_childStart[r + 1]), in the data set's order).
    std::vector<int> m_parent;
    std::vector<int> m_position;
    std::vector<int> m_childStart;
    std::vector<int> m_children;
    std::vector<Link> m_placedBy;
    QList<int> m_top;
    QSet<int> m_expanded;
    QIcon m_normalIcon, m_expandedIcon;
    int m_treeColumn = 0;
    bool m_readOnly = false;
    QList<QMetaObject::Connection> m_links;
};

}  // namespace ui
