/*
 * Adapts a database-layer data set to the DataSource interface, turning its 1-based record numbers
 * into 0-based rows and forwarding its row notifications. The change counter that heard() records
 * on each forwarded notification lets a data-set reset that changed nothing shrink to a
 * current-row update. Field lookups use a lazily built, case-insensitive name map that is dropped
 * with each forwarded reset. Reads answer empty, zero or false once the data set is gone or
 * closed.
 */
#include "platform/ui/data_set_source.h"

#include "platform/db/data_set.h"
#include "platform/db/db_error.h"

namespace ui {

DataSetSource::DataSetSource(db::DataSet* dataSet, QObject* parent) : DataSource(parent), m_dataSet(dataSet)
{
    heard();
    connect(dataSet, &db::DataSet::dataReset, this, [this] {
        // Enabling the controls again after a scope that changed nothing (a
        // find, a filter that shows the same rows) only moves the current row.
        if (m_dataSet && m_heard == m_dataSet->changeCount()) {
            emit currentRowChanged(currentRow());
            return;
        }
        // A real change: the count is recorded and the name map dropped, since fields may differ
        // after the reset.
        heard();
        m_fieldIndex.clear();
        emit dataReset();
    });
    connect(dataSet, &db::DataSet::rowInserted, this, [this](int row) {
        heard();
        emit rowInserted(row);
    });
    connect(dataSet, &db::DataSet::rowRemoved, this, [this](int row) {
        heard();
        emit rowRemoved(row);
    });
    connect(dataSet, &db::DataSet::rowChanged, this, [this](int row) {
        heard();
        emit rowChanged(row);
    });
    connect(dataSet, &db::DataSet::currentRowChanged, this, &DataSource::currentRowChanged);
    connect(dataSet, &QObject::destroyed, this, [this] {
        m_fieldIndex.clear();
        emit dataReset();
    });
}

int DataSetSource::rowCount() const { return m_dataSet && m_dataSet->isOpen() ? m_dataSet->recordCount() : 0; }

// recNo is 1-based: recNo 1 gives row 0, and a closed data set gives -1.
int DataSetSource::currentRow() const { return m_dataSet && m_dataSet->isOpen() ? m_dataSet->recNo() - 1 : -1; }

void DataSetSource::setCurrentRow(int row)
{
    // Asking for the row already current leaves the data set untouched.
    if (!m_dataSet || !m_dataSet->isOpen() || row == currentRow()) return;
    try {
        m_dataSet->setRecNo(row + 1);
    } catch (const db::DbError& e) {
        emit errorOccurred(e.message());
    }
}

int DataSetSource::fieldIndex(const QString& field) const
{
    if (!m_dataSet || !m_dataSet->isOpen()) return -1;
    if (m_fieldIndex.isEmpty()) {
        // Walking from the last field to the first means that when names differ only in case, the
        // lower index is inserted last and wins.
        for (int i = m_dataSet->fieldCount() - 1; i >= 0; --i)
            m_fieldIndex.insert(m_dataSet->field(i).name().toLower(), i);
    }
    // Lookups ignore surrounding spaces and case: " Name " finds "name".
    return m_fieldIndex.value(field.trimmed().toLower(), -1);
}

bool DataSetSource::hasField(const QString& field) const { return fieldIndex(field) >= 0; }

FieldKind DataSetSource::fieldKind(const QString& field) const { return fieldKindAt(fieldIndex(field)); }

FieldKind DataSetSource::fieldKindAt(int i) const
{
    if (!m_dataSet || i < 0 || i >= m_dataSet->fieldCount()) return FieldKind::Other;
    return db::gridKindOf(m_dataSet->field(i).kind());
}

QVariant DataSetSource::value(int row, const QString& field) const { return valueAt(row, fieldIndex(field)); }

QVariant DataSetSource::valueAt(int row, int field) const
{
    return m_dataSet && field >= 0 ? m_dataSet->valueAt(row, field) : QVariant();
}

bool DataSetSource::numberAt(int row, int field, double* value) const
{
    return m_dataSet && m_dataSet->numberAt(row, field, value);
}

bool DataSetSource::storedCellAt(int row, int field, db::StoredCell* cell) const
{
    return m_dataSet && m_dataSet->storedCellAt(row, field, cell);
}

const db::TextPool* DataSetSource::textPool() const { return m_dataSet ? &m_dataSet->textPool() : nullptr; }

void DataSetSource::setFieldValue(const QString& field, const QVariant& value)
{
    if (!m_dataSet) throw db::DbError(QStringLiteral("数据集已关闭"));
    db::Field& f = m_dataSet->fieldByName(field);
    // A browsed row is put into edit state first; a row already being edited or inserted is
    // written as it is.
    if (m_dataSet->state() == db::DataSetState::Browse) m_dataSet->edit();
    f.setValue(value);
}

void DataSetSource::post()
{
    if (!m_dataSet) return;
    const db::DataSetState s = m_dataSet->state();
    // In browse state there is nothing pending, so the call does nothing.
    if (s == db::DataSetState::Edit || s == db::DataSetState::Insert) m_dataSet->post();
}

bool DataSetSource::isReadOnly() const { return !m_dataSet || m_dataSet->isReadOnly(); }

bool DataSetSource::controlsDisabled() const { return m_dataSet && m_dataSet->controlsDisabled(); }

}  // namespace ui
