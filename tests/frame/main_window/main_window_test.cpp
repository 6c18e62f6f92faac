// The main window: start-up texts, the first login, the account-set menu
// states, the menu commands and the layout written at exit. The login is a
// fake installed through the window's hook.

#include "frame/core/db_services.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/base/forwarders.h"
#include "frame/login/login_form.h"
#include "frame/core/main_menu_items.h"
#include "frame/main_window/main_window.h"
#include "frame/main_window/main_window_hooks.h"
#include "frame/base/messages.h"
#include "frame/base/run_command.h"
#include "frame/base/system_services.h"
#include "frame/core/user_limit.h"
#include "frame/base/window_fixture.h"
#include "frame/core/window_registry.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>
#include <stdexcept>

namespace {

// Window fixture with a fake login installed through the main window's hook. The fake records each
// requested mode. When allowed to succeed, it fills in the account name, user id 1 and user name
// as a real login would. A fresh, not yet logged-in window is built for every test.
class MainWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Starts with no operator name, so the operator panel is empty until a login fills it.
        CurUserName.clear();
        MainWindowHooks().ReLogin = [this](const QString& mode) {
            logins << mode;
            if (!loginSucceeds)
                return false;
            CurAccountName = QStringLiteral("演示帐套");
            CurUserID = 1;
            CurUserName = QStringLiteral("系统管理员");
            return true;
        };
        window = std::make_unique<TfrmMainWindow>();
    }
    void TearDown() override
    {
        window.reset();
        WindowFixture::TearDown();
    }

    // Index of the named bar item; clicking goes through the bar manager just as the menu does.
    int position(const char* name) const { return window->dxBarManager1->indexOf(QString::fromLatin1(name)); }
    // Clicks a menu button as the menu does and lets the command run.
    void click(const char* name)
    {
        window->dxBarManager1->click(position(name));
        QCoreApplication::processEvents();
    }
    // The top-level menus the item registry shows, by object name.
    QStringList visibleMenus() const
    {
        QStringList names;
        const ui::BarManager& bars = *window->dxBarManager1;
        for (int i = 0; i < bars.count(); ++i)
            if (bars.item(i).category == 0 && bars.item(i).visible)
                names << bars.item(i).name;
        return names;
    }
    // The titles of the menus the menu bar shows.
    QStringList menuBarTitles() const
    {
        QStringList titles;
        for (QAction* a : window->menuBar()->actions())
            if (a->menu())
                titles << a->text();
        return titles;
    }
    // Shows the window and fires its start timer directly instead of waiting for it.
    void firstLogin()
    {
        window->show();
        window->Timer1Timer();
    }

    // Modes passed to the fake login, in call order.
    QStringList logins;
    bool loginSucceeds = true;
    std::unique_ptr<TfrmMainWindow> window;
};

TEST_F(MainWindowTest, TitlesAndStatusPanelsAfterTheFirstLogin)
{
    int alerts = 0;
    MainWindowHooks().ShowStartupAlerts = [&] { ++alerts; };
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Qarvelo进销存2006[2006.07.05]"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Qarvelo进销存2006"));
    EXPECT_EQ(window->StatusText(0), QStringLiteral("Qarvelo进销存单机普及版"));
    // Status panel 1 shows today's date in the year-month-day form.
    EXPECT_EQ(window->StatusText(1), QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    EXPECT_EQ(window->StatusText(3), QString());

    window->show();
    // Showing the window starts the timer. Firing it runs the first login with mode "OPEN" and
    // stops the timer.
    EXPECT_TRUE(window->Timer1->isActive());
    window->Timer1Timer();
    EXPECT_EQ(logins, QStringList{QStringLiteral("OPEN")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Timer1->isActive());
    // Shown again (restored after hiding): no second login.
    window->hide();
    window->show();
    // Showing the window again does not restart the timer, so no second login happens.
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->StatusText(3), QStringLiteral("当前账套：[演示帐套]"));
    EXPECT_EQ(window->StatusText(4), QStringLiteral("操作员：[系统管理员]"));
    // The start-up alerts ran exactly once, after the successful login.
    EXPECT_EQ(alerts, 1);
    // The menu bar shows the registry's menus; 账务 and 出纳 never appear.
    EXPECT_EQ(menuBarTitles(), (QStringList{"文件(&F)", "基本资料(&B)", "进货(&J)", "销售(&X)", "库存(&E)",
                                            "固定资产(&F)", "工资(&L)", "报表(&R)", "系统设置(&S)", "帮助(&H)"}));
}

