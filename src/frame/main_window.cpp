/*
 * Builds the main window: a menu bar and toolbar from the main-menu item table, a desktop stack
 * holding pnlWWW and a picture panel, a five-panel status bar, and a timer that runs the first
 * login once the window has appeared. Each menu position gets a base-info, bill or report opener
 * from its table row, or, for plain items, a member handler found by the item's name. Clicks run
 * deferred and guarded. Many actions go through MainWindowHooks, whose set entries supply or
 * replace the behaviour. At destruction it writes back the agent setting, removes the skin folders
 * and saves the bar layout.
 */
#include "frame/main_window.h"

#include "frame/core/app_path.h"
#include "frame/change_pass_form.h"
#include "frame/convert_form_text.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/dispatch.h"
#include "frame/forwarders.h"
#include "frame/core/login_state.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/main_menu_bars.h"
#include "frame/main_window_hooks.h"
#include "frame/messages.h"
#include "frame/relogin.h"
#include "frame/sys_style.h"
#include "frame/system_services.h"
#include "frame/user_limit_form.h"
#include "platform/os/desktop.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

bool AgentFlag = false;
TfrmMainWindow* frmMainWindow = nullptr;

namespace {

// The message shown by buttons 110 to 113, which all share the handler dxBarButton110Click.
const char* const kNotYet = "此功能将在下一个版本中提供！";

// Calls the hook only when it is set, so a button whose hook is not installed does nothing.
template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

}  // namespace

TfrmMainWindow::TfrmMainWindow(QWidget* parent) : QMainWindow(parent)
{
    frmMainWindow = this;
    setObjectName(QStringLiteral("frmMainWindow"));
    setFont(ui::designFont(QStringLiteral("宋体"), 12));

    dxBarManager1 = new ui::BarManager(this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    // The menu is built before the handlers are bound, because bindMenuHandlers addresses the
    // buttons by their table position.
    BuildMainMenu(*dxBarManager1);
    bindMenuHandlers();
    CurMenuState() = TMenuState::FromItemTable();
    // Published so the right checks read this window's bar manager; the destructor withdraws it.
    SetMainBarManager(dxBarManager1);

    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("菜单"));
    // Bars are looked up by the names BuildMainMenu gives them and attached to the Qt menu bar and
    // toolbar.
    dxBarManager1->attachMenuBar(dxBarManager1->barIndex(QStringLiteral("菜单")), menus);
    ToolBar = addToolBar(QStringLiteral("快捷工具条"));
    ToolBar->setObjectName(QStringLiteral("快捷工具条"));
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dxBarManager1->attachToolBar(dxBarManager1->barIndex(QStringLiteral("快捷工具条")), ToolBar);

    // The desktop: the web page panel and the picture panel over it.
    pnlDesktop = new QStackedWidget(this);
    pnlDesktop->setObjectName(QStringLiteral("pnlDesktop"));
    pnlWWW = new QWidget(pnlDesktop);
    pnlWWW->setObjectName(QStringLiteral("pnlWWW"));
    pnlWWW->setLayout(new QVBoxLayout);
    pnlWWW->layout()->setContentsMargins(0, 0, 0, 0);
    pnlPic = new QWidget(pnlDesktop);
    pnlPic->setObjectName(QStringLiteral("pnlPic"));
    imgDesktop = new QLabel(pnlPic);
    imgDesktop->setObjectName(QStringLiteral("imgDesktop"));
    imgDesktop->setAlignment(Qt::AlignCenter);
    auto* picLayout = new QVBoxLayout(pnlPic);
    picLayout->setContentsMargins(0, 0, 0, 0);
    picLayout->addWidget(imgDesktop);
    // pnlWWW is added first, so it is the current page until ShowDesktopPicture switches to
    // pnlPic.
    pnlDesktop->addWidget(pnlWWW);
    pnlDesktop->addWidget(pnlPic);
    pnlPic->hide();
    setCentralWidget(pnlDesktop);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[5] = {200, 100, 220, 200, 50};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Minimum widths are 200, 100, 220, 200 and 50. Only the last panel, which holds the
        // operator, gets stretch 1 and takes the spare width. The panels hold a fixed title, the
        // date, kMakerHomePage, the account and the operator.
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(panel, i == 4 ? 1 : 0);
        StatusPanels[size_t(i)] = panel;
    }
    StatusPanels[2]->setText(QString::fromLatin1(kMakerHomePage));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single-shot 1 ms timer started from FormShow, so the first login runs from the event loop
    // after the window is on screen rather than inside show().
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmMainWindow::Timer1Timer);

    FormCreate();
}

