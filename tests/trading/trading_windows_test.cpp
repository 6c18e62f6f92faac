// The master-data and bill codes trading registers with the frame's window
// registry, and the kinds of the simple lists and the batch picker.

#include "frame/base/dispatch.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "platform/ui/message_service.h"
#include "support/frame_state.h"
#include "trading/base_info_kinds.h"
#include "trading/trading_windows.h"

#include <gtest/gtest.h>

namespace {

// Checks that RegisterTradingWindows fills a cleared window registry with the trading codes. It
// covers which right each bill or base-info code needs, which codes are found and which are not,
// and that a bill code registered without a window is refused with one message. It also checks the
// table of simple base-info kinds and how BatchPickerSql builds its WHERE clause from a text
// argument. Each fixture test starts from a freshly cleared and refilled registry, with a
// FrameStateScope member held for the test's life.
class TradingWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first means codes added by an earlier test, such as 143 below, do not carry
        // over into the next one.
        WindowRegistry().clear();
        RegisterTradingWindows(WindowRegistry());
    }
    testsupport::FrameStateScope state;
};

TEST_F(TradingWindows, ListKindsAndTheBatchPickerNeedTheRightOfTheirGroup)
{
    // Each row pairs a code with the right code that rightCode should return; a code can need its
    // own right or one shared by its group, e.g. bill 161 needs 168.
    const struct {
        TWindowEntry entry;
        int code;
        int right;
    } cases[] = {
        {TWindowEntry::Bill, 151, 156}, {TWindowEntry::Bill, 155, 156}, {TWindowEntry::Bill, 156, 156},
        {TWindowEntry::Bill, 161, 168}, {TWindowEntry::Bill, 167, 168}, {TWindowEntry::Bill, 169, 182},
        {TWindowEntry::Bill, 182, 182}, {TWindowEntry::Bill, 183, 186}, {TWindowEntry::Bill, 186, 186},
        {TWindowEntry::Bill, 102, 102}, {TWindowEntry::Bill, 131, 131}, {TWindowEntry::BaseInfo, 23, 44},
        {TWindowEntry::BaseInfo, 112, 112}, {TWindowEntry::BaseInfo, 41, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(WindowRegistry().rightCode(c.entry, c.code), c.right);
    }
}

TEST_F(TradingWindows, EveryCodeOfTheCatalogueIsKnownAndOthersAreNot)
{
    const int known[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 31, 32, 33,
                         41, 42, 43, 44, 45, 46, 51, 52, 56, 57, 58, 112};
    for (int code : known)
        EXPECT_NE(WindowRegistry().find(TWindowEntry::BaseInfo, code), nullptr) << code;
    // Codes just outside the known ranges, such as 24 after 23 or 111 before 112, must not
    // resolve.
    for (int code : {10, 24, 30, 47, 53, 59, 111})
        EXPECT_EQ(WindowRegistry().find(TWindowEntry::BaseInfo, code), nullptr) << code;
    for (int code : {101, 119, 121, 144, 151, 186})
        EXPECT_NE(WindowRegistry().find(TWindowEntry::Bill, code), nullptr) << code;
    for (int code : {100, 120, 145, 150, 187, 190})
        EXPECT_EQ(WindowRegistry().find(TWindowEntry::Bill, code), nullptr) << code;
}

TEST_F(TradingWindows, WindowsNotBuiltYetAreRefusedAsSuch)
{
    CurMenuState() = TMenuState::FromItemTable();
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    // Seeded with a non-empty value so the check below proves that OpenBill cleared it.
    QString result = "stale";
    // every bill code of the menu has its window now: a code registered without one
    WindowRegistry().add(TWindowEntry::Bill, 143, {}, 102);
    // The entry added above has an empty window argument, so OpenBill finds the code but should
    // clear result and show exactly one error message instead of opening anything.
    OpenBill(143, 0, false, result);
    EXPECT_EQ(result, "");
    ASSERT_EQ(messages.shown().size(), 1u);
    for (const auto& m : messages.shown())
        EXPECT_EQ(m.text, QStringLiteral("内部参数出错,请与开发商联系！"));
}

TEST(BaseInfoKinds, SimpleKindsAndTheBatchPicker)
{
    const TBaseInfoKind* kind = FindBaseInfoKind(20);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->fields, "Name1,Name2,Name3");
    EXPECT_STREQ(kind->captions, "名称,说明,收入支出");
    EXPECT_STREQ(kind->title, "基础资料-收入支出类别");
    EXPECT_STREQ(kind->choices, "核算收入,核算支出");
    EXPECT_EQ(FindBaseInfoKind(23), nullptr);
    EXPECT_EQ(FindBaseInfoKind(41), nullptr);
    // The kind table holds exactly 16 entries, and codes 23 and 41 are missing from it even though
    // the registry knows them as base-info codes.
    EXPECT_EQ(BaseInfoKindsEnd() - BaseInfoKindsBegin(), 16);
    EXPECT_EQ(BaseInfoKindSql(20), "SELECT * FROM BaseInfo WHERE Mode=20");

    // Only an ID reaches the statement.
    EXPECT_TRUE(BatchPickerSql("15").contains("WHERE W.ID=15 GROUP BY"));
    EXPECT_TRUE(BatchPickerSql(" 15 ").contains("WHERE W.ID=15 GROUP BY"));
    // Text that is not a plain number, like "15 or 1=1", turns the ID into 0 rather than reaching
    // the statement; blank input does the same.
    EXPECT_TRUE(BatchPickerSql("15 or 1=1").contains("WHERE W.ID=0 GROUP BY"));
    EXPECT_TRUE(BatchPickerSql("").contains("WHERE W.ID=0 GROUP BY"));
    // the batches of one warehouse
    EXPECT_TRUE(BatchPickerSql("15,2").contains("WHERE W.ID=15 AND WS.DepotID=2 GROUP BY"));
    // A depot of 0, or a depot part that is not a number, adds no DepotID filter, while the ID
    // part still applies.
    EXPECT_TRUE(BatchPickerSql("15,0").contains("WHERE W.ID=15 GROUP BY"));
    EXPECT_TRUE(BatchPickerSql("15,2 or 1=1").contains("WHERE W.ID=15 GROUP BY"));
}

}  // namespace
