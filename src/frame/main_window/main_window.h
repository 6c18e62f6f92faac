#pragma once

#include "frame/look/maker.h"

#include <QMainWindow>
#include <QString>
#include <array>

class QLabel;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;

namespace ui {
class BarManager;
}

// The balloon-message switch read from the login setting "UseAgent" after the
// first login and written back at exit.
extern bool AgentFlag;

// The main window: the menu bar "菜单" and the quick toolbar "快捷工具条"
// mirrored from the main-menu registry, the desktop and the status bar. The
// first login runs on the first timer tick after the window is shown; the
// menu commands open the other windows.
class TfrmMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMainWindow(QWidget* parent = nullptr);
    ~TfrmMainWindow() override;

    ui::BarManager* dxBarManager1 = nullptr;
    QToolBar* ToolBar = nullptr;  // "快捷工具条"
    QStatusBar* StatusBar1 = nullptr;
    // Panels 0 edition, 1 date, 2 web address, 3 account set, 4 operator.
    std::array<QLabel*, 5> StatusPanels{};
    QTimer* Timer1 = nullptr;
    QStackedWidget* pnlDesktop = nullptr;
    QWidget* pnlWWW = nullptr;
    QWidget* pnlPic = nullptr;
    QLabel* imgDesktop = nullptr;
    // "WWW", "PIC" or empty (not yet decided in this run).
    QString DesktopMode;
    // The file the bar manager writes its layout to at exit.
    QString LayoutFile;

    QString StatusText(int panel) const;

    // Sets each menu button's Tag to its function code.
    void AssignMenuTags();
    // 0: an account set is open; 1: none is open. Other values change nothing.
    void SetMenuState(int State);
    // Panels 3 and 4: the account set and the operator.
    void UpdateStatusBar();
    void ShowDesktop();
    void ShowDesktopPicture();
    // The desktop assistant character is not part of the system: loads
    // nothing and returns false.
    bool LoadAgent(const QString& FileName);

public slots:
    void Timer1Timer();

    void dxBarButton1Click();    // 新建账套
    void dxBarButton2Click();    // 更换账套
    void dxBarButton3Click();    // 关闭账套
    void dxBarButton4Click();    // 退出
    void dxBarButton71Click();   // 设置界面
    void dxBarButton75Click();   // 帮助
    void dxBarButton96Click();   // 更换操作员
    void dxBarButton109Click();  // Feldrin软件
    void dxBarButton110Click();  // 凭证审核 .. 期末结账: not yet available
    void dxBarButton114Click();  // 电子邮件

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    // Each button runs its row of the command table; the actions that are
    // this window's own run its handlers.
    void bindMenuHandlers();
    void bindActions();
    void unbindActions();
    bool reLogin(const QString& mode);
    // 设置界面; from the desktop page the desktop is not shown again.
    void setFormStyle(bool showDesktopAgain);

    bool m_shown = false;
    bool m_agentRead = false;  // "UseAgent" was read after the first login
};

// The main window while it exists.
extern TfrmMainWindow* frmMainWindow;