TfrmMainWindow::~TfrmMainWindow()
{
    // FormDestroy runs first, while the bar manager and the data-module connection still exist.
    FormDestroy();
    // Cleared only while the published bar manager is still this window's, and the menu state is
    // reset with it.
    if (MainBarManager() == dxBarManager1) {
        SetMainBarManager(nullptr);
        CurMenuState() = TMenuState();
    }
    if (frmMainWindow == this)
        frmMainWindow = nullptr;
}

void TfrmMainWindow::FormCreate()
{
    QGuiApplication::setApplicationName(QStringLiteral("Qarvelo进销存2006"));
    StatusPanels[0]->setText(QStringLiteral("Qarvelo进销存单机普及版"));
    StatusPanels[1]->setText(QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    setWindowTitle(QStringLiteral("Qarvelo进销存2006[2006.07.05]"));
    // FormDestroy saves the bar layout to this file.
    LayoutFile = GetSysDir() + QStringLiteral("KelvoMainMenu.dll");
    AssignMenuTags();
    ShowDesktop();
}

void TfrmMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from minimised; only shows the program makes run FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMainWindow::FormShow()
{
    // The first login runs once, after the window first appears.
    if (!m_shown)
        Timer1->start();
    m_shown = true;
    // The captions in traditional characters when that interface is on.
    ConvertFormText(this);
}

void TfrmMainWindow::FormDestroy()
{
    // Written back only when it was read: a run that ended at the first login
    // leaves the setting as it was.
    if (m_agentRead && frmData && frmData->ADOConnetLogin.isOpen())
        SetSysIni(frmData->ADOConnetLogin, QStringLiteral("UseAgent"),
                  AgentFlag ? QStringLiteral("T") : QStringLiteral("F"));
    // Removing the skins folder at exit means InstallSkinFiles lays the shipped skins down again
    // at the next start.
    ClearSkinFolders();
    dxBarManager1->saveLayout(LayoutFile);
}

QString TfrmMainWindow::StatusText(int panel) const
{
    // Valid panels are 0-4; any other number gives an empty string.
    return panel >= 0 && panel < 5 ? StatusPanels[size_t(panel)]->text() : QString();
}

void TfrmMainWindow::AssignMenuTags() { ::AssignMenuTags(*dxBarManager1); }

void TfrmMainWindow::bindMenuHandlers()
{
    using Handler = void (TfrmMainWindow::*)();
    // Items whose table action is None get a member handler by object name; dxBarButton111, 112
    // and 113 reuse the handler of 110.
    const QHash<QString, Handler> named = {
        {QStringLiteral("dxBarButton1"), &TfrmMainWindow::dxBarButton1Click},
        {QStringLiteral("dxBarButton2"), &TfrmMainWindow::dxBarButton2Click},
        {QStringLiteral("dxBarButton3"), &TfrmMainWindow::dxBarButton3Click},
        {QStringLiteral("dxBarButton4"), &TfrmMainWindow::dxBarButton4Click},
        {QStringLiteral("dxBarButton61"), &TfrmMainWindow::dxBarButton61Click},
        {QStringLiteral("dxBarButton67"), &TfrmMainWindow::dxBarButton67Click},
        {QStringLiteral("dxBarButton71"), &TfrmMainWindow::dxBarButton71Click},
        {QStringLiteral("dxBarButton75"), &TfrmMainWindow::dxBarButton75Click},
        {QStringLiteral("dxBarButton77"), &TfrmMainWindow::dxBarButton77Click},
        {QStringLiteral("dxBarButton85"), &TfrmMainWindow::dxBarButton85Click},
        {QStringLiteral("dxBarButton92"), &TfrmMainWindow::dxBarButton92Click},
        {QStringLiteral("dxBarButton93"), &TfrmMainWindow::dxBarButton93Click},
        {QStringLiteral("dxBarButton94"), &TfrmMainWindow::dxBarButton94Click},
        {QStringLiteral("dxBarButton95"), &TfrmMainWindow::dxBarButton95Click},
        {QStringLiteral("dxBarButton96"), &TfrmMainWindow::dxBarButton96Click},
        {QStringLiteral("dxBarButton97"), &TfrmMainWindow::dxBarButton97Click},
        {QStringLiteral("dxBarButton98"), &TfrmMainWindow::dxBarButton98Click},
        {QStringLiteral("dxBarButton100"), &TfrmMainWindow::dxBarButton100Click},
        {QStringLiteral("dxBarButton101"), &TfrmMainWindow::dxBarButton101Click},
        {QStringLiteral("dxBarButton106"), &TfrmMainWindow::dxBarButton106Click},
        {QStringLiteral("dxBarButton107"), &TfrmMainWindow::dxBarButton107Click},
        {QStringLiteral("dxBarButton108"), &TfrmMainWindow::dxBarButton108Click},
        {QStringLiteral("dxBarButton109"), &TfrmMainWindow::dxBarButton109Click},
        {QStringLiteral("dxBarButton110"), &TfrmMainWindow::dxBarButton110Click},
        {QStringLiteral("dxBarButton111"), &TfrmMainWindow::dxBarButton110Click},
        {QStringLiteral("dxBarButton112"), &TfrmMainWindow::dxBarButton110Click},
        {QStringLiteral("dxBarButton113"), &TfrmMainWindow::dxBarButton110Click},
        {QStringLiteral("dxBarButton114"), &TfrmMainWindow::dxBarButton114Click},
        {QStringLiteral("dxBarButton116"), &TfrmMainWindow::dxBarButton116Click},
    };
    const auto& items = MainMenuItems();
    for (int position = 0; position < int(items.size()); ++position) {
        const TMainMenuItem& def = items[size_t(position)];
        std::function<void()> action;
        switch (def.action) {
        case TMenuAction::BaseInfo:
            // The code and argument are copied into the lambda by its init-captures, so each
            // button keeps the values its row had when it was bound.
            action = [code = def.code] { OpenBaseInfo(code); };
            break;
        case TMenuAction::Bill:
            action = [code = def.code, id = def.argument] { OpenBill(code, id); };
            break;
        case TMenuAction::Report:
            action = [code = def.code, kind = def.argument] { OpenReport(code, kind); };
            break;
        case TMenuAction::None:
            // A None item with no entry in the map gets no click handler.
            if (const Handler handler = named.value(QString::fromUtf8(def.name)))
                action = [this, handler] { (this->*handler)(); };
            break;
        // Sub-menu items only open their contents and get no click handler here.
        case TMenuAction::SubMenu:
            break;
        }
        if (!action)
            continue;
        // The command runs after the click has been delivered: it may rebuild
        // the menu bar and toolbar that the click came from. An error that
        // escapes it reaches the standard error box and the program goes on.
        dxBarManager1->setOnClick(position, [this, action] {
            // The single-shot call uses this window as its context object, so a click still
            // pending when the window is destroyed is dropped.
            QTimer::singleShot(0, this, [action] { ui::runGuarded(action); });
        });
    }
}

void TfrmMainWindow::SetMenuState(int State)
{
    // Only 0 and 1 are accepted; any other value leaves the menus and desktop unchanged.
    if (State != 0 && State != 1)
        return;
    // dxBarButton2Click sets state 0 after opening an account, and dxBarButton3Click sets state 1
    // after closing its connection. The menu state is recomputed first and then shown on the bars.
    ApplyAccountMenus(CurMenuState(), State);
    ShowMenuState(*dxBarManager1, CurMenuState());
    if (State == 0)
        ShowDesktop();
    else
        ShowDesktopPicture();
}

void TfrmMainWindow::UpdateStatusBar()
{
    // Reads the globals CurAccountName and CurUserName, so it shows current values only after a
    // login has set them.
    StatusPanels[3]->setText(QStringLiteral("当前账套：[") + CurAccountName + QStringLiteral("]"));
    StatusPanels[4]->setText(QStringLiteral("操作员：[") + CurUserName + QStringLiteral("]"));
}

void TfrmMainWindow::ShowDesktop()
{
    // A set ShowDesktop hook replaces the rest of this method.
    if (const auto& hook = MainWindowHooks().ShowDesktop) {
        hook(*this);
        return;
    }
    // Until the web desktop is registered the desktop is the picture.
    if (IsDebugMode()) {
        pnlPic->hide();
        pnlWWW->hide();
        return;
    }
    DesktopMode = QStringLiteral("PIC");
    ShowDesktopPicture();
}

void TfrmMainWindow::ShowDesktopPicture()
{
    pnlPic->show();
    pnlDesktop->setCurrentWidget(pnlPic);
    // The picture named by the login database's "DesktopPic" setting, read only while that
    // connection is open.
    QString file = frmData && frmData->ADOConnetLogin.isOpen()
                       ? GetSysIni(frmData->ADOConnetLogin, QStringLiteral("DesktopPic"))
                       : QString();
    // An unset or missing picture falls back to Desktop.jpg in the program folder; when that is
    // missing too, the label keeps its previous pixmap.
    if (file.isEmpty() || !QFile::exists(file))
        file = GetAppPath() + QStringLiteral("Desktop.jpg");
    if (QFile::exists(file))
        imgDesktop->setPixmap(QPixmap(file));
}

bool TfrmMainWindow::LoadAgent(const QString& FileName)
{
    Q_UNUSED(FileName);
    return false;
}

bool TfrmMainWindow::reLogin(const QString& mode)
{
    const auto& login = MainWindowHooks().ReLogin;
    // A set ReLogin hook takes the place of the default ReLogin; this window passes the modes
    // "OPEN", "NEW" and "PASS".
    return login ? login(mode) : ReLogin(mode);
}

void TfrmMainWindow::Timer1Timer()
{
    Timer1->stop();
    // When the first login returns false, the main window closes and nothing else here runs.
    if (!reLogin(QStringLiteral("OPEN"))) {
        close();
        return;
    }
    UpdateStatusBar();
    // Only the value "T" turns the agent on; any other value, or a login connection that is not
    // open, turns it off.
    AgentFlag = frmData && frmData->ADOConnetLogin.isOpen() &&
                GetSysIni(frmData->ADOConnetLogin, QStringLiteral("UseAgent")) == QLatin1String("T");
    // From here on, FormDestroy writes AgentFlag back to "UseAgent".
    m_agentRead = true;
    if (AgentFlag)
        UseAgentMsg = LoadAgent(GetAppPath() + QStringLiteral("ROCKY.ACS"));
    // The start-up alerts run after the login and the status-bar update, and only when that hook
    // is installed.
    callHook(MainWindowHooks().ShowStartupAlerts);
}

void TfrmMainWindow::dxBarButton1Click()
{
    // The status bar is refreshed whatever the login returns.
    reLogin(QStringLiteral("NEW"));
    UpdateStatusBar();
}

void TfrmMainWindow::dxBarButton2Click()
{
    reLogin(QStringLiteral("OPEN"));
    UpdateStatusBar();
    SetMenuState(0);
}

void TfrmMainWindow::dxBarButton3Click()
{
    // Closes the account connection, switches the menus to state 1 and clears the current user ID.
    if (frmData)
        frmData->ADOConnet.close();
    SetMenuState(1);
    CurUserID = 0;
}

void TfrmMainWindow::dxBarButton96Click()
{
    reLogin(QStringLiteral("PASS"));
    UpdateStatusBar();
}

void TfrmMainWindow::dxBarButton4Click() { close(); }

void TfrmMainWindow::dxBarButton71Click()
{
    // The desktop is redrawn only when the set-form-style hook is installed and returns true; the
    // hook is given DesktopMode.
    const auto& show = MainWindowHooks().ShowSetFormStyle;
    if (show && show(DesktopMode))
        ShowDesktop();
}

void TfrmMainWindow::dxBarButton108Click() { callHook(MainWindowHooks().SwitchBig5Mode); }

void TfrmMainWindow::dxBarButton75Click() { ShowHelp(GetAppPath() + QStringLiteral("Tolvamar.chm")); }

void TfrmMainWindow::dxBarButton77Click() { callHook(MainWindowHooks().ShowAboutForm); }

void TfrmMainWindow::dxBarButton85Click() { callHook(MainWindowHooks().ShowSQLExecuteForm); }

void TfrmMainWindow::dxBarButton107Click() { callHook(MainWindowHooks().ShowUpdateSD3000); }

void TfrmMainWindow::dxBarButton106Click() { callHook(MainWindowHooks().CompactAccount); }

void TfrmMainWindow::dxBarButton92Click() { callHook(MainWindowHooks().ShowAccountInfo); }

// The backup hook gets 0, 1 or 2 from buttons 93, 94 and 95.
void TfrmMainWindow::dxBarButton93Click() { callHook(MainWindowHooks().ShowBackupAccount, 0); }

void TfrmMainWindow::dxBarButton94Click() { callHook(MainWindowHooks().ShowBackupAccount, 1); }

void TfrmMainWindow::dxBarButton95Click() { callHook(MainWindowHooks().ShowBackupAccount, 2); }

// StartAccountSet is called with true; nothing happens when that hook is unset.
void TfrmMainWindow::dxBarButton116Click() { callHook(MainWindowHooks().StartAccountSet, true); }

void TfrmMainWindow::dxBarButton97Click()
{
    // A set ShowChangePass hook replaces the default dialog; both are given the current user ID
    // and 0.
    const auto& show = MainWindowHooks().ShowChangePass;
    if (show)
        show(CurUserID, 0);
    else
        ShowChangePass(CurUserID, 0);
}

void TfrmMainWindow::dxBarButton98Click()
{
    // A set ShowUserLimit hook replaces the default ShowUserLimit.
    const auto& show = MainWindowHooks().ShowUserLimit;
    if (show)
        show();
    else
        ShowUserLimit();
}

void TfrmMainWindow::dxBarButton67Click() { OpenSysReset(); }

// Opens the bill setup with the code 200.
void TfrmMainWindow::dxBarButton61Click() { OpenBillSetup(200); }

void TfrmMainWindow::dxBarButton109Click() { os::openDocument(QString::fromLatin1(kMakerHomePage)); }

void TfrmMainWindow::dxBarButton114Click() { ShellOpen(QString::fromLatin1(kMakerMail)); }

void TfrmMainWindow::dxBarButton110Click() { ShowInfo(QString::fromUtf8(kNotYet)); }

// The fix dialog hook gets 'D' from button 100 and 'U' from button 101.
void TfrmMainWindow::dxBarButton100Click() { callHook(MainWindowHooks().ShowFixDepDlg, 'D'); }

void TfrmMainWindow::dxBarButton101Click() { callHook(MainWindowHooks().ShowFixDepDlg, 'U'); }
