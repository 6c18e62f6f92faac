/*
 * Turns a flat table model into a grouped list. A header row is placed before each run of source
 * rows that show the same text in the group column. build() fills three tables: m_rows maps each
 * row to a source row, with -1 for a header; m_rowOf maps the other way; m_labels holds the header
 * texts. Every other method only reads these tables. Any change to the source's structure resets
 * the whole model through rebuild(), while cell changes outside the group column are passed on row
 * by row.
 */
#include "platform/ui/group_rows_model.h"

#include <QFont>
#include <QHash>

namespace ui {

GroupRowsModel::GroupRowsModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GroupRowsModel::setSourceModel(QAbstractItemModel* source)
{
    // Drops the connections to the previous source first, so a replaced model can no longer
    // trigger rebuilds of this one.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    beginResetModel();
    QAbstractProxyModel::setSourceModel(source);
    // Built inside the reset bracket, so views never see tables that belong to the old source.
    build();
    endResetModel();
    if (!source) return;
    m_links << connect(source, &QAbstractItemModel::modelReset, this, &GroupRowsModel::rebuild);
    m_links << connect(source, &QAbstractItemModel::layoutChanged, this, &GroupRowsModel::rebuild);
    m_links << connect(source, &QAbstractItemModel::rowsInserted, this, &GroupRowsModel::rebuild);
    m_links << connect(source, &QAbstractItemModel::rowsRemoved, this, &GroupRowsModel::rebuild);
    m_links << connect(source, &QAbstractItemModel::rowsMoved, this, &GroupRowsModel::rebuild);
    m_links << connect(source, &QAbstractItemModel::dataChanged, this, &GroupRowsModel::sourceDataChanged);
    // Forwarded unchanged, because this model's columns match the source's columns one to one.
    m_links << connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void GroupRowsModel::setGroupColumn(int column)
{
    // The same column again means the same layout, so it skips the reset.
    if (column == m_column) return;
    m_column = column;
    rebuild();
}

void GroupRowsModel::rebuild()
{
    beginResetModel();
    build();
    endResetModel();
}

void GroupRowsModel::build()
{
    m_rows.clear();
    m_rowOf.clear();
    m_labels.clear();
    m_groups = 0;
    const QAbstractItemModel* source = sourceModel();
    if (!source) return;
    const int count = source->rowCount();
    // Starts at -1 for every source row; both branches below overwrite every entry.
    m_rowOf.assign(size_t(count), -1);
    // A column out of range, including -1, gives an identity mapping with no headers. m_labels is
    // still sized to the row count so that indexing it by row stays valid.
    if (m_column < 0 || m_column >= source->columnCount()) {
        m_rows.resize(size_t(count));
        for (int r = 0; r < count; ++r) m_rows[size_t(r)] = m_rowOf[size_t(r)] = r;
        m_labels.resize(size_t(count));
        return;
    }
    // Gather the source rows by group, groups in the order of their first row.
    QHash<QString, int> groupOf;
    std::vector<QString> values;
    std::vector<std::vector<int>> members;
    for (int r = 0; r < count; ++r) {
        // The group key is the displayed text, so values that show the same string share a group,
        // and an empty cell forms a group of its own.
        const QString value = source->index(r, m_column).data(Qt::DisplayRole).toString();
        auto found = groupOf.constFind(value);
        // Example: values A, B, A give groupOf {A:0, B:1} and members [[0, 2], [1]].
        int group = found == groupOf.constEnd() ? -1 : *found;
        if (group < 0) {
            group = int(values.size());
            groupOf.insert(value, group);
            values.push_back(value);
            members.emplace_back();
        }
        members[size_t(group)].push_back(r);
    }
    const QString caption = source->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
    m_groups = int(values.size());
    // One header row per group plus every source row.
    m_rows.reserve(size_t(count + m_groups));
    m_labels.reserve(size_t(count + m_groups));
    for (size_t g = 0; g < values.size(); ++g) {
        // Continuing the example with the caption "Kind": m_rows becomes [-1, 0, 2, -1, 1],
        // m_labels becomes ["Kind : A", "", "", "Kind : B", ""], and m_rowOf becomes [1, 4, 2].
        m_rows.push_back(-1);
        m_labels.push_back(caption + QStringLiteral(" : ") + values[g]);
        for (int r : members[g]) {
            // Set before push_back, so it records the index this source row is about to take.
            m_rowOf[size_t(r)] = int(m_rows.size());
            m_rows.push_back(r);
            m_labels.emplace_back();
        }
    }
}

void GroupRowsModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    // An edit in the group column can move a row to another group or create a new one, so only a
    // full rebuild keeps the tables right.
    if (m_column >= 0 && topLeft.column() <= m_column && m_column <= bottomRight.column()) {
        rebuild();
        return;
    }
    // Rows of one source range may lie in several groups: one notice per row.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        // A source row outside the tables gives -1 and is skipped.
        const int row = rowOfSource(r);
        // Column numbers pass through unchanged, since the proxy keeps the source's columns.
        if (row >= 0) emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
}

// Header rows are recognised by the -1 in m_rows; a row out of range is never a header.
bool GroupRowsModel::isGroupRow(int row) const { return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)] < 0; }

int GroupRowsModel::sourceRowOf(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : -1;
}

int GroupRowsModel::rowOfSource(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < int(m_rowOf.size()) ? m_rowOf[size_t(sourceRow)] : -1;
}

QModelIndex GroupRowsModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel()) return {};
    const int r = sourceRowOf(proxyIndex.row());
    // A header row has no source row, so it maps to an invalid index.
    return r < 0 ? QModelIndex() : sourceModel()->index(r, proxyIndex.column());
}

QModelIndex GroupRowsModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid()) return {};
    const int row = rowOfSource(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex GroupRowsModel::index(int row, int column, const QModelIndex& parent) const
{
    // The model is a flat list, so an index under any valid parent does not exist.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column);
}

QModelIndex GroupRowsModel::parent(const QModelIndex&) const { return {}; }

int GroupRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int GroupRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant GroupRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // Ordinary rows are answered by the base class, which reaches the source through mapToSource.
    if (!isGroupRow(index.row())) return QAbstractProxyModel::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
        // The label is returned whatever the column, so every cell of a header row shows it.
        return m_labels[size_t(index.row())];
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GroupRowsModel::flags(const QModelIndex& index) const
{
    // Disabled, so that the keyboard steps over them.
    if (isGroupRow(index.row())) return Qt::NoItemFlags;
    // Ordinary rows keep the flags of their mapped source item.
    return QAbstractProxyModel::flags(index);
}

}  // namespace ui
