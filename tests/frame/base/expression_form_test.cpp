/*
 * Drives the formula editor dialog through `EditFormula`, whose arguments are the item list
 * separated by CR or CRLF, the starting formula and a mode. A `ModalDriver` handler runs inside
 * each modal dialog: it types into `Memo1`, picks from `ListBox`, and clicks the operator, check,
 * OK and exit buttons. The fixture's `MessageDriver` answers every message box with OK and records
 * each one as caption:text. `EditFormula` returns the accepted formula, or an empty string when
 * the dialog is left.
 */
#include "frame/base/expression_form.h"

#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class FormulaEditor : public ::testing::Test {
protected:
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : driver.shown())
            texts << m.caption + ":" + m.text;
        return texts;
    }
    ui::MessageDriver driver{ui::MessageDriver::answer(ui::msg::IdOk)};
};

TEST_F(FormulaEditor, AcceptsAValidFormulaAndKeepsTheDialogOpenOnAFault)
{
    bool stayedOpen = false;
    ui::ModalDriver modal([&](QDialog& dialog) {
        auto& form = static_cast<TfrmExpression&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("公式编辑器"));
        // "基本工资\r\n奖金\r" yields two items, so neither CRLF nor the trailing CR makes an empty
        // entry.
        EXPECT_EQ(form.ListBox->count(), 2);
        form.Memo1->setPlainText(QStringLiteral("基本工资+"));
        // OK on an invalid formula shows a message and leaves the dialog open.
        form.bbYes->click();
        stayedOpen = form.isVisible();
        form.Memo1->clear();
        form.ListBox->setCurrentRow(1);
        // A double-click inserts the selected item 奖金. The 乘 button and the typed 12 then make
        // "奖金*12".
        form.ListBoxDblClick();
        form.sbMul->click();
        form.Memo1->insertPlainText(QStringLiteral("12"));
        form.sbCheck->click();
        form.bbYes->click();
    });
    EXPECT_EQ(EditFormula(QStringLiteral("基本工资\r\n奖金\r"), QString(), 0), QStringLiteral("奖金*12"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("提示:算式不合法,请重新输入公式。"),
                                       QStringLiteral("提示:公式正确。")}));
}

TEST_F(FormulaEditor, CancelEmptyAndTheErrorCaption)
{
    ui::ModalDriver modal([&](QDialog& dialog) {
        auto& form = static_cast<TfrmExpression&>(dialog);
        form.Memo1->setPlainText(QStringLiteral(" "));
        form.bbYes->click();
        // The check reports this formula under the caption 错误, not 提示.
        form.Memo1->setPlainText(QStringLiteral("2(1)"));
        form.sbCheck->click();
        // Leaving through exit returns an empty string, even though a starting formula was given.
        form.bbExit->click();
    });
    EXPECT_EQ(EditFormula(QStringLiteral("基本工资"), QStringLiteral("基本工资"), 0), QString());
    EXPECT_EQ(messages(), QStringList({QStringLiteral("提示:请输入公式。"),
                                       QStringLiteral("错误:括号前后不匹配,请重新输入公式。")}));
}

TEST_F(FormulaEditor, ModeOneOffersOnlyThePlus)
{
    ui::ModalDriver modal([&](QDialog& dialog) {
        auto& form = static_cast<TfrmExpression&>(dialog);
        EXPECT_TRUE(form.sbAdd->isVisible());
        for (QToolButton* hidden : {form.sbEec, form.sbMul, form.sbDiv, form.sbLeft, form.sbRight})
            EXPECT_FALSE(hidden->isVisible());
        // OK with the starting formula untouched returns it unchanged.
        form.bbYes->click();
    });
    const QString items = QStringLiteral("单据简拼\r年\r月\r日\r自增序号\r自定义\r分割符");
    EXPECT_EQ(EditFormula(items, QStringLiteral("单据简拼+年+月+日+自增序号"), 1),
              QStringLiteral("单据简拼+年+月+日+自增序号"));
}

}  // namespace
