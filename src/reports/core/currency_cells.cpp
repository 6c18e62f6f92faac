/*
 * Turns a ledger amount into cells. LayoutCurrencyCells and cellAt map pixels to digit cells, and
 * CurrencySeparatorKind picks the kind of each line between cells. The digit-text helpers convert
 * between numbers and exact magnitude texts. The text path runs through FormatCurrencyMagnitude
 * (value to magnitude), CurrencyDisplayText (adds the sign) and PlaceCurrencyText (one character
 * per cell). No state is shared: each function works only on its arguments.
 */
#include "reports/core/currency_cells.h"

#include <cmath>
#include <cstdio>

// Cell 0's hit range starts at x0, so it also takes the remainder pixels. Example with x0 0,
// remainder 2, cw 10 and LW 1: cell 0 covers 0..11, x 12 is the separator and gives -1, and cell 1
// covers 13..22.
int CurrencyCellLayout::cellAt(int x, int digits) const
{
    for (int k = 0; k < digits; ++k) {
        const int left = k == 0 ? x0 : cellLeft(k);
        if (x >= left && x <= cellRight(k))
            return k;
    }
    return -1;
}

CurrencyCellLayout LayoutCurrencyCells(int x0, int width, int digits, int lineWidth, int cellWidth)
{
    CurrencyCellLayout layout;
    layout.x0 = x0;
    layout.lineWidth = lineWidth;
    // Zero or negative digits leave cellWidth and remainder at 0.
    if (digits <= 0)
        return layout;
    // A fixed cell width ignores `width` and leaves the remainder at 0.
    if (cellWidth >= 0) {
        layout.cellWidth = cellWidth;
        return layout;
    }
    // The width minus the separator lines is split evenly, and the leftover pixels go to cell 0.
    // Example: width 105, 10 digits and LW 1 give inner 96, cw 9 and remainder 6.
    const int inner = width - (digits - 1) * lineWidth;
    layout.cellWidth = inner / digits;
    layout.remainder = inner - digits * layout.cellWidth;
    return layout;
}

int CurrencyCellsWidth(int digits, int lineWidth, int cellWidth)
{
    // Example: 10 cells of 9 with LW 1 take 99 pixels; no remainder is added.
    return cellWidth * digits + (digits - 1) * lineWidth;
}

CurrencySeparator CurrencySeparatorKind(int i, int digits, int decimals)
{
    const int k = digits - decimals - i;
    if (k == 0)
        return CurrencySeparator::Decimal;
    if (k % 3 == 0)
        return CurrencySeparator::Kilobit;
    return CurrencySeparator::Grid;
}

QString NormalizeCurrencyDigits(const QString& digits, int decimals)
{
    QString whole;
    QString fraction;
    bool inFraction = false;
    // Only ASCII digits are kept. The first '.' starts the fraction, while later dots, signs and
    // other characters are dropped. Example with 2 decimals: "-007.5" gives "7.50", and "12.3456"
    // gives "12.34", cut rather than rounded.
    for (const QChar ch : digits) {
        if (ch == u'.' && !inFraction)
            inFraction = true;
        else if (ch.isDigit() && ch.unicode() < 128)
            (inFraction ? fraction : whole).append(ch);
    }
    int lead = 0;
    // Leading zeros are removed but one digit always stays, and an empty integer part becomes "0".
    while (lead < whole.size() - 1 && whole[lead] == u'0')
        ++lead;
    whole = whole.mid(lead);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (decimals <= 0)
        return whole;
    fraction = fraction.left(decimals).leftJustified(decimals, u'0');
    return whole + u'.' + fraction;
}

QString FormatCurrencyMagnitude(long double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[128];
    // Non-finite values print as 0, and negative decimals count as 0. snprintf does the rounding
    // and fabsl drops the sign, so 1234.567 with 2 decimals gives "1234.57".
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals < 0 ? 0 : decimals, fabsl(value));
    return NormalizeCurrencyDigits(QString::fromLatin1(buffer), decimals);
}

long double CurrencyDigitsToValue(const QString& digits)
{
    const QByteArray text = digits.toLatin1();
    // strtold stops at the first character it cannot read; a text it cannot read at all gives 0.
    return std::strtold(text.constData(), nullptr);
}

bool CurrencyDigitsAreZero(const QString& digits)
{
    // Non-digit characters are skipped, so "-0.00" and an empty text both count as zero.
    for (const QChar ch : digits)
        if (ch.isDigit() && ch != u'0')
            return false;
    return true;
}

static QString stars(int count)
{
    return QString(count > 0 ? count : 0, u'*');
}

CurrencyCellTexts PlaceCurrencyText(const QString& text, int digits, int decimals, const QString& symbol,
                                    bool symbolAligned)
{
    CurrencyCellTexts result;
    for (int k = 0; k < digits; ++k)
        result.cells << QString();
    const int h = decimals > 0 ? 1 : 0;
    const bool hasSymbol = !symbol.isEmpty();
    QString shown = text;
    // f is the cell of the first character, and the '.' takes no cell, hence the + h. Example with
    // 10 digits and 2 decimals: "1234.50" gives f 4, with digits in cells 4 to 7 and 8 to 9.
    // "-5.00" gives f 6, with the '-' in cell 6.
    int f = digits + h - int(shown.size());
    // With a symbol, the text must leave one free cell for it. When it does not fit, stars replace
    // the text: one star per integer cell, less one for the symbol, plus one star per decimal. So
    // 5 digits, 2 decimals and a symbol give "**.**" and f 1.
    if ((hasSymbol && f < 1) || (!hasSymbol && f < 0)) {
        shown = stars(digits - decimals - (hasSymbol ? 1 : 0));
        if (decimals > 0)
            shown += u'.' + stars(decimals);
        f = digits + h - int(shown.size());
        result.overflow = true;
    }
    result.first = f;
    const int point = decimals > 0 ? int(shown.indexOf(u'.')) : -1;
    const QString whole = point >= 0 ? shown.left(point) : shown;
    const QString fraction = point >= 0 ? shown.mid(point + 1) : QString();
    // Integer characters fill the cells from f onward; any character that would fall outside the
    // cells is dropped.
    for (int i = 0; i < whole.size(); ++i)
        if (f + i >= 0 && f + i < digits)
            result.cells[f + i] = whole.mid(i, 1);
    for (int i = 0; i < decimals && i < fraction.size(); ++i)
        result.cells[digits - decimals + i] = fraction.mid(i, 1);
    if (hasSymbol) {
        // A symbol normally goes in cell f - 1, just before the text. An aligned symbol, or one
        // whose f is 1, goes in cell 0.
        if (symbolAligned || f == 1)
            result.cells[0] = symbol;
        else if (f - 1 >= 0 && f - 1 < digits)
            result.cells[f - 1] = symbol;
    }
    return result;
}

QString CurrencyDisplayText(bool negative, const QString& magnitude, bool showSign)
{
    return negative && showSign ? u'-' + magnitude : magnitude;
}
