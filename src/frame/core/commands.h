#pragma once

#include <QString>
#include <vector>

// The command table: every command a user can start from the main menu, the
// desktop page or the start-up alert balloon, with the ways that reach it.
// The three share its rows, so a command behaves the same wherever it starts.
// Widget-free: frame/base/run_command.h runs a command.

enum class TCommandKind {
    BaseInfo,  // OpenBaseInfo(code)
    Bill,      // OpenBill(code, argument = bill ID)
    Report,    // OpenReport(code, argument = kind)
    Action,    // a window or service that is not opened by function code
};

// The commands that are not a dispatch by function code.
enum class TAction {
    NewAccount,       // 新建账套
    OpenAccount,      // 更换账套
    CloseAccount,     // 关闭账套
    AccountInfo,      // 账套选项
    StartAccountSet,  // 启用账套
    BackupAccount,    // argument: page 0 backup, 1 restore, 2 upgrade
    CompactAccount,   // 压缩帐套
    ImportDatabase,   // 导入数据库
    Exit,             // 退出
    FixDep,           // argument: 'D' 计提折旧, 'U' 反计提折旧
    SqlConsole,       // 自定义报表
    BillSetup,        // argument: the layout kind (200 = all)
    SysReset,         // 系统重建
    ChangePassword,   // 修改密码 of the operator
    UserLimit,        // 权限设置
    ChangeOperator,   // 更换操作员
    SwitchBig5,       // 内码转换
    SetFormStyle,     // argument 1: show the desktop again when confirmed
    Help,             // 帮助
    HomePage,         // the maker's home page
    Mail,             // a mail to the maker
    About,            // 关于
    NotYet,           // "此功能将在下一个版本中提供！"
    Count
};

struct TCommand {
    TCommandKind kind;
    int code;      // function code; the TAction for actions
    int argument;  // bill ID, report kind or the action's argument
    const char* token;      // desktop-page token, nullptr for none
    const char* menuItems;  // names of the main-menu buttons that run it, comma-separated
    int alert;              // line of the start-up alert balloon (1-3), 0 for none

    TAction action() const { return TAction(code); }
};

// Every command; the rows with a token come first, in the order the desktop
// page tests them.
const std::vector<TCommand>& Commands();

// The command of a main-menu button, nullptr when the button runs none.
const TCommand* MenuCommand(const QString& ItemName);
// The command of a desktop-page link: the first token the URL contains
// (case-sensitive), nullptr when it holds none.
const TCommand* WebCommand(const QString& URL);
// The command of a line of the start-up alert balloon, nullptr for none.
const TCommand* AlertCommand(int Line);

// Whether the command works on the open account set: every window opened by
// function code and the actions on the set's data or operators. Opening,
// making, closing, restoring or compacting a set, the look, help and exit do not.
bool NeedsAccountSet(const TCommand& Command);
