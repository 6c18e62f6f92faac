/*
 * Drives CheckFormula over a table of formulas, each paired with the exact message it must return,
 * and checks NumberItems, which replaces each wage item name by its index in the item list. Item
 * names are matched longest first, so 项12 is never read as 项1 followed by the digit 2.
 */
#include "frame/core/formula_check.h"

#include <gtest/gtest.h>

namespace {

const QStringList kWageItems = {QStringLiteral("基本工资"), QStringLiteral("奖金")};

TEST(FormulaCheck, RulesOfTheValidator)
{
    const QString illegal = QStringLiteral("算式不合法,请重新输入公式。");
    const QString twoItems = QStringLiteral("两个项目相邻出错,请重新输入公式。");
    const QString parens = QStringLiteral("括号前后不匹配,请重新输入公式。");
    const QString badChar = QStringLiteral("含有非法字符,请重新输入公式。");
    // Each case expects valid exactly when its message is empty, and every case in this table
    // expects messageIsError to be false.
    const struct {
        QString text;
        QString message;  // empty: valid
    } cases[] = {
        {"(基本工资+奖金)*0.5", ""},
        {"基本工资+", illegal},
        {"基本工资 奖金", twoItems},
        {"基本工资奖金", twoItems},
        {"基本工资2", twoItems},
        {"1 2", twoItems},
        {"12+0.05*基本工资", ""},
        {"奖金/基本工资", ""},  // the first item is no literal zero
        {"1/0", "被零除错误,请重新输入公式。"},
        {"1/ 0.0", "被零除错误,请重新输入公式。"},
        {"1/0.5", ""},
        {"()", "出现\"()\",请重新输入公式。"},
        {"1++2", "两个运算符相邻出错,请重新输入公式。"},
        {"a", badChar},
        {"1,2", badChar},
        {"1\n2", badChar},
        {"2^3", badChar},
        {"(1+2", parens},
        {"1+2)", parens},
        {"(1) + 2", illegal},
        {"(+1)", illegal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FormulaCheck check = CheckFormula(c.text, kWageItems);
        EXPECT_EQ(check.valid, c.message.isEmpty());
        EXPECT_EQ(check.message, c.message);
        EXPECT_FALSE(check.messageIsError);
    }
    // A number right before an opening parenthesis gets the bracket message, but unlike the
    // bracket cases in the table it comes with messageIsError set.
    const FormulaCheck beforeParen = CheckFormula(QStringLiteral("2(1)"), kWageItems);
    EXPECT_EQ(beforeParen.message, parens);
    EXPECT_TRUE(beforeParen.messageIsError);
    // A formula made only of spaces is flagged as blank.
    EXPECT_TRUE(CheckFormula(QStringLiteral("  "), kWageItems).isBlank);
}

TEST(FormulaCheck, ItemsAreNumberedLongestFirst)
{
    QStringList items;
    for (int i = 1; i <= 12; ++i)
        items << QStringLiteral("项") + QString::number(i);
    // With twelve items, 项1 is a prefix of 项12 and 项11, so the longer names must be numbered
    // first; 项12 becomes index 11, and each index comes out with a space on both sides.
    EXPECT_EQ(NumberItems(QStringLiteral("项1+项12"), items), QStringLiteral(" 0 + 11 "));
    EXPECT_TRUE(CheckFormula(QStringLiteral("项1+项12*项11"), items).valid);
    EXPECT_EQ(NumberItems(QStringLiteral("基本工资+奖金"), kWageItems), QStringLiteral(" 0 + 1 "));
}

}  // namespace
