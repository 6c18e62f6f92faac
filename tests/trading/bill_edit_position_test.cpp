// A bill editor whose stored position lies off the screen (a second monitor
// that is gone) opens wholly on the screen; the stored row changes only when
// the editor closes.
#include "frame/base/dispatch.h"
#include "frame/base/window_fixture.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "platform/ui/modal_runner.h"
#include "support/stored_positions.h"
#include "trading/bill_edit.h"
#include "trading/trading_windows.h"

namespace {

using BillEditPosition = WindowFixture;

TEST_F(BillEditPosition, StoredOffTheScreenOpensOnItAndStoresWhereItWas)
{
    LoginDate = QDate(2006, 7, 5);
    CurMenuState() = TMenuState::FromItemTable();
    WindowRegistry().clear();
    RegisterTradingWindows(WindowRegistry());
    const QString caption = QStringLiteral("进货单");
    for (const testsupport::StoredPosition& c : testsupport::offScreenPositions()) {
        SCOPED_TRACE(c.what);
        testsupport::storePosition(data->ADOConnetLogin, caption, c.rect);
        QRect shown;
        ui::ModalDriver driver([&](QDialog& d) {
            if (!qobject_cast<TfrmBillEdit*>(&d))
                return;
            shown = QRect(d.pos(), d.size());
            EXPECT_TRUE(testsupport::wholeOnScreen(d)) << testsupport::positionText(d.frameGeometry()).toStdString();
            EXPECT_EQ(testsupport::storedPosition(data->ADOConnetLogin, caption), testsupport::positionText(c.rect));
            d.close();
        });
        QString result;
        OpenBill(102, 0, false, result);
        ASSERT_FALSE(driver.shown().empty());
        EXPECT_EQ(testsupport::storedPosition(data->ADOConnetLogin, caption), testsupport::positionText(shown));
    }
}

}  // namespace
