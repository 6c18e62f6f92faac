#pragma once

#include <QAbstractProxyModel>
#include <vector>

namespace ui {

// Group rows over a flat table model: the rows are gathered by the text they
// show in the group column, and each group is led by a group row reading
// "<column caption> : <value>". Groups keep the order of their first row and
// rows keep the source's order inside their group, so a sorted source sorts
// within the groups. Group rows are neither selectable nor editable; every
// change of the source lays the groups out again.
class GroupRowsModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GroupRowsModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // The source column grouped by; -1 shows the source rows as they are.
    void setGroupColumn(int column);
    int groupColumn() const { return m_column; }

    bool isGroupRow(int row) const;
    // Source row of a row, -1 for a group row or out of range; and back.
    int sourceRowOf(int row) const;
    int rowOfSource(int sourceRow) const;
    int groupCount() const { return m_groups; }

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rebuild();
    void build();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    int m_column = -1;
    int m_groups = 0;
    std::vector<int> m_rows;     // row -> source row; -1 for a group row
    std::vector<int> m_rowOf;    // source row -> row
    std::vector<QString> m_labels;  // by row: a group row's text
    QList<QMetaObject::Connection> m_links;
};

}  // namespace ui
