/*
 * Presents a data source as a flat Qt table model whose columns are the grid columns and whose
 * cells are read and written through CellAccess. A sort is kept as a permutation: order() computes
 * one SortKey per data-set row and sorts the row numbers with before(), and rebuildInverse() fills
 * the reverse map, so sourceRow() and modelRow() translate both ways. The source's row
 * notifications patch that permutation in place between the matching begin/end calls. When a
 * notification disagrees with the row count, the model falls back to refresh(). Notifications are
 * dropped while the source's controls are disabled.
 */
#include "platform/ui/data_set_model.h"

#include "platform/ui/cell_values.h"

#include <algorithm>

namespace ui {

DataSetModel::DataSetModel(GridColumns* columns, QObject* parent)
    : QAbstractTableModel(parent), m_cells(columns)
{
    connect(columns, &GridColumns::structureChanged, this, [this] {
        m_sortColumn = -1;  // the sorted column may have moved or gone
        refresh();
    });
    // A change to one column keeps the rows: only the cached field indexes are dropped and that
    // column's header and cells repainted; with zero rows no dataChanged is sent, since
    // index(m_rows - 1, c) would be invalid.
    connect(columns, &GridColumns::columnChanged, this, [this](int c) {
        m_cells.invalidateFields();
        emit headerDataChanged(Qt::Horizontal, c, c);
        if (m_rows > 0) emit dataChanged(index(0, c), index(m_rows - 1, c));
    });
}

void DataSetModel::setSource(DataSource* source)
{
    // Links to the previous source are cut first so its signals stop reaching this model.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_cells.setSource(source);
    if (source) {
        // Each notification is ignored while controls are disabled, so m_rows keeps its old value;
        // the controlsEnabled link then rebuilds once.
        m_links << connect(source, &DataSource::dataReset, this, [this] {
            if (!this->source()->controlsDisabled()) refresh();
        });
        m_links << connect(source, &DataSource::controlsEnabled, this, &DataSetModel::refresh);
        m_links << connect(source, &DataSource::rowChanged, this, [this](int row) {
            if (!this->source()->controlsDisabled()) rowWasChanged(row);
        });
        m_links << connect(source, &DataSource::rowInserted, this, [this](int row) {
            if (!this->source()->controlsDisabled()) rowWasInserted(row);
        });
        m_links << connect(source, &DataSource::rowRemoved, this, [this](int row) {
            if (!this->source()->controlsDisabled()) rowWasRemoved(row);
        });
        m_links << connect(source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    refresh();
}

void DataSetModel::refresh()
{
    // The reset spans the row-count read and the re-sort, so views never see m_rows and m_order
    // disagree.
    beginResetModel();
    m_cells.invalidateFields();
    m_rows = source() ? source()->rowCount() : 0;
    order();
    endResetModel();
}

namespace {
// Folds ASCII letters only, as SQLite's NOCASE collation does.
QString noCaseKey(const QString& text)
{
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    const QChar* upper = std::find_if(begin, end, [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; });
    if (upper == end) return text;  // shares the text, no copy
    QString folded = text;
    for (QChar& c : folded)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    return folded;
}
}  // namespace

DataSetModel::SortKey DataSetModel::keyOf(int sourceRow) const
{
    SortKey k;
    DataSource* s = source();
    // A cell the source cannot give as a number falls through to a text key, with number left at
    // 0.
    if (m_sortNumeric) {
        double d = 0;
        if (s->numberAt(sourceRow, m_sortField, &d)) {
            k.null = false;
            k.number = d;
            return k;
        }
    }
    const QVariant v = s->valueAt(sourceRow, m_sortField);
    k.null = !v.isValid() || v.isNull();
    if (!k.null) k.text = noCaseKey(valueText(m_sortKind, v));  // dates sort as ISO text
    return k;
}

bool DataSetModel::before(int a, int b) const
{
    const SortKey& x = m_keys[size_t(a)];
    const SortKey& y = m_keys[size_t(b)];
    int c = 0;  // empty first, numbers as numbers, else texts
    // Example: x null and y not gives c = 0 - 1 = -1, so x goes first; two nulls tie. Number keys
    // carry empty text, so two of them compare by number, while a number against a non-empty text
    // compares as empty text and goes first.
    if (x.null || y.null) c = int(y.null) - int(x.null);
    else if (x.text.isEmpty() && y.text.isEmpty()) c = x.number < y.number ? -1 : (y.number < x.number ? 1 : 0);
    else c = x.text.compare(y.text);
    // Descending flips everything, nulls included, but not the tie-break below, so equal rows stay
    // in data-set order either way.
    if (m_sortOrder == Qt::DescendingOrder) c = -c;
    return c != 0 ? c < 0 : a < b;
}

void DataSetModel::order()
{
    m_order.clear();
    m_inverse.clear();
    m_keys.clear();
    GridColumn* c = m_cells.columns()->at(m_sortColumn);
    DataSource* s = source();
    // With no matching grid column, no source or no rows the maps stay empty, and every row lookup
    // is the identity.
    if (!c || !s || m_rows == 0) return;
    m_sortField = m_cells.fieldOf(m_sortColumn);
    m_sortKind = s->fieldKindAt(m_sortField);
    const FieldKind kind = m_sortKind;
    m_sortNumeric = kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Money ||
                    kind == FieldKind::Boolean || c->editorKind() == EditorKind::Number ||
                    c->editorKind() == EditorKind::Money;
    m_keys.resize(size_t(m_rows));
    for (int r = 0; r < m_rows; ++r) m_keys[size_t(r)] = keyOf(r);
    m_order.resize(size_t(m_rows));
    for (int r = 0; r < m_rows; ++r) m_order[size_t(r)] = r;
    // Because before() breaks ties by row number, the comparator is a strict total order and the
    // result does not depend on std::sort being unstable.
    std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return before(a, b); });
    rebuildInverse();
}

void DataSetModel::rebuildInverse()
{
    m_inverse.resize(m_order.size());
    for (size_t r = 0; r < m_order.size(); ++r) m_inverse[size_t(m_order[r])] = int(r);
}

void DataSetModel::rowWasChanged(int row)
{
    // A row out of range, no columns, or a row count that no longer matches the source means
    // notifications were missed, so everything is rebuilt.
    if (row < 0 || row >= m_rows || columnCount() == 0 || m_rows != source()->rowCount()) {
        refresh();
        return;
    }
    if (!m_order.empty()) {
        // The changed value may move the row: take it out and put it back where it now belongs.
        m_keys[size_t(row)] = keyOf(row);
        const int from = m_inverse[size_t(row)];
        const bool inPlace = (from == 0 || before(m_order[size_t(from - 1)], row)) &&
                             (from == m_rows - 1 || before(row, m_order[size_t(from + 1)]));
        if (!inPlace) {
            m_order.erase(m_order.begin() + from);
            // The search runs on the order without the row, so its result is the row's new index.
            // Example: A,R,B,C,D with R now after C becomes A,B,C,D and lower_bound gives 3.
            const int to = int(std::lower_bound(m_order.begin(), m_order.end(), row,
                                                [this](int a, int b) { return before(a, b); }) -
                               m_order.begin());
            // The row is put back so the model matches its old layout when beginMoveRows is
            // called; the real move happens after it.
            m_order.insert(m_order.begin() + from, row);
            if (to != from) {
                // Qt takes the destination in the layout before the move: moving down from 1 to 3
                // passes 4 (before D), while moving up passes to itself.
                beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
                m_order.erase(m_order.begin() + from);
                m_order.insert(m_order.begin() + to, row);
                // Only rows between the old and new place shift, so only their inverse entries are
                // rewritten.
                for (int r = std::min(from, to), last = std::max(from, to); r <= last; ++r)
                    m_inverse[size_t(m_order[size_t(r)])] = r;
                endMoveRows();
            }
        }
    }
    const int r = modelRow(row);
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

void DataSetModel::rowWasInserted(int row)
{
    // The new row may sit at the end (row == m_rows), and the source must hold exactly one more
    // row.
    if (row < 0 || row > m_rows || m_rows + 1 != source()->rowCount()) {
        refresh();
        return;
    }
    if (m_order.empty()) {
        beginInsertRows(QModelIndex(), row, row);
        ++m_rows;
        endInsertRows();
        return;
    }
    // Rows after the new one move down by one in the data set.
    for (int& r : m_order)
        if (r >= row) ++r;
    // The key goes in before the search because before() reads m_keys by data-set row. The shift
    // above leaves no entry equal to the new row's number.
    m_keys.insert(m_keys.begin() + row, keyOf(row));
    const int at = int(std::lower_bound(m_order.begin(), m_order.end(), row,
                                        [this](int a, int b) { return before(a, b); }) -
                       m_order.begin());
    beginInsertRows(QModelIndex(), at, at);
    m_order.insert(m_order.begin() + at, row);
    ++m_rows;
    // Every model row below the insert point moved, so the whole inverse map is rebuilt.
    rebuildInverse();
    endInsertRows();
}

void DataSetModel::rowWasRemoved(int row)
{
    if (row < 0 || row >= m_rows || m_rows - 1 != source()->rowCount()) {
        refresh();
        return;
    }
    // The model position is read first, while m_inverse still covers the removed row.
    const int at = modelRow(row);
    beginRemoveRows(QModelIndex(), at, at);
    if (!m_order.empty()) {
        m_order.erase(m_order.begin() + at);
        m_keys.erase(m_keys.begin() + row);
        for (int& r : m_order)
            if (r > row) --r;
        rebuildInverse();
    }
    --m_rows;
    endRemoveRows();
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    // A column number that names no grid column turns sorting off. Sorting resets the model rather
    // than moving rows.
    m_sortColumn = m_cells.columns()->at(column) ? column : -1;
    m_sortOrder = order;
    refresh();
}

int DataSetModel::sourceRow(int modelRow) const
{
    if (modelRow < 0 || modelRow >= m_rows) return -1;
    return m_order.empty() ? modelRow : m_order[size_t(modelRow)];
}

int DataSetModel::modelRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= m_rows) return -1;
    return m_inverse.empty() ? sourceRow : m_inverse[size_t(sourceRow)];
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells.columns()->count();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // Rows past m_rows are refused, which matters while the source holds rows the model has not
    // yet heard of.
    if (!index.isValid() || index.row() >= m_rows) return {};
    return m_cells.data(sourceRow(index.row()), index.column(), role);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    QString error;
    if (!m_cells.setData(sourceRow(index.row()), index.column(), value, role, &error)) {
        // A refusal without a message is silent; otherwise the text goes out through editFailed.
        if (!error.isEmpty()) emit editFailed(error);
        return false;
    }
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return m_cells.flags(index.column(), m_readOnly);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_cells.headerData(section, orientation, role);
}

}  // namespace ui
