// The dispatchers: right check first, then the window registered for the code.

#include "frame/base/dispatch.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "platform/ui/message_service.h"
#include "support/frame_state.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a menu state built from the item table, an empty window registry and
// message boxes that answer OK, so refusals do not block and are recorded for `shown()`.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurMenuState() = TMenuState::FromItemTable();
        // Emptying the registry means only the registrations a test adds can serve its codes, and
        // the order in which they are added decides which one wins.
        WindowRegistry().clear();
    }
    // A window for [first, last] that records each request and answers `result`.
    void record(TWindowEntry entry, int first, int last, const QString& result, int rightCode = 0)
    {
        // `result` is captured by value, so each registration keeps its own answer. Every call is
        // appended to `requests`, and the tests count those entries to see whether a window was
        // really opened.
        WindowRegistry().add({entry, first, last, rightCode, [this, result](const TWindowRequest& request) {
                                  requests.push_back(request);
                                  return TPickResult::text(result);
                              }});
    }
    // Builds a 255-character right string of '0' and sets '1' at each 1-based position, so
    // `grantOnly({63})` sets index 62. `ApplyLimitStr` then applies it, replacing whatever the
    // item table granted.
    void grantOnly(std::initializer_list<int> positions)
    {
        QString s(255, QLatin1Char('0'));
        for (int p : positions)
            s[p - 1] = QLatin1Char('1');
        ApplyLimitStr(CurMenuState(), s);
    }
    QStringList texts() const
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }

    testsupport::FrameStateScope state;
    std::vector<TWindowRequest> requests;
    ui::MessageDriver messages{ui::MessageDriver::answer(ui::msg::IdOk)};
};

// `kNoRight` is shown when the right check fails. `kNotBuilt` is shown when the code passes that
// check but no handler serves it.
const QString kNoRight = QStringLiteral("对不起，你没有权限使用此功能！");
const QString kNotBuilt = QStringLiteral("内部参数出错,请与开发商联系！");

