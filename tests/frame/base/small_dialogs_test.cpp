// The choice, date-range and choose-one dialogs, driven through the modal
// runner.

#include "frame/base/date_form.h"
#include "frame/base/list_box_form.h"
#include "frame/base/radio_group_form.h"
#include "frame/base/window_fixture.h"

#include <QApplication>

#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

using ui::ModalDriver;

namespace {

// Sends one key-press with no modifiers directly to the given widget and returns after it is
// handled. No release event follows, so the code under test must react on the press.
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

}  // namespace

using RadioGroupForm = WindowFixture;

// Each case shows the dialog once. The handler records the button texts and the checked index, may
// click one option, then presses a button. With current 2, index 1 starts checked and confirming
// returns 2. Picking index 0 first returns 1. The exit button returns 0 whatever is checked. With
// current 0 nothing is checked, and confirming still returns 0.
TEST_F(RadioGroupForm, PreselectsCurrentAndReturnsTheOneBasedChoice)
{
    struct Case {
        int current;
        int pick;        // 0-based item to select before the button, -1 none
        QString button;
        int expected;
    };
    const Case cases[] = {
        {2, -1, QStringLiteral("确 定"), 2},  // preselected second item kept
        {2, 0, QStringLiteral("确 定"), 1},
        {2, -1, QStringLiteral("退 出"), 0},
        {0, -1, QStringLiteral("确 定"), 0},  // nothing selected
    };
    for (const Case& c : cases) {
        QStringList texts;
        // -2 differs from every value ItemIndex can report, including -1 for nothing checked, so a
        // handler that never ran fails the later checkedBefore comparison.
        int checkedBefore = -2;
        // While the runner lives, it calls this handler with each dialog shown modally and records
        // each one in shown().
        ModalDriver runner([&](QDialog& dialog) {
            auto& form = static_cast<TfrmRadioGroupForm&>(dialog);
            for (QRadioButton* b : form.Buttons())
                texts << b->text();
            checkedBefore = form.ItemIndex();
            if (c.pick >= 0)
                form.Buttons().at(c.pick)->click();
            // An ASSERT inside the lambda only returns from the lambda. The failure is recorded,
            // and the checks after ShowRadioGroupForm still run.
            ASSERT_TRUE(ui::clickButton(&form, c.button));
        });
        // The report window separates its items with a bare CR.
        EXPECT_EQ(ShowRadioGroupForm(QStringLiteral("网格结构显示表格\r树状结构显示表格"), c.current), c.expected);
        // The CR-separated string yields exactly two buttons, in the given order, with no
        // separator left in their texts.
        EXPECT_EQ(texts, (QStringList{QStringLiteral("网格结构显示表格"), QStringLiteral("树状结构显示表格")}));
        // ItemIndex is 0-based while current is 1-based. A current of 2 gives 1, and a current of
        // 0 gives -1.
        EXPECT_EQ(checkedBefore, c.current - 1);
        // Exactly one dialog is shown per call, and its title is the same text that the log test
        // expects in OperateLog.
        ASSERT_EQ(runner.shown().size(), 1u);
        EXPECT_EQ(runner.shown()[0].title, QStringLiteral("选择表格显示方式"));
    }
}

// With OperateLog set to -1 for account 1, showing the dialog writes one log row whose Operate
// column holds the dialog title. This happens even though the user leaves with the exit button.
// Here the items are separated by a bare LF.
TEST_F(RadioGroupForm, KeepsTheOperationLogRow)
{
    // setAccountIni deletes any existing row for the key before inserting, so the key holds
    // exactly one value.
    setAccountIni(QStringLiteral("OperateLog"), QStringLiteral("-1"));
    CurAccountID = 1;
    ModalDriver runner([](QDialog& dialog) { ui::clickButton(&dialog, QStringLiteral("退 出")); });
    ShowRadioGroupForm(QStringLiteral("a\nb"), 1);
    EXPECT_EQ(operateLogRows(), 1);
    EXPECT_EQ(loginValue(QStringLiteral("SELECT Operate FROM OperateLog")).toString(),
              QStringLiteral("选择表格显示方式"));
}

