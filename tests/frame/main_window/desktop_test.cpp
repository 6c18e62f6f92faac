// The desktop of the main window and the commands of its page, the start-up
// alerts in the message balloon and the About box.

#include "frame/look/about_form.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/look/agent_dialog.h"
#include "frame/main_window/desktop.h"
#include "frame/core/login_state.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/look/look_fixture.h"
#include "frame/main_window/main_window.h"
#include "frame/base/run_command.h"
#include "frame/look/startup_alerts.h"
#include "frame/main_window/web_command.h"
#include "frame/core/window_registry.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>

namespace {

// Fixture for the desktop page, its link commands and the start-up balloon. It marks the account
// set as started and registers recording handlers for base-info, bill and report windows. Each
// window request then adds one line to `opened` and shows nothing.
class DesktopTest : public LookFixture {
protected:
    void SetUp() override
    {
        LookFixture::SetUp();
        InstallFrameHooks();
        // Commands check this flag first. Tests that want the "start the set first" refusal clear
        // it.
        AccountStarted = true;
        // Builds one handler per window kind. Base-info requests record "base <code>" without the
        // mode. The others record "<name> <code> <mode>", so bill code 102 in mode 0 becomes "bill
        // 102 0".
        const auto recorder = [this](const char* name) {
            return [this, name](const TWindowRequest& r) {
                opened << (r.entry == TWindowEntry::BaseInfo
                               ? QStringLiteral("base %1").arg(r.code)
                               : QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(r.code).arg(r.mode));
                // An empty pick result: the caller is handed nothing chosen.
                return TPickResult();
            };
        };
        // Base info and reports accept codes 1 to 999. Bills accept only 101 to 119, which covers
        // the bill codes 101, 102 and 112 these tests expect.
        WindowRegistry().add({TWindowEntry::BaseInfo, 1, 999, 0, recorder("base")});
        WindowRegistry().add({TWindowEntry::Bill, 101, 119, 0, recorder("bill")});
        WindowRegistry().add({TWindowEntry::Report, 1, 999, 0, recorder("report")});
    }
    void TearDown() override
    {
        // Destroys the window first, while the state set up by the base fixture is still in place.
        window.reset();
        LookFixture::TearDown();
    }
    // Copies the shipped DARO.htm into the fixture's WinWWW folder. Without it the window falls
    // back to the picture desktop.
    void shipPage()
    {
        QDir().mkpath(folder.file("WinWWW"));
        QFile::copy(testsupport::ProgramFolder::buildProgramDir() + "/WinWWW/DARO.htm", folder.file("WinWWW/DARO.htm"));
    }
    // Copies the picture that the PIC desktop shows.
    void shipPicture()
    {
        QFile::copy(testsupport::ProgramFolder::buildProgramDir() + "/Desktop.jpg", folder.file("Desktop.jpg"));
    }
    // Building the window is what chooses and shows the desktop. A test that opens twice resets
    // the old window first.
    void open() { window = std::make_unique<TfrmMainWindow>(); }
    // Both conditions are needed: the panel must not be hidden and it must be the stack's current
    // page.
    bool picShown() const { return !window->pnlPic->isHidden() && window->pnlDesktop->currentWidget() == window->pnlPic; }
    bool webShown() const { return !window->pnlWWW->isHidden() && window->pnlDesktop->currentWidget() == window->pnlWWW; }

    std::unique_ptr<TfrmMainWindow> window;
    // Lines recorded by the fixture's window handlers, in the order the windows were requested.
    QStringList opened;
    // Any message not expected by a test is answered, never left open.
    ui::MessageDriver anyMessage{ui::MessageDriver::answer(ui::msg::IdOk)};
};

}  // namespace

TEST_F(DesktopTest, FirstRunWithThePageStoresTheWebDesktop)
{
    shipPage();
    open();
    EXPECT_EQ(window->DesktopMode, "WWW");
    EXPECT_TRUE(webShown());
    // The chosen mode is written back to the login settings.
    EXPECT_EQ(loginIni("Desktop"), "WWW");
    QTextBrowser* browser = DesktopBrowser(*window);
    EXPECT_TRUE(browser->toPlainText().contains("进货单"));
    EXPECT_TRUE(opened.isEmpty());  // loading the page runs no command
}

TEST_F(DesktopTest, MissingPageGivesThePictureWithoutChangingTheSetting)
{
    shipPicture();
    // The setting asks for the web page, but no page was shipped.
    setLoginIni("Desktop", "WWW");
    open();
    EXPECT_EQ(window->DesktopMode, "PIC");
    EXPECT_TRUE(picShown());
    EXPECT_FALSE(window->imgDesktop->pixmap().isNull());
    // The fallback to PIC is not written, so the stored choice survives.
    EXPECT_EQ(loginIni("Desktop"), "WWW");
}

