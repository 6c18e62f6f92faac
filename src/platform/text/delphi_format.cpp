/*
 * Turns doubles into locale-free text. Both public functions start from toDecimal, which reads
 * rounded significant digits and a decimal exponent from snprintf's exponent form. FloatToStr lays
 * those digits out directly; FormatFloat splits the mask into sections, parses the chosen one into
 * a Section of counts and flags, and formatSection rounds through fixedDigits, which rounds on the
 * digit string rather than the binary double, then trims, pads and groups.
 */
#include "platform/text/delphi_format.h"

#include <QStringList>
#include <cmath>
#include <cstdio>

namespace text {

namespace {

// Decimal digits and exponent of |value| rounded to `precision` significant
// digits: value = 0.d1d2d3... x 10^exponent. Digits carry no trailing zeros.
struct Decimal {
    QString digits;  // empty for zero
    int exponent = 0;
};

// Example: 123.45 prints as "1.23450000000000e+02"; dropping the point and trailing zeros gives
// digits "12345", and exponent 2 + 1 = 3 fits the 0.d1d2... form. The sign is dropped through
// fabs.
Decimal toDecimal(double value, int precision)
{
    Decimal d;
    if (value == 0)
        return d;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    // buffer: d.ddddde[+-]xx
    const QString text = QString::fromLatin1(buffer);
    const int e = text.indexOf(QLatin1Char('e'));
    QString digits = text.left(e);
    digits.remove(QLatin1Char('.'));
    d.exponent = text.mid(e + 1).toInt() + 1;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    d.digits = digits;
    return d;
}

// Rounds a non-negative value to `decimals` places, half away from zero,
// working on its 15-digit decimal form so that 2.675 rounds as written.
QString fixedDigits(double value, int decimals)
{
    const Decimal d = toDecimal(value, 15);
    if (d.digits.isEmpty())
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
    // Integer and fraction digit strings.
    QString intPart, fracPart;
    // Splits at the exponent: 0.05 has digits "5", exponent -1, so integer "0" and fraction "05";
    // 1200 has digits "12", exponent 4, so integer "1200" and no fraction.
    if (d.exponent <= 0) {
        intPart = QStringLiteral("0");
        fracPart = QString(-d.exponent, QLatin1Char('0')) + d.digits;
    } else if (d.exponent >= d.digits.size()) {
        intPart = d.digits + QString(d.exponent - d.digits.size(), QLatin1Char('0'));
    } else {
        intPart = d.digits.left(d.exponent);
        fracPart = d.digits.mid(d.exponent);
    }
    // Only the first dropped digit decides: 2.675 to 2 places has fraction "675", keeps "67", and
    // the dropped "5" rounds up to 2.68.
    bool roundUp = fracPart.size() > decimals && fracPart.at(decimals) >= QLatin1Char('5');
    fracPart = fracPart.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString all = intPart + fracPart;
    // Adds one to the joined digits with carry; 9.995 to 2 places gives "999", every digit carries
    // to "000", and a leading "1" makes "1000", read back as 10.00.
    if (roundUp) {
        int i = all.size() - 1;
        while (i >= 0) {
            if (all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
                --i;
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    const int intLen = all.size() - decimals;
    QString result = all.left(intLen);
    // Strip leading zeros of the integer part but keep one.
    int lead = 0;
    while (lead < result.size() - 1 && result[lead] == QLatin1Char('0'))
        ++lead;
    result = result.mid(lead);
    if (decimals > 0)
        result += QLatin1Char('.') + all.mid(intLen);
    return result;
}

// One mask section as counts and flags: "#,##0.00" gives minInt 1, minFrac 2, maxFrac 2 and
// grouping; "0.00E+00" sets scientific, expSignAlways and expDigits 2.
struct Section {
    QString prefix;       // literals before the first placeholder
    QString suffix;       // literals after the last placeholder
    int minInt = 0;       // "0"s before the decimal point
    int minFrac = 0;      // "0"s after the point
    int maxFrac = 0;      // "0"s and "#"s after the point
    bool grouping = false;
    bool hasPlaceholder = false;
    bool scientific = false;
    bool expSignAlways = false;
    int expDigits = 0;
    QString literalOnly;  // the section as shown when it has no placeholder
};

Section parseSection(const QString& mask)
{
    Section s;
    bool afterPoint = false;
    bool inExponent = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // Quoted text is literal up to the matching quote, or to the mask's end when unclosed; the
        // quote characters are not shown.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = mask.indexOf(c, i + 1);
            const QString literal = mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            (s.hasPlaceholder ? s.suffix : s.prefix) += literal;
            s.literalOnly += literal;
            i = end < 0 ? mask.size() : end;
            continue;
        }
        if (inExponent && c == QLatin1Char('0')) {
            ++s.expDigits;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // A placeholder pulls any literal gathered since the previous one into prefix, so in
            // "0-0" the "-" is shown before the digits, not between them.
            s.hasPlaceholder = true;
            // Literals met between placeholders move after the number.
            s.prefix += s.suffix;
            s.suffix.clear();
            if (afterPoint) {
                ++s.maxFrac;
                if (c == QLatin1Char('0'))
                    s.minFrac = s.maxFrac;
            } else if (c == QLatin1Char('0')) {
                ++s.minInt;
            }
            continue;
        }
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            continue;
        }
        // A comma groups only after a placeholder and before the point; elsewhere it is a literal,
        // and several grouping commas act like one.
        if (c == QLatin1Char(',') && s.hasPlaceholder && !afterPoint) {
            s.grouping = true;
            continue;
        }
        // E starts the exponent only after a digit placeholder and with a sign; the "0"s right
        // after it count exponent digits, and any other character ends the exponent.
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && s.hasPlaceholder && i + 1 < mask.size() &&
            (mask[i + 1] == QLatin1Char('+') || mask[i + 1] == QLatin1Char('-'))) {
            s.scientific = true;
            s.expSignAlways = mask[i + 1] == QLatin1Char('+');
            inExponent = true;
            ++i;
            continue;
        }
        inExponent = false;
        (s.hasPlaceholder ? s.suffix : s.prefix) += c;
        s.literalOnly += c;
    }
    return s;
}

// Takes a digit string only, no sign or point: "1234567" gets a comma wherever the remaining count
// is a multiple of three, giving "1,234,567".
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString formatSection(const Section& s, double magnitude)
{
    if (!s.hasPlaceholder)
        return s.literalOnly;
    QString body;
    if (s.scientific) {
        int exponent = 0;
        double mantissa = magnitude;
        // The mantissa keeps as many integer digits as the mask's leading zeros, at least one:
        // 12345 with "0.00E+00" gives exponent 4, mantissa 1.2345 and body "1.23E+04".
        const int intDigits = std::max(1, s.minInt);
        if (magnitude != 0) {
            exponent = int(std::floor(std::log10(magnitude))) - (intDigits - 1);
            mantissa = magnitude / std::pow(10.0, exponent);
        }
        QString m = fixedDigits(mantissa, s.maxFrac);
        // Rounding can add an integer digit: 99960 gives mantissa 9.996, rounded "10.00", so the
        // exponent rises to 5 and the mantissa is redone as "1.00".
        if (m.indexOf(QLatin1Char('.')) >= 0 ? m.indexOf(QLatin1Char('.')) > intDigits : m.size() > intDigits) {
            ++exponent;  // rounding carried into a new digit
            m = fixedDigits(magnitude / std::pow(10.0, exponent), s.maxFrac);
        }
        body = m;
        if (s.maxFrac > s.minFrac && body.contains(QLatin1Char('.'))) {
            while (body.endsWith(QLatin1Char('0')) && body.size() - body.indexOf(QLatin1Char('.')) - 1 > s.minFrac)
                body.chop(1);
            if (body.endsWith(QLatin1Char('.')))
                body.chop(1);
        }
        QString exp = QString::number(std::abs(exponent)).rightJustified(std::max(1, s.expDigits), QLatin1Char('0'));
        body += QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : (s.expSignAlways ? QStringLiteral("+") : QString())) + exp;
        return s.prefix + body + s.suffix;
    }
    QString fixed = fixedDigits(magnitude, s.maxFrac);
    QString intPart = fixed.section(QLatin1Char('.'), 0, 0);
    QString fracPart = fixed.section(QLatin1Char('.'), 1);
    // Optional "#" places drop trailing zeros down to the "0" count: with "#.##", 0.5 becomes
    // "0.50", then "5", and the lone integer "0" is dropped too, giving ".5".
    while (fracPart.size() > s.minFrac && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0") && s.minInt == 0)
        intPart.clear();
    if (intPart.size() < s.minInt)
        intPart = intPart.rightJustified(s.minInt, QLatin1Char('0'));
    if (s.grouping)
        intPart = groupThousands(intPart);
    body = intPart;
    if (!fracPart.isEmpty())
        body += QLatin1Char('.') + fracPart;
    return s.prefix + body + s.suffix;
}

bool isAllZero(const QString& formatted)
{
    for (const QChar c : formatted)
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    return true;
}

}  // namespace

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = toDecimal(value, 15);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Fixed form while the value is at least 0.00001 and has at most 15 integer digits.
    if (d.exponent > 15 || d.exponent < -4) {
        // The scientific exponent is one less than the 0.d exponent: 1e-7 (exponent -6) gives
        // "1E-7" and 1.5e20 (exponent 21) gives "1.5E20", while 0.00001 (exponent -4) stays fixed.
        QString mantissa = d.digits.left(1);
        if (d.digits.size() > 1)
            mantissa += QLatin1Char('.') + d.digits.mid(1);
        return sign + mantissa + QStringLiteral("E") + QString::number(d.exponent - 1);
    }
    QString out;
    if (d.exponent <= 0)
        out = QStringLiteral("0.") + QString(-d.exponent, QLatin1Char('0')) + d.digits;
    else if (d.exponent >= d.digits.size())
        out = d.digits + QString(d.exponent - d.digits.size(), QLatin1Char('0'));
    else
        out = d.digits.left(d.exponent) + QLatin1Char('.') + d.digits.mid(d.exponent);
    return sign + out;
}

QString FormatFloat(const QString& mask, double value)
{
    if (std::isnan(value) || std::isinf(value) || mask.isEmpty())
        return FloatToStr(value);
    // Split into sections at ";" outside quotes.
    QStringList sections;
    QString current;
    QChar quote;
    // Splits on ";" only outside quotes; the quote characters stay in the section text for
    // parseSection.
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;

    const Section positive = parseSection(sections.value(0));
    // Zero is tested first, so -0.0 also takes the third section, and an empty section falls back
    // to the first; the negative section gets the magnitude and adds no sign of its own.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(parseSection(sections[2]), 0);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(parseSection(sections[1]), -value);
    // Example: -0.004 with "0.00" gives "0.00" with no minus, while -1.5 gives "-1.50"; a mask
    // without placeholders never gets the minus.
    const QString formatted = formatSection(positive, std::fabs(value));
    // A negative value that rounds to zero shows without its sign.
    if (value < 0 && positive.hasPlaceholder && !isAllZero(formatted))
        return QStringLiteral("-") + formatted;
    return formatted;
}

}  // namespace text
