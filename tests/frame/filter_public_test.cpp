// The filter dialog: row enabling rules and the expression it builds.

#include "frame/filter_public.h"
#include "frame/window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct FilterDialog : TfrmFilterPublic {
    FilterDialog()
    {
        SetColumns({QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("日期"), QStringLiteral("备注")},
                   {QStringLiteral("Name"), QStringLiteral("Price"), QStringLiteral("Date"), QStringLiteral("Memo")},
                   {QStringLiteral("Str"), QStringLiteral("Int"), QStringLiteral("Date"), QStringLiteral("Str")});
    }
    bool rowEnabled(int r) const { return edtValue[r]->isEnabled() && edtRow[r]->isEnabled(); }
};

}  // namespace

TEST(FilterPublic, TextRowsAreContainmentTestsAndOtherRowsCompareAsChosen)
{
    FilterDialog d;
    EXPECT_EQ(d.edtRow[0]->currentIndex(), 0);
    EXPECT_FALSE(d.edtComp[0]->isEnabled());  // a text column forces 等于
    EXPECT_FALSE(d.rowEnabled(1));

    d.edtValue[0]->setText(QStringLiteral(" abc "));
    EXPECT_TRUE(d.rowEnabled(1));
    EXPECT_EQ(d.edtAnd[1]->currentText(), QStringLiteral("并且"));
    d.edtRow[1]->setCurrentIndex(1);  // 单价, a number column
    EXPECT_TRUE(d.edtComp[1]->isEnabled());
    d.edtComp[1]->setCurrentIndex(4);  // 大于
    d.edtValue[1]->setText(QStringLiteral("5"));
    EXPECT_EQ(d.FilterExpression(), QStringLiteral("Name Like '*abc*' and Price>'5'"));

    // A date column in row 3 shows its date editor; its text becomes the value.
    d.edtAnd[2]->setCurrentIndex(1);
    d.edtRow[2]->setCurrentIndex(2);
    EXPECT_FALSE(d.edtDate[2]->isHidden());
    EXPECT_TRUE(d.edtValue[2]->isHidden());
    d.edtComp[2]->setCurrentIndex(2);
    d.edtDate[2]->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(d.edtValue[2]->text(), QStringLiteral("2026-03-01"));
    // A text column chosen in row 4 leaves the operator of row 3 alone.
    d.edtRow[3]->setCurrentIndex(3);
    EXPECT_TRUE(d.edtComp[2]->isEnabled());
    EXPECT_EQ(d.FilterExpression(),
              QStringLiteral("Name Like '*abc*' and Price>'5' or Date>='2026-03-01'"));

    // A quote in a value is doubled, so the expression stays one value.
    d.edtValue[0]->setText(QStringLiteral("O'Neil"));
    EXPECT_TRUE(d.FilterExpression().startsWith(QStringLiteral("Name Like '*O''Neil*' and ")));
}

TEST(FilterPublic, EmptyingRowOneDisablesOnlyRowTwoAndClearEnablesOk)
{
    FilterDialog d;
    d.edtValue[0]->setText(QStringLiteral("a"));
    d.edtValue[1]->setText(QStringLiteral("b"));
    d.edtValue[2]->setText(QStringLiteral("c"));
    EXPECT_TRUE(d.rowEnabled(3));
    EXPECT_TRUE(d.bbYes->isEnabled());

    d.edtValue[0]->clear();
    EXPECT_FALSE(d.bbYes->isEnabled());
    EXPECT_FALSE(d.rowEnabled(1));
    EXPECT_TRUE(d.rowEnabled(2));  // rows below keep their state
    EXPECT_TRUE(d.rowEnabled(3));
    // A disabled row takes no part even with a value.
    EXPECT_EQ(d.FilterExpression(), QStringLiteral(" and Name Like '*c*'"));

    QStringList filters;
    d.setFilterText = [&](const QString& text) { filters << text; };
    d.bbClearClick();
    EXPECT_EQ(filters, QStringList{QString()});
    EXPECT_TRUE(d.bbYes->isEnabled());
    for (int r = 1; r < TfrmFilterPublic::kRows; ++r)
        EXPECT_FALSE(d.rowEnabled(r)) << r;
    EXPECT_EQ(d.FilterExpression(), QString());
}
