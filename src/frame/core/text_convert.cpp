/*
 * Converts between texts and values, leniently and strictly. StrToFloat is the strict parser: it
 * validates the whole trimmed text before handing it to strtod. TextToFloat and RoundFloat feed it
 * a prefix or a formatted number, and TextToBool tries it before falling back to "True". The small
 * helpers classify characters by plain ASCII ranges, so digits and letters of other scripts do not
 * count.
 */
#include "frame/core/text_convert.h"

#include "frame/core/convert_error.h"
#include "platform/text/delphi_format.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Every code unit up to U+0020 counts as blank, so tab, CR and LF are trimmed like spaces.
bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }

// ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isLatinLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

int skipBlanks(const QString& text, int from)
{
    while (from < text.size() && isBlankChar(text.at(from)))
        ++from;
    return from;
}

[[noreturn]] void throwNotAFloat(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

}  // namespace

QString TrimBlanks(const QString& text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && isBlankChar(text.at(begin)))
        ++begin;
    while (end > begin && isBlankChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool IsBlank(const QString& text)
{
    for (QChar c : text)
        if (!isBlankChar(c))
            return false;
    return true;
}

int TextToInt(const QString& text)
{
    int i = skipBlanks(text, 0);
    const int start = i;
    qint64 value = 0;
    while (i < text.size() && isDigit(text.at(i))) {
        // Accumulated in 64 bits so that a value past INT_MAX is seen before it is narrowed:
        // "2147483648" throws on its last digit, and the error quotes the digits read so far.
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > INT_MAX)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                    .arg(text.mid(start, i + 1 - start)));
        ++i;
    }
    // Stops at the first non-digit without error: "12ab" gives 12, and a text without leading
    // digits gives 0.
    return int(value);
}

double StrToFloat(const QString& text)
{
    const QString t = TrimBlanks(text);
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    // Digits on both sides of the point count together: "." alone has none and throws, while "5."
    // and ".5" are accepted.
    int mantissaDigits = 0;
    while (i < n && isDigit(t.at(i)))
        ++i, ++mantissaDigits;
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(t.at(i)))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        throwNotAFloat(text);
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        int exponentDigits = 0;
        while (i < n && isDigit(t.at(i)))
            ++i, ++exponentDigits;
        // An exponent mark must have digits after it: "1e" and "1e+" throw.
        if (exponentDigits == 0)
            throwNotAFloat(text);
    }
    if (i != n)
        throwNotAFloat(text);
    // The text is already checked to hold only sign, digits, point and exponent, so toLatin1 loses
    // nothing and strtod reads all of it.
    const double value = std::strtod(t.toLatin1().constData(), nullptr);
    // Overflow to infinity, as with "1e999", counts as not a number.
    if (!std::isfinite(value))
        throwNotAFloat(text);
    return value;
}

double TextToFloat(const QString& text)
{
    if (IsBlank(text))
        return 0;
    const int start = skipBlanks(text, 0);
    int i = start;
    const int n = int(text.size());
    // Only "-" is taken as a sign; "+" ends the scan at once, giving 0.
    if (i < n && text.at(i) == QLatin1Char('-'))
        ++i;
    bool seenPoint = false;
    while (i < n) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            ++i;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            ++i;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && i + 1 < n &&
                   (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-') ||
                    isDigit(text.at(i + 1)))) {
            // The mark is taken together with the sign or digit after it, and the remaining
            // exponent digits go through the loop; an "e" followed by neither ends the number
            // before it.
            i += 2;
        } else {
            break;
        }
    }
    const QString number = text.mid(start, i - start);
    // Nothing read, or a prefix that begins with its exponent such as "e5", gives 0 instead of
    // throwing; a bare "-" still reaches StrToFloat and throws.
    if (number.isEmpty() || number.startsWith(QLatin1Char('e'), Qt::CaseInsensitive))
        return 0;
    return StrToFloat(number);
}

QString RoundFloat(const QString& format, double value)
{
    // Formatting rounds, and reading back and writing with FloatToStr drops the trailing zeros the
    // mask added.
    return text::FloatToStr(StrToFloat(text::FormatFloat(format, value)));
}

bool TextToBool(const QString& text)
{
    if (IsBlank(text))
        return false;
    try {
        // A text that parses as a number is decided by the number, so "-1" is true and "0.0"
        // false; only a non-number reaches the "True" test.
        return StrToFloat(text) != 0;
    } catch (const EConvertError&) {
    }
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString DateToText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString FormatTwoUnit(const QString& unit, const QString& unit2, double quantity, double scale)
{
    // Scale 1 would make the two units equal and scale 0 would divide by zero, so both fall back
    // to the plain quantity.
    if (unit.isEmpty() || unit2.isEmpty() || scale == 0 || scale == 1)
        return text::FloatToStr(quantity);
    // The sign is written once in front, and both parts are computed from the absolute value.
    QString result = quantity < 0 ? QStringLiteral("-") : QString();
    const double q = std::fabs(quantity);
    double n = 0;
    double rest = 0;
    if (scale > 1) {
        // With scale 12, 30 gives n = 2 in unit2 and rest = 30 - 24 = 6 in unit.
        n = std::trunc(q / scale);
        rest = q - scale * n;
    } else {
        // With scale 0.5, 2.25 gives n = 2 in unit2 and rest = 0.25 / 0.5 = 0.5 in unit.
        n = std::trunc(q);
        rest = (q - n) / scale;
    }
    // Zero parts are left out, so 24 gives "2箱" alone and 0 gives an empty text.
    if (n > 0)
        result += text::FloatToStr(n) + unit2;
    if (rest > 0)
        result += text::FloatToStr(rest) + unit;
    return result;
}

QString GetTextKind(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Str");
    int digits = 0, dashes = 0, letters = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // p is the 1-based position the date test uses: "yyyy-mm-dd" has its dashes at 5 and 8,
        // "yyyy-m-dd" at 5 and 7.
        const int p = i + 1;
        // A "-" at position 1 counts as a digit, so "-5" is Int; a dash anywhere but 1, 5, 7 or 8
        // falls to the last branch and gives Str.
        if (isDigit(c) || c == QLatin1Char('.') || (c == QLatin1Char('-') && p == 1))
            ++digits;
        else if (c == QLatin1Char('-') && (p == 5 || p == 7 || p == 8))
            ++dashes;
        else if (isLatinLetter(c))
            ++letters;
        else
            return c.unicode() > 0x7F ? QStringLiteral("HZ") : QStringLiteral("Str");
    }
    const int n = int(text.size());
    if (digits == n)
        return QStringLiteral("Int");
    // A text with a number of dashes other than two, or with letters among them, falls through to
    // Str.
    if (digits + dashes == n && dashes == 2)
        return QStringLiteral("Date");
    if (letters == n)
        return QStringLiteral("PY");
    return QStringLiteral("Str");
}

QString GetInvoiceTypes() { return QStringLiteral("收据\r普通发票\r增值税发票"); }
