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
    connect(columns, &GridColumns::columnChanged, this, [this](int c) {
        emit headerDataChanged(Qt::Horizontal, c, c);
        if (m_rows > 0) emit dataChanged(index(0, c), index(m_rows - 1, c));
    });
}

void DataSetModel::setSource(DataSource* source)
{
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_cells.setSource(source);
    if (source) {
        m_links << connect(source, &DataSource::dataReset, this, [this] {
            if (!this->source()->controlsDisabled()) refresh();
        });
        m_links << connect(source, &DataSource::controlsEnabled, this, &DataSetModel::refresh);
        m_links << connect(source, &DataSource::rowChanged, this, [this](int row) {
            if (this->source()->controlsDisabled()) return;
            if (row < 0 || row >= m_rows || columnCount() == 0) {
                refresh();
                return;
            }
            if (m_sortColumn >= 0) {
                // A changed value may move the row.
                const QList<int> before = m_order;
                order();
                if (m_order != before) {
                    beginResetModel();
                    endResetModel();
                    return;
                }
            }
            const int r = modelRow(row);
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        });
        m_links << connect(source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    refresh();
}

void DataSetModel::refresh()
{
    beginResetModel();
    m_rows = source() ? source()->rowCount() : 0;
    order();
    endResetModel();
}

void DataSetModel::order()
{
    m_order.clear();
    m_inverse.clear();
    GridColumn* c = m_cells.columns()->at(m_sortColumn);
    DataSource* s = source();
    if (!c || !s || m_rows == 0) return;
    const QString field = c->fieldName();
    const FieldKind kind = s->fieldKind(field);
    const bool numeric = kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Money ||
                         kind == FieldKind::Boolean || c->editorKind() == EditorKind::Number ||
                         c->editorKind() == EditorKind::Money;
    struct Key {
        bool null;
        double number;
        QString text;
    };
    QList<Key> keys(m_rows);
    for (int r = 0; r < m_rows; ++r) {
        const QVariant v = s->value(r, field);
        Key& k = keys[r];
        k.null = !v.isValid() || v.isNull();
        bool ok = false;
        if (!k.null && numeric) k.number = valueAsNumber(v, &ok);
        if (!k.null && !ok) k.text = valueText(kind, v);  // dates sort as ISO text
    }
    m_order.resize(m_rows);
    for (int r = 0; r < m_rows; ++r) m_order[r] = r;
    const bool desc = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const Key& x = keys[desc ? b : a];
        const Key& y = keys[desc ? a : b];
        if (x.null || y.null) return x.null && !y.null;
        if (x.text.isEmpty() && y.text.isEmpty()) return x.number < y.number;
        return x.text.compare(y.text, Qt::CaseInsensitive) < 0;
    });
    m_inverse.resize(m_rows);
    for (int r = 0; r < m_rows; ++r) m_inverse[m_order[r]] = r;
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = m_cells.columns()->at(column) ? column : -1;
    m_sortOrder = order;
    refresh();
}

int DataSetModel::sourceRow(int modelRow) const
{
    if (modelRow < 0 || modelRow >= m_rows) return -1;
    return m_order.isEmpty() ? modelRow : m_order[modelRow];
}

int DataSetModel::modelRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= m_rows) return -1;
    return m_inverse.isEmpty() ? sourceRow : m_inverse[sourceRow];
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells.columns()->count();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows) return {};
    return m_cells.data(sourceRow(index.row()), index.column(), role);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    QString error;
    if (!m_cells.setData(sourceRow(index.row()), index.column(), value, role, &error)) {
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
