/*
 * Gives a field typed reads and writes of its data set's current row: each read fetches the kept
 * value from the data set by the field's index and converts it for the field's kind with the
 * field_value helpers. A value with no such conversion throws DbError naming the field, the value
 * and the wanted type.
 */
#include "platform/db/field.h"

#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/field_value.h"

#include <cmath>

namespace db {

namespace {

[[noreturn]] void cannotConvert(const Field& field, const QVariant& value, const char* what)
{
    throw DbError(QStringLiteral("字段 %1 的值 '%2' 不能转换为%3")
                      .arg(field.name(), value.toString(), QString::fromUtf8(what)));
}

}  // namespace

QVariant Field::value() const { return m_dataSet->fieldValue(m_index); }

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const { return fieldValueText(m_kind, value()); }

// Goes through asFloat, so the text "2.5" reads 3 and a Yes/No field reads 0 or 1.
qlonglong Field::asInteger() const { return std::llround(asFloat()); }

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Yes/No goes through asBoolean, which takes "True" and "Yes" that parseNumber refuses.
    const auto number = m_kind == FieldKind::Boolean ? std::optional<double>(asBoolean() ? 1 : 0) : parseNumber(v);
    if (!number)
        cannotConvert(*this, v, "数值");
    return *number;
}

QDate Field::asDate() const { return asDateTime().date(); }

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return QDateTime();
    const auto parsed = parseDateTime(v.toString());
    if (!parsed)
        cannotConvert(*this, v, "日期");
    return *parsed;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    const auto flag = parseBoolean(v);
    if (!flag)
        cannotConvert(*this, v, "是/否值");
    return *flag;
}

void Field::setValue(const QVariant& value) { m_dataSet->setFieldValue(m_index, value); }

}  // namespace db
