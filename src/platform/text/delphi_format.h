#pragma once

#include <QString>

namespace text {

// Number texts in one fixed form, independent of the locale: field values read
// as text, grid cells and footers, and settings values all use it, and the
// account sets and login databases already written hold numbers in this form,
// so a text written on one machine reads back the same on any other.

// The general form: shortest text of the value rounded to 15 significant
// digits; scientific ("1E-7", "1.5E20") when the value is below 0.00001 or has
// more than 15 digits before the point. NaN and infinities give "NAN", "INF", "-INF".
QString FloatToStr(double value);

// Formats with a mask: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal point, "," thousands grouping, "E+"/"E-"
// scientific, text in quotes and any other character literal. Up to three
// sections separated by ";" for positive, negative and zero values. A mask
// without digit placeholders is shown as it stands. Rounds half away from zero.
QString FormatFloat(const QString& mask, double value);

}  // namespace text