TEST_F(Dispatch, EachEntryPointPassesATypedRequestAndReturnsThePick)
{
    record(TWindowEntry::BaseInfo, 41, 46, "7");
    record(TWindowEntry::Bill, 151, 186, "", 156);
    record(TWindowEntry::Report, 1, 999, "");
    // "stale" shows that every call overwrites `result`, even when the window answers with an
    // empty pick.
    QString result = "stale";
    // The arguments come back as request fields: code 44, `pick` from 1, `filter`, `withBatch` and
    // `autoPickSingle` from the two 1s, and `extraWhere`.
    OpenBaseInfo(44, 1, "W.ID>0", 1, 1, "Stop=0", result);
    EXPECT_EQ(result, "7");
    OpenBill(155, 1, true, result);
    EXPECT_EQ(result, "");
    // Code 301 falls in the Report range 1..999, and its 1 and "Kind" arrive as `mode` and
    // `filter`.
    OpenReport(301, 1, "Kind", result);
    ASSERT_EQ(requests.size(), 3u);
    const TWindowRequest& pick = requests[0];
    EXPECT_EQ(pick.entry, TWindowEntry::BaseInfo);
    EXPECT_EQ(pick.code, 44);
    EXPECT_TRUE(pick.pick);
    EXPECT_EQ(pick.filter, "W.ID>0");
    EXPECT_TRUE(pick.withBatch);
    EXPECT_TRUE(pick.autoPickSingle);
    EXPECT_EQ(pick.extraWhere, "Stop=0");
    EXPECT_EQ(requests[1].entry, TWindowEntry::Bill);
    EXPECT_EQ(requests[1].mode, 1);
    EXPECT_TRUE(requests[1].flag);
    EXPECT_EQ(requests[2].entry, TWindowEntry::Report);
    EXPECT_EQ(requests[2].mode, 1);
    EXPECT_EQ(requests[2].filter, "Kind");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Dispatch, RefusalShowsTheMessageAndOpensNothing)
{
    record(TWindowEntry::BaseInfo, 41, 41, "7");
    record(TWindowEntry::Bill, 101, 119, "");
    grantOnly({63});  // 客户详细资料 only
    QString result = "stale";
    // Code 41 passes with only position 63 granted, so position 63 carries the right for code 41,
    // not position 41.
    OpenBaseInfo(41, 1, QString(), 0, 0, QString(), result);  // granted through the report button
    EXPECT_EQ(result, "7");
    // Bill 102 is refused. `result` is emptied, one message captioned 提示 is shown, and the handler
    // never runs, so `requests` stays at 1.
    OpenBill(102, 0, false, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(texts(), QStringList{kNoRight});
    EXPECT_EQ(messages.shown()[0].caption, "提示");
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Dispatch, TheRegistrationNamesTheRightThatGovernsItsCodes)
{
    // The registration names right 44, so code 23 passes or fails on right 44 rather than on its
    // own number.
    record(TWindowEntry::BaseInfo, 23, 23, "3", 44);  // the batch picker needs 商品资料
    record(TWindowEntry::Bill, 169, 182, "", 182);
    grantOnly({20, 143});  // 商品资料, 库存单据查询
    QString result;
    OpenBaseInfo(23, 1, "15", 0, 0, QString(), result);
    EXPECT_EQ(result, "3");
    OpenBill(175, 1, false, result);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_TRUE(messages.shown().empty());

    // With only position 21 granted, both codes are refused: `result` is emptied, two `kNoRight`
    // messages appear and no request is added.
    grantOnly({21});  // 仓库资料 only
    OpenBaseInfo(23, 1, "15", 0, 0, QString(), result);
    OpenBill(175, 1, false, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(texts(), (QStringList{kNoRight, kNoRight}));
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(Dispatch, CodesWithoutABuiltWindowAreRefusedTheSameWay)
{
    // Known codes whose windows are not built, and codes nobody registered.
    WindowRegistry().add({TWindowEntry::BaseInfo, 11, 22, 0, {}});
    // An empty handler marks a range whose window is not built. Codes in it pass the right check
    // and then get `kNotBuilt`, not `kNoRight`.
    WindowRegistry().add({TWindowEntry::Bill, 101, 119, 0, {}});
    WindowRegistry().add({TWindowEntry::Report, 300, 350, 0, {}});
    // 362 passes the right check (账套选项 carries it) but no registration holds it.
    ASSERT_TRUE(CheckUserLimit(362));

    QString result = "stale";
    OpenBaseInfo(11, 0, QString(), 0, 0, QString(), result);
    EXPECT_EQ(result, "");
    OpenBill(102, 0, false, result);
    OpenReport(301, 0, QString(), result);
    // Code 362 lies in no BaseInfo or Report range, yet it gets the same `kNotBuilt` message as an
    // unbuilt window.
    OpenBaseInfo(362, 0, QString(), 0, 0, QString(), result);
    OpenReport(362, 0, QString(), result);
    EXPECT_EQ(texts(), QStringList(5, kNotBuilt));

    // A bill code outside every registered range opens nothing and says nothing.
    OpenBill(362, 0, false, result);
    // For bills an unregistered code shows nothing, so the count stays at the five from above.
    EXPECT_EQ(messages.shown().size(), 5u);
}

TEST_F(Dispatch, TheLastRegistrationCoveringACodeServesIt)
{
    record(TWindowEntry::BaseInfo, 41, 46, "range");
    // Both registrations cover 44, and the later one serves it. Code 45 lies only in the first
    // range, so the first one serves it.
    record(TWindowEntry::BaseInfo, 44, 44, "goods");
    QString result;
    OpenBaseInfo(44, 1, QString(), 0, 0, QString(), result);
    EXPECT_EQ(result, "goods");
    OpenBaseInfo(45, 1, QString(), 0, 0, QString(), result);
    EXPECT_EQ(result, "range");
    // A master-data code does not reach a report registered for the same number.
    record(TWindowEntry::Report, 41, 45, "report");
    // The Report registration over 41..45 does not serve code 42 here, so the lookup matches the
    // entry kind as well as the range.
    OpenBaseInfo(42, 1, QString(), 0, 0, QString(), result);
    EXPECT_EQ(result, "range");
}

}  // namespace
