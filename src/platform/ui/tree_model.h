#pragma once

#include "platform/ui/cell_access.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

namespace ui {

// A tree over a data set's rows by key and parent fields ("ID" and
// "TreeParent"). A row is at the top level when its parent value is the root
// value (-1), 0, null, not a row's key, its own key, or part of a parent loop;
// otherwise it sits under the first row with that key. Children keep the data
// set's order.
//
// The model keeps the tree and each node's expanded flag itself and shows a
// view a flat list: one model row per visible node, in display order (each
// node followed by its children's lists while it is expanded). Expanding or
// collapsing a node inserts or removes its visible descendants as one block
// of rows, so no step costs more than the rows it shows. A rebuild keeps
// nodes expanded by their keys. Columns and cells as in DataSetModel.
class DataTreeModel : public QAbstractTableModel {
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
    int treeColumn() const { return m_treeColumn; }
    void setTreeColumn(int column) { m_treeColumn = column; }

    bool isExpanded(int sourceRow) const;
    // A shown node's visible descendants appear or go as one block of rows; a
    // hidden node only keeps the flag for when it is shown.
    void setExpanded(int sourceRow, bool expanded);
    // Expands the node and every node under it.
    void expandSubtree(int sourceRow);
    // Expands or collapses every node, laying the rows out once.
    void setAllExpanded(bool expanded);
    bool isShown(int sourceRow) const { return shownAt(sourceRow) >= 0; }
    // Expands every ancestor of the row so it is shown: the rows that appear
    // are inserted as one block, in time linear in the tree.
    void showRow(int sourceRow);
    int depth(int sourceRow) const;
    bool hasChildren(int sourceRow) const;

    // The index of a shown node's cell; invalid while the node is hidden.
    QModelIndex indexOfRow(int sourceRow, int column = 0) const;
    int rowOf(const QModelIndex& index) const;
    // Data-set row of a node's parent, -1 at the top level.
    int parentRow(int sourceRow) const;
    QList<int> childRows(int sourceRow) const;  // -1: top-level rows
    // A node's cell whether shown or not.
    QVariant rowData(int sourceRow, int column, int role) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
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
    int shownAt(int row) const { return row >= 0 && row < nodeCount() ? m_shownAt[size_t(row)] : -1; }
    // Appends the visible descendants of an expanded node in display order.
    void collectShown(int node, std::vector<int>& out) const;
    void layoutShown();
    void insertShown(int node);
    void removeShown(int node);
    void renumberFrom(int position);
    void imageChanged(int node);

    CellAccess m_cells;
    QString m_keyField = QStringLiteral("ID");
    QString m_parentField = QStringLiteral("TreeParent");
    QVariant m_rootValue = -1;
    // By data-set row: the parent (-1 at the top), the depth, where its
    // children start in m_children (children of row r are m_children[m_childStart[r]
    // .. m_childStart[r + 1]), in the data set's order), the expanded flag, and
    // the position among the shown rows (-1 while hidden).
    std::vector<int> m_parent;
    std::vector<int> m_depth;
    std::vector<int> m_childStart;
    std::vector<int> m_children;
    std::vector<quint8> m_expanded;
    std::vector<int> m_shownAt;
    std::vector<Link> m_placedBy;
    QList<int> m_top;
    // The shown nodes in display order: model row i shows data-set row m_shown[i].
    std::vector<int> m_shown;
    QIcon m_normalIcon, m_expandedIcon;
    int m_treeColumn = 0;
    bool m_readOnly = false;
    QList<QMetaObject::Connection> m_links;
};

}  // namespace ui
