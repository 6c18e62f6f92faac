/*
 * Default index-based reads for sources that answer only by name: each existing field gets an
 * index in the order first asked, and reads by index look its name up again.
 */
#include "platform/ui/data_source.h"

#include "platform/ui/cell_values.h"

namespace ui {

int DataSource::fieldIndex(const QString& field) const
{
    // Unknown names get -1 and are never recorded, so the list holds only existing fields.
    if (!hasField(field)) return -1;
    qsizetype i = m_resolved.indexOf(field);
    if (i < 0) {
        m_resolved << field;
        i = m_resolved.size() - 1;
    }
    return int(i);
}

FieldKind DataSource::fieldKindAt(int field) const
{
    return field >= 0 && field < m_resolved.size() ? fieldKind(m_resolved.at(field)) : FieldKind::Other;
}

QVariant DataSource::valueAt(int row, int field) const
{
    return field >= 0 && field < m_resolved.size() ? value(row, m_resolved.at(field)) : QVariant();
}

bool DataSource::numberAt(int row, int field, double* value) const
{
    bool ok = false;
    *value = valueAsNumber(valueAt(row, field), &ok);
    return ok;
}

bool DataSource::storedCellAt(int, int, db::StoredCell*) const { return false; }

}  // namespace ui
