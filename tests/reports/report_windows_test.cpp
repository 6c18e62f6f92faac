// The report window and the vouchers as reports registers them.

#include "frame/dispatch.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "platform/ui/message_service.h"
#include "reports/report_windows.h"
#include "support/frame_state.h"

#include <gtest/gtest.h>

TEST(ReportWindows, EveryReportCodeAndTheVouchersAreKnownButNotBuilt)
{
    testsupport::FrameStateScope state;
    WindowRegistry().clear();
    RegisterReportWindows(WindowRegistry());
    for (int code : {-1, 41, 53, 301, 361, 99999})
        EXPECT_NE(WindowRegistry().find(TWindowEntry::Report, code), nullptr) << code;
    EXPECT_NE(WindowRegistry().find(TWindowEntry::Bill, 190), nullptr);
    EXPECT_NE(WindowRegistry().find(TWindowEntry::Bill, 191), nullptr);
    EXPECT_EQ(WindowRegistry().find(TWindowEntry::Bill, 102), nullptr);

    CurMenuState() = TMenuState::FromItemTable();
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    OpenReport(301, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("内部参数出错,请与开发商联系！"));
}
