// The splash window and what the data module reports on it at start-up.

#include "frame/core/data_module.h"
#include "frame/login/set_data_server.h"
#include "frame/look/splash_form.h"
#include "platform/db/connection.h"
#include "platform/ui/message_service.h"
#include "support/frame_state.h"
#include "support/program_folder.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class SplashTest : public ::testing::Test {
protected:
    testsupport::FrameStateScope state;
    testsupport::ProgramFolder folder;
};

TEST_F(SplashTest, EmptyAtFirstThenShowsTheUpgradeMessageOfAnOldLoginDatabase)
{
    Tfrm_Splash splash;
    // Constructing the splash registers it in the global frm_Splash.
    EXPECT_EQ(frm_Splash, &splash);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(509, 331));
    EXPECT_EQ(splash.Label_Updata->pos(), QPoint(48, 272));
    EXPECT_EQ(splash.Label_Updata->text(), QString());

    splash.UpgradeWaitMs = 0;
    Tfrm_Splash::InstallDataModuleHooks();
    {
        db::Connection login;
        login.open(folder.file(QStringLiteral("LoginDB.mdb")));
        // Removing the Vision row makes the login database look old, so TfrmData's start-up
        // reports the upgrade on the splash label.
        login.exec(QStringLiteral("DELETE FROM SystemIni WHERE sName='Vision'"), db::Dialect::Sqlite);
    }
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    TfrmData data;
    EXPECT_EQ(splash.Label_Updata->text(), QStringLiteral("正在将系统数据库由[ 2006.01.01 ] 升级到 [ 1.01.01 ]"));
    EXPECT_TRUE(messages.shown().empty());
    frmData = nullptr;
}

TEST_F(SplashTest, StartUpErrorsGoToTheStandardErrorBox)
{
    Tfrm_Splash::InstallDataModuleHooks();
    // Without LoginDB.mdb, TfrmData's start-up fails.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("LoginDB.mdb"))));
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    {
        // The data module is built and destroyed inside this scope, so its one error box is
        // counted afterwards.
        TfrmData data;
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, ui::msg::IconError);
    EXPECT_FALSE(messages.shown()[0].text.isEmpty());
    EXPECT_EQ(frm_Splash, nullptr);  // no splash: the message goes nowhere else
}

TEST_F(SplashTest, DataServerWindowIsMadeButNeverShown)
{
    {
        TfrmSetDataServer window;
        // Constructing registers the window in frmSetDataServer, and leaving the scope sets it
        // back to nullptr.
        EXPECT_EQ(frmSetDataServer, &window);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("数据库设置"));
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(frmSetDataServer, nullptr);
}

}  // namespace
