/*
 * Converts between the values a program hands a field and the forms the database keeps, and back
 * to display text. normalizeFieldValue dispatches on the field's kind and builds on parseBoolean,
 * parseNumber, parseDateTime, canonicalDateText and roundTo4Decimals; fieldValueText renders a
 * kept value. A value that fits no conversion throws FieldValueError carrying two messages, one
 * naming the field and one without it.
 */
#include "platform/db/field_value.h"

#include "platform/db/db_error.h"
#include "platform/text/delphi_format.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>

namespace db {

namespace {

// Empty hours mean the text had no time, read as midnight; an out-of-range time such as 25:10
// gives no value and so fails the whole parse.
std::optional<QTime> parseTimePart(const QString& hours, const QString& minutes, const QString& seconds)
{
    if (hours.isEmpty())
        return QTime(0, 0);
    const QTime time(hours.toInt(), minutes.toInt(), seconds.isEmpty() ? 0 : seconds.toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Bool is not a number type here; callers test for Bool before this.
bool isNumberType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(const QVariant& value) { return isNumberType(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float; }

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// what names the kind; typedAs is how a typed value is refused without the
// field's name (an integer is a number there, as the grids and edits say).
[[noreturn]] void badValue(const QVariant& value, const QString& fieldName, const char* what,
                           const char* typedAs = nullptr)
{
    // The first message names the field; the second, for a value a user typed, names typedAs when
    // given, so an integer field refuses 'abc' as a number.
    const QString text = value.toString();
    throw FieldValueError(QStringLiteral("'%1' 不是字段 %2 的有效%3").arg(text, fieldName, QString::fromUtf8(what)),
                          QStringLiteral("'%1' 不是有效的%2").arg(text, QString::fromUtf8(typedAs ? typedAs : what)));
}

}  // namespace

std::optional<QDateTime> parseDateTime(const QString& text)
{
    // Year first: separators -, / or . in any mix, a time after spaces or a T, fractional seconds
    // matched but dropped; '2021.3.4T9:05' gives 4 March 2021 09:05.
    static const QRegularExpression ymd(QStringLiteral(
        R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)"));
    // Month first with slashes only: '3/4/2021 14:30' is 4 March 2021, 14:30.
    static const QRegularExpression mdy(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    int year = 0, month = 0, day = 0;
    QRegularExpressionMatch m = ymd.match(text);
    if (m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        m = mdy.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
    }
    // QDate refuses impossible days, so '2021-02-30' gives no value.
    const QDate date(year, month, day);
    const auto time = parseTimePart(m.captured(4), m.captured(5), m.captured(6));
    if (!date.isValid() || !time)
        return std::nullopt;
    return QDateTime(date, *time);
}

QString canonicalDateText(const QDateTime& value)
{
    const QString date = value.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QTime time = value.time();
    // A time of exactly midnight is dropped, so a date-time at 00:00:00 is kept as the bare date
    // text.
    if (!time.isValid() || (time.hour() == 0 && time.minute() == 0 && time.second() == 0))
        return date;
    return date + time.toString(QStringLiteral(" HH:mm:ss"));
}

double roundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The nudge is 8 machine epsilons of the scaled value: if 1.00005 × 10000 lands just below
    // 10000.5, about 1.8e-11 lifts it to the half and std::round, rounding halves away from zero,
    // gives 10001, so 1.0001.
    const double nudged = scaled + std::copysign(std::fabs(scaled) * 8 * DBL_EPSILON, scaled);
    return std::round(nudged) / scale;
}

double roundTo4Decimals(double value) { return roundToDecimals(value, 4); }

std::optional<bool> parseBoolean(const QVariant& value)
{
    // NULL reads false, as a Yes/No value is never NULL.
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumberType(value))
        return value.toDouble() != 0;
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return false;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    // Any other numeric text counts by its value: '-1' and '2' are true, '0' and '0.0' false.
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok)
        return number != 0;
    return std::nullopt;
}

std::optional<double> parseNumber(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isNumberType(value))
        return value.toDouble();
    // Other types, such as QDate, are refused rather than read through their text.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QVariant normalizeFieldValue(FieldKind kind, const QVariant& value, const QString& fieldName)
{
    // A text of blanks counts as empty for numbers and dates; Yes/No instead reads it as false
    // through parseBoolean.
    const bool blank = isNull(value) ||
                       (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    switch (kind) {
    case FieldKind::Boolean: {
        const auto flag = parseBoolean(value);
        if (!flag)
            badValue(value, fieldName, "是/否值");
        return QVariant(qlonglong(*flag ? 1 : 0));
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::AutoInc: {
        if (blank)
            return QVariant();
        // Integer types skip the trip through double, so values beyond 2^53 stay exact.
        if (isIntegerType(value))
            return QVariant(value.toLongLong());
        const auto number = parseNumber(value);
        // The bound stays under the qlonglong maximum of about 9.22e18 so llround stays in range;
        // a fitting text such as '3.6' is stored as 4.
        if (!number || std::fabs(*number) > 9.2e18)
            badValue(value, fieldName, "整数", "数值");
        return QVariant(qlonglong(std::llround(*number)));
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd: {
        if (blank)
            return QVariant();
        const auto number = parseNumber(value);
        if (!number)
            badValue(value, fieldName, "数值");
        // Currency and Bcd are rounded, 1.23456 stored as 1.2346; Float keeps every digit.
        return QVariant(kind == FieldKind::Float ? *number : roundTo4Decimals(*number));
    }
    case FieldKind::Date:
    case FieldKind::DateTime: {
        if (blank)
            return QVariant();
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
            return QVariant(canonicalDateText(QDateTime(value.toDate(), QTime(0, 0))));
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
            return QVariant(canonicalDateText(value.toDateTime()));
        if (value.typeId() == QMetaType::QString) {
            if (const auto parsed = parseDateTime(value.toString()))
                return QVariant(canonicalDateText(*parsed));
        }
        badValue(value, fieldName, "日期");
    }
    case FieldKind::String:
    case FieldKind::Memo:
        if (isNull(value))
            return QVariant();
        // Text is kept as given, blanks included; any other value is first normalized as Unknown
        // and then turned into text, so true becomes '1' and a QDate its canonical text.
        if (value.typeId() == QMetaType::QString)
            return value;
        return QVariant(fieldValueText(FieldKind::Unknown, normalizeFieldValue(FieldKind::Unknown, value, fieldName)));
    case FieldKind::Blob:
        return isNull(value) ? QVariant() : QVariant(value.toByteArray());
    case FieldKind::Unknown:
        break;
    }
    // Unknown kind: the value is kept by its own type, Booleans as 0/1 and dates as canonical
    // text.
    if (isNull(value))
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(qlonglong(value.toBool() ? 1 : 0));
    case QMetaType::QDate:
        return QVariant(canonicalDateText(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
        return QVariant(canonicalDateText(value.toDateTime()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QByteArray:
    case QMetaType::QString:
        return value;
    default:
        if (isIntegerType(value))
            return QVariant(value.toLongLong());
        return QVariant(value.toString());
    }
}

QString fieldValueText(FieldKind kind, const QVariant& value)
{
    // NULL Yes/No reads 'False', matching parseBoolean's false for NULL.
    if (isNull(value))
        return kind == FieldKind::Boolean ? QStringLiteral("False") : QString();
    if (kind == FieldKind::Boolean) {
        const auto flag = parseBoolean(value);
        // A value parseBoolean cannot read also shows as 'False'.
        return flag.value_or(false) ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return text::FloatToStr(value.toDouble());
    return value.toString();
}

}  // namespace db