TEST_F(MainWindowTest, CancelledFirstLoginClosesTheWindowQuietly)
{
    int alerts = 0;
    MainWindowHooks().ShowStartupAlerts = [&] { ++alerts; };
    // The fake login now refuses, and the agent setting is set beforehand so the check at the end
    // can show it survived.
    loginSucceeds = false;
    SetSysIni(data->ADOConnetLogin, QStringLiteral("UseAgent"), QStringLiteral("T"));
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));

    firstLogin();
    // The window is hidden and no message appears. The status panels stay empty and no alerts run.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->StatusText(3), QString());
    EXPECT_EQ(window->StatusText(4), QString());
    EXPECT_EQ(alerts, 0);
    EXPECT_TRUE(messages.shown().empty());
    // The agent setting was never read in this run and stays as it was.
    window.reset();
    EXPECT_EQ(GetSysIni(data->ADOConnetLogin, QStringLiteral("UseAgent")), QStringLiteral("T"));
}

TEST_F(MainWindowTest, CloseAccountLeavesFileAndHelpAndShowsThePicture)
{
    // A 40×30 picture in the program folder, so the desktop shown after closing can be recognised
    // by its size.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(folder.file(QStringLiteral("Desktop.jpg"))));
    firstLogin();
    ASSERT_TRUE(data->ADOConnet.isOpen());

    // Closing the account set closes the database connection and resets the user id to 0. Only the
    // 文件 and 帮助 menus are left.
    click("dxBarButton3");
    EXPECT_FALSE(data->ADOConnet.isOpen());
    EXPECT_EQ(CurUserID, 0);
    EXPECT_EQ(visibleMenus(), (QStringList{"MainSubItem1", "MainSubItem12"}));
    EXPECT_EQ(menuBarTitles(), (QStringList{"文件(&F)", "帮助(&H)"}));
    EXPECT_EQ(window->pnlDesktop->currentWidget(), window->pnlPic);
    EXPECT_EQ(window->imgDesktop->pixmap().size(), QSize(40, 30));
}

TEST_F(MainWindowTest, AfterCloseAccountCommandsOnTheSetAreRefusedAndTheRestRun)
{
    QStringList opened;
    // Every registered window kind records only its code. The bound actions record their enum
    // number.
    const auto recorder = [&opened](const TWindowRequest& r) {
        opened << QString::number(r.code);
        return TPickResult();
    };
    WindowRegistry().add({TWindowEntry::BaseInfo, 41, 46, 0, recorder});
    WindowRegistry().add({TWindowEntry::Bill, 101, 186, 0, recorder});
    WindowRegistry().add({TWindowEntry::Report, 1, 999, 0, recorder});
    QStringList actions;
    for (TAction a : {TAction::AccountInfo, TAction::UserLimit, TAction::BillSetup, TAction::SysReset,
                      TAction::ChangePassword, TAction::BackupAccount, TAction::About})
        CommandActions().bind(a, [&actions, a](int) { actions << QString::number(int(a)); });
    firstLogin();
    click("dxBarButton3");
    ASSERT_FALSE(data->ADOConnet.isOpen());
    // The first login was recorded. Clearing the list here means the checks below see only logins
    // started by these clicks.
    logins.clear();

    const QString refused = QStringLiteral("当前没有打开的账套，请先打开账套！");
    const struct {
        const char* button;
        bool runs;
    } cases[] = {
        {"dxBarButton6", false},    // 客户资料 on the quick toolbar
        {"dxBarButton21", false},   // 进货单
        {"dxBarButton24", false},   // 进货单查询
        {"dxBarButton39", false},   // 库存商品汇总
        {"dxBarButton92", false},   // 账套选项
        {"dxBarButton98", false},   // 权限设置
        {"dxBarButton61", false},   // 单据配置
        {"dxBarButton67", false},   // 系统重建
        {"dxBarButton97", false},   // 修改密码
        {"dxBarButton96", false},   // 更换操作员
        {"dxBarButton93", true},    // 账套备份 copies the closed set's file
        {"dxBarButton77", true},    // 关于
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        actions.clear();
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        click(c.button);
        if (c.runs) {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(actions.size(), 1);
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, refused);
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(actions.isEmpty());
            EXPECT_TRUE(logins.isEmpty());
        }
    }
    // 打开账套 still logs in, and the commands run again on the open set.
    click("dxBarButton2");
    EXPECT_EQ(logins, QStringList{"OPEN"});
    // The fake login opens no database, so a new set is opened by hand before checking that
    // commands run again.
    data->ADOConnet.open(folder.newAccountSet(QStringLiteral("Data/Again.RDB")));
    opened.clear();
    click("dxBarButton6");
    EXPECT_EQ(opened, QStringList{"41"});
}

