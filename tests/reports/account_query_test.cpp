/*
 * Drives the voucher query window through its date dialog. A ModalDriver answers each modal
 * dialog, and a MessageDriver answers each message box. The fixture adds three voucher headers,
 * two of them on the same day, and three lines, two of which belong to header 2. Each test goes
 * through runQuery. It sets both dates to one day and confirms the date form, hands the query form
 * to a callback, and passes any other dialog, such as a voucher window, to a second callback. The
 * checks made after runQuery returns see the database as the windows left it.
 */
#include "voucher_fixture.h"

#include "frame/base/date_form.h"
#include "frame/base/dispatch.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "reports/account_query.h"
#include "support/accessible_names.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>

namespace {

class AccountQuery : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        // Header 3 is made by employee 8, who the listing treats as no employee, so only V2 is
        // listed for the 5th.
        sql("INSERT INTO AccountIndex(ID, Date, UserCode, EmployeID1) VALUES "
            "(1, '2026-03-04', 'V1', 7), (2, '2026-03-05', 'V2', 7), (3, '2026-03-05', 'V3', 8)");
        sql("INSERT INTO AccountTable(IndexID, Summary) VALUES (1, 'x'), (2, 'y'), (2, 'z')");
    }
    // Answers the date dialog with one day and hands the query to `query`.
    void runQuery(const QDate& day, const std::function<void(TfrmAccountQuery&)>& query,
                  const std::function<void(QDialog&)>& other = {})
    {
        // The callback runs for every modal dialog that opens, and picks its branch by the
        // dialog's type.
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (auto* dates = qobject_cast<TfrmDateForm*>(&dialog)) {
                dates->edtStartDate->setDate(day);
                dates->edtEndDate->setDate(day);
                ui::clickButton(&dialog, QStringLiteral("确 定"));
            } else if (auto* form = qobject_cast<TfrmAccountQuery*>(&dialog)) {
                query(*form);
            } else if (other) {
                other(dialog);
            }
        });
        // Every callback runs inside this call, while the query window is open.
        openBill(191, 0);
    }
    static QStringList codes(TfrmAccountQuery& form)
    {
        QStringList out;
        // Rows are read by index with valueAt rather than by stepping through the set.
        db::DataSet* set = form.ADOSetBillQuery;
        for (int row = 0; row < set->recordCount(); ++row)
            out << set->valueAt(row, set->fieldByName(QStringLiteral("UserCode")).index()).toString();
        return out;
    }
};

TEST_F(AccountQuery, ListsTheDayAndDeletesAfterAsking)
{
    // The first answer is Cancel, so the first delete is declined and the list keeps V2.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdCancel));
    runQuery(QDate(2026, 3, 5), [&](TfrmAccountQuery& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("凭证查询"));
        EXPECT_FALSE(form.bbSelect->isVisible());
        EXPECT_EQ(codes(form), QStringList({QStringLiteral("V2")}));  // V3's maker is no employee
        form.bbDel->trigger();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("数据删除后不可恢复，确认要删除？"));
        EXPECT_EQ(codes(form).size(), 1);
        messages.setHandler(ui::MessageDriver::answer(ui::msg::IdOk));
        form.bbDel->trigger();
        EXPECT_TRUE(codes(form).isEmpty());
        // The message count stays at 2, which shows that an empty list raises no question.
        form.bbDel->trigger();  // nothing left: nothing asked
        EXPECT_EQ(messages.shown().size(), 2u);
    });
    // Header 2 and both of its lines are gone, while headers 1 and 3 and line x remain.
    EXPECT_EQ(rows("SELECT ID FROM AccountIndex ORDER BY ID"), QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(rows("SELECT Summary FROM AccountTable"), QStringList({QStringLiteral("x")}));
}

TEST_F(AccountQuery, AFailedDeleteSaysSoAndKeepsTheVoucher)
{
    // The trigger aborts every delete on AccountIndex. The two messages are therefore the
    // confirmation, answered Ok, and then the failure notice.
    sql("CREATE TRIGGER keep_vouchers BEFORE DELETE ON AccountIndex BEGIN SELECT RAISE(ABORT, 'locked'); END");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    runQuery(QDate(2026, 3, 5), [&](TfrmAccountQuery& form) {
        form.bbDel->trigger();
        EXPECT_EQ(codes(form), QStringList({QStringLiteral("V2")}));
    });
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("凭证删除失败，凭证没有删除！"));
    EXPECT_EQ(rows("SELECT count(*) FROM AccountIndex"), QStringList({QStringLiteral("3")}));
}

TEST_F(AccountQuery, AddOpensANewVoucherAndTheListFollows)
{
    runQuery(
        QDate(2026, 3, 5),
        [&](TfrmAccountQuery& form) {
            // The add button opens a voucher window, which goes to the second callback. Once that
            // window is saved and closed, the list already holds V9.
            form.bbAdd->trigger();
            EXPECT_EQ(codes(form), QStringList({QStringLiteral("V2"), QStringLiteral("V9")}));
        },
        [&](QDialog& dialog) {
            auto* voucher = qobject_cast<TfrmAccountVoucher*>(&dialog);
            ASSERT_NE(voucher, nullptr);
            // A voucher opened from the query is a new voucher, with Mode 190.
            EXPECT_EQ(voucher->Mode, 190);
            typeText(voucher->edtUserCode, QStringLiteral("V9"));
            voucher->bbSave->trigger();
        });
    EXPECT_EQ(rows("SELECT Mode FROM AccountIndex WHERE UserCode='V9'"), QStringList({QStringLiteral("190")}));
}

}  // namespace

namespace {

TEST_F(AccountQuery, EveryControlOfTheVoucherWindowsHasAName)
{
    // The list of unnamed controls is computed twice. The second time is only there to print the
    // names when the check fails.
    auto audit = [](QDialog& dialog) {
        EXPECT_TRUE(testsupport::unnamedControls(&dialog).isEmpty())
            << testsupport::unnamedControls(&dialog).join(u',').toStdString();
    };
    runQuery(
        QDate(2026, 3, 5),
        [&](TfrmAccountQuery& form) {
            audit(form);
            // The edit button opens the voucher window, which the same audit checks through the
            // second callback.
            form.bbEdit->trigger();
        },
        audit);
}

}  // namespace