using DateForm = WindowFixture;

TEST_F(DateForm, ProposesTheRememberedRangeToEveryLaterCaller)
{
    // These accessors return references to state that lives between calls. Clearing both makes
    // this the first prompt of the run.
    RememberedStartDate() = QDate();
    RememberedEndDate() = QDate();
    LoginDate = QDate(2026, 3, 1);
    setAccountIni(QStringLiteral("OperateLog"), QStringLiteral("-1"));
    CurAccountID = 1;

    // First prompt of the run: login date - 90 to login date + 1.
    QDate shownStart, shownEnd;
    ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmDateForm&>(dialog);
        shownStart = form.edtStartDate->date();
        shownEnd = form.edtEndDate->date();
        form.edtStartDate->setDate(QDate(2026, 1, 1));
        form.edtEndDate->setDate(QDate(2026, 1, 31));
        ASSERT_TRUE(ui::clickButton(&form, QStringLiteral("确 定")));
    });
    QDate start, end;
    EXPECT_TRUE(ShowDateForm(start, end));
    // No dates are remembered and the caller's dates are null, so the proposal is derived from
    // LoginDate. 2026-03-01 minus 90 days, crossing the 28-day February, gives 2025-12-01, and one
    // day later gives 2026-03-02.
    EXPECT_EQ(shownStart, QDate(2025, 12, 1));
    EXPECT_EQ(shownEnd, QDate(2026, 3, 2));
    // Confirming returns the edited range and also stores it as the remembered range that the
    // second call relies on.
    EXPECT_EQ(start, QDate(2026, 1, 1));
    EXPECT_EQ(end, QDate(2026, 1, 31));

    // Cancelled later: the caller keeps its own date, the remembered one fills the gap.
    runner.setHandler([&](QDialog& dialog) {
        auto& form = static_cast<TfrmDateForm&>(dialog);
        shownStart = form.edtStartDate->date();
        shownEnd = form.edtEndDate->date();
        form.edtStartDate->setDate(QDate(2020, 1, 1));
        ASSERT_TRUE(ui::clickButton(&form, QStringLiteral("取 消")));
    });
    QDate start2(2026, 2, 10), end2;
    EXPECT_FALSE(ShowDateForm(start2, end2));
    // The caller's non-null start is shown unchanged, and its null end is filled from the
    // remembered 2026-01-31.
    EXPECT_EQ(shownStart, QDate(2026, 2, 10));
    EXPECT_EQ(shownEnd, QDate(2026, 1, 31));
    // Cancelling discards the edit to 2020-01-01, but end2 still comes back holding the filled-in
    // remembered end.
    EXPECT_EQ(start2, QDate(2026, 2, 10));
    EXPECT_EQ(end2, QDate(2026, 1, 31));
    // The date dialog writes no log row.
    EXPECT_EQ(operateLogRows(), 0);
}

// Return in the start date moves focus to the end date. Down opens the calendar popup instead of
// stepping the date. Esc closes the dialog, so ShowDateForm returns false.
TEST_F(DateForm, EnterMovesOnEscClosesDownOpensTheCalendar)
{
    LoginDate = QDate(2026, 3, 1);
    bool calendarShown = false;
    ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmDateForm&>(dialog);
        // QApplication::focusWidget only reports focus inside the active window, so the form is
        // made active before focus is set and checked.
        QApplication::setActiveWindow(&form);
        form.edtStartDate->setFocus();
        pressKey(form.edtStartDate, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form.edtEndDate);
        const QDate before = form.edtEndDate->date();
        pressKey(form.edtEndDate, Qt::Key_Down);
        EXPECT_EQ(form.edtEndDate->date(), before);  // the key opens the calendar, not a step
        // The popup is detected by its Qt class name among the visible top-level widgets other
        // than the form.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &form && w->inherits("QCalendarPopup"))
                calendarShown = true;
        // Any open popup is closed before Esc, so the key reaches the date edit and the form
        // rather than the popup.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        pressKey(form.edtEndDate, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    QDate start, end;
    EXPECT_FALSE(ShowDateForm(start, end));
    EXPECT_TRUE(calendarShown);
}