TEST_F(MainWindowTest, ChangeAccountShowsTheOpenSetMenusEvenWhenCancelled)
{
    firstLogin();
    click("dxBarButton3");
    // The change-account login now fails, yet the open-set menus are shown anyway.
    loginSucceeds = false;
    click("dxBarButton2");
    EXPECT_EQ(logins, (QStringList{"OPEN", "OPEN"}));
    // The registry shows ten top-level menus, while the menu bar shows only eight titles.
    EXPECT_EQ(visibleMenus(), (QStringList{"MainSubItem1", "MainSubItem2", "MainSubItem3", "MainSubItem4",
                                           "MainSubItem5", "MainSubItem6", "MainSubItem7", "MainSubItem10",
                                           "MainSubItem11", "MainSubItem12"}));
    EXPECT_EQ(menuBarTitles(), (QStringList{"文件(&F)", "基本资料(&B)", "进货(&J)", "销售(&X)", "库存(&E)",
                                            "报表(&R)", "系统设置(&S)", "帮助(&H)"}));
    // Any other state changes nothing.
    window->SetMenuState(2);
    EXPECT_EQ(visibleMenus().size(), 10);
}

TEST_F(MainWindowTest, NewSetAndChangeOperatorLogInAgainAndUpdateTheStatusBar)
{
    firstLogin();
    const struct {
        const char* button;
        const char* mode;
    } cases[] = {{"dxBarButton1", "NEW"}, {"dxBarButton96", "PASS"}};
    for (const auto& c : cases) {
        logins.clear();
        // Sets and shows a different name first, so the panel can only show the fake's name if the
        // click refreshed it.
        CurUserName = QStringLiteral("旧操作员");
        window->UpdateStatusBar();
        click(c.button);
        // 新建账套 logs in with "NEW" and 更换操作员 with "PASS".
        EXPECT_EQ(logins, QStringList{QString::fromLatin1(c.mode)});
        EXPECT_EQ(window->StatusText(4), QStringLiteral("操作员：[系统管理员]"));
    }
}

TEST_F(MainWindowTest, VoucherCommandsSayTheyComeInTheNextVersion)
{
    for (const char* name : {"dxBarButton110", "dxBarButton111", "dxBarButton112", "dxBarButton113"}) {
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        click(name);
        ASSERT_EQ(messages.shown().size(), 1u) << name;
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("此功能将在下一个版本中提供！"));
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("提示"));
    }
}

TEST_F(MainWindowTest, MenuItemsDispatchByTheirCodes)
{
    QStringList opened;
    const auto recorder = [&](const char* name) {
        return [&opened, name](const TWindowRequest& r) {
            opened << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(r.code).arg(r.mode);
            return TPickResult();
        };
    };
    // Bills accept codes 121 to 144 here, and base lists 41 to 46.
    WindowRegistry().add({TWindowEntry::Bill, 121, 144, 0, recorder("bill")});
    WindowRegistry().add({TWindowEntry::Report, 1, 999, 0, recorder("report")});
    WindowRegistry().add({TWindowEntry::BaseInfo, 41, 46, 0, recorder("list")});
    click("dxBarButton50");   // 变价调拨: a new bill
    click("dxBarButton39");   // 库存商品汇总 of 库存: report 301, kind 1
    click("dxBarButton6");    // 客户资料
    // 变价调拨 opens bill 131 as new (mode 0). 库存商品汇总 opens report 301 with kind 1. 客户资料 opens list
    // 41.
    EXPECT_EQ(opened, (QStringList{"bill 131 0", "report 301 1", "list 41 0"}));
}

TEST_F(MainWindowTest, AnErrorInACommandReachesTheErrorBoxAndTheProgramGoesOn)
{
    int about = 0;
    CommandActions().bind(TAction::About, [&](int) {
        ++about;
        // The exception leaves the action. Its text should reach an error box, and the next click
        // should still run the command.
        throw std::runtime_error("关于窗口出错");
    });
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    click("dxBarButton77");
    click("dxBarButton77");
    // Both clicks ran the action and each produced its own error message with the error icon.
    EXPECT_EQ(about, 2);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("关于窗口出错"));
    EXPECT_EQ(messages.shown()[0].icon, ui::msg::IconError);
}

