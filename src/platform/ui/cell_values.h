#pragma once

#include "platform/ui/data_source.h"
#include "platform/ui/grid_column.h"

#include <QDate>
#include <QVariant>

namespace ui {

// A field value read as a date: QDate / QDateTime, or ISO text "YYYY-MM-DD[ HH:MM:SS]".
QDate valueAsDate(const QVariant& value);
QDateTime valueAsDateTime(const QVariant& value);
// The date and time of the database's own date texts ("YYYY-MM-DD", "YYYY-MM-DD
// HH:MM:SS"), checked and read without a parser; false for anything else.
bool isoDateParts(const QVariant& value, QDate* date, QTime* time);
// A field value read as a number; ok false for null or text that is no number.
double valueAsNumber(const QVariant& value, bool* ok = nullptr);

// The text of a field value by its kind: money "0.00" without symbol or
// grouping, numbers in their shortest form, dates "yyyy-MM-dd" (with
// " hh:mm:ss" when there is a time), Booleans "True"/"False", null empty.
QString valueText(FieldKind kind, const QVariant& value);

// The text a cell shows, by the column's editor first, then the field kind: money columns "0.00" without symbol or grouping,
// numbers in their shortest form, dates "yyyy-MM-dd" (with " hh:mm:ss" when
// the field holds a time), Booleans as "True"/"False" unless the column is a
// check box (which shows no text), null as empty text.
QString displayText(const GridColumn& column, FieldKind kind, const QVariant& value);

// The column's alignment, or by the kind when it has none: numbers and money right, else left.
Qt::Alignment cellAlignment(const GridColumn& column, FieldKind kind);

// The value an editor starts with: QDate for date editors, a number for number
// and money editors, text otherwise.
QVariant editorValue(const GridColumn& column, FieldKind kind, const QVariant& value);

}  // namespace ui
