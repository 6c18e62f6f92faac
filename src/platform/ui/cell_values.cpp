/*
 * Turns stored field values into the dates, numbers and texts that cells and editors use. Dates
 * try a fast check of the database's ISO texts before any parser. Numbers go through one reader
 * that reports failure and gives 0 for it. valueText formats by field kind, while displayText,
 * cellAlignment and editorValue let the column's format and editor kind decide first.
 */
#include "platform/ui/cell_values.h"

#include "platform/text/delphi_format.h"

#include <QDateTime>

namespace ui {

bool isoDateParts(const QVariant& value, QDate* date, QTime* time)
{
    // Only QString values qualify, read in place, and only lengths 10 (date) and 19 (date and
    // time) pass.
    if (value.typeId() != QMetaType::QString) return false;
    const QString& s = *static_cast<const QString*>(value.constData());
    if (s.size() != 10 && s.size() != 19) return false;
    // Reads count digits from position at; a non-digit gives -1, which QDate and QTime reject for
    // month, day and the time parts.
    auto digits = [&s](int at, int count) {
        int n = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < '0' || c > '9') return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    if (s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-')) return false;
    const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
    if (!d.isValid()) return false;
    // A date-only text reads as midnight; a 19-character text needs a space and two colons in the
    // ISO places and a valid time.
    QTime t(0, 0);
    if (s.size() == 19) {
        if (s.at(10) != QLatin1Char(' ') || s.at(13) != QLatin1Char(':') || s.at(16) != QLatin1Char(':')) return false;
        t = QTime(digits(11, 2), digits(14, 2), digits(17, 2));
        if (!t.isValid()) return false;
    }
    *date = d;
    *time = t;
    return true;
}

QDateTime valueAsDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: return value.toDateTime();
    default: break;
    }
    QDate date;
    QTime time;
    if (isoDateParts(value, &date, &time)) return QDateTime(date, time);
    // Other values go through their text: blank gives an invalid QDateTime, then the space form is
    // tried, then Qt's ISO form, then the first ten characters as a date at midnight.
    const QString s = value.toString().trimmed();
    if (s.isEmpty()) return {};
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QDate valueAsDate(const QVariant& value) { return valueAsDateTime(value).date(); }

double valueAsNumber(const QVariant& value, bool* ok)
{
    bool good = false;
    double d = 0;
    // An invalid or null value leaves good false, and any failed read returns 0.0.
    if (value.isValid() && !value.isNull()) {
        if (value.typeId() == QMetaType::QString) d = value.toString().trimmed().toDouble(&good);
        else d = value.toDouble(&good);
    }
    if (ok) *ok = good;
    return good ? d : 0.0;
}

QString valueText(FieldKind kind, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    bool ok = false;
    switch (kind) {
    case FieldKind::Money: {
        double d = valueAsNumber(value, &ok);
        // For example 12.5 gives "12.50"; a value that is no number keeps its own text.
        return ok ? text::FormatFloat(QStringLiteral("0.00"), d) : value.toString();
    }
    case FieldKind::Date:
    case FieldKind::DateTime: {
        // The database's own text needs no parsing beyond a check.
        QDate date;
        QTime time;
        // Stored ISO text is returned as it stands, cut to its ten date characters when the time
        // is midnight.
        if (isoDateParts(value, &date, &time)) {
            const QString& s = *static_cast<const QString*>(value.constData());
            return time == QTime(0, 0) ? s.left(10) : s;
        }
        QDateTime dt = valueAsDateTime(value);
        if (!dt.isValid()) return value.toString();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Integer:
    case FieldKind::Float: {
        double d = valueAsNumber(value, &ok);
        return ok ? text::FloatToStr(d) : value.toString();
    }
    default: break;
    }
    if (value.typeId() == QMetaType::Double) return text::FloatToStr(value.toDouble());
    return value.toString();
}

QString displayText(const GridColumn& column, FieldKind kind, const QVariant& value)
{
    // A column display format wins for any value that reads as a number, except in check-box and
    // date columns; text that is no number falls through to the editor kind.
    if (!column.displayFormat().isEmpty() && column.editorKind() != EditorKind::CheckBox &&
        column.editorKind() != EditorKind::Date) {
        bool ok = false;
        const double d = valueAsNumber(value, &ok);
        if (ok) return text::FormatFloat(column.displayFormat(), d);
    }
    switch (column.editorKind()) {
    case EditorKind::CheckBox: return {};
    case EditorKind::Money: return valueText(FieldKind::Money, value);
    case EditorKind::Date:
        return valueText(kind == FieldKind::DateTime ? FieldKind::DateTime : FieldKind::Date, value);
    case EditorKind::Number:
        // A number editor keeps money formatting on a money field and prints every other field as
        // a float.
        return valueText(kind == FieldKind::Money ? FieldKind::Money : FieldKind::Float, value);
    default: return valueText(kind, value);
    }
}

Qt::Alignment cellAlignment(const GridColumn& column, FieldKind kind)
{
    // A horizontal alignment set on the column wins, with vertical centring added; check-box
    // columns stay left-aligned even on numeric fields.
    if (column.alignment() & Qt::AlignHorizontal_Mask) return column.alignment() | Qt::AlignVCenter;
    const EditorKind e = column.editorKind();
    const bool numeric = e == EditorKind::Number || e == EditorKind::Money || kind == FieldKind::Integer ||
                         kind == FieldKind::Float || kind == FieldKind::Money;
    return (numeric && e != EditorKind::CheckBox ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant editorValue(const GridColumn& column, FieldKind kind, const QVariant& value)
{
    // Date editors get a QDate, invalid when the value reads as no date; check boxes get the
    // column's checked state; the rest start from the text the cell shows, format included.
    switch (column.editorKind()) {
    case EditorKind::Date: return valueAsDate(value);
    case EditorKind::Number:
    case EditorKind::Money: return displayText(column, kind, value);
    case EditorKind::CheckBox: return column.isChecked(value);
    default: break;
    }
    return displayText(column, kind, value);
}

}  // namespace ui
