/*
 * Drives the voucher entry window on VoucherFixture. ShowAccountVoucher or openBill opens the
 * window, and the ModalDriver callback works on it while it is open. A MessageDriver answers each
 * message box, and the fixture's picks map scripts the pickers that open during keyboard entry.
 * The tests check the window's own behaviour and then its effect on the database. They cover
 * keyboard entry and saving, what an unsaved or failed save leaves behind, and that deleted lines
 * are applied only on save. They also cover the amount editor, the menu's refusal of voucher
 * codes, and the footer totals.
 */
#include "voucher_fixture.h"

#include "frame/base/dispatch.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "reports/db_currency_edit.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>

namespace {

// For a dialog of any other type, this records a non-fatal failure and returns null. The callers
// then ASSERT on the result so that the callback stops.
TfrmAccountVoucher* voucherOf(QDialog& dialog)
{
    auto* form = qobject_cast<TfrmAccountVoucher*>(&dialog);
    EXPECT_NE(form, nullptr);
    return form;
}

TEST_F(VoucherFixture, NewVoucherIsEnteredByKeyboardAndSavedWithItsLines)
{
    // The second scripted answer, "3", becomes SubjectID 3 on the saved line. The first becomes
    // its summary.
    picks = {{22, QStringLiteral("购入设备")}, {46, QStringLiteral("3")}};
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        TfrmAccountVoucher* form = voucherOf(dialog);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("记财凭证"));
        // A new voucher opens with the fixture's date and the operator's name already filled in.
        EXPECT_EQ(form->edtDate->date(), QDate(2026, 3, 5));
        EXPECT_EQ(form->edtE1->text(), QStringLiteral("张三"));

        // A save without a voucher number is refused with a message, and no header is written.
        form->bbSave->trigger();  // no voucher number yet
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("凭证编号不能为空！"));
        EXPECT_TRUE(rows("SELECT ID FROM AccountIndex").isEmpty());

        typeText(form->edtUserCode, QStringLiteral("记-1"));
        // Enter walks the line: summary picker, subject picker, debit, credit, next line.
        form->gridMain->setCurrentIndex(form->gridMain->model()->index(0, 1));
        key(form->gridMain, Qt::Key_Return);
        EXPECT_EQ(form->gridMain->focusedColumn()->fieldName(), QStringLiteral("SubjectName"));
        key(form->gridMain, Qt::Key_Return);
        EXPECT_EQ(form->gridMain->focusedColumn()->fieldName(), QStringLiteral("DebitTotal"));
        EXPECT_TRUE(form->CurrencyEdit->isVisible());
        typeText(form->CurrencyEdit, QStringLiteral("123"));
        // The period key is sent with its text, so the editor receives a decimal point and the
        // amount becomes 123.45.
        key(form->CurrencyEdit, Qt::Key_Period, QStringLiteral("."));
        typeText(form->CurrencyEdit, QStringLiteral("45"));
        key(form->CurrencyEdit, Qt::Key_Return);
        EXPECT_EQ(form->gridMain->focusedColumn()->fieldName(), QStringLiteral("LenderTotal"));
        key(form->CurrencyEdit, Qt::Key_Return);
        EXPECT_EQ(form->gridMain->focusedColumn()->fieldName(), QStringLiteral("Summary"));
        // Enter past the credit column appends a second line and returns the focus to Summary.
        EXPECT_EQ(form->ADOSetList->recordCount(), 2);
        // Typing in a money cell starts the amount there.
        form->gridMain->setCurrentIndex(form->gridMain->model()->index(1, 4));
        form->gridMain->setFocus();
        typeText(form->gridMain, QStringLiteral("7"));
        EXPECT_EQ(form->CurrencyEdit->ValueText(), QStringLiteral("7.00"));

        form->bbSave->trigger();
        // The count is still 1, so the second save raised no message. VoucherID then holds the new
        // header's ID.
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(form->VoucherID, rows("SELECT ID FROM AccountIndex").value(0).toInt());
        // The voucher is already saved, so closing the window with reject leaves its rows in
        // place.
        dialog.reject();
    });
    openBill(190);
    ASSERT_EQ(driver.shown().size(), 1u);
    const QStringList header = rows("SELECT ID, Mode, Date, UserCode, EmployeID1 FROM AccountIndex");
    ASSERT_EQ(header.size(), 1);
    // rows joins each row's columns with '|', so section 0 is the header ID.
    const QString id = header[0].section(u'|', 0, 0);
    EXPECT_EQ(header[0].section(u'|', 1), QStringLiteral("190|2026-03-05|记-1|7"));
    EXPECT_EQ(rows("SELECT IndexID, Summary, SubjectName, SubjectID, DebitTotal, LenderTotal FROM AccountTable "
                   "ORDER BY ID"),
              QStringList({id + QStringLiteral("|购入设备|固定资产|3|123.45|0"), id + QStringLiteral("|||0|0|7")}));
}