TEST_F(MainWindowTest, CommandsOfWindowsNotBuiltAreRefusedLikeUnknownCodes)
{
    // Nothing bound: every such command answers the same refusal.
    const char* unbuilt[] = {"dxBarButton92", "dxBarButton93", "dxBarButton94", "dxBarButton95", "dxBarButton106",
                             "dxBarButton85", "dxBarButton100", "dxBarButton101", "dxBarButton71",
                             "dxBarButton108", "dxBarButton77", "dxBarButton116", "dxBarButton61", "dxBarButton67",
                             "dxBarButton97", "dxBarButton98"};
    for (const char* name : unbuilt) {
        SCOPED_TRACE(name);
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        click(name);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("内部参数出错,请与开发商联系！"));
    }
    // With the start-up wiring the frame's own windows open; the rest stay refused.
    InstallFrameHooks();
    ForwarderHooks().ShowSysReset = [] { return true; };
    ui::ModalDriver runner;
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    for (const char* name : {"dxBarButton67", "dxBarButton77", "dxBarButton100"})
        click(name);
    // Only the About box is shown as a dialog, and 计提折旧 still gets the refusal.
    ASSERT_EQ(runner.shown().size(), 1u);
    EXPECT_EQ(runner.shown()[0].className, QStringLiteral("TfrmAboutForm"));
    ASSERT_EQ(messages.shown().size(), 1u);  // 计提折旧
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("内部参数出错,请与开发商联系！"));
}

TEST_F(MainWindowTest, AReplacedMainWindowLeavesItsSuccessorsCommandsBound)
{
    // The successor is built before the first window is destroyed. Destroying the first must leave
    // the successor's commands bound.
    auto successor = std::make_unique<TfrmMainWindow>();
    window.reset();
    window = std::move(successor);
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    click("dxBarButton96");
    // 更换操作员 still reaches the login with "PASS" and shows no refusal.
    EXPECT_EQ(logins, QStringList{"PASS"});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, CommandsPassTheirArgumentsToTheBoundActions)
{
    QStringList calls;
    TCommandActions& actions = CommandActions();
    actions.bind(TAction::BackupAccount, [&](int page) { calls << QStringLiteral("backup %1").arg(page); });
    actions.bind(TAction::FixDep, [&](int mode) { calls << QStringLiteral("depreciate %1").arg(QChar(mode)); });
    actions.bind(TAction::StartAccountSet, [&](int) { calls << QStringLiteral("start"); });
    actions.bind(TAction::ChangePassword, [&](int) { calls << QStringLiteral("password %1").arg(CurUserID); });
    // The style hook receives the current desktop mode and confirms the dialog by returning true.
    MainWindowHooks().ShowSetFormStyle = [&](QString& mode) {
        calls << QStringLiteral("style ") + mode;
        return true;
    };
    int desktops = 0;
    MainWindowHooks().ShowDesktop = [&](TfrmMainWindow&) { ++desktops; };
    CurUserID = 7;
    for (const char* name : {"dxBarButton93", "dxBarButton94", "dxBarButton95", "dxBarButton100", "dxBarButton101",
                             "dxBarButton116", "dxBarButton97", "dxBarButton71"})
        click(name);
    // The three backup buttons pass pages 0, 1 and 2. The two depreciation buttons pass 'D' and
    // 'U'. The password action sees the current user id, 7. The style dialog is handed "PIC".
    EXPECT_EQ(calls, (QStringList{"backup 0", "backup 1", "backup 2", "depreciate D", "depreciate U", "start",
                                  "password 7", "style PIC"}));
    EXPECT_EQ(desktops, 1);  // 设置界面 confirmed: the desktop is shown again
}

TEST_F(MainWindowTest, ExitWritesTheMenuLayoutAndKeepsTheAgentSetting)
{
    SetSysIni(data->ADOConnetLogin, QStringLiteral("UseAgent"), QStringLiteral("T"));
    const QString skins = GetSysDir() + QStringLiteral("WinSkins");
    ASSERT_TRUE(QDir().mkpath(skins));
    firstLogin();
    // With UseAgent set to "T" the agent flag is on after login, yet the agent messages stay off.
    EXPECT_TRUE(AgentFlag);
    EXPECT_FALSE(UseAgentMsg);  // the assistant character never loads

    // The exit command hides the window and records the layout file beside the system folder.
    click("dxBarButton4");
    EXPECT_FALSE(window->isVisible());
    const QString layout = GetSysDir() + QStringLiteral("KelvoMainMenu.dll");
    EXPECT_EQ(window->LayoutFile, layout);
    // The layout file is read only after the window is destroyed.
    window.reset();
    QFile file(layout);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Name=快捷工具条")));
    EXPECT_TRUE(text.contains(QStringLiteral("[dxBarButton116]")));
    EXPECT_EQ(GetSysIni(data->ADOConnetLogin, QStringLiteral("UseAgent")), QStringLiteral("T"));
    // The WinSkins folder created before start no longer exists after exit.
    EXPECT_FALSE(QDir(skins).exists());  // the skins laid down at start are cleared
}

