/*
 * Maps desktop-page links to the program's windows by searching the URL for a fixed list of "@"
 * tokens. Bill, report and base-info tokens open their windows through the dispatchers. Window
 * tokens call the main window's own menu handlers, so the same hooks and right checks run as from
 * the menu. Only the first token found runs, so at most one window opens per link.
 */
#include "frame/web_command.h"

#include "frame/dispatch.h"
#include "frame/forwarders.h"
#include "frame/core/login_state.h"
#include "frame/main_window.h"
#include "frame/main_window_hooks.h"
#include "frame/messages.h"
#include "frame/set_form_style.h"

namespace {

// The four ways a token is carried out, chosen in DoWebCommand.
enum class Kind { Bill, Report, BaseInfo, Window };

// Window commands: opened through the main window's own menu handlers, so
// they take the same way as the menu (hooks, forwarders and right checks).
enum class WindowCommand { FixDep, BillSetup, UserLimit, SysReset, SetFormStyle, ChangePassword, Backup };

// One link token: the text sought in the URL, how to run it and its code; argument defaults to 0
// and is passed only to reports.
struct Token {
    const char* text;
    Kind kind;
    int code;  // function code, report kind in `argument`; the command for Kind::Window
    int argument = 0;
};

// Order decides which token runs, because the scan stops at the first token the URL contains. A
// token that is another token's prefix must come after it, which is why "@BASE_WARE_SORT" is
// listed before "@BASE_WARE".
constexpr Token kTokens[] = {
    {"@STOCK_ORDER_EDIT", Kind::Bill, 101},
    {"@STOCK_FORMAL_EDIT", Kind::Bill, 102},
    {"@STOCK_MONEY_EDIT", Kind::Bill, 103},
    {"@STOCK_BACK_EDIT", Kind::Bill, 104},
    {"@ALL_STOCK_BILL", Kind::Bill, 156},
    {"@WARE_STOCK_QUERY", Kind::Report, 301, 1},
    {"@BASE_AREA", Kind::BaseInfo, 11},
    {"@BASE_PROVIDE", Kind::BaseInfo, 42},
    {"@BASE_WARE_SORT", Kind::BaseInfo, 16},
    {"@BASE_WARE", Kind::BaseInfo, 44},
    {"@BASE_DEPOT", Kind::BaseInfo, 45},
    {"@BASE_CLIENT", Kind::BaseInfo, 41},
    {"@SALE_ORDER_EDIT", Kind::Bill, 111},
    {"@SALE_FORMAL_EDIT", Kind::Bill, 112},
    {"@SALE_MONEY_EDIT", Kind::Bill, 113},
    {"@ALL_SALE_BILL", Kind::Bill, 168},
    {"@SALE_READY_EDIT", Kind::Bill, 114},
    {"@SALE_BACK_EDIT", Kind::Bill, 115},
    {"@EXIST_DRAW", Kind::Bill, 121},
    {"@EXIST_RETURN", Kind::Bill, 122},
    {"@EXIST_ENTER_DEPOT", Kind::Bill, 127},
    {"@EXIST_CHANGE_PRICE", Kind::Bill, 129},
    {"@EXIST_ASSEMBLY", Kind::Bill, 132},
    {"@EXIST_EXCHANGE", Kind::Bill, 130},
    {"@EXIST_CHECK_LIST", Kind::Bill, 128},
    {"@EXIST_OTHER", Kind::Bill, 133},
    {"@ACCOUNT_VOUCHER_EDIT", Kind::Bill, 190},
    {"@ACCOUNT_VOUCHER_QUERY", Kind::Bill, 191},
    {"@BASE_FIXED_SORT", Kind::BaseInfo, 31},
    {"@BASE_FIXED_MODE", Kind::BaseInfo, 32},
    {"@BASE_FIXED_USE", Kind::BaseInfo, 33},
    {"@BASE_FIXED_ADD", Kind::BaseInfo, 51},
    {"@BASE_FIXED_DEC", Kind::BaseInfo, 52},
    {"@BASE_FIXED_WORK", Kind::Report, 53},
    {"@QUERY_FIXED_BILL", Kind::Report, 351},
    {"@QUERY_FIXED_DEPRECIATE", Kind::Report, 352},
    {"@QUERY_FIXED_PILE_DEPRECIATE", Kind::Report, 353},
    {"@QUERY_FIXED_WORK", Kind::Report, 354},
    {"@FixDepDlgShow", Kind::Window, int(WindowCommand::FixDep)},
    {"@BASE_WAGE_ITEM", Kind::BaseInfo, 58},
    {"@WAGE_DATA_INPUT", Kind::Report, 59},
    {"@QUERY_WAGE_PRINT_BAR", Kind::Report, 356},
    {"@QUERY_WAGE_PRINT_TAB", Kind::Report, 357},
    {"@QUERY_WAGE_PRINT_SUM", Kind::Report, 358},
    {"@QUERY_WAGE_LEARNING", Kind::Report, 355},
    {"@BILL_ALL_SETUP", Kind::Window, int(WindowCommand::BillSetup)},
    {"@UserLimitShow", Kind::Window, int(WindowCommand::UserLimit)},
    {"@SysReset", Kind::Window, int(WindowCommand::SysReset)},
    {"@SetFormStyleShow", Kind::Window, int(WindowCommand::SetFormStyle)},
    {"@CHANGE_PASSWORD", Kind::Window, int(WindowCommand::ChangePassword)},
    {"@BackUPAccountShow", Kind::Window, int(WindowCommand::Backup)},
};

// Each command goes through the matching menu handler rather than opening its window directly, so
// that handler decides any right check.
void runWindowCommand(TfrmMainWindow& window, WindowCommand command)
{
    switch (command) {
    case WindowCommand::FixDep:  // 计提折旧, no right check
        window.dxBarButton100Click();
        break;
    case WindowCommand::BillSetup:  // 单据配置 (200), no right check
        window.dxBarButton61Click();
        break;
    case WindowCommand::UserLimit:  // checks right 364 itself
        window.dxBarButton98Click();
        break;
    case WindowCommand::SysReset:  // checks right 365 itself
        window.dxBarButton67Click();
        break;
    case WindowCommand::SetFormStyle:
        // The result is not used and the desktop is not shown again.
        ShowSetFormStyle(window.DesktopMode);
        break;
    case WindowCommand::ChangePassword:  // checks right 360 itself
        window.dxBarButton97Click();
        break;
    case WindowCommand::Backup:
        window.dxBarButton93Click();
        break;
    }
}

}  // namespace

