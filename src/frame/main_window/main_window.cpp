/*
 * Builds the program's main window. A bar manager is filled from the menu tables, and the menu bar
 * and quick toolbar are attached to it. The central area is a stack holding a web panel and a
 * picture panel, with five status panels below and a one-shot timer. On construction the window
 * registers itself as frmMainWindow, binds each menu item's click to its command, binds its own
 * actions in the command table, and makes its manager the menu-state view. The destructor undoes
 * each of these only while this window is still the current one. The first show starts the timer,
 * which runs the first login, reads "UseAgent" and shows the start-up alerts; FormDestroy writes
 * "UseAgent" back only after that read.
 */
#include "frame/main_window/main_window.h"

#include "frame/core/app_path.h"
#include "frame/base/convert_form_text.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/base/dispatch.h"
#include "frame/core/login_state.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/main_window/main_menu_bars.h"
#include "frame/main_window/main_window_hooks.h"
#include "frame/base/messages.h"
#include "frame/login/relogin.h"
#include "frame/base/run_command.h"
#include "frame/look/sys_style.h"
#include "frame/base/system_services.h"
#include "platform/os/desktop.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

// Set after the first login from the system setting "UseAgent" ("T" gives true). FormDestroy
// writes it back as "T" or "F".
bool AgentFlag = false;
// The most recently constructed main window. A destructor clears it only while it still points at
// that window.
TfrmMainWindow* frmMainWindow = nullptr;

namespace {

const char* const kNotYet = "此功能将在下一个版本中提供！";

}  // namespace

TfrmMainWindow::TfrmMainWindow(QWidget* parent) : QMainWindow(parent)
{
    frmMainWindow = this;
    setObjectName(QStringLiteral("frmMainWindow"));
    setFont(ui::designFont(QStringLiteral("宋体"), 12));

    dxBarManager1 = new ui::BarManager(this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    // The menu is built before bindMenuHandlers and the tag pass, because both address items by
    // their table position.
    BuildMainMenu(*dxBarManager1);
    bindMenuHandlers();
    bindActions();
    // The menu state is reset to the table's defaults before the manager becomes its view.
    CurMenuState() = TMenuState::FromItemTable();
    SetMainBarManager(dxBarManager1);

    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("菜单"));
    dxBarManager1->attachMenuBar(dxBarManager1->barIndex(QStringLiteral("菜单")), menus);
    ToolBar = addToolBar(QStringLiteral("快捷工具条"));
    ToolBar->setObjectName(QStringLiteral("快捷工具条"));
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dxBarManager1->attachToolBar(dxBarManager1->barIndex(QStringLiteral("快捷工具条")), ToolBar);

    // The desktop: the web page panel and the picture panel over it.
    pnlDesktop = new QStackedWidget(this);
    pnlDesktop->setObjectName(QStringLiteral("pnlDesktop"));
    // The web panel gets a layout here because DesktopBrowser adds the browser only when the panel
    // has one.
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
    pnlDesktop->addWidget(pnlWWW);
    pnlDesktop->addWidget(pnlPic);
    // The picture panel stays hidden until ShowDesktopPicture shows it.
    pnlPic->hide();
    setCentralWidget(pnlDesktop);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Only the last panel (the operator) gets stretch 1, so it takes any width left over after the
    // fixed minimums.
    const int widths[5] = {200, 100, 220, 200, 50};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(panel, i == 4 ? 1 : 0);
        StatusPanels[size_t(i)] = panel;
    }
    StatusPanels[2]->setText(QString::fromLatin1(kMakerHomePage));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A 1 ms single shot: started by the first FormShow, it fires after the event loop resumes, so
    // the login runs with the window already on screen.
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmMainWindow::Timer1Timer);

    // FormCreate runs last because it writes to the status panels and shows the desktop, which
    // need all the widgets above.
    FormCreate();
}

TfrmMainWindow::~TfrmMainWindow()
{
    FormDestroy();
    // The view and menu state are cleared only if they still belong to this window's manager.
    if (MainBarManager() == dxBarManager1) {
        SetMainBarManager(nullptr);
        CurMenuState() = TMenuState();
    }
    // A newer main window has bound the actions to itself.
    if (frmMainWindow == this) {
        unbindActions();
        frmMainWindow = nullptr;
    }
}