TEST_F(MainWindowTest, DesktopPictureComesFromTheSettingOrTheProgramFolder)
{
    QImage big(64, 48, QImage::Format_RGB32), small(16, 12, QImage::Format_RGB32);
    big.fill(Qt::blue);
    small.fill(Qt::red);
    ASSERT_TRUE(big.save(folder.file(QStringLiteral("Desktop.jpg"))));
    ASSERT_TRUE(small.save(folder.file(QStringLiteral("mine.png"))));
    const struct {
        QString setting;
        QSize shown;
    } cases[] = {
        {QString(), QSize(64, 48)},
        {folder.file(QStringLiteral("mine.png")), QSize(16, 12)},
        {folder.file(QStringLiteral("missing.png")), QSize(64, 48)},
    };
    for (const auto& c : cases) {
        SetSysIni(data->ADOConnetLogin, QStringLiteral("DesktopPic"), c.setting);
        window->ShowDesktopPicture();
        EXPECT_EQ(window->imgDesktop->pixmap().size(), c.shown) << c.setting.toStdString();
    }
}

}  // namespace

namespace {

TEST_F(MainWindowTest, RightsCommandOpensTheRightsEditor)
{
    InstallFrameHooks();
    ui::ModalDriver runner;
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    // With the start-up wiring, the rights button opens the rights editor as a modal dialog and
    // shows no message.
    click("dxBarButton98");
    ASSERT_EQ(runner.shown().size(), 1u);
    EXPECT_EQ(runner.shown()[0].className, QStringLiteral("TfrmUserLimit"));
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace

namespace {

// The real start: an empty login database, the demonstration set made from
// the program folder's "Data/MainDB.mdb" and the administrator's login with an
// empty password.
TEST(MainWindowStartUp, FirstLoginIntoTheDemonstrationSetShowsTheFullMenu)
{
    testsupport::ProgramFolder folder;
    const QString demoTemplate = folder.file(QStringLiteral("Data/MainDB.mdb"));
    // Replaces the folder's template with the build's own MainDB.mdb, so the demonstration set is
    // made from the shipped data.
    ASSERT_TRUE(QFile::remove(demoTemplate));
    ASSERT_TRUE(QFile::copy(testsupport::ProgramFolder::buildProgramDir() + QStringLiteral("/Data/MainDB.mdb"),
                            demoTemplate));
    testsupport::FrameStateScope state;
    ProgramArguments().clear();
    // A real data module: this test uses the actual login path, not the fixture's fake.
    TfrmData data;
    {
        TfrmMainWindow window;
        // Confirms every dialog with 确 定, so both the operator login and the chooser accept their
        // defaults.
        ui::ModalDriver runner([](QDialog& dialog) { ui::clickButton(&dialog, QStringLiteral("确 定")); });
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        window.show();
        window.Timer1Timer();

        EXPECT_TRUE(window.isVisible());
        ASSERT_EQ(runner.shown().size(), 2u);
        // Recorded as they close: the operator login inside the chooser first.
        EXPECT_EQ(runner.shown()[0].className, QStringLiteral("TfrmLoginFromPass"));
        EXPECT_EQ(runner.shown()[1].className, QStringLiteral("TfrmLoginForm"));
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(window.StatusText(3), QStringLiteral("当前账套：[演示帐套]"));
        EXPECT_EQ(window.StatusText(4), QStringLiteral("操作员：[系统管理员]"));
        EXPECT_TRUE(AccountStarted);
        int menus = 0;
        for (QAction* a : window.menuBar()->actions())
            menus += a->menu() ? 1 : 0;
        EXPECT_EQ(menus, 10);  // every menu but 账务 and 出纳, whose links are hidden
        // Right 102 is granted once the set is started.
        EXPECT_TRUE(CheckUserLimit(102));  // 进货单: the set is started
        // The new set's file is named after the account set and placed in the Data folder.
        EXPECT_EQ(data.ADOConnet.path(), folder.file(QStringLiteral("Data/演示帐套.RDB")));
        // The new set holds four units of kind 41, one of them the retail customer.
        EXPECT_EQ(GetRecordCount(QStringLiteral("SELECT ID FROM Unit WHERE Mode=41")), 4);  // with the retail customer
    }
}

}  // namespace
