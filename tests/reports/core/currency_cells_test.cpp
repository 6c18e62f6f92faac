/*
 * Checks the currency cell editor through its helpers and its model. PlaceCurrencyText turns an
 * amount's text into one string per cell. CurrencySeparatorKind and LayoutCurrencyCells give the
 * grid lines and the pixel geometry. NormalizeCurrencyDigits and FormatCurrencyMagnitude produce
 * the digit text. CurrencyEditModel is driven the way a keyboard drives it: a caret cell is set,
 * digits, keys and navigation are applied, and valueText and caret are read back after each step.
 * A model keeps its defaults of 10 cells and 2 decimals unless a test changes them, so cell 7 is
 * the units cell and cells 8 and 9 hold the decimals.
 */
#include "reports/core/currency_cells.h"
#include "reports/core/currency_edit_model.h"

#include <gtest/gtest.h>

namespace {

// The cells joined by "|" ("" for an empty cell), so a case reads like the row.
QString row(const CurrencyCellTexts& t)
{
    // join keeps empty entries, so an empty cell shows as nothing between two bars and the number
    // of cells stays visible.
    return t.cells.join(u'|');
}

TEST(CurrencyCells, PlacesTextSymbolAndOverflow)
{
    // aligned decides where the symbol goes: next to the number when false, in cell 0 when true.
    // cells is the expected row in the form row() produces.
    struct Case {
        const char* text;
        const char* symbol;
        bool aligned;
        const char* cells;
    };
    // With 10 cells and 2 decimals, 1234.50 fills cells 4 to 9, so an unaligned symbol lands in
    // cell 3. 12345678.90 fills all ten cells and leaves no room for the symbol, so the symbol
    // keeps cell 0 and every other cell gets a star. Without a symbol the same amount fits
    // exactly, while 123456789.00 needs eleven cells and becomes ten stars. A minus sign takes a
    // cell of its own, as in -5.00.
    const Case cases[] = {
        {"1234.50", "￥", false, "|||￥|1|2|3|4|5|0"},
        {"1234.50", "￥", true, "￥||||1|2|3|4|5|0"},
        {"12345678.90", "￥", false, "￥|*|*|*|*|*|*|*|*|*"},
        {"12345678.90", "", false, "1|2|3|4|5|6|7|8|9|0"},
        {"123456789.00", "", false, "*|*|*|*|*|*|*|*|*|*"},
        {"1234567.00", "￥", false, "￥|1|2|3|4|5|6|7|0|0"},
        {"0.00", "￥", false, "||||||￥|0|0|0"},
        {"-5.00", "￥", false, "|||||￥|-|5|0|0"},
        {"5.00", "", false, "|||||||5|0|0"},
    };
    for (const Case& c : cases) {
        // The trace names the amount that produced a failing expectation.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(row(PlaceCurrencyText(QString::fromUtf8(c.text), 10, 2, QString::fromUtf8(c.symbol), c.aligned)),
                  QString::fromUtf8(c.cells));
    }
    // Without decimals the integer digits end at the last cell.
    EXPECT_EQ(row(PlaceCurrencyText(QStringLiteral("42"), 4, 0, QString(), false)), QStringLiteral("||4|2"));
}

TEST(CurrencyCells, SeparatorColoursAndLayout)
{
    QString kinds;
    for (int i = 1; i < 10; ++i) {
        // Line i separates cells i-1 and i. With 8 integer cells the units cell is 7, so the
        // decimal line is 8, and the thousands lines fall every three cells to the left of it, at
        // 5 and 2.
        const CurrencySeparator k = CurrencySeparatorKind(i, 10, 2);
        kinds += k == CurrencySeparator::Decimal ? u'D' : k == CurrencySeparator::Kilobit ? u'K' : u'g';
    }
    // Lines 2 and 5 (between cells 1|2 and 4|5) black, line 8 (7|8) red.
    EXPECT_EQ(kinds, QStringLiteral("gKggKggDg"));
    // With no decimals, no line in a 6-cell row is of the Decimal kind.
    for (int i = 1; i < 6; ++i)
        EXPECT_NE(CurrencySeparatorKind(i, 6, 0), CurrencySeparator::Decimal);

    // 121 wide, 10 cells, 1-pixel lines: 11-pixel cells, cell 0 takes 2 more.
    const CurrencyCellLayout l = LayoutCurrencyCells(0, 121, 10, 1);
    // Ten cells have nine lines between them: 121 - 9 = 112 pixels, and 112 / 10 gives 11 with 2
    // left over.
    EXPECT_EQ(l.cellWidth, 11);
    EXPECT_EQ(l.remainder, 2);
    // Cell 0 covers pixels 0 to 12 (11 + 2), the first line sits at 13, and cell 1 starts at 14.
    EXPECT_EQ(l.cellLeft(1), 14);
    EXPECT_EQ(l.separatorX(1), 13);
    EXPECT_EQ(l.cellAt(0, 10), 0);
    // A point on a line belongs to no cell and gives -1.
    EXPECT_EQ(l.cellAt(13, 10), -1);
    EXPECT_EQ(l.cellAt(120, 10), 9);
    // This is the reverse sum: 10 cells of 12 pixels plus 9 one-pixel lines give 129.
    EXPECT_EQ(CurrencyCellsWidth(10, 1, 12), 129);
}