void TfrmMainWindow::FormCreate()
{
    QGuiApplication::setApplicationName(QStringLiteral("Qarvelo进销存2006"));
    StatusPanels[0]->setText(QStringLiteral("Qarvelo进销存单机普及版"));
    StatusPanels[1]->setText(QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    setWindowTitle(QStringLiteral("Qarvelo进销存2006[2006.07.05]"));
    // FormDestroy saves the bar layout to this path.
    LayoutFile = GetSysDir() + QStringLiteral("KelvoMainMenu.dll");
    AssignMenuTags();
    ShowDesktop();
}

void TfrmMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows the program requests itself run FormShow; spontaneous ones coming from the window
    // system (such as restoring after minimising) do not.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMainWindow::FormShow()
{
    // The first login runs once, after the window first appears.
    if (!m_shown)
        Timer1->start();
    // Set after the check, so only the first show starts the login timer. Later shows only reapply
    // the accessible names and the character conversion.
    m_shown = true;
    ui::applyAccessibleNames(this);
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
    ClearSkinFolders();
    // Saves the bar layout to the path that FormCreate set.
    dxBarManager1->saveLayout(LayoutFile);
}

QString TfrmMainWindow::StatusText(int panel) const
{
    // An index outside 0 to 4 gives an empty string instead of touching the array.
    return panel >= 0 && panel < 5 ? StatusPanels[size_t(panel)]->text() : QString();
}

void TfrmMainWindow::AssignMenuTags() { ::AssignMenuTags(*dxBarManager1); }

void TfrmMainWindow::bindMenuHandlers()
{
    const auto& items = MainMenuItems();
    // position indexes both MainMenuItems and the bar manager, in the same order BuildMainMenu
    // used. Items with no command get no handler.
    for (int position = 0; position < int(items.size()); ++position) {
        const TCommand* command = MenuCommand(QString::fromUtf8(items[size_t(position)].name));
        if (!command)
            continue;
        // The command runs after the click has been delivered: it may rebuild
        // the menu bar and toolbar that the click came from. An error that
        // escapes it reaches the standard error box and the program goes on.
        dxBarManager1->setOnClick(position, [this, command] {
            // Because the timer's context object is this window, a queued command is dropped if
            // the window is destroyed before the timer fires.
            QTimer::singleShot(0, this, [command] { ui::runGuarded([command] { RunCommand(*command); }); });
        });
    }
}

namespace {

// The actions the main window runs itself, bound while it is the main window.
using Click = void (TfrmMainWindow::*)();
// One table drives both bindActions and unbindActions, so every action bound here is also unbound.
const std::pair<TAction, Click> kOwnClicks[] = {
    {TAction::NewAccount, &TfrmMainWindow::dxBarButton1Click},
    {TAction::OpenAccount, &TfrmMainWindow::dxBarButton2Click},
    {TAction::CloseAccount, &TfrmMainWindow::dxBarButton3Click},
    {TAction::ChangeOperator, &TfrmMainWindow::dxBarButton96Click},
    {TAction::Exit, &TfrmMainWindow::dxBarButton4Click},
    {TAction::Help, &TfrmMainWindow::dxBarButton75Click},
    {TAction::HomePage, &TfrmMainWindow::dxBarButton109Click},
    {TAction::Mail, &TfrmMainWindow::dxBarButton114Click},
    {TAction::NotYet, &TfrmMainWindow::dxBarButton110Click},
};

}  // namespace

void TfrmMainWindow::bindActions()
{
    TCommandActions& actions = CommandActions();
    for (const auto& [action, click] : kOwnClicks)
        actions.bind(action, [this, click = click](int) { (this->*click)(); });
    // From the menu the desktop is shown again when the dialog was confirmed;
    // from the desktop page the result is not used.
    actions.bind(TAction::SetFormStyle, [this](int showDesktop) { setFormStyle(showDesktop != 0); });
}

void TfrmMainWindow::unbindActions()
{
    TCommandActions& actions = CommandActions();
    for (const auto& own : kOwnClicks)
        actions.unbind(own.first);
    actions.unbind(TAction::SetFormStyle);
}

void TfrmMainWindow::SetMenuState(int State)
{
    // Only 0 and 1 act. The callers pass 0 after opening an account, which brings back the
    // desktop, and 1 after closing one, which shows the picture.
    if (State != 0 && State != 1)
        return;
    ApplyAccountMenus(CurMenuState(), State);
    ShowMenuState(*dxBarManager1, CurMenuState());
    if (State == 0)
        ShowDesktop();
    else
        ShowDesktopPicture();
}

void TfrmMainWindow::UpdateStatusBar()
{
    StatusPanels[3]->setText(QStringLiteral("当前账套：[") + CurAccountName + QStringLiteral("]"));
    StatusPanels[4]->setText(QStringLiteral("操作员：[") + CurUserName + QStringLiteral("]"));
}

void TfrmMainWindow::ShowDesktop()
{
    // Filled by InstallFrameHooks. With it set, DesktopMode and the choice of panel are left to
    // the hook.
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
    // DesktopMode is set to "PIC" so that later users of the mode, such as the form-style dialog,
    // see the picture desktop.
    DesktopMode = QStringLiteral("PIC");
    ShowDesktopPicture();
}

void TfrmMainWindow::ShowDesktopPicture()
{
    pnlPic->show();
    pnlDesktop->setCurrentWidget(pnlPic);
    // "DesktopPic" is read only while the login connection is open. When it is empty or names a
    // missing file, "Desktop.jpg" in the program folder is used; if that is missing too, the label
    // keeps its previous pixmap.
    QString file = frmData && frmData->ADOConnetLogin.isOpen()
                       ? GetSysIni(frmData->ADOConnetLogin, QStringLiteral("DesktopPic"))
                       : QString();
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
    // A registered ReLogin hook replaces the default ReLogin.
    return login ? login(mode) : ReLogin(mode);
}

void TfrmMainWindow::Timer1Timer()
{
    Timer1->stop();
    // A failed first login closes the window. m_agentRead then stays false, so FormDestroy leaves
    // "UseAgent" untouched.
    if (!reLogin(QStringLiteral("OPEN"))) {
        close();
        return;
    }
    UpdateStatusBar();
    AgentFlag = frmData && frmData->ADOConnetLogin.isOpen() &&
                GetSysIni(frmData->ADOConnetLogin, QStringLiteral("UseAgent")) == QLatin1String("T");
    m_agentRead = true;
    if (AgentFlag)
        UseAgentMsg = LoadAgent(GetAppPath() + QStringLiteral("ROCKY.ACS"));
    if (const auto& alerts = MainWindowHooks().ShowStartupAlerts)
        alerts();
}

void TfrmMainWindow::dxBarButton1Click()
{
    // The result of reLogin is not checked here; the status bar is refreshed in any case.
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
    // Closing the account closes the data connection, switches the menus to their closed state
    // with the picture desktop, and clears the current user.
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

void TfrmMainWindow::dxBarButton71Click() { setFormStyle(true); }

void TfrmMainWindow::setFormStyle(bool showDesktopAgain)
{
    const auto& show = MainWindowHooks().ShowSetFormStyle;
    if (!show) {
        ShowWindowNotBuilt();
        return;
    }
    // show returns whether the dialog was confirmed. The desktop is redrawn only when it was
    // confirmed and the caller asked for it.
    if (show(DesktopMode) && showDesktopAgain)
        ShowDesktop();
}

void TfrmMainWindow::dxBarButton75Click() { ShowHelp(GetAppPath() + QStringLiteral("Tolvamar.htm")); }

void TfrmMainWindow::dxBarButton109Click() { os::openDocument(QString::fromLatin1(kMakerHomePage)); }

void TfrmMainWindow::dxBarButton114Click() { ShellOpen(QString::fromLatin1(kMakerMail)); }

void TfrmMainWindow::dxBarButton110Click() { ShowInfo(QString::fromUtf8(kNotYet)); }

