/*
 * Tests the account information dialog as ShowAccountInfo runs it. In each test a ModalDriver
 * callback edits the shown dialog and clicks OK or Cancel, then the test reads the stored values
 * back through accountValue, mostly from SystemIni. The fixture grants every right, marks the set
 * as not started and answers each message box with OK. TearDown resets the menu state and the
 * AccountStarted and TwoUnitMode globals, so one test's flags cannot reach the next.
 */
#include "frame/login/account_info_form.h"

#include "frame/core/window_registry.h"
#include "frame/base/expression_form.h"
#include "frame/core/user_limit.h"
#include "frame/base/window_fixture.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/first_focus.h"
#include "support/tab_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class AccountInfo : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The menu state is rebuilt from the item table, then a limit string of 1000 '1'
        // characters grants every right so ShowAccountInfo passes its check;
        // RefusedWithoutTheRight applies zeros over this.
        CurMenuState() = TMenuState::FromItemTable();
        ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('1')));
        // With AccountStarted false the locked controls start enabled; only
        // AStartedSetKeepsItsLockedOptions sets it.
        AccountStarted = false;
    }
    void TearDown() override
    {
        // The menu state, the start flag and the two-unit flag are globals, so they are cleared
        // before the base fixture tears down.
        CurMenuState() = TMenuState();
        AccountStarted = false;
        TwoUnitMode = false;
        WindowFixture::TearDown();
    }
    QString ini(const char* key)
    {
        // A key with no row gives an invalid QVariant, whose text is empty, so "" here can mean
        // either an empty value or no row.
        return accountValue(QStringLiteral("SELECT sValue FROM SystemIni WHERE sName='%1'").arg(key)).toString();
    }
    // Every box is answered OK; shown() keeps the texts in order for the refusal test.
    ui::MessageDriver messages{ui::MessageDriver::answer(ui::msg::IdOk)};
};

TEST_F(AccountInfo, AStartedSetKeepsItsLockedOptions)
{
    // Stored values of a started set; "-1" is how a checked option is stored, as UseTwoUnit and
    // ARAnnunct show below.
    for (auto [key, value] : {std::pair{"OutOrder", "2"}, {"OperateLog", "-1"}, {"CanMinusWare", "0"},
                              {"StartAccount", "-1"}, {"ARAnnunct", "0"}})
        setAccountIni(key, value);
    AccountStarted = true;
    ui::ModalDriver modal([](QDialog& d) {
        auto& form = static_cast<TfrmAccountInfo&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("账套信息"));
        // Each locked control is named in the failure output, so a newly unlocked one is easy to
        // find.
        for (QWidget* locked : form.LockedControls())
            EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
        // The stored OutOrder "2" must show as 后进先出法.
        EXPECT_EQ(form.edtOutOrder->currentText(), QStringLiteral("后进先出法"));
        EXPECT_FALSE(form.PageControl->isTabVisible(2));
        // Checking an unlocked box must still save while the locked options keep their stored
        // values: ARAnnunct goes from "0" to "-1", the others stay.
        form.cbxAR->setChecked(true);
        form.bbOk->click();
    });
    EXPECT_TRUE(ShowAccountInfo());
    EXPECT_EQ(ini("OutOrder"), "2");
    EXPECT_EQ(ini("OperateLog"), "-1");
    EXPECT_EQ(ini("CanMinusWare"), "0");
    EXPECT_EQ(ini("ARAnnunct"), "-1");
}

TEST_F(AccountInfo, EmptyTextsStayEmptyAndQuotesStayIntact)
{
    data->ADOConnet.exec(QStringLiteral("INSERT INTO Unit (ID, Mode, Name) VALUES (4, 41, '零售客户')"),
                         db::Dialect::Sqlite);
    // The picker for mode 41 returns unit 4, the row inserted above, and the picker for mode 45
    // returns an empty result.
    WindowRegistry().add(TWindowEntry::BaseInfo, 41, [](const TWindowRequest&) { return TPickResult::id(4); });
    WindowRegistry().add(TWindowEntry::BaseInfo, 45, [](const TWindowRequest&) { return TPickResult(); });
    ui::ModalDriver modal([](QDialog& d) {
        auto& form = static_cast<TfrmAccountInfo&>(d);
        EXPECT_TRUE(form.edtOutOrder->isEnabled());
        // Keys with no stored value show as empty text, not as a placeholder.
        EXPECT_EQ(form.edtBillSerialSp->text(), QString());
        EXPECT_EQ(form.edtBillSerialNum->text(), QString());
        // Single and double quotes must come back from SystemIni unchanged.
        form.edtBillSerialUser->setText(QStringLiteral("O'Neil \"A\""));
        form.cbxTwoUnit->setChecked(true);
        form.edtUnit->button()->click();
        EXPECT_EQ(form.edtUnit->text(), QStringLiteral("零售客户"));
        // With nothing picked, POSDepotID is stored as "0".
        form.edtDepot->button()->click();  // nothing picked
        form.SpeedButton1->click();
        auto* company = form.findChild<QLineEdit*>(QStringLiteral("edtName"));
        company->setText(QStringLiteral("测试公司"));
        // setText does not emit textEdited, so the signal is sent by hand for the form to see the
        // company name as edited.
        emit company->textEdited(company->text());
        form.bbOk->click();
    });
    EXPECT_TRUE(ShowAccountInfo());
    EXPECT_EQ(ini("BillSerialSp"), "");
    EXPECT_EQ(ini("BillSerialNum"), "");
    EXPECT_EQ(ini("BillSerialUser"), "O'Neil \"A\"");
    // No format was entered, yet the form saves this expression.
    EXPECT_EQ(ini("BillSerialExp"), "单据简拼+年+月+日+自增序号");
    EXPECT_EQ(ini("POSUnitID"), "4");
    EXPECT_EQ(ini("POSDepotID"), "0");
    EXPECT_EQ(ini("UseTwoUnit"), "-1");
    // OK also sets the TwoUnitMode global, not only the UseTwoUnit key.
    EXPECT_TRUE(TwoUnitMode);
    EXPECT_EQ(accountValue("SELECT group_concat(Name) FROM CoAccountInfo").toString(), QStringLiteral("测试公司"));
}

