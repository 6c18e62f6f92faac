/*
 * Drives the currency editor and label widgets through key events sent straight to them, and
 * through painting into images. key() sends a single press, type() turns a digit string into
 * presses, and row() joins cell texts with '|' so that ten cells compare as one string. The editor
 * tests cover how an amount fills the ten cells, which callbacks typing fires, and when arrow keys
 * leave the editor. The label test covers place names and measuring. DrawCurrencyCells is checked
 * by counting non-background pixels in each cell.
 */
#include "reports/currency_edit.h"
#include "reports/currency_label.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    // Only a press is sent, synchronously through sendEvent, so the widget's state can be checked
    // right after the call.
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
}

void type(QWidget* w, const QString& digits)
{
    // Maps each digit to its key code: '3' gives Qt::Key_0 + 3, which is Qt::Key_3, with the
    // character as the event text; only digits are expected here.
    for (QChar d : digits)
        key(w, Qt::Key_0 + (d.unicode() - '0'), Qt::NoModifier, QString(d));
}

QString row(const QStringList& cells)
{
    return cells.join(u'|');
}

TEST(CurrencyEdit, ShowsAmountsInTheirCells)
{
    TsncCustomCurrencyEdit edit;
    // 1234.5 fills the last six of the ten cells as 1,2,3,4,5,0, with the two cent cells last. The
    // symbol sits in the cell just before the first digit unless it is aligned to the leftmost
    // cell.
    edit.setValue(1234.5L);
    EXPECT_EQ(row(edit.cellTexts()), QStringLiteral("|||￥|1|2|3|4|5|0"));
    edit.setCurrencySymbolAligned(true);
    EXPECT_EQ(row(edit.cellTexts()), QStringLiteral("￥||||1|2|3|4|5|0"));
    edit.setCurrencySymbolAligned(false);

    // -5 needs cells for the minus sign and 5, 0, 0, so the symbol sits one cell further left;
    // hiding the sign gives its cell back to the empty ones.
    edit.setValue(-5);
    EXPECT_EQ(row(edit.cellTexts()), QStringLiteral("|||||￥|-|5|0|0"));
    edit.setShowNegativeSign(false);
    EXPECT_EQ(row(edit.cellTexts()), QStringLiteral("||||||￥|5|0|0"));

    // A zero shows empty cells until the editor has the focus.
    QWidget host;
    // It is placed inside a shown host so that it can really take the focus.
    auto* focused = new TsncCustomCurrencyEdit(&host);
    host.show();
    EXPECT_EQ(row(focused->cellTexts()), QStringLiteral("|||||||||"));
    focused->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(focused->hasFocus());
    // Once focused, zero shows as 0.00 with its symbol, and the caret lands on cell 7, the units
    // place of cells 0..9.
    EXPECT_EQ(row(focused->cellTexts()), QStringLiteral("||||||￥|0|0|0"));
    EXPECT_EQ(focused->caretCell(), 7);
}

