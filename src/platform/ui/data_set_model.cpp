#include "platform/ui/data_set_model.h"

namespace ui {

DataSetModel::DataSetModel(GridColumns* columns, QObject* parent)
    : QAbstractTableModel(parent), m_cells(columns)
{
    connect(columns, &GridColumns::structureChanged, this, &DataSetModel::refresh);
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
            if (row >= 0 && row < m_rows && columnCount() > 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            else
                refresh();
        });
        m_links << connect(source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    refresh();
}

void DataSetModel::refresh()
{
    beginResetModel();
    m_rows = source() ? source()->rowCount() : 0;
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells.columns()->count();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows) return {};
    return m_cells.data(index.row(), index.column(), role);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    QString error;
    if (!m_cells.setData(index.row(), index.column(), value, role, &error)) {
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
    if (orientation != Qt::Horizontal) return {};
    GridColumn* c = m_cells.columns()->at(section);
    if (!c) return {};
    if (role == Qt::DisplayRole) return c->caption();
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

}  // namespace ui