TEST_F(DesktopTest, StoredModes)
{
    const struct {
        const char* stored;
        const char* mode;
    } cases[] = {{"PIC", "PIC"}, {"WWW", "WWW"}, {"www", "WWW"}, {"Banner", "WWW"}};
    shipPage();
    for (const auto& c : cases) {
        setLoginIni("Desktop", c.stored);
        open();
        EXPECT_EQ(window->DesktopMode, c.mode) << c.stored;
        EXPECT_EQ(picShown(), QString(c.mode) == "PIC") << c.stored;
        // The stored value is read but never rewritten, whatever mode results.
        EXPECT_EQ(loginIni("Desktop"), c.stored);
        // Frees the window so the next case builds a fresh one that reads the new setting.
        window.reset();
    }
}

TEST_F(DesktopTest, DebugModeHidesBothPanels)
{
    shipPage();
    // A Debug.ini in the program folder switches the desktop off altogether.
    touch("Debug.ini");
    open();
    EXPECT_TRUE(window->pnlPic->isHidden());
    EXPECT_TRUE(window->pnlWWW->isHidden());
    EXPECT_EQ(window->DesktopMode, "");
    // In debug mode the stored setting reads empty.
    EXPECT_EQ(loginIni("Desktop"), "");
}

// Each token after an "@" names a window code. Text before the first "@" is ignored, as in
// "DARO.htm@…" and "x@…". A link with two tokens still opens exactly one window here.
TEST_F(DesktopTest, TokensOpenTheirWindowsInTheirOrder)
{
    shipPage();
    open();
    const struct {
        const char* url;
        const char* opened;
    } cases[] = {
        {"DARO.htm@BASE_WARE_SORT", "base 16"},   {"@BASE_WARE", "base 44"},
        {"x@STOCK_FORMAL_EDIT", "bill 102 0"},    {"@WARE_STOCK_QUERY", "report 301 1"},
        {"@SALE_FORMAL_EDIT", "bill 112 0"},       {"@BASE_CLIENT@BASE_AREA", "base 11"},
    };
    for (const auto& c : cases) {
        opened.clear();
        // True means the link was taken as a command and is not navigated to.
        EXPECT_TRUE(DoWebCommand(c.url)) << c.url;
        EXPECT_EQ(opened, QStringList{c.opened}) << c.url;
    }
    // Case matters; a link with "@" but no command is followed.
    opened.clear();
    // Tokens are matched case-sensitively. False leaves the link to ordinary navigation.
    EXPECT_FALSE(DoWebCommand("@base_ware_sort"));
    EXPECT_FALSE(DoWebCommand("mailto:someone@example.com"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DesktopTest, CommandsBeforeTheStartAndWithoutRights)
{
    shipPage();
    open();
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    // Before the set is started, command links are still consumed (true) but show a message
    // instead of opening anything.
    AccountStarted = false;
    EXPECT_TRUE(DoWebCommand("@STOCK_FORMAL_EDIT"));
    // An unknown token is consumed as well and gives the second message. A link with no "@"
    // returns false and shows nothing.
    EXPECT_TRUE(DoWebCommand("page@nothing"));
    EXPECT_FALSE(DoWebCommand("other.htm"));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "必需启用账套以后才能使用图形界面，请在文件菜单中启用账套！");
    EXPECT_TRUE(opened.isEmpty());

    AccountStarted = true;
    messages.clear();
    // 51 and 52 are carried by no button: refused by the dispatcher.
    EXPECT_TRUE(DoWebCommand("@BASE_FIXED_DEC"));
    EXPECT_TRUE(DoWebCommand("@BASE_FIXED_ADD"));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "对不起，你没有权限使用此功能！");
    // Without the button of 商品资料 the goods list is refused too.
    for (int i = 0; i < int(MainMenuItems().size()); ++i)
        if (MainMenuItems()[size_t(i)].tag == 44)
            CurMenuState().setVisible(i, false);
    messages.clear();
    // One refusal message and no window: a hidden menu item blocks its link too.
    DoWebCommand("@BASE_WARE");
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DesktopTest, ClickedLinksGoThroughTheCommandsWindowCommandsUseTheMenuWay)
{
    shipPage();
    open();
    int fixDep = 0;
    CommandActions().bind(TAction::FixDep, [&](int mode) { fixDep = mode; });
    // Navigation from a clicked link takes the same path as DoWebCommand and opens bill 101 in
    // mode 0.
    WebBrowserBeforeNavigate2(*window, QUrl("@STOCK_ORDER_EDIT"));
    EXPECT_EQ(opened, QStringList{"bill 101 0"});
    EXPECT_TRUE(DoWebCommand("@FixDepDlgShow"));
    // FixDepDlgShow reaches the bound FixDep action with the mode character 'D'.
    EXPECT_EQ(fixDep, 'D');
    // The look-and-feel dialog: its result is not used and the desktop stays.
    ui::ModalDriver driver([](QDialog& d) { ui::clickButton(&d, "确 定"); });
    // The web desktop is set explicitly so the check below can prove the style dialog did not
    // switch it.
    window->DesktopMode = "WWW";
    setLoginIni("Desktop", "WWW");
    EXPECT_TRUE(DoWebCommand("@SetFormStyleShow"));
    ASSERT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(driver.shown()[0].title, "界面风格设置");
    EXPECT_EQ(window->DesktopMode, "WWW");
}

