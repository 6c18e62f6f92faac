#include "platform/ui/tree_model.h"

#include <QHash>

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
            if (this->source()->controlsDisabled()) return;
            // A changed key or parent moves the node: rebuild; else repaint the row.
            const int oldParent = row >= 0 && row < m_nodes.size() ? m_nodes[row].parent : -2;
            const QList<Node> before = m_nodes;
            const QList<int> beforeTop = m_top;
            build();
            bool same = m_nodes.size() == before.size();
            for (int i = 0; same && i < m_nodes.size(); ++i)
                same = m_nodes[i].parent == before[i].parent && m_nodes[i].children == before[i].children;
            m_nodes = before;
            m_top = beforeTop;
            if (!same || oldParent == -2) {
                refresh();
                return;
            }
            emit dataChanged(indexOfRow(row, 0), indexOfRow(row, columnCount() - 1));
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

void DataTreeModel::build()
{
    m_nodes.clear();
    m_top.clear();
    DataSource* s = source();
    const int n = s ? s->rowCount() : 0;
    m_nodes.resize(n);
    QHash<QString, int> byKey;
    // Later duplicates must not win: the first row with a key is the parent.
    for (int r = n - 1; r >= 0; --r) {
        const QVariant key = s->value(r, m_keyField);
        if (key.isValid() && !key.isNull()) byKey.insert(key.toString(), r);
    }
    const QString root = m_rootValue.toString();
    for (int r = 0; r < n; ++r) {
        const QVariant p = s->value(r, m_parentField);
        int parent = -1;
        if (p.isValid() && !p.isNull()) {
            const QString pk = p.toString().trimmed();
            bool isNumber = false;
            double pv = pk.toDouble(&isNumber);
            if (!pk.isEmpty() && pk != root && !(isNumber && pv == 0)) parent = byKey.value(pk, -1);
        }
        if (parent == r) parent = -1;
        m_nodes[r].parent = parent;
    }
    // Break parent loops: a row whose ancestors lead back to it goes to the top level.
    for (int r = 0; r < n; ++r) {
        int slow = r, fast = r;
        for (;;) {
            if (fast < 0 || m_nodes[fast].parent < 0) break;
            fast = m_nodes[m_nodes[fast].parent].parent;
            slow = m_nodes[slow].parent;
            if (fast >= 0 && fast == slow) {
                m_nodes[r].parent = -1;
                break;
            }
        }
    }
    for (int r = 0; r < n; ++r) {
        Node& node = m_nodes[r];
        QList<int>& siblings = node.parent < 0 ? m_top : m_nodes[node.parent].children;
        node.position = int(siblings.size());
        siblings.append(r);
    }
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
