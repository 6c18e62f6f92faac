/*
 * Builds a tree over a data source's rows by matching parent-field values to key-field values, and
 * shows its visible nodes to views as a flat table model. build() fills per-row arrays (parent,
 * depth, grouped children addressed through m_childStart, expanded flags), and layoutShown()
 * derives the display order m_shown with its inverse m_shownAt. Expanding or collapsing edits only
 * the affected block of rows through insertShown and removeShown, which keep both arrays in step.
 * Resets, inserts, removes and re-enabling of the source rebuild everything inside a model reset;
 * a row edit rebuilds only when the row's key or parent text changed. Each index carries its
 * data-set row as internal id, which rowOf reads back.
 */
#include "platform/ui/tree_model.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace ui {

DataTreeModel::DataTreeModel(GridColumns* columns, QObject* parent)
    : QAbstractTableModel(parent), m_cells(columns)
{
    // A structure change rebuilds the whole tree; a single column change only repaints that
    // column's header.
    connect(columns, &GridColumns::structureChanged, this, &DataTreeModel::refresh);
    connect(columns, &GridColumns::columnChanged, this,
            [this](int c) { emit headerDataChanged(Qt::Horizontal, c, c); });
}

void DataTreeModel::setSource(DataSource* source)
{
    // Connections to the previous source are cut first, so its signals no longer rebuild this
    // model.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_cells.setSource(source);
    if (source) {
        // While the source has its controls disabled, resets, edits, inserts and removes are
        // ignored; controlsEnabled then rebuilds once to catch up.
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
        // A destroyed source is detached, which leaves an empty tree.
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

bool DataTreeModel::isExpanded(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < nodeCount() && m_expanded[size_t(sourceRow)];
}

int DataTreeModel::depth(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < nodeCount() ? m_depth[size_t(sourceRow)] : 0;
}

bool DataTreeModel::hasChildren(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < nodeCount() && childCount(sourceRow) > 0;
}

void DataTreeModel::setExpanded(int sourceRow, bool expanded)
{
    // Out of range or already in the wanted state does nothing, so no block is inserted or removed
    // twice.
    if (sourceRow < 0 || sourceRow >= nodeCount() || isExpanded(sourceRow) == expanded) return;
    // Only a shown node adds or removes rows; a hidden one just keeps its flag.
    const bool shown = isShown(sourceRow);
    if (expanded) {
        m_expanded[size_t(sourceRow)] = 1;
        if (shown) insertShown(sourceRow);
    } else {
        if (shown) removeShown(sourceRow);
        m_expanded[size_t(sourceRow)] = 0;
    }
    imageChanged(sourceRow);
}

void DataTreeModel::expandSubtree(int sourceRow)
{
    if (sourceRow < 0 || sourceRow >= nodeCount()) return;
    const bool shown = isShown(sourceRow);
    // insertShown inserts the whole visible block, so an expanded node's current block goes first.
    // Example: node 3 shows 2 children; those 2 rows are removed, then all of node 3's descendants
    // return as one block.
    if (shown && isExpanded(sourceRow)) removeShown(sourceRow);
    // An explicit stack marks the whole subtree without recursion.
    std::vector<int> pending{sourceRow};
    while (!pending.empty()) {
        const int r = pending.back();
        pending.pop_back();
        m_expanded[size_t(r)] = 1;
        pending.insert(pending.end(), m_children.begin() + m_childStart[size_t(r)],
                       m_children.begin() + m_childStart[size_t(r) + 1]);
    }
    if (shown) insertShown(sourceRow);
    imageChanged(sourceRow);
}

void DataTreeModel::setAllExpanded(bool expanded)
{
    beginResetModel();
    // Every node's visibility can change, so the layout is redone inside a model reset instead of
    // block by block.
    std::fill(m_expanded.begin(), m_expanded.end(), quint8(expanded));
    layoutShown();
    endResetModel();
}

void DataTreeModel::showRow(int sourceRow)
{
    if (sourceRow < 0 || sourceRow >= nodeCount() || isShown(sourceRow)) return;
    // The highest collapsed ancestor is shown (all above it are expanded) and
    // none of its descendants is: once the path is expanded, the rows that
    // appear are exactly its visible descendants, one block after it.
    int highest = -1;
    // Walking upward, the last collapsed ancestor met is the highest; every ancestor ends up
    // expanded. Example: A collapsed, B collapsed, row C: both are set, highest is A.
    for (int p = m_parent[size_t(sourceRow)]; p >= 0; p = m_parent[size_t(p)]) {
        if (!m_expanded[size_t(p)]) highest = p;
        m_expanded[size_t(p)] = 1;
    }
    if (highest < 0) return;
    // The block is collected with the new flags, so B, C and every other now-visible descendant of
    // A arrive together right after A.
    insertShown(highest);
    imageChanged(highest);
}

void DataTreeModel::collectShown(int node, std::vector<int>& out) const
{
    std::vector<int> pending;
    // Children are pushed in reverse, so they pop in data-set order, and each popped node's
    // children land on top, giving preorder. Example: children 5 and 7 are pushed as 7, 5; 5 and
    // its visible subtree come out before 7.
    auto pushChildren = [&](int r) {
        for (int k = m_childStart[size_t(r) + 1] - 1; k >= m_childStart[size_t(r)]; --k)
            pending.push_back(m_children[size_t(k)]);
    };
    pushChildren(node);
    while (!pending.empty()) {
        const int r = pending.back();
        pending.pop_back();
        out.push_back(r);
        if (m_expanded[size_t(r)]) pushChildren(r);
    }
}

void DataTreeModel::layoutShown()
{
    m_shown.clear();
    m_shown.reserve(size_t(nodeCount()));
    // Top-level rows are always shown.
    for (int r : m_top) {
        m_shown.push_back(r);
        if (m_expanded[size_t(r)]) collectShown(r, m_shown);
    }
    // Every node starts hidden (-1); renumberFrom then sets the position of each shown one.
    m_shownAt.assign(size_t(nodeCount()), -1);
    renumberFrom(0);
}

void DataTreeModel::renumberFrom(int position)
{
    // An insert or removal shifts every later row, so the inverse map is rewritten from that
    // position to the end.
    for (size_t i = size_t(position); i < m_shown.size(); ++i) m_shownAt[size_t(m_shown[i])] = int(i);
}

void DataTreeModel::insertShown(int node)
{
    std::vector<int> block;
    collectShown(node, block);
    if (block.empty()) return;
    // The node must be shown; its block starts on the row right after it.
    const int at = m_shownAt[size_t(node)] + 1;
    beginInsertRows({}, at, at + int(block.size()) - 1);
    m_shown.insert(m_shown.begin() + at, block.begin(), block.end());
    renumberFrom(at);
    endInsertRows();
}

void DataTreeModel::removeShown(int node)
{
    // The node's shown descendants are the rows after it that lie deeper.
    const int at = m_shownAt[size_t(node)] + 1;
    const int level = m_depth[size_t(node)];
    int end = at;
    while (end < int(m_shown.size()) && m_depth[size_t(m_shown[size_t(end)])] > level) ++end;
    if (end == at) return;
    beginRemoveRows({}, at, end - 1);
    for (int i = at; i < end; ++i) m_shownAt[size_t(m_shown[size_t(i)])] = -1;
    m_shown.erase(m_shown.begin() + at, m_shown.begin() + end);
    renumberFrom(at);
    endRemoveRows();
}

void DataTreeModel::imageChanged(int node)
{
    const QModelIndex i = indexOfRow(node, m_treeColumn);
    // Leaves always show the normal image, so only nodes with children repaint their decoration.
    if (i.isValid() && hasChildren(node)) emit dataChanged(i, i, {Qt::DecorationRole});
}

QString DataTreeModel::linkText(const QVariant& value)
{
    // Invalid and null become empty text, and blanks are trimmed, so 4 and "4 " compare equal.
    return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
}

namespace {
bool isIntegerValue(const QVariant& v)
{
    // Only integer types are looked up by number; doubles and strings go by their text.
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
    // Expanded nodes stay expanded by their keys: rows may have moved.
    QVariantList openKeys;
    // Old keys are read from the previous build before the arrays are resized for the new row
    // count.
    for (size_t r = 0; r < m_expanded.size() && r < m_placedBy.size(); ++r)
        if (m_expanded[r]) openKeys.append(m_placedBy[r].key);
    m_parent.assign(size_t(n), -1);
    m_placedBy.assign(size_t(n), Link());

    // Keys by value: integers as numbers, anything else by its text (a text
    // parent "4" finds the key 4, as the texts of both are equal). Later
    // duplicates must not win: the first row with a key is the parent.
    QHash<qlonglong, int> byNumber;
    QHash<QString, int> byText;
    byNumber.reserve(n);
    // Rows are inserted from last to first, so an earlier row overwrites a later duplicate.
    // Example: rows 2 and 8 both have key 4; row 8 is inserted first and row 2 replaces it.
    for (int r = n - 1; r >= 0; --r) {
        const QVariant key = s->valueAt(r, keyField);
        m_placedBy[size_t(r)].key = key;
        if (!key.isValid() || key.isNull()) continue;
        if (isIntegerValue(key)) byNumber.insert(key.toLongLong(), r);
        else byText.insert(key.toString(), r);
    }
    auto byInteger = [&](qlonglong v) {
        const int r = byNumber.value(v, -1);
        // A number missing from the integer keys falls back to a text key of the same digits, so
        // parent 4 finds a row keyed "4".
        return r >= 0 || byText.isEmpty() ? r : byText.value(QString::number(v), -1);
    };
    const QString root = m_rootValue.toString();
    bool rootIsInteger = false;
    const qlonglong rootNumber = root.toLongLong(&rootIsInteger);
    // The root counts as an integer only when its text round-trips: "-1" does, "007" and "1.0" do
    // not.
    rootIsInteger = rootIsInteger && QString::number(rootNumber) == root;
    for (int r = 0; r < n; ++r) {
        const QVariant p = s->valueAt(r, parentField);
        m_placedBy[size_t(r)].parent = p;
        if (!p.isValid() || p.isNull()) continue;
        int parent = -1;
        if (isIntegerValue(p)) {
            const qlonglong v = p.toLongLong();
            // An integer parent of 0 or equal to the root puts the row at the top level.
            if (v != 0 && !(rootIsInteger && v == rootNumber)) parent = byInteger(v);
        } else {
            const QString pk = p.toString().trimmed();
            bool isNumber = false;
            const double pv = pk.toDouble(&isNumber);
            // Empty text, the root's text, or any numeric zero ("0", "0.0") puts the row at the
            // top level. Otherwise the text key is tried first, then a canonical integer string
            // finds an integer key.
            if (!pk.isEmpty() && pk != root && !(isNumber && pv == 0)) {
                parent = byText.value(pk, -1);
                bool isInteger = false;
                const qlonglong v = pk.toLongLong(&isInteger);
                if (parent < 0 && isInteger && QString::number(v) == pk) parent = byNumber.value(v, -1);
            }
        }
        // A row whose parent value is its own key goes to the top level.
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
        // A walk stops at the top, at a placed row, or at a row already on this path; each row is
        // walked once.
        while (x >= 0 && state[size_t(x)] == 0) {
            state[size_t(x)] = 1;
            path.push_back(x);
            x = m_parent[size_t(x)];
        }
        // Example: row 5 has parent 3, and rows 3 and 4 are each other's parents. The path is [5,
        // 3, 4] and the walk meets 3 again, so the loop is [3, 4]; row 3 goes to the top and row 5
        // stays under it.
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
    // filled is the next free slot in each parent's group; ascending rows keep data-set order.
    std::vector<int> filled(size_t(n), 0);
    for (int r = 0; r < n; ++r) {
        const int parent = m_parent[size_t(r)];
        if (parent < 0) m_top.append(r);
        else m_children[size_t(m_childStart[size_t(parent)] + filled[size_t(parent)]++)] = r;
    }
    // Depths top down: each node after its parent.
    m_depth.assign(size_t(n), 0);
    // Breadth-first from the top rows; after loop breaking every chain ends at a top row, so each
    // row gets its depth.
    std::vector<int> order(m_top.begin(), m_top.end());
    order.reserve(size_t(n));
    for (size_t i = 0; i < order.size(); ++i) {
        const int r = order[i];
        for (int k = m_childStart[size_t(r)]; k < m_childStart[size_t(r) + 1]; ++k) {
            m_depth[size_t(m_children[size_t(k)])] = m_depth[size_t(r)] + 1;
            order.push_back(m_children[size_t(k)]);
        }
    }
    m_expanded.assign(size_t(n), 0);
    for (const QVariant& key : openKeys) {
        if (!key.isValid() || key.isNull()) continue;
        // Old expanded keys are looked up the same way as parents; a key now missing drops its
        // flag, and a duplicated key expands only its first row.
        const int r = isIntegerValue(key) ? byInteger(key.toLongLong()) : byText.value(key.toString(), -1);
        if (r >= 0) m_expanded[size_t(r)] = 1;
    }
    layoutShown();
}

void DataTreeModel::rowWasChanged(int row)
{
    DataSource* s = source();
    // The arrays are sized by the old row count, so an unknown row or a count change needs a full
    // rebuild.
    if (row < 0 || row >= nodeCount() || s->rowCount() != nodeCount()) {
        refresh();
        return;
    }
    // A changed key or parent moves nodes: build again; else repaint the row if shown.
    const Link& link = m_placedBy[size_t(row)];
    if (linkText(s->valueAt(row, s->fieldIndex(m_keyField))) != linkText(link.key) ||
        linkText(s->valueAt(row, s->fieldIndex(m_parentField))) != linkText(link.parent)) {
        refresh();
        return;
    }
    // Hidden rows need no signal: rowData reads their cells on demand.
    if (isShown(row)) emit dataChanged(indexOfRow(row, 0), indexOfRow(row, columnCount() - 1));
}

void DataTreeModel::refresh()
{
    // The build replaces every array, so all earlier indices become invalid within the reset.
    beginResetModel();
    build();
    endResetModel();
}

QModelIndex DataTreeModel::indexOfRow(int sourceRow, int column) const
{
    const int at = shownAt(sourceRow);
    if (at < 0 || column < 0 || column >= columnCount()) return {};
    // The internal id holds the data-set row; a hidden row or a bad column gives an invalid index.
    return createIndex(at, column, quintptr(sourceRow));
}

int DataTreeModel::rowOf(const QModelIndex& index) const
{
    // Indices of other models give -1.
    return index.isValid() && index.model() == this ? int(index.internalId()) : -1;
}

int DataTreeModel::parentRow(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < nodeCount() ? m_parent[size_t(sourceRow)] : -1;
}

QList<int> DataTreeModel::childRows(int sourceRow) const
{
    // Any negative row means the top level.
    if (sourceRow < 0) return m_top;
    if (sourceRow >= nodeCount()) return {};
    return QList<int>(m_children.begin() + m_childStart[size_t(sourceRow)],
                      m_children.begin() + m_childStart[size_t(sourceRow) + 1]);
}

QVariant DataTreeModel::rowData(int sourceRow, int column, int role) const
{
    if (sourceRow < 0 || sourceRow >= nodeCount()) return {};
    if (role == Qt::DecorationRole) {
        if (column != m_treeColumn) return {};
        // The expanded image needs children too; a null image gives no decoration.
        const bool open = childCount(sourceRow) > 0 && m_expanded[size_t(sourceRow)];
        const QIcon& icon = open ? m_expandedIcon : m_normalIcon;
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return m_cells.data(sourceRow, column, role);
}

QModelIndex DataTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // The model is flat: no index exists under a valid parent.
    if (parent.isValid() || row < 0 || row >= int(m_shown.size()) || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column, quintptr(m_shown[size_t(row)]));
}

int DataTreeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int DataTreeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells.columns()->count();
}

QVariant DataTreeModel::data(const QModelIndex& index, int role) const
{
    return rowData(rowOf(index), index.column(), role);
}

bool DataTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int r = rowOf(index);
    // Only editable or checkable cells accept data; a refusal with a message is emitted as
    // editFailed.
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
    // The view is told no row has children: the model lays the tree out.
    return m_cells.flags(index.column(), m_readOnly) | Qt::ItemNeverHasChildren;
}

QVariant DataTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_cells.headerData(section, orientation, role);
}

}  // namespace ui
