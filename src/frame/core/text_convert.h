#pragma once

#include <QDate>
#include <QString>

// Lenient conversions between texts and values: what a user typed, and the
// settings values, column widths and flags ("-1", "True") that the databases
// already hold, read without failing on a text that is not quite a number.
// Blanks are the characters up to U+0020 (control characters included).

// The text without leading and trailing blanks (characters <= U+0020).
QString TrimBlanks(const QString& text);
bool IsBlank(const QString& text);

// The unsigned integer at the start of the text after leading blanks; 0 when
// the text is blank or has no digits there ("-5" gives 0, "12ab" 12).
// Throws EConvertError when the digits do not fit a 32-bit integer.
int TextToInt(const QString& text);

// The real number at the start of the text after leading blanks: an optional
// "-", digits, one ".", an exponent. 0 when nothing is there or it starts with
// an exponent ("+5" gives 0, "1.2.3" 1.2). Throws EConvertError for a prefix
// that is no number ("-", ".", "1e+").
double TextToFloat(const QString& text);

// The strict text-to-real conversion: blanks around, an optional sign, digits
// with an optional point, an optional exponent; anything else throws EConvertError.
double StrToFloat(const QString& text);

// The value formatted with the mask, read back and written in the shortest
// general form: RoundFloat("0.0000", 1.234567) is "1.2346", ("0.00", 2.5) "2.5".
QString RoundFloat(const QString& format, double value);

// False for a blank text; "True"/"False" in any case; a number is true when
// not 0 (so the stored "-1" and "0"); anything else false.
bool TextToBool(const QString& text);

// "yyyy-mm-dd", the form of dates in SQL literals (#yyyy-mm-dd#) and file names.
QString DateToText(const QDate& date);

// A quantity in the main unit written in the auxiliary unit and the main unit,
// scale being the number of main units in one auxiliary unit: with "个", "箱",
// 12: 30 gives "2箱6个", -30 "-2箱6个", 24 "2箱", 5 "5个", 0 "". Without both
// units, or with scale 0 or 1, the quantity in the general number form.
QString FormatTwoUnit(const QString& unit, const QString& unit2, double quantity, double scale);

// The kind of a search text: "Int" (digits, ".", a leading "-"), "Date" (digits
// with exactly two dashes at positions 5, 7 or 8), "PY" (Latin letters only),
// "HZ" (it reaches a character above U+007F, which is where the GBK lead bytes
// of Chinese characters begin) or "Str". An empty text is "Str".
QString GetTextKind(const QString& text);

// The invoice kinds, one per line separated by "\r": 收据, 普通发票, 增值税发票.
QString GetInvoiceTypes();
