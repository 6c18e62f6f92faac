#pragma once

#include <QString>
#include <functional>

class TfrmMainWindow;

// The windows and services that the main window starts but that live in other
// parts of the program (account options, backup, the SQL console, the
// importer, depreciation, the look-and-feel dialog, the About box, start-up alerts,
// the desktop page). Each registers its function here at start-up; a command
// whose function is not registered does nothing.
struct TMainWindowHooks {
    // Replacements of the login ("OPEN", "NEW", "PASS"), the password dialog
    // and the rights editor; when empty the main window calls ReLogin,
    // ShowChangePass and ShowUserLimit themselves.
    std::function<bool(const QString& Mode)> ReLogin;
    std::function<bool(int UserID, int AdminMode)> ShowChangePass;
    std::function<void()> ShowUserLimit;

    std::function<void()> ShowAccountInfo;                   // 账套选项
    std::function<void(int Page)> ShowBackupAccount;         // 0 backup, 1 restore, 2 upgrade
    std::function<void()> CompactAccount;                    // 压缩帐套
    std::function<int(bool Confirm)> StartAccountSet;        // 启用账套
    std::function<void()> ShowSQLExecuteForm;                // 自定义报表
    std::function<void()> ShowUpdateSD3000;                  // 导入数据库
    std::function<void(char Mode)> ShowFixDepDlg;            // 'D' 计提折旧, 'U' 反计提折旧
    std::function<bool(QString& DesktopMode)> ShowSetFormStyle;  // 设置界面; may change the mode
    std::function<void()> SwitchBig5Mode;                    // 内码转换: switch and restart
    std::function<void()> ShowAboutForm;                     // 关于
    std::function<void()> ShowStartupAlerts;                 // after the first login
    // Decides and shows the desktop (web page or picture); without it the
    // main window shows the picture.
    std::function<void(TfrmMainWindow&)> ShowDesktop;
};

TMainWindowHooks& MainWindowHooks();
