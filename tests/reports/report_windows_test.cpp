// The report window and the vouchers as reports registers them.

#include "frame/core/window_registry.h"
#include "reports/report_windows.h"
#include "support/frame_state.h"

#include <gtest/gtest.h>

// Clearing the registry first means each lookup below can only find what RegisterReportWindows
// itself added, not registrations left over from another test.
TEST(ReportWindows, EveryReportCodeOpensTheReportWindowAndTheVouchersAreKnown)
{
    testsupport::FrameStateScope state;
    WindowRegistry().clear();
    RegisterReportWindows(WindowRegistry());
    // The codes run from -1 to 99999. The test expects every one of them, including codes that
    // look unused, to resolve to a report registration with an open callback.
    for (int code : {-1, 41, 53, 301, 361, 99999}) {
        const TWindowRegistration* registration = WindowRegistry().find(TWindowEntry::Report, code);
        ASSERT_NE(registration, nullptr) << code;
        EXPECT_TRUE(bool(registration->open)) << code;
    }
    EXPECT_NE(WindowRegistry().find(TWindowEntry::Bill, 190), nullptr);
    EXPECT_NE(WindowRegistry().find(TWindowEntry::Bill, 191), nullptr);
    // Only bills 190 and 191 are expected. Bill code 102 must stay unregistered after the report
    // windows are added.
    EXPECT_EQ(WindowRegistry().find(TWindowEntry::Bill, 102), nullptr);
}
