#pragma once

#include "platform/db/field_kind.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class DataSet;

// A field of a data set: a column of its query or a calculated field. Reads and
// writes the data set's current row (while calculated fields are computed, the
// row being computed). Owned by the data set; valid until it is opened again.
// The field and its data set include each other by choice (field.cpp reads
// and writes through data_set.h, which holds the fields): a field is a view
// of its data set's storage, and an interface between them would only add an
// indirect call to every cell read.
class Field {
public:
    const QString& name() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    int index() const { return m_index; }
    bool isCalculated() const { return m_calculated; }
    // Table and column of the database the field comes from; empty for expressions.
    const QString& originTable() const { return m_originTable; }
    const QString& originColumn() const { return m_originColumn; }
    // The AutoNumber key cannot be set.
    bool isReadOnly() const { return m_kind == FieldKind::AutoInc; }

    // The value as kept: invalid QVariant for NULL, qlonglong, double, QString
    // (dates as 'YYYY-MM-DD[ HH:MM:SS]'), or QByteArray.
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    // Conversions of a value that has none throw DbError; NULL reads 0, false
    // or an invalid date.
    qlonglong asInteger() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    // Sets the value of the row being edited or inserted (a calculated field also
    // while it is computed), converted for the field's kind: empty text gives NULL
    // for numbers and dates, dates become canonical text, Yes/No becomes 0/1 (from
    // -1, 1, True, "True", "-1" ...), money and BCD are rounded to 4 decimals.
    // Throws DbError when the data set is not editing, or the value does not fit.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

private:
    friend class DataSet;
    Field(DataSet* dataSet, int index, const QString& name, FieldKind kind, bool calculated)
        : m_dataSet(dataSet), m_index(index), m_name(name), m_kind(kind), m_calculated(calculated)
    {
    }

    DataSet* m_dataSet;
    int m_index;
    QString m_name;
    FieldKind m_kind;
    bool m_calculated;
    QString m_originTable;
    QString m_originColumn;
};

}  // namespace db