using Alerts = DesktopTest;

TEST_F(Alerts, NoBalloonWhenAllAlertsAreOff)
{
    ui::ModalDriver driver;
    // With the stock alert set to "0" and no other alert enabled, no balloon is shown and no
    // window is opened.
    setAccountIni("StockAnnunct", "0");
    ShowStartupAlerts();
    EXPECT_TRUE(driver.shown().empty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Alerts, OnlyTheEnabledLinesShowAndEachOpensItsReport)
{
    open();
    // "-1" and "True" both count as enabled. The receivables alert and the payables alert each get
    // a line.
    setAccountIni("ARAnnunct", "-1");
    setAccountIni("APAnnunct", "True");
    const struct {
        const char* line;
        const char* report;
    } cases[] = {{"lblMsg1", "report 345 0"}, {"lblMsg2", "report 346 0"}};
    for (const auto& c : cases) {
        opened.clear();
        ui::ModalDriver driver([&](QDialog& d) {
            auto& balloon = static_cast<TfrmAgentDialog&>(d);
            // The stock line stays hidden, the enabled lines are shown, and the yes button is
            // hidden in the alert balloon.
            EXPECT_TRUE(balloon.lblMsg->isHidden());
            EXPECT_FALSE(balloon.lblMsg1->isHidden());
            EXPECT_EQ(balloon.lblMsg1->text(), "查看应收款报警");
            EXPECT_TRUE(balloon.sbYes->isHidden());
            EXPECT_FALSE(balloon.lblAnn->isHidden());
            QLabel* line = balloon.findChild<QLabel*>(c.line);
            // A press followed by a release on the same point of the line is a click. It should
            // open that line's report in mode 0: 345 for the first, 346 for the second.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), line->mapToGlobal(QPointF(2, 2)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), line->mapToGlobal(QPointF(2, 2)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(line, &press);
            QCoreApplication::sendEvent(line, &release);
        });
        ShowStartupAlerts();
        EXPECT_EQ(opened, QStringList{c.report}) << c.line;
    }
    // The stock line opens the stock summary with kind 1 (needs its right).
    setAccountIni("StockAnnunct", "1");
    opened.clear();
    ui::ModalDriver stock([](QDialog& d) {
        auto& balloon = static_cast<TfrmAgentDialog&>(d);
        // A release alone on the stock line is enough to open report 301.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(balloon.lblMsg, &release);
    });
    ShowStartupAlerts();
    EXPECT_EQ(opened, QStringList{"report 301 1"});
}

TEST_F(Alerts, BackgroundClickClosesWithNothingADragMoves)
{
    setAccountIni("StockAnnunct", "-1");
    auto send = [](QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // The global position is derived from the widget, so the dialog's own move follows the
        // local points.
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    ui::ModalDriver driver([&](QDialog& d) {
        const QPoint before = d.pos();
        send(&d, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
        // Dragging from (100,10) to (60,5) moves the balloon by the same difference, (-40,-5).
        send(&d, QEvent::MouseMove, {60, 5}, Qt::LeftButton);
        send(&d, QEvent::MouseButtonRelease, {60, 5}, Qt::NoButton);
        EXPECT_TRUE(d.isVisible());  // a drag does not close it
        EXPECT_EQ(d.pos(), before + QPoint(-40, -5));
        // A press and release without movement on the background closes the balloon with result 0
        // and opens nothing.
        send(&d, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
        send(&d, QEvent::MouseButtonRelease, {100, 10}, Qt::NoButton);
    });
    ShowStartupAlerts();
    ASSERT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(driver.shown()[0].result, 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Alerts, MessageBalloonButtonsSizeAndPlace)
{
    // Sixty wide characters make a label wider than the balloon's short-text width.
    const QString longText(60, QChar(u'长'));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& balloon = static_cast<TfrmAgentDialog&>(d);
        EXPECT_FALSE(balloon.sbNo->isHidden());
        // The balloon is 35 pixels wider than its label. It sits 20 pixels from the right edge of
        // the primary screen and 40 pixels from the bottom.
        EXPECT_EQ(balloon.width(), balloon.lblMsg->width() + 35);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(balloon.x(), screen.width() - balloon.width() - 20);
        EXPECT_EQ(balloon.y(), screen.height() - balloon.height() - 40);
        balloon.sbNo->click();
    });
    // With flag 1 the no button is shown, and it returns 2.
    EXPECT_EQ(ShowAgentDialog(longText, 1), 2);
    driver.setHandler([](QDialog& d) {
        auto& balloon = static_cast<TfrmAgentDialog&>(d);
        EXPECT_TRUE(balloon.sbNo->isHidden());
        // With flag 0 and a short text the no button is hidden, the width is 193, and the yes
        // button returns 1.
        EXPECT_EQ(balloon.width(), 193);
        balloon.sbYes->click();
    });
    EXPECT_EQ(ShowAgentDialog("短", 0), 1);
}

TEST_F(Alerts, AboutShowsTheVersion)
{
    ui::ModalDriver driver([](QDialog& d) {
        auto& about = static_cast<TfrmAboutForm&>(d);
        EXPECT_EQ(about.Label2->text(), "版本号：2006.07.05");
        EXPECT_EQ(about.windowTitle(), "关于");
        // The About box's button closes it as rejected, so ShowAboutForm returns false.
        about.BitBtn1->click();
    });
    EXPECT_FALSE(ShowAboutForm());
    ASSERT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(driver.shown()[0].result, QDialog::Rejected);
}

TEST_F(DesktopTest, PageUnderAProgramPathWithAtSignLoadsWithoutCommands)
{
    // Loading the page is not a link activation: an "@" in its path runs nothing.
    const QString home = folder.file("at@home/");
    QDir().mkpath(home + "WinWWW");
    QFile::copy(testsupport::ProgramFolder::buildProgramDir() + "/WinWWW/DARO.htm", home + "WinWWW/DARO.htm");
    const QByteArray saved = qgetenv("QARVELO_HOME");
    // The variable is set only around the window's construction and restored right after. This
    // keeps other tests on the fixture's folder.
    qputenv("QARVELO_HOME", home.toLocal8Bit());
    // With the set not started, any command run while loading would show the start-set message. An
    // empty message list therefore proves none ran.
    AccountStarted = false;
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    open();
    qputenv("QARVELO_HOME", saved);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(window->DesktopMode, "WWW");
    EXPECT_TRUE(webShown());
    EXPECT_TRUE(DesktopBrowser(*window)->toPlainText().contains("销售单"));
}

TEST_F(DesktopTest, LinksWithoutCommandsAreFollowedInTheBrowser)
{
    shipPage();
    QFile other(folder.file("WinWWW/help.htm"));
    other.open(QIODevice::WriteOnly);
    // A second page in the same folder, reached by a link that carries no "@".
    other.write("<html><body>帮助页</body></html>");
    other.close();
    open();
    // The link is not a command, so the browser loads help.htm and no window is requested.
    WebBrowserBeforeNavigate2(*window, QUrl("help.htm"));
    EXPECT_EQ(DesktopBrowser(*window)->toPlainText().trimmed(), "帮助页");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DesktopTest, LinksAreReachedWithTabOpenedWithEnterAndNamedByTheirTexts)
{
    shipPage();
    open();
    // The window is shown so the browser can actually take keyboard focus.
    window->show();
    QTextBrowser* browser = DesktopBrowser(*window);
    browser->setFocus();
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(browser, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(browser, &up);
    };
    // Tab selects the first link's text, and the accessible name follows the selection.
    press(Qt::Key_Tab);
    EXPECT_EQ(browser->textCursor().selectedText(), "进货定单");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(browser)->text(QAccessible::Name), "进货定单");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    // Tab twice and Shift+Tab once leave the selection on the second link.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(browser->textCursor().selectedText(), "进货单");
    EXPECT_EQ(browser->accessibleName(), "进货单");
    // Return activates the selected link, which opens bill 102 in mode 0.
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"bill 102 0"});
}