TEST(CurrencyEdit, TypingFiresBeforeChangeOnceAndChangeEachTime)
{
    TsncCustomCurrencyEdit edit;
    int before = 0, changes = 0;
    edit.OnBeforeChange = [&](TsncCustomCurrencyEdit*) { ++before; };
    edit.OnChange = [&](TsncCustomCurrencyEdit*) { ++changes; };
    // Cell 7 is the units place, so the digits typed here go into the integer part.
    edit.setCaretCell(7);
    type(&edit, QStringLiteral("123"));
    key(&edit, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    type(&edit, QStringLiteral("45"));
    EXPECT_EQ(edit.ValueText(), QStringLiteral("123.45"));
    EXPECT_EQ(before, 1);
    // Five value-changing keys give five OnChange calls, while OnBeforeChange fires only for the
    // first key of the run.
    EXPECT_EQ(changes, 5);
    // Minus negates the value and keypad plus makes it positive again.
    key(&edit, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    EXPECT_EQ(edit.ValueText(), QStringLiteral("-123.45"));
    key(&edit, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    EXPECT_EQ(edit.ValueText(), QStringLiteral("123.45"));
    // Ctrl+Delete clears the value to zero and puts the caret back on the units cell.
    key(&edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit.ValueText(), QStringLiteral("0.00"));
    EXPECT_EQ(edit.caretCell(), 7);
    // A programmatic value starts a new run of changes; it fires nothing itself.
    edit.setValue(9);
    EXPECT_EQ(before, 1);
    type(&edit, QStringLiteral("1"));
    EXPECT_EQ(before, 2);
    // The 1 is appended to the integer part of 9, giving 91.
    EXPECT_DOUBLE_EQ(double(edit.Value()), 91.0);
}

TEST(CurrencyEdit, NavigationKeysMoveOutOnlyWhenAllowed)
{
    struct Case {
        const char* name;
        int caret;
        int key;
    };
    // With 5 shown, cell 6 is the free cell left of the digits and cell 9 is the last cell, so
    // left and right are pressed at the edges; up and down are pressed from inner cells.
    const Case cases[] = {{"left on the free cell", 6, Qt::Key_Left},
                          {"right on the last cell", 9, Qt::Key_Right},
                          {"up", 8, Qt::Key_Up},
                          {"down", 7, Qt::Key_Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool allowed : {true, false}) {
            TsncCustomCurrencyEdit edit;
            edit.setValue(5);  // digits in cells 7..9, free cell 6
            edit.setMoveOutAllowed(allowed);
            int movedKey = 0;
            edit.OnMoveOut = [&](TsncCustomCurrencyEdit*, int& k, Qt::KeyboardModifiers) { movedKey = k; };
            edit.setCaretCell(c.caret);
            key(&edit, c.key);
            // OnMoveOut receives the key only when leaving is allowed, and the caret stays put
            // either way.
            EXPECT_EQ(movedKey, allowed ? c.key : 0);
            EXPECT_EQ(edit.caretCell(), c.caret);
        }
    }
}

TEST(CurrencyLabel, ShowsThePlacesThatFit)
{
    TsncCurrencyLabel label;
    // The default label names ten places, from 千 down to 分, one for each of the editor's ten
    // cells.
    EXPECT_EQ(row(label.cellSymbols()), QStringLiteral("千|百|十|万|千|百|十|元|角|分"));
    label.setDecimalNumber(10);  // the label takes what the editor refuses
    EXPECT_EQ(label.DecimalNumber(), 10);
    TsncCustomCurrencyEdit edit;
    edit.setDecimalNumber(10);
    EXPECT_EQ(edit.DecimalNumber(), 2);

    // Decimal symbols alone are measured on "0", like an amount.
    TsncCurrencyLabel decimalsOnly;
    // An empty digit-symbol list is measured as if it held "0", so both labels place their symbols
    // at the same offset.
    decimalsOnly.setDigitalSymbols({});
    TsncCurrencyLabel zero;
    zero.setDigitalSymbols({QStringLiteral("0")});
    EXPECT_EQ(decimalsOnly.symbolOffset(), zero.symbolOffset());
    QImage image(decimalsOnly.size(), QImage::Format_RGB32);
    decimalsOnly.render(&image);  // paints without the missing symbol
}

// Pixels of a cell that differ from the background.
int inkIn(const QImage& image, int left, int right, QRgb background)
{
    // Counts the pixels in columns left..right inclusive, over the whole image height, whose
    // colour is not the background; zero means the cell stayed empty.
    int ink = 0;
    for (int x = left; x <= right; ++x)
        for (int y = 0; y < image.height(); ++y)
            ink += image.pixel(x, y) != background;
    return ink;
}

TEST(DrawCurrencyCells, PaintsDigitsAndKeepsThePainter)
{
    TsncCustomCurrencyEdit edit;
    edit.setColor(Qt::white);
    edit.setFontColor(Qt::black);
    // 121 pixels wide, so the last cell's right edge, 12 + 12*9 = 120, is the image's last column.
    QImage image(121, 25, QImage::Format_RGB32);
    const QRgb white = QColor(Qt::white).rgb();
    auto paint = [&](long double amount) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::green);
        DrawCurrencyCells(p, image.rect(), edit, amount);
        // The green pen set before the call is still the painter's pen afterwards.
        EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    };
    // 11-pixel cells, cell 0 takes two more; cell k spans 2 + 12k .. 12 + 12k.
    paint(0);
    // Zero draws no ink in any cell.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(inkIn(image, 2 + 12 * k, 12 + 12 * k, white), 0) << k;
    paint(1234.5L);
    // For 1234.5, cell 3 holds the symbol and cells 4 to 9 the digits, so cell 2 is the last empty
    // cell.
    EXPECT_EQ(inkIn(image, 2 + 12 * 2, 12 + 12 * 2, white), 0);
    for (int k = 3; k < 10; ++k)
        EXPECT_GT(inkIn(image, 2 + 12 * k, 12 + 12 * k, white), 0) << k;
    // The decimal line between cells 7 and 8 is red.
    EXPECT_EQ(QColor(image.pixel(2 + 12 * 8 - 1, 12)), QColor(Qt::red));

    // Colours given to the painter stand in for the editor's, which stay.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawCurrencyCells(p, image.rect(), edit, 1234.5L, Qt::cyan, Qt::blue);
    }
    // The middle of empty cell 2 shows the background passed in, cyan, not the editor's white.
    EXPECT_EQ(QColor(image.pixel(2 + 12 * 2 + 5, 12)), QColor(Qt::cyan));
    bool blueInk = false;  // digits in blue, not the editor's black
    // Scans cells 4 to 7, which hold the digits 1 to 4, for strongly blue pixels.
    for (int x = 2 + 12 * 4; x <= 12 + 12 * 7; ++x)
        for (int y = 0; y < image.height(); ++y)
            blueInk = blueInk || (qBlue(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 128);
    EXPECT_TRUE(blueInk);
    // The colours passed to the painter are not written back to the editor.
    EXPECT_EQ(edit.Color(), QColor(Qt::white));
    EXPECT_EQ(edit.FontColor(), QColor(Qt::black));
}

}  // namespace
