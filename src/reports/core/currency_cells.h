#pragma once

#include <QString>
#include <QStringList>

// The geometry and contents of a ledger amount: a row of equal cells, one per
// digit place, the decimal places after the decimal line. Shared by the
// digit-place label, the amount editor and the cell painter, so that the three
// line up. Cells are numbered 0 to digits - 1 from the left.

// How a width is divided into cells.
struct CurrencyCellLayout {
    int x0 = 0;         // left of cell 0
    int cellWidth = 0;  // cw
    int remainder = 0;  // r: the pixels cell 0 takes beyond cw
    int lineWidth = 1;  // LW

    // Left edge of cell k (cell 0 starts at x0 but its digit area at x0 + r).
    int cellLeft(int k) const { return x0 + remainder + k * (cellWidth + lineWidth); }
    int cellRight(int k) const { return cellLeft(k) + cellWidth - 1; }
    // x of separator line i (1 .. digits - 1).
    int separatorX(int i) const { return x0 + remainder + i * (cellWidth + lineWidth) - lineWidth; }
    // The cell under x, -1 on a separator line or outside the cells.
    int cellAt(int x, int digits) const;
};

// CellWidth < 0 divides Width; CellWidth >= 0 fixes the cells (remainder 0).
CurrencyCellLayout LayoutCurrencyCells(int x0, int width, int digits, int lineWidth, int cellWidth = -1);
// The width the cells take with a fixed cell width.
int CurrencyCellsWidth(int digits, int lineWidth, int cellWidth);

enum class CurrencySeparator { Decimal, Kilobit, Grid };
// The colour kind of separator line i (1 .. digits - 1).
CurrencySeparator CurrencySeparatorKind(int i, int digits, int decimals);

// Amounts as decimal digit texts, so that 18 integer digits stay exact.
// The magnitude of a number text in the pattern "0", "0.0", "0.00", ...: no
// sign, no leading zeros, exactly `decimals` decimals (more are cut, fewer are
// padded with "0"). Anything but digits and one "." counts as nothing.
QString NormalizeCurrencyDigits(const QString& digits, int decimals);
// The value's magnitude in that pattern, rounded to `decimals`.
QString FormatCurrencyMagnitude(long double value, int decimals);
long double CurrencyDigitsToValue(const QString& digits);
bool CurrencyDigitsAreZero(const QString& digits);

// What each cell shows. Cells hold one character, the currency symbol, or
// nothing. `first` is f: the cell of the first character (after any overflow).
struct CurrencyCellTexts {
    QStringList cells;
    int first = 0;
    bool overflow = false;
};
// text: the amount text ("-5.00", "1234.50"); symbol: empty for none.
CurrencyCellTexts PlaceCurrencyText(const QString& text, int digits, int decimals, const QString& symbol,
                                    bool symbolAligned);
// The amount text the painter shows for a value: sign and magnitude, the sign
// only for a negative value shown with its sign.
QString CurrencyDisplayText(bool negative, const QString& magnitude, bool showSign);
