/*
 * Tests StartAccountSet, which marks an account set as started and copies its opening stock. The
 * fixture adds administrator 90 and makes it the current user. It applies that user's limits and
 * the opening-period menu, then seeds WareStock0 with two rows, one with a NULL Order. stock()
 * prints WareStock as WareID:Number:Order, with '-' for a NULL Order. Each test then checks the
 * start flag, the StartAccount key, the copied rows and whether menu 102 has been granted.
 */
#include "frame/login/account_start.h"

#include "frame/core/user_limit.h"
#include "frame/base/window_fixture.h"
#include "platform/ui/message_service.h"

namespace {

class AccountStart : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CurMenuState() = TMenuState::FromItemTable();
        data->ADOConnet.exec(QStringLiteral("INSERT INTO Employe (ID, Name, Admin) VALUES (90, '管理员', 1)"),
                             db::Dialect::Sqlite);
        CurUserID = 90;
        AccountStarted = false;
        ApplyUserLimit(CurMenuState());
        // The opening-period menu is applied while AccountStarted is false, so menu 102 starts out
        // refused.
        ApplyStartAccountMenu(CurMenuState());
        data->ADOConnet.exec(QStringLiteral("INSERT INTO WareStock0 (WareID, DepotID, Number, Price, Total, [Order]) "
                                            "VALUES (1, 1, 2, 3, 6, 1), (2, 1, 5, 1, 5, NULL)"),
                             db::Dialect::Sqlite);
    }
    void TearDown() override
    {
        CurMenuState() = TMenuState();
        CurUserID = 0;
        AccountStarted = false;
        WindowFixture::TearDown();
    }
    QStringList texts() const
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }
    // Number prints as "2.0", so it is read back as a real.
    QString stock() { return accountValue("SELECT group_concat(WareID||':'||Number||':'||IFNULL([Order],'-'), ' ') FROM WareStock").toString(); }

    ui::MessageDriver messages{ui::MessageDriver::answer(ui::msg::IdOk)};
};

TEST_F(AccountStart, CopiesTheOpeningStockOnceAndGivesTheFullMenu)
{
    // Right 367 is asserted first so a broken rights setup fails here, not inside the start.
    ASSERT_TRUE(CheckUserLimit(367));
    EXPECT_FALSE(CheckUserLimit(102));  // the opening-period menu
    EXPECT_EQ(StartAccountSet(true), 1);
    EXPECT_TRUE(AccountStarted);
    EXPECT_EQ(accountValue("SELECT sValue FROM SystemIni WHERE sName='StartAccount'").toString(), "-1");
    // Both rows are copied once, and the NULL Order stays NULL.
    EXPECT_EQ(stock(), "1:2.0:1 2:5.0:-");
    EXPECT_TRUE(CheckUserLimit(102));

    messages.clear();
    // A second start returns 1 again, shows that the set is already started and copies nothing
    // more.
    EXPECT_EQ(StartAccountSet(true), 1);
    EXPECT_EQ(texts(), QStringList({"系统账套已经启用！"}));
    EXPECT_EQ(stock(), "1:2.0:1 2:5.0:-");
}

TEST_F(AccountStart, AFailedCopyChangesNothing)
{
    // The trigger aborts every insert into WareStock, so the copy fails partway.
    data->ADOConnet.exec(QStringLiteral("CREATE TRIGGER NoStock BEFORE INSERT ON WareStock BEGIN "
                                        "SELECT RAISE(ABORT, 'disk full'); END"),
                         db::Dialect::Sqlite);
    EXPECT_EQ(StartAccountSet(true), 1);
    EXPECT_FALSE(AccountStarted);
    // StartAccount is never written, so the query returns no row and the flag stays false.
    EXPECT_FALSE(accountValue("SELECT sValue FROM SystemIni WHERE sName='StartAccount'").isValid());
    // Two messages appear: the first is the one answered OK before the copy, the second holds the
    // database error.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(messages.shown()[1].text.contains("disk full"));
    EXPECT_FALSE(CheckUserLimit(102));
}

TEST_F(AccountStart, CancelAndMissingRight)
{
    // The test reads this driver's shown list, so the messages of the calls below go to it while
    // it lives.
    ui::MessageDriver cancel(ui::MessageDriver::answer(ui::msg::IdCancel));
    // Cancel still returns 1 but copies nothing.
    EXPECT_EQ(StartAccountSet(true), 1);
    EXPECT_EQ(stock(), "");
    ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('0')));
    // Without the right the call returns 0 and shows the refusal.
    EXPECT_EQ(StartAccountSet(true), 0);
    EXPECT_EQ(cancel.shown().back().text, "对不起，你没有权限使用此功能！");
}

}  // namespace
