#include "platform/ui/cell_values.h"

#include "platform/text/delphi_format.h"

#include <QDateTime>

namespace ui {

QDateTime valueAsDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: return value.toDateTime();
    default: break;
    }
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
        return ok ? text::FormatFloat(QStringLiteral("0.00"), d) : value.toString();
    }
    case FieldKind::Date:
    case FieldKind::DateTime: {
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
    switch (column.editorKind()) {
    case EditorKind::CheckBox: return {};
    case EditorKind::Money: return valueText(FieldKind::Money, value);
    case EditorKind::Date:
        return valueText(kind == FieldKind::DateTime ? FieldKind::DateTime : FieldKind::Date, value);
    case EditorKind::Number:
        return valueText(kind == FieldKind::Money ? FieldKind::Money : FieldKind::Float, value);
    default: return valueText(kind, value);
    }
}

Qt::Alignment cellAlignment(const GridColumn& column, FieldKind kind)
{
    if (column.alignment() & Qt::AlignHorizontal_Mask) return column.alignment() | Qt::AlignVCenter;
    const EditorKind e = column.editorKind();
    const bool numeric = e == EditorKind::Number || e == EditorKind::Money || kind == FieldKind::Integer ||
                         kind == FieldKind::Float || kind == FieldKind::Money;
    return (numeric && e != EditorKind::CheckBox ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant editorValue(const GridColumn& column, FieldKind kind, const QVariant& value)
{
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