// The start check runs before the token scan, so any "@" in the URL is refused and counts as
// handled, whether or not it holds a token.
bool DoWebCommand(TfrmMainWindow& Window, const QString& URL)
{
    if (!AccountStarted && URL.contains(QLatin1Char('@'))) {
        ShowInfo(QStringLiteral("必需启用账套以后才能使用图形界面，请在文件菜单中启用账套！"));
        return true;
    }
    for (const Token& token : kTokens) {
        // A case-sensitive substring search anywhere in the URL; for example,
        // "page.htm?go=@BASE_DEPOT" opens base info 45.
        if (!URL.contains(QLatin1String(token.text), Qt::CaseSensitive))
            continue;
        switch (token.kind) {
        case Kind::Bill:
            // Bills open with 0 and false as their further arguments.
            OpenBill(token.code, 0, false);
            break;
        case Kind::Report:
            // Reports pass the token's argument, so "@WARE_STOCK_QUERY" opens report 301 with 1,
            // and every other report gets 0.
            OpenReport(token.code, token.argument, QString());
            break;
        case Kind::BaseInfo:
            OpenBaseInfo(token.code, 0, QString());
            break;
        case Kind::Window:
            // The Window code is cast back to the command it was stored from in kTokens.
            runWindowCommand(Window, WindowCommand(token.code));
            break;
        }
        // The function returns after the first match, so later tokens in the same URL are ignored.
        return true;
    }
    // Every token begins with "@", so a URL without one always ends here.
    return false;
}
