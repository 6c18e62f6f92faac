#pragma once

#include "platform/db/db_error.h"
#include "platform/db/field_kind.h"

#include <QDateTime>
#include <QVariant>
#include <optional>

namespace db {

// A value that does not fit the kind of the field it was given to. The
// message names the field; valueWords() tells the same without the field's
// name, as a value a user typed is refused ("'abc' 不是有效的数值").
class FieldValueError : public DbError {
public:
    FieldValueError(const QString& message, const QString& valueWords) : DbError(message), m_valueWords(valueWords) {}
    const QString& valueWords() const { return m_valueWords; }

private:
    QString m_valueWords;
};

// Conversions between the values a program hands a field and the values the
// database keeps: canonical ISO date texts, 0/1 for Yes/No, money rounded to
// 4 decimals, NULL for an empty number or date.

// A date or date-time text: 'YYYY-MM-DD', 'YYYY/M/D', 'M/D/YYYY' (as in Jet
// #literals#), each with an optional time 'H:MM[:SS]'. No value for any other text.
std::optional<QDateTime> parseDateTime(const QString& text);
// 'YYYY-MM-DD', followed by ' HH:MM:SS' only when there is a time.
QString canonicalDateText(const QDateTime& value);

// Rounds half away from zero to the decimals, forgiving the binary error of
// values such as 1.00005 (to 4) or 1.005 (to 2).
double roundToDecimals(double value, int decimals);
double roundTo4Decimals(double value);

// True from true, non-zero numbers, "True", "Yes", "-1", "1"; false from false, 0,
// "False", "No", "0", an empty text and NULL; no value for any other text.
std::optional<bool> parseBoolean(const QVariant& value);

// A number from an integer, real, Boolean or numeric text (blanks around it
// allowed); no value for anything else.
std::optional<double> parseNumber(const QVariant& value);

// The value as the database keeps it for a field of the kind. Throws
// FieldValueError, naming the field, when the value does not fit
// the kind.
QVariant normalizeFieldValue(FieldKind kind, const QVariant& value, const QString& fieldName);

// The text of a kept value: reals as text::FloatToStr writes them, Yes/No as
// "True"/"False", dates as kept, NULL as an empty text.
QString fieldValueText(FieldKind kind, const QVariant& value);

}  // namespace db