TEST_F(VoucherFixture, UnsavedVoucherLeavesNothingAndEmptyPicksChangeNothing)
{
    // An empty summary pick and a "0" subject pick should change nothing.
    picks = {{22, QString()}, {46, QStringLiteral("0")}};
    ui::ModalDriver driver([&](QDialog& dialog) {
        TfrmAccountVoucher* form = voucherOf(dialog);
        ASSERT_TRUE(form);
        form->gridMain->setCurrentIndex(form->gridMain->model()->index(0, 1));
        key(form->gridMain, Qt::Key_Return);
        // After an empty pick the focus stays on Summary instead of moving on to the subject.
        EXPECT_EQ(form->gridMain->focusedColumn()->fieldName(), QStringLiteral("Summary"));
        form->gridMain->setCurrentIndex(form->gridMain->model()->index(0, 2));
        key(form->gridMain, Qt::Key_Return);
        EXPECT_EQ(form->gridMain->focusedColumn()->fieldName(), QStringLiteral("SubjectName"));
        EXPECT_EQ(form->ADOSetList->fieldByName(QStringLiteral("SubjectID")).asInteger(), 0);
    });
    ShowAccountVoucher(190, 0, 0);
    // Nothing was saved while the window was open, so neither a header nor a line reaches the
    // database.
    EXPECT_TRUE(rows("SELECT ID FROM AccountIndex").isEmpty());
    EXPECT_TRUE(rows("SELECT ID FROM AccountTable").isEmpty());
}

TEST_F(VoucherFixture, ExistingVoucherGetsABlankLineAndDeletedLinesGoOnSave)
{
    sql("INSERT INTO AccountIndex(ID, Mode, Date, UserCode, EmployeID1) VALUES (5, 190, '2026-03-01', 'V5', 9)");
    sql("INSERT INTO AccountTable(ID, IndexID, Summary, DebitTotal) VALUES (11, 5, 'a', 10), (12, 5, 'b', 20)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        TfrmAccountVoucher* form = voucherOf(dialog);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->edtUserCode->text(), QStringLiteral("V5"));
        // There are three records: the two stored lines plus a blank line appended when the window
        // opens.
        EXPECT_EQ(form->ADOSetList->recordCount(), 3);
        form->ADOSetList->locate(QStringLiteral("ID"), 12);
        form->bbDelRow->trigger();
        EXPECT_EQ(rows("SELECT ID FROM AccountTable WHERE ID=12").size(), 1);  // not before the save
        form->bbSave->trigger();
        EXPECT_TRUE(messages.shown().empty());
        // Deleting every line, then once more on the empty voucher, does nothing more.
        while (!form->ADOSetList->isEmpty())
            form->bbDelRow->trigger();
        // The lines deleted after the save are never saved. A delete on the now empty list raises
        // no message.
        form->bbDelRow->trigger();
        EXPECT_TRUE(messages.shown().empty());
    });
    ShowAccountVoucher(190, 5, 0);
    EXPECT_EQ(rows("SELECT ID, IndexID, Summary FROM AccountTable ORDER BY ID"),
              QStringList({QStringLiteral("11|5|a"), QStringLiteral("13|5|")}));
    // The header was in edit state: it takes the mode and the operator.
    EXPECT_EQ(rows("SELECT Mode, EmployeID1 FROM AccountIndex"), QStringList({QStringLiteral("190|7")}));
}

TEST_F(VoucherFixture, AFailedSaveSaysSoAndWritesNothing)
{
    // The trigger aborts every line insert. Because no header remains afterwards, the header
    // written by the same save is undone as well.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON AccountTable BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        TfrmAccountVoucher* form = voucherOf(dialog);
        ASSERT_TRUE(form);
        typeText(form->edtUserCode, QStringLiteral("V1"));
        form->bbSave->trigger();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("disk full")));
        EXPECT_EQ(form->VoucherID, 0);
    });
    ShowAccountVoucher(190, 0, 0);
    EXPECT_TRUE(rows("SELECT ID FROM AccountIndex").isEmpty());
}

