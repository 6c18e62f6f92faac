#include "platform/ui/tree_model.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace ui {

DataTreeModel::DataTreeModel(GridColumns* columns, QObject* parent)
    : QAbstractItemModel(parent), m_cells(columns)
{
    connect(columns, &GridColumns::structureChanged, this, &DataTreeModel::refresh);
    connect(columns, &GridColumns::columnChanged, this,
            [this](int c) { emit headerDataChanged(Qt::Horizontal, c, c); });
}

void DataTreeModel::setSource(DataSource* source)
{
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_cells.setSource(source);
    if (source) {
        m_links << connect(source, &DataSource::dataReset, this, [this] {
            if (!this->source()->controlsDisabled()) refresh();
        });
        m_links << connect(source, &DataSource::controlsEnabled, this, &DataTreeModel::refresh);
        m_links << connect(source, &DataSource::rowChanged, this, [this](int row) {
            if (!this->source()->controlsDisabled()) rowWasChanged(row);
        });
        for (auto signal : {&DataSource::rowInserted, &DataSource::rowRemoved})
            m_links << connect(source, signal, this, [this] {
                if (!this->source()->controlsDisabled()) refresh();
            });
        m_links << connect(source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    refresh();
}

void DataTreeModel::setKeyFields(const QString& keyField, const QString& parentField, const QVariant& rootValue)
{
    m_keyField = keyField;
    m_parentField = parentField;
    m_rootValue = rootValue;
    refresh();
}

void DataTreeModel::setNodeImages(const QIcon& normal, const QIcon& expanded)
{
    m_normalIcon = normal;
    m_expandedIcon = expanded;
}

void DataTreeModel::setExpanded(int sourceRow, bool expanded)
{
    if (expanded) m_expanded.insert(sourceRow);
    else m_expanded.remove(sourceRow);
    QModelIndex i = indexOfRow(sourceRow, m_treeColumn);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DecorationRole});
}

QString DataTreeModel::linkText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
}

void DataTreeModel::build()
{
    m_nodes.clear();
    m_top.clear();
    m_placedBy.clear();
    m_cells.invalidateFields();
    DataSource* s = source();
    const int n = s ? s->rowCount() : 0;
    const int keyField = s ? s->fieldIndex(m_keyField) : -1;
    const int parentField = s ? s->fieldIndex(m_parentField) : -1;
    m_nodes.resize(n);
    m_placedBy.resize(size_t(n));
    QHash<QString, int> byKey;
    byKey.reserve(n);
    // Later duplicates must not win: the first row with a key is the parent.
    for (int r = n - 1; r >= 0; --r) {
        const QVariant key = s->valueAt(r, keyField);
        m_placedBy[size_t(r)].key = linkText(key);
        if (key.isValid() && !key.isNull()) byKey.insert(key.toString(), r);
    }
    const QString root = m_rootValue.toString();
    for (int r = 0; r < n; ++r) {
        const QString pk = linkText(s->valueAt(r, parentField));
        m_placedBy[size_t(r)].parent = pk;
        int parent = -1;
        bool isNumber = false;
        const double pv = pk.toDouble(&isNumber);
        if (!pk.isEmpty() && pk != root && !(isNumber && pv == 0)) parent = byKey.value(pk, -1);
        if (parent == r) parent = -1;
        m_nodes[r].parent = parent;
    }
    // Break parent loops in one pass: walk up from each row not yet placed; a
    // walk that meets its own path found a loop, whose first row in the data
    // set's order goes to the top level.
    std::vector<quint8> state(size_t(n), 0);  // 0 not seen, 1 on the current path, 2 placed
    std::vector<int> path;
    for (int r = 0; r < n; ++r) {
        if (state[size_t(r)]) continue;
        path.clear();
        int x = r;
        while (x >= 0 && state[size_t(x)] == 0) {
            state[size_t(x)] = 1;
            path.push_back(x);
            x = m_nodes[x].parent;
        }
        if (x >= 0 && state[size_t(x)] == 1) {
            const auto loop = std::find(path.begin(), path.end(), x);
            m_nodes[*std::min_element(loop, path.end())].parent = -1;
        }
        for (int p : path) state[size_t(p)] = 2;
    }
    for (int r = 0; r < n; ++r) {
        Node& node = m_nodes[r];
        QList<int>& siblings = node.parent < 0 ? m_top : m_nodes[node.parent].children;
        node.position = int(siblings.size());
        siblings.append(r);
    }
}

void DataTreeModel::rowWasChanged(int row)
{
    DataSource* s = source();
    if (row < 0 || row >= m_nodes.size() || s->rowCount() != m_nodes.size()) {
        refresh();
        return;
    }
    // A changed key or parent moves nodes: build again; else repaint the row.
    const Link& link = m_placedBy[size_t(row)];
    if (linkText(s->valueAt(row, s->fieldIndex(m_keyField))) != link.key ||
        linkText(s->valueAt(row, s->fieldIndex(m_parentField))) != link.parent) {
        refresh();
        return;
    }
    emit dataChanged(indexOfRow(row, 0), indexOfRow(row, columnCount() - 1));
}

void DataTreeModel::refresh()
{
    beginResetModel();
    build();
    QSet<int> keep;
    for (int r : m_expanded)
        if (r < m_nodes.size()) keep.insert(r);
    m_expanded = keep;
    endResetModel();
}

QModelIndex DataTreeModel::indexOfRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= m_nodes.size()) return {};
    return createIndex(m_nodes[sourceRow].position, column, quintptr(sourceRow));
}

int DataTreeModel::rowOf(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? int(index.internalId()) : -1;
}

int DataTreeModel::parentRow(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < m_nodes.size() ? m_nodes[sourceRow].parent : -1;
}

QList<int> DataTreeModel::childRows(int sourceRow) const
{
    if (sourceRow < 0) return m_top;
    return sourceRow < m_nodes.size() ? m_nodes[sourceRow].children : QList<int>();
}

QModelIndex DataTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const QList<int>& list = parent.isValid() ? m_nodes[rowOf(parent)].children : m_top;
    if (row < 0 || row >= list.size() || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column, quintptr(list[row]));
}

QModelIndex DataTreeModel::parent(const QModelIndex& index) const
{
    const int r = rowOf(index);
    if (r < 0 || r >= m_nodes.size()) return {};
    return indexOfRow(m_nodes[r].parent, 0);
}

int DataTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return int(m_top.size());
    if (parent.column() != 0) return 0;
    const int r = rowOf(parent);
    return r >= 0 && r < m_nodes.size() ? int(m_nodes[r].children.size()) : 0;
}

int DataTreeModel::columnCount(const QModelIndex&) const { return m_cells.columns()->count(); }

QVariant DataTreeModel::data(const QModelIndex& index, int role) const
{
    const int r = rowOf(index);
    if (r < 0 || r >= m_nodes.size()) return {};
    if (role == Qt::DecorationRole) {
        if (index.column() != m_treeColumn) return {};
        const bool open = !m_nodes[r].children.isEmpty() && m_expanded.contains(r);
        const QIcon& icon = open ? m_expandedIcon : m_normalIcon;
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return m_cells.data(r, index.column(), role);
}

bool DataTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int r = rowOf(index);
    if (r < 0 || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    QString error;
    if (!m_cells.setData(r, index.column(), value, role, &error)) {
        if (!error.isEmpty()) emit editFailed(error);
        return false;
    }
    return true;
}

Qt::ItemFlags DataTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return m_cells.flags(index.column(), m_readOnly);
}

QVariant DataTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_cells.headerData(section, orientation, role);
}

}  // namespace ui
