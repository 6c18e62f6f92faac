/*
 * Checks how the dispatch functions turn a code into a rights check, a choice of window opener and
 * a result string. The fixture replaces each opener in WindowOpeners with a lambda that records a
 * Call and writes a fixed result, so each test can see which opener ran from calls and the result.
 * Originals are saved in SetUp and restored in TearDown, and the menu state is reset, so tests do
 * not leak into each other. The MessageDriver answers Ok to every message and records what was
 * shown.
 */
#include "frame/dispatch.h"
#include "frame/core/user_limit.h"
#include "platform/ui/message_service.h"

#include <gtest/gtest.h>

namespace {

// number holds the select argument or the bill id, depending on which opener recorded the call.
struct Call {
    QString window;
    int code = 0;
    QString sql;
    QString text;
    int number = 0;
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting from the item table grants every code some button carries, until grantOnly
        // narrows it.
        CurMenuState() = TMenuState::FromItemTable();
        saved = WindowOpeners();
        TWindowOpeners& open = WindowOpeners();
        open.ShowBaseInfo = [this](const QString& sql, const QString& fields, const QString&, const QString& choices,
                                   const QString& title, const QString&, int code, int, QString& result) {
            calls.push_back({"simple", code, sql, fields + "|" + choices + "|" + title, 0});
            result = "地区一";
        };
        open.ShowBase1Info = [this](const QString& sql, const QString&, const QString&, const QString& table,
                                    const QString& field, const QString&, int code, int, QString& result) {
            calls.push_back({"batch", code, sql, table + "." + field, 0});
            result = "3";
        };
        open.ShowBase2Info = [this](int code, int select, const QString& filter, int, int, const QString&,
                                    QString& result) {
            // A result of "7" marks that the complex picker handled the call.
            calls.push_back({"complex", code, QString(), filter, select});
            result = "7";
        };
        open.ShowBillQuery = [this](int code, int select, bool, QString&) {
            calls.push_back({"list", code, QString(), QString(), select});
        };
        open.ShowExistBillEdit = [this](int code, int id, QString&) {
            calls.push_back({"stock bill", code, QString(), QString(), id});
        };
        open.ShowBillEdit = [this](int code, int id, QString&) {
            calls.push_back({"bill", code, QString(), QString(), id});
        };
    }
    void TearDown() override
    {
        WindowOpeners() = saved;
        CurMenuState() = TMenuState();
    }
    // Replaces all rights with just the given 1-based positions: {63} sets only s[62] to '1'.
    void grantOnly(std::initializer_list<int> positions)
    {
        QString s(255, QLatin1Char('0'));
        for (int p : positions)
            s[p - 1] = QLatin1Char('1');
        ApplyLimitStr(CurMenuState(), s);
    }
    TWindowOpeners saved;
    std::vector<Call> calls;
    ui::MessageDriver messages{ui::MessageDriver::answer(ui::msg::IdOk)};
};

}  // namespace

TEST_F(Dispatch, SimpleListsGetTheirKind)
{
    QString result;
    OpenBaseInfo(20, 1, QString(), 0, 0, QString(), result);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sql, "SELECT * FROM BaseInfo WHERE Mode=20");
    EXPECT_EQ(calls[0].text, "Name1,Name2,Name3|核算收入,核算支出|基础资料-收入支出类别");
    EXPECT_EQ(result, "地区一");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Dispatch, RefusalShowsTheMessageAndOpensNothing)
{
    grantOnly({63});  // 客户详细资料 only
    QString result = "stale";
    // Position 63 grants code 41, which then goes to the complex picker and returns "7".
    OpenBaseInfo(41, 1, QString(), 0, 0, QString(), result);  // granted through the report button
    EXPECT_EQ(result, "7");
    // A refused bill clears the result to "", shows one message and adds no call.
    OpenBill(102, 0, false, result);
    EXPECT_EQ(result, "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "对不起，你没有权限使用此功能！");
    EXPECT_EQ(messages.shown()[0].caption, "提示");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Dispatch, BatchPickerNeedsGoodsRightAndSplicesOnlyAnId)
{
    grantOnly({20});
    QString result;
    OpenBaseInfo(23, 1, "15", 0, 0, QString(), result);
    // Only a whole number is spliced into the SQL; "15 or 1=1" becomes ID 0.
    OpenBaseInfo(23, 1, "15 or 1=1", 0, 0, QString(), result);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].sql.contains("WHERE W.ID=15 GROUP BY"));
    EXPECT_TRUE(calls[1].sql.contains("WHERE W.ID=0 GROUP BY"));
    EXPECT_EQ(calls[0].text, "WareStock.Order");
    EXPECT_EQ(result, "3");

    // Without position 20 the batch picker is refused: no call is made, and the result is cleared.
    grantOnly({21});
    OpenBaseInfo(23, 1, "15", 0, 0, QString(), result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Dispatch, BillCodesAndTheirListRights)
{
    const struct {
        int code;
        int right;
    } rights[] = {{151, 156}, {155, 156}, {156, 156}, {161, 168}, {167, 168}, {169, 182},
                  {182, 182}, {183, 186}, {186, 186}, {102, 102}, {131, 131}};
    for (const auto& r : rights)
        EXPECT_EQ(BillRightCode(r.code), r.right) << r.code;

    // Select 1 opens the list window; 131 goes to the stock-bill editor and 112 to the ordinary
    // bill editor.
    OpenBill(155, 1, false);
    OpenBill(131, 0, false);  // 变价调拨 opens a new bill
    OpenBill(112, 0, false);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].window, "list");
    EXPECT_EQ(calls[0].number, 1);
    EXPECT_EQ(calls[1].window, "stock bill");
    EXPECT_EQ(calls[1].number, 0);
    EXPECT_EQ(calls[2].window, "bill");
}

TEST_F(Dispatch, CodesWithoutAWindowAreAnInternalError)
{
    // A code whose opener is missing shows the internal-error message instead of opening anything.
    WindowOpeners().ShowReadQuery = nullptr;
    QString result;
    OpenReport(301, 0, QString(), result);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "内部参数出错,请与开发商联系！");

    // A code outside the master-data catalogue that passes the right check
    // (账套选项 carries it).
    ASSERT_TRUE(CheckUserLimit(362));
    OpenBaseInfo(362, 0, QString(), 0, 0, QString(), result);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, "内部参数出错,请与开发商联系！");
    EXPECT_TRUE(calls.empty());
}