// Starting from the first date, Return passes focus from field to field until it reaches bbOk, and
// then presses it. Both caller dates are non-null, so they are shown, accepted and remembered
// unchanged.
TEST_F(DateForm, EnterFromTheFirstDateReachesOkAndPressesIt)
{
    LoginDate = QDate(2026, 3, 1);
    QStringList walk;
    ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmDateForm&>(dialog);
        QApplication::setActiveWindow(&form);
        form.edtStartDate->setFocus();
        // Stops after three presses, or earlier once the form hides, so a Return that never
        // reaches the button cannot loop forever.
        for (int i = 0; i < 3 && form.isVisible(); ++i) {
            walk << QApplication::focusWidget()->objectName();
            pressKey(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    QDate start(2026, 1, 5), end(2026, 2, 5);
    EXPECT_TRUE(ShowDateForm(start, end));
    EXPECT_EQ(walk, (QStringList{"edtStartDate", "edtEndDate", "bbOk"}));
    EXPECT_EQ(RememberedStartDate(), QDate(2026, 1, 5));
    EXPECT_EQ(RememberedEndDate(), QDate(2026, 2, 5));
}

using ListBoxForm = WindowFixture;

// The style "LISTBOX" shows the plain list and hides the icon view, and the CRLF-separated text
// gives three rows. The list starts on row 0 despite the argument 2. Double-clicking row 1 returns
// 1, stores the style in SystemIni and writes no log row.
TEST_F(ListBoxForm, DoubleClickChoosesAndTheStyleIsStored)
{
    CurAccountID = 1;
    setAccountIni(QStringLiteral("OperateLog"), QStringLiteral("-1"));
    QString label;
    bool listBoxShown = false;
    ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmListBoxForm&>(dialog);
        label = form.Label1->text();
        listBoxShown = form.ListBox->isVisible() && !form.ListView->isVisible();
        EXPECT_EQ(form.ListBox->count(), 3);
        EXPECT_EQ(form.ListBox->currentRow(), 0);
        QListWidgetItem* second = form.ListBox->item(1);
        form.ListBox->setCurrentItem(second);
        // Emitting the signal directly runs whatever is connected to a double-click, without
        // synthesizing mouse events.
        emit form.ListBox->itemDoubleClicked(second);
    });
    EXPECT_EQ(ShowListBoxForm(QStringLiteral("选择商品预设售价"), QStringLiteral("甲\r\n乙\r\n丙"), 2,
                              QStringLiteral("LISTBOX")),
              1);
    EXPECT_EQ(label, QStringLiteral("选择商品预设售价"));
    EXPECT_TRUE(listBoxShown);
    EXPECT_EQ(accountValue(QStringLiteral("SELECT sValue FROM SystemIni WHERE sName='ListBoxStyle'")).toString(),
              QStringLiteral("LISTBOX"));
    EXPECT_EQ(operateLogRows(), 0);

    // Empty style: read from the setting; unticking it switches to icons,
    // and Esc leaves without a choice. The style chosen becomes the setting.
    int iconItems = -1;
    runner.setHandler([&](QDialog& dialog) {
        auto& form = static_cast<TfrmListBoxForm&>(dialog);
        // The empty style is read from the setting, which the first call left as LISTBOX, so the
        // box starts ticked.
        EXPECT_TRUE(form.cbx1->isChecked());
        form.cbx1->click();
        iconItems = form.ListView->isVisible() ? form.ListView->count() : -1;
        // The first item comes out trimmed to the bare character, and the trailing LF adds no
        // fourth item.
        EXPECT_EQ(form.ListView->item(0)->text(), QStringLiteral("甲"));
        pressKey(form.ListView, Qt::Key_Escape);
    });
    // Esc leaves without a choice and returns -1. Afterwards the stored style reads back empty.
    EXPECT_EQ(ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral(" 甲 \n乙\n丙\n"), 0, QString()), -1);
    EXPECT_EQ(iconItems, 3);
    EXPECT_EQ(accountValue(QStringLiteral("SELECT sValue FROM SystemIni WHERE sName='ListBoxStyle'")).toString(),
              QString());
}