TEST_F(VoucherFixture, AmountEditorWritesItsFieldAndEscBringsItBack)
{
    sql("INSERT INTO AccountIndex(ID, Mode, Date, UserCode, EmployeID1) VALUES (5, 190, '2026-03-01', 'V5', 7)");
    sql("INSERT INTO AccountTable(ID, IndexID, Summary, DebitTotal) VALUES (11, 5, 'a', 10)");
    ui::ModalDriver driver([&](QDialog& dialog) {
        TfrmAccountVoucher* form = voucherOf(dialog);
        ASSERT_TRUE(form);
        form->ADOSetList->locate(QStringLiteral("ID"), 11);
        // recNo counts from 1, while grid rows count from 0.
        const int row = form->ADOSetList->recNo() - 1;
        // Selecting the debit cell shows the amount editor over it, already holding the field's
        // value.
        form->gridMain->setCurrentIndex(form->gridMain->model()->index(row, 3));
        ASSERT_TRUE(form->CurrencyEdit->isVisible());
        EXPECT_EQ(form->CurrencyEdit->ValueText(), QStringLiteral("10.00"));
        db::Field& debit = form->ADOSetList->fieldByName(QStringLiteral("DebitTotal"));
        // The typed 5 follows the existing 10, and the field is written at once with the result,
        // 105.
        typeText(form->CurrencyEdit, QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(debit.asFloat(), 105.0);
        // Escape puts back the value the field had when editing began, 10.
        key(form->CurrencyEdit, Qt::Key_Escape);
        EXPECT_DOUBLE_EQ(debit.asFloat(), 10.0);
        EXPECT_EQ(form->CurrencyEdit->ValueText(), QStringLiteral("10.00"));
        // A read-only editor ignores typing and leaves the field at 10.
        form->CurrencyEdit->setReadOnly(true);
        typeText(form->CurrencyEdit, QStringLiteral("7"));
        EXPECT_DOUBLE_EQ(debit.asFloat(), 10.0);
    });
    ShowAccountVoucher(190, 5, 0);
}

TEST_F(VoucherFixture, TheMenuRefusesTheVoucherCodes)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver;
    // Opening either code through OpenBill shows no window. Each attempt produces one refusal
    // message instead.
    for (int code : {190, 191}) {
        QString result;
        OpenBill(code, 0, false, result);
    }
    EXPECT_TRUE(driver.shown().empty());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("对不起，你没有权限使用此功能！"));
}

}  // namespace

namespace {

TEST_F(VoucherFixture, AmountFootersFollowEveryLineAsItChanges)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdNo));
    ui::ModalDriver driver([&](QDialog& dialog) {
        TfrmAccountVoucher* form = voucherOf(dialog);
        ASSERT_TRUE(form);
        auto footerOf = [&](const char* field) {
            return form->gridMain->footer()->cellText(form->gridMain->columns()->byField(QLatin1String(field))->index());
        };
        EXPECT_EQ(footerOf("DebitTotal"), QStringLiteral("0"));
        // The footers after each post should read 123.45/0, then 123.45/100, then 129.95/100,
        // since 123.45 plus 6.5 is 129.95.
        const std::pair<const char*, double> lines[] = {{"DebitTotal", 123.45}, {"LenderTotal", 100}, {"DebitTotal", 6.5}};
        QStringList seen;
        for (const auto& [field, amount] : lines) {
            // Only the first line needs edit. Each later line is already in insert state from the
            // append below.
            if (form->ADOSetList->state() == db::DataSetState::Browse)
                form->ADOSetList->edit();
            form->ADOSetList->fieldByName(QLatin1String(field)).setValue(amount);
            form->ADOSetList->post();
            seen << footerOf("DebitTotal") + "/" + footerOf("LenderTotal");
            form->ADOSetList->append();
        }
        EXPECT_EQ(seen, QStringList({"123.45/0", "123.45/100", "129.95/100"}));
        // The cancel discards the empty line appended after the last amount.
        form->ADOSetList->cancel();
    });
    ShowAccountVoucher(190, 0, 0);
}

}  // namespace