TEST(CurrencyCells, DigitTextsKeepEighteenDigits)
{
    // Leading zeros are removed, decimals are padded to the given count, empty text reads as zero,
    // and surplus decimals are dropped, so 7.999 with no decimals gives 7, not 8.
    EXPECT_EQ(NormalizeCurrencyDigits(QStringLiteral("0012.3"), 2), QStringLiteral("12.30"));
    EXPECT_EQ(NormalizeCurrencyDigits(QStringLiteral(""), 2), QStringLiteral("0.00"));
    EXPECT_EQ(NormalizeCurrencyDigits(QStringLiteral("7.999"), 0), QStringLiteral("7"));
    // The sign is dropped: -1234.5 gives 1234.50.
    EXPECT_EQ(FormatCurrencyMagnitude(-1234.5L, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(FormatCurrencyMagnitude(0.125L, 1), QStringLiteral("0.1"));

    CurrencyEditModel m;
    // With eighteen integer cells and no decimals, all 18 typed digits land in the integer part
    // and come back digit for digit.
    m.setDigitalNumber(18);
    m.setDecimalNumber(0);
    m.setCaret(m.unitsCell());
    for (QChar d : QStringLiteral("987654321987654321"))
        m.typeDigit(d);
    EXPECT_EQ(m.valueText(), QStringLiteral("987654321987654321"));
    // The 19th digit is refused by MaxLength 18.
    m.typeDigit(u'5');
    EXPECT_EQ(m.valueText(), QStringLiteral("987654321987654321"));
}

TEST(CurrencyEditModel, TypingIsCalculatorStyleWithDecimals)
{
    CurrencyEditModel m;
    // Typing on the units cell shifts the earlier digits left, calculator style, so 1, 2 and 3
    // give 123.00.
    m.setCaret(m.unitsCell());
    for (QChar d : QStringLiteral("123"))
        EXPECT_TRUE(m.typeDigit(d));
    EXPECT_EQ(m.valueText(), QStringLiteral("123.00"));
    // The decimal point key moves the caret to the first decimal cell, 8. A digit typed there
    // moves the caret on. On the last decimal cell, 9, a digit overwrites the one there (6
    // replaces 5) and the caret stays.
    m.pressKey(CurrencyEditModel::Key::DecimalPoint);
    EXPECT_EQ(m.caret(), 8);
    m.typeDigit(u'4');
    m.typeDigit(u'5');
    EXPECT_EQ(m.valueText(), QStringLiteral("123.45"));
    EXPECT_EQ(m.caret(), 9);
    m.typeDigit(u'6');
    EXPECT_EQ(m.valueText(), QStringLiteral("123.46"));
    // Pressed a second time, the key returns the caret to the units cell, 7. A non-digit is
    // refused with false.
    m.pressKey(CurrencyEditModel::Key::DecimalPoint);
    EXPECT_EQ(m.caret(), 7);
    EXPECT_FALSE(m.typeDigit(u'x'));

    // A digit on the free cell becomes the new first digit.
    m.setCaret(m.firstCell() - 1);
    // 123 fills cells 5 to 7, so the free cell is 4, and the 9 typed there makes 9123.46.
    m.typeDigit(u'9');
    EXPECT_EQ(m.valueText(), QStringLiteral("9123.46"));

    // readOnly refuses changes to the value and reports false, but the caret still moves, here to
    // the first decimal cell, 8.
    m.readOnly = true;
    EXPECT_FALSE(m.typeDigit(u'1'));
    EXPECT_FALSE(m.pressKey(CurrencyEditModel::Key::Minus));
    m.pressKey(CurrencyEditModel::Key::DecimalPoint);  // moving is allowed
    EXPECT_EQ(m.caret(), 8);
}

TEST(CurrencyEditModel, DeletingKeysAndSign)
{
    // Each case starts from 123.45, with 1, 2 and 3 in cells 5 to 7 and 4 and 5 in cells 8 and 9.
    // It presses one key with the given caret and checks the value and where the caret ends.
    struct Case {
        const char* name;
        int caret;
        CurrencyEditModel::Key key;
        const char* value;
        int caretAfter;
    };
    using K = CurrencyEditModel::Key;
    // Backspace at 7 removes the 2 in cell 6. At the first digit, 5, it removes that digit, and
    // the caret follows the 2 into cell 6. Left of the number it changes nothing and moves the
    // caret to the free cell, 4. In the decimals, the removed digit's place is filled from the
    // right and padded with 0. Ctrl+Delete clears the value to 0.00 with the caret on the units
    // cell.
    const Case cases[] = {
        {"backspace on units", 7, K::Backspace, "13.45", 7},
        {"backspace on first digit", 5, K::Backspace, "23.45", 6},
        {"backspace left of number", 3, K::Backspace, "123.45", 4},
        {"backspace on second decimal", 9, K::Backspace, "123.50", 8},
        {"backspace on first decimal", 8, K::Backspace, "123.50", 8},
        {"delete on first digit", 5, K::Delete, "23.45", 6},
        {"delete on units", 7, K::Delete, "12.45", 7},
        {"delete on first decimal", 8, K::Delete, "123.50", 8},
        {"ctrl+delete", 9, K::CtrlDelete, "0.00", 7},
        {"minus", 7, K::Minus, "-123.45", 7},
        {"plus on positive", 7, K::Plus, "123.45", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyEditModel m;
        m.setValueText(QStringLiteral("123.45"));
        m.setCaret(c.caret);
        m.pressKey(c.key);
        EXPECT_EQ(m.valueText(), QString::fromLatin1(c.value));
        EXPECT_EQ(m.caret(), c.caretAfter);
    }
    // Minus toggles the sign, so two presses leave the value as it was. Plus only clears a minus.
    CurrencyEditModel m;
    m.setValue(-5);
    EXPECT_TRUE(m.isNegative());
    m.pressKey(K::Plus);
    EXPECT_EQ(m.valueText(), QStringLiteral("5.00"));
    m.pressKey(K::Minus);
    m.pressKey(K::Minus);
    EXPECT_EQ(m.valueText(), QStringLiteral("5.00"));
    m.setValue(0);
    m.pressKey(K::Minus);
    EXPECT_EQ(m.valueText(), QStringLiteral("0.00"));  // zero has no sign
}

TEST(CurrencyEditModel, NavigationAndMovingOut)
{
    using N = CurrencyEditModel::Nav;
    CurrencyEditModel m;
    m.setValueText(QStringLiteral("123.45"));  // digits in cells 5..9, free cell 4
    m.setCaret(4);
    EXPECT_TRUE(m.navigate(N::Left));
    EXPECT_EQ(m.caret(), 4);
    m.setCaret(9);
    EXPECT_TRUE(m.navigate(N::Right));
    EXPECT_TRUE(m.navigate(N::Up));
    EXPECT_TRUE(m.navigate(N::Down));
    EXPECT_EQ(m.caret(), 9);
    EXPECT_FALSE(m.navigate(N::Home));
    EXPECT_EQ(m.caret(), 4);
    EXPECT_FALSE(m.navigate(N::End));
    EXPECT_EQ(m.caret(), 9);

    // Ctrl+Left jumps by places of three, Ctrl+Right back.
    CurrencyEditModel big;
    big.setValueText(QStringLiteral("1234567.00"));  // cells 1..7, free cell 0
    big.setCaret(7);
    big.navigate(N::CtrlLeft);
    EXPECT_EQ(big.caret(), 4);
    big.navigate(N::CtrlLeft);
    EXPECT_EQ(big.caret(), 1);
    big.navigate(N::CtrlLeft);
    EXPECT_EQ(big.caret(), 0);
    EXPECT_TRUE(big.navigate(N::CtrlLeft));
    big.navigate(N::CtrlRight);
    EXPECT_EQ(big.caret(), 1);
    big.navigate(N::CtrlRight);
    EXPECT_EQ(big.caret(), 4);
    big.navigate(N::CtrlRight);
    big.navigate(N::CtrlRight);
    EXPECT_EQ(big.caret(), 8);
    big.navigate(N::CtrlRight);
    EXPECT_EQ(big.caret(), 9);
    big.navigate(N::CtrlLeft);
    EXPECT_EQ(big.caret(), 8);
    big.navigate(N::CtrlLeft);
    EXPECT_EQ(big.caret(), 7);
}

TEST(CurrencyEditModel, RangesOfSettings)
{
    CurrencyEditModel m;
    m.setDecimalNumber(10);  // equal to the cells: ignored
    EXPECT_EQ(m.decimalNumber(), 2);
    m.setDigitalNumber(19);
    EXPECT_EQ(m.digitalNumber(), 10);
    m.setDigitalNumber(1);
    EXPECT_EQ(m.digitalNumber(), 10);
    m.setMaxLength(19);
    EXPECT_EQ(m.maxLength(), 18);
    m.setMaxLength(2);
    m.setCaret(m.unitsCell());
    for (QChar d : QStringLiteral("123"))
        m.typeDigit(d);
    EXPECT_EQ(m.valueText(), QStringLiteral("12.00"));
    // A programmatic value moves a caret left of the free cell to the units cell.
    m.setCaret(0);
    m.setValueText(QStringLiteral("5"));
    EXPECT_EQ(m.caret(), 7);
}

}  // namespace