// Tab from the first field through the company page: the memo takes the
// note and Tab leaves it, on over the page tabs to 确 定, whose Enter saves.
TEST_F(AccountInfo, TabLeavesTheMemoAndReachesOk)
{
    QStringList walk;
    ui::ModalDriver modal([&](QDialog& d) {
        auto& form = static_cast<TfrmAccountInfo&>(d);
        testsupport::firstFocus(d);
        walk = testsupport::tabToTypingInMemos(form.bbOk, "note");
        // Exactly one step of the walk types into a memo; the joined walk is printed on failure.
        EXPECT_EQ(walk.filter(QStringLiteral("(memo)")).size(), 1) << walk.join(" > ").toStdString();
        ASSERT_EQ(QApplication::focusWidget(), form.bbOk) << walk.join(" > ").toStdString();
        // Enter on the focused 确 定 must save the same way a click does.
        QTest::keyClick(form.bbOk, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowAccountInfo());
    // The walk starts on edtName, the field the dialog focuses first.
    EXPECT_EQ(walk.value(0), QStringLiteral("edtName"));
    EXPECT_EQ(accountValue("SELECT group_concat(Memo) FROM CoAccountInfo").toString(), QStringLiteral("note"));
}

// The page of start-up alerts is hidden: no key from the first field shows it,
// and its boxes keep their stored values.
TEST_F(AccountInfo, NoKeyReachesTheHiddenAlertPage)
{
    for (const char* key : {"StockAnnunct", "ARAnnunct", "APAnnunct"})
        setAccountIni(key, "0");
    QList<int> pages;
    ui::ModalDriver modal([&](QDialog& d) {
        auto& form = static_cast<TfrmAccountInfo&>(d);
        testsupport::firstFocus(d);
        // Lists the page indexes the keyboard can bring up from the focused field; index 2, the
        // alert page, must not be among them.
        pages = testsupport::pagesReachedByKeys(form.PageControl);
        form.bbOk->click();
    });
    EXPECT_TRUE(ShowAccountInfo());
    EXPECT_EQ(pages, (QList<int>{0, 1, 3, 4}));
    // Saving with the page unreachable keeps the three stored zeros.
    for (const char* key : {"StockAnnunct", "ARAnnunct", "APAnnunct"})
        EXPECT_EQ(ini(key), "0") << key;
}

TEST_F(AccountInfo, CounterResetOfTheChosenKindAndTheFormatEditor)
{
    data->ADOConnet.exec(QStringLiteral("INSERT INTO SysDef (Mode) VALUES (112), (102)"), db::Dialect::Sqlite);
    ui::ModalDriver modal([](QDialog& d) {
        // One callback serves both the account dialog and the expression dialog it opens, told
        // apart by qobject_cast.
        if (auto* formula = qobject_cast<TfrmExpression*>(&d)) {
            EXPECT_FALSE(formula->sbMul->isVisible());
            formula->Memo1->setPlainText(QStringLiteral("年+自增序号"));
            formula->bbYes->click();
            return;
        }
        auto& form = static_cast<TfrmAccountInfo&>(d);
        // Index 5 of the kind list is 销售单, shown with its leading spaces.
        form.pkBillName->setCurrentIndex(5);
        EXPECT_EQ(form.pkBillName->currentText(), QStringLiteral("  销售单"));
        // This button must remove the SysDef row of the chosen kind: the row of mode 112 goes and
        // 102 stays.
        form.SpeedButton2->click();
        form.edtBillSerialExp->button()->click();
        EXPECT_EQ(form.edtBillSerialExp->text(), QStringLiteral("年+自增序号"));
        // Cancel is pressed, yet the counter row stays deleted, while the expression typed into
        // the formula dialog is not saved.
        form.bbNo->click();
    });
    EXPECT_FALSE(ShowAccountInfo());
    EXPECT_EQ(accountValue("SELECT group_concat(Mode) FROM SysDef").toString(), "102");
    EXPECT_EQ(ini("BillSerialExp"), "");
}

TEST_F(AccountInfo, RefusedWithoutTheRight)
{
    // A limit string of zeros removes every right.
    ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('0')));
    ui::ModalDriver modal;
    EXPECT_FALSE(ShowAccountInfo());
    // The refusal comes before any dialog: the modal driver saw none and exactly one message was
    // shown.
    EXPECT_TRUE(modal.shown().empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("对不起，你没有权限使用此功能！"));
}

}  // namespace
