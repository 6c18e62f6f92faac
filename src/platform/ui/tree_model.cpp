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

void DataTreeModel::setExpanded(int sourceRow, bool expanded, bool repaint)
{
    if (expanded) m_expanded.insert(sourceRow);
    else m_expanded.remove(sourceRow);
    if (!repaint) return;
    QModelIndex i = indexOfRow(sourceRow, m_treeColumn);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DecorationRole});
}

QString DataTreeModel::linkText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
}

namespace {
bool isIntegerValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::ULongLong;
}
}  // namespace

void DataTreeModel::build()
{
    m_top.clear();
    m_cells.invalidateFields();
    DataSource* s = source();
    const int n = s ? s->rowCount() : 0;
    const int keyField = s ? s->fieldIndex(m_keyField) : -1;
    const int parentField = s ? s->fieldIndex(m_parentField) : -1;
    m_parent.assign(size_t(n), -1);
    m_placedBy.assign(size_t(n), Link());

    // Keys by value: integers as numbers, anything else by its text (a text
    // parent "4" finds the key 4, as the texts of both are equal). Later
    // duplicates must not win: the first row with a key is the parent.
    QHash<qlonglong, int> byNumber;
    QHash<QString, int> byText;
    byNumber.reserve(n);
    for (int r = n - 1; r >= 0; --r) {
        const QVariant key = s->valueAt(r, keyField);
        m_placedBy[size_t(r)].key = key;
        if (!key.isValid() || key.isNull()) continue;
        if (isIntegerValue(key)) byNumber.insert(key.toLongLong(), r);
        else byText.insert(key.toString(), r);
    }
    auto byInteger = [&](qlonglong v) {
        const int r = byNumber.value(v, -1);
        return r >= 0 || byText.isEmpty() ? r : byText.value(QString::number(v), -1);
    };
    const QString root = m_rootValue.toString();
    bool rootIsInteger = false;
    const qlonglong rootNumber = root.toLongLong(&rootIsInteger);
    rootIsInteger = rootIsInteger && QString::number(rootNumber) == root;
    for (int r = 0; r < n; ++r) {
        const QVariant p = s->valueAt(r, parentField);
        m_placedBy[size_t(r)].parent = p;
        if (!p.isValid() || p.isNull()) continue;
        int parent = -1;
        if (isIntegerValue(p)) {
            const qlonglong v = p.toLongLong();
            if (v != 0 && !(rootIsInteger && v == rootNumber)) parent = byInteger(v);
        } else {
            const QString pk = p.toString().trimmed();
            bool isNumber = false;
            const double pv = pk.toDouble(&isNumber);
            if (!pk.isEmpty() && pk != root && !(isNumber && pv == 0)) {
                parent = byText.value(pk, -1);
                bool isInteger = false;
                const qlonglong v = pk.toLongLong(&isInteger);
                if (parent < 0 && isInteger && QString::number(v) == pk) parent = byNumber.value(v, -1);
            }
        }
        if (parent == r) parent = -1;
        m_parent[size_t(r)] = parent;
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
            x = m_parent[size_t(x)];
        }
        if (x >= 0 && state[size_t(x)] == 1) {
            const auto loop = std::find(path.begin(), path.end(), x);
            m_parent[size_t(*std::min_element(loop, path.end()))] = -1;
        }
        for (int p : path) state[size_t(p)] = 2;
    }
    // Children in one flat list, grouped by parent, each group in the data set's order.
    m_childStart.assign(size_t(n) + 1, 0);
    for (int r = 0; r < n; ++r)
        if (m_parent[size_t(r)] >= 0) ++m_childStart[size_t(m_parent[size_t(r)]) + 1];
    for (int r = 0; r < n; ++r) m_childStart[size_t(r) + 1] += m_childStart[size_t(r)];
    m_children.assign(size_t(m_childStart[size_t(n)]), 0);
    m_position.assign(size_t(n), 0);
    std::vector<int> filled(size_t(n), 0);
    for (int r = 0; r < n; ++r) {
        const int parent = m_parent[size_t(r)];
        if (parent < 0) {
            m_position[size_t(r)] = int(m_top.size());
            m_top.append(r);
        } else {
            const int k = filled[size_t(parent)]++;
            m_position[size_t(r)] = k;
            m_children[size_t(m_childStart[size_t(parent)] + k)] = r;
        }
    }
}

void DataTreeModel::rowWasChanged(int row)
{
    DataSource* s = source();
    if (row < 0 || row >= nodeCount() || s->rowCount() != nodeCount()) {
        refresh();
        return;
    }
    // A changed key or parent moves nodes: build again; else repaint the row.
    const Link& link = m_placedBy[size_t(row)];
    if (linkText(s->valueAt(row, s->fieldIndex(m_keyField))) != linkText(link.key) ||
        linkText(s->valueAt(row, s->fieldIndex(m_parentField))) != linkText(link.parent)) {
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
        if (r < nodeCount()) keep.insert(r);
    m_expanded = keep;
    endResetModel();
}

QModelIndex DataTreeModel::indexOfRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= nodeCount()) return {};
    return createIndex(m_position[size_t(sourceRow)], column, quintptr(sourceRow));
}

int DataTreeModel::rowOf(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? int(index.internalId()) : -1;
}

int DataTreeModel::parentRow(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < nodeCount() ? m_parent[size_t(sourceRow)] : -1;
}

QList<int> DataTreeModel::childRows(int sourceRow) const
{
    if (sourceRow < 0) return m_top;
    if (sourceRow >= nodeCount()) return {};
    return QList<int>(m_children.begin() + m_childStart[size_t(sourceRow)],
                      m_children.begin() + m_childStart[size_t(sourceRow) + 1]);
}

QModelIndex DataTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount() || row < 0) return {};
    if (!parent.isValid()) return row < m_top.size() ? createIndex(row, column, quintptr(m_top[row])) : QModelIndex();
    const int p = rowOf(parent);
    if (p < 0 || p >= nodeCount() || row >= childCount(p)) return {};
    return createIndex(row, column, quintptr(m_children[size_t(m_childStart[size_t(p)] + row)]));
}

QModelIndex DataTreeModel::parent(const QModelIndex& index) const
{
    const int r = rowOf(index);
    if (r < 0 || r >= nodeCount()) return {};
    return indexOfRow(m_parent[size_t(r)], 0);
}

int DataTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return int(m_top.size());
    if (parent.column() != 0) return 0;
    const int r = rowOf(parent);
    return r >= 0 && r < nodeCount() ? childCount(r) : 0;
}

int DataTreeModel::columnCount(const QModelIndex&) const { return m_cells.columns()->count(); }

QVariant DataTreeModel::data(const QModelIndex& index, int role) const
{
    const int r = rowOf(index);
    if (r < 0 || r >= nodeCount()) return {};
    if (role == Qt::DecorationRole) {
        if (index.column() != m_treeColumn) return {};
        const bool open = childCount(r) > 0 && m_expanded.contains(r);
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
