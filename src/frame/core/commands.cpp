/*
 * Keeps one static table of every user command and finds a row by main-menu button name,
 * desktop-page URL or alert-balloon line. Each lookup scans the table in order and returns the
 * first match. Order therefore matters, because URLs are matched by substring. A command may
 * occupy several rows: BackupAccount has arguments 0, 1 and 2 on three buttons, and report 301 is
 * reached by a token with argument 1 and by another button with argument 0. The vector is const,
 * so the pointers the lookups return stay valid while the program runs.
 */
#include "frame/core/commands.h"

#include <QStringList>

namespace {

// Tokens are tested in this order: "@BASE_WARE_SORT" comes before
// "@BASE_WARE", which it contains.
const std::vector<TCommand> kCommands = {
    {TCommandKind::Bill, 101, 0, "@STOCK_ORDER_EDIT", "dxBarButton20", 0},
    {TCommandKind::Bill, 102, 0, "@STOCK_FORMAL_EDIT", "dxBarButton21", 0},
    {TCommandKind::Bill, 103, 0, "@STOCK_MONEY_EDIT", "dxBarButton22", 0},
    {TCommandKind::Bill, 104, 0, "@STOCK_BACK_EDIT", "dxBarButton23", 0},
    {TCommandKind::Bill, 156, 0, "@ALL_STOCK_BILL", "dxBarButton24", 0},
    {TCommandKind::Report, 301, 1, "@WARE_STOCK_QUERY", "dxBarButton39", 1},
    {TCommandKind::BaseInfo, 11, 0, "@BASE_AREA", "dxBarButton5", 0},
    {TCommandKind::BaseInfo, 42, 0, "@BASE_PROVIDE", "dxBarButton7", 0},
    {TCommandKind::BaseInfo, 16, 0, "@BASE_WARE_SORT", "dxBarButton8", 0},
    {TCommandKind::BaseInfo, 44, 0, "@BASE_WARE", "dxBarButton10", 0},
    {TCommandKind::BaseInfo, 45, 0, "@BASE_DEPOT", "dxBarButton11", 0},
    {TCommandKind::BaseInfo, 41, 0, "@BASE_CLIENT", "dxBarButton6", 0},
    {TCommandKind::Bill, 111, 0, "@SALE_ORDER_EDIT", "dxBarButton25", 0},
    {TCommandKind::Bill, 112, 0, "@SALE_FORMAL_EDIT", "dxBarButton26", 0},
    {TCommandKind::Bill, 113, 0, "@SALE_MONEY_EDIT", "dxBarButton27", 0},
    {TCommandKind::Bill, 168, 0, "@ALL_SALE_BILL", "dxBarButton30", 0},
    {TCommandKind::Bill, 114, 0, "@SALE_READY_EDIT", nullptr, 0},
    {TCommandKind::Bill, 115, 0, "@SALE_BACK_EDIT", "dxBarButton29", 0},
    {TCommandKind::Bill, 121, 0, "@EXIST_DRAW", "dxBarButton31", 0},
    {TCommandKind::Bill, 122, 0, "@EXIST_RETURN", "dxBarButton32", 0},
    {TCommandKind::Bill, 127, 0, "@EXIST_ENTER_DEPOT", "dxBarButton33", 0},
    {TCommandKind::Bill, 129, 0, "@EXIST_CHANGE_PRICE", "dxBarButton34", 0},
    {TCommandKind::Bill, 132, 0, "@EXIST_ASSEMBLY", "dxBarButton35", 0},
    {TCommandKind::Bill, 130, 0, "@EXIST_EXCHANGE", "dxBarButton37", 0},
    {TCommandKind::Bill, 128, 0, "@EXIST_CHECK_LIST", "dxBarButton36", 0},
    {TCommandKind::Bill, 133, 0, "@EXIST_OTHER", "dxBarButton38", 0},
    {TCommandKind::Bill, 190, 0, "@ACCOUNT_VOUCHER_EDIT", "dxBarButton82", 0},
    {TCommandKind::Bill, 191, 0, "@ACCOUNT_VOUCHER_QUERY", "dxBarButton83", 0},
    {TCommandKind::BaseInfo, 31, 0, "@BASE_FIXED_SORT", "dxBarButton40", 0},
    {TCommandKind::BaseInfo, 32, 0, "@BASE_FIXED_MODE", "dxBarButton41", 0},
    {TCommandKind::BaseInfo, 33, 0, "@BASE_FIXED_USE", "dxBarButton42", 0},
    {TCommandKind::BaseInfo, 51, 0, "@BASE_FIXED_ADD", "dxBarButton43", 0},
    {TCommandKind::BaseInfo, 52, 0, "@BASE_FIXED_DEC", "dxBarButton44", 0},
    {TCommandKind::Report, 53, 0, "@BASE_FIXED_WORK", "dxBarButton99", 0},
    {TCommandKind::Report, 351, 0, "@QUERY_FIXED_BILL", "dxBarButton102", 0},
    {TCommandKind::Report, 352, 0, "@QUERY_FIXED_DEPRECIATE", "dxBarButton103", 0},
    {TCommandKind::Report, 353, 0, "@QUERY_FIXED_PILE_DEPRECIATE", "dxBarButton104", 0},
    {TCommandKind::Report, 354, 0, "@QUERY_FIXED_WORK", "dxBarButton105", 0},
    {TCommandKind::Action, int(TAction::FixDep), 'D', "@FixDepDlgShow", "dxBarButton100", 0},
    {TCommandKind::BaseInfo, 58, 0, "@BASE_WAGE_ITEM", "dxBarButton47", 0},
    {TCommandKind::Report, 59, 0, "@WAGE_DATA_INPUT", "dxBarButton51", 0},
    {TCommandKind::Report, 356, 0, "@QUERY_WAGE_PRINT_BAR", "dxBarButton54", 0},
    {TCommandKind::Report, 357, 0, "@QUERY_WAGE_PRINT_TAB", "dxBarButton55", 0},
    {TCommandKind::Report, 358, 0, "@QUERY_WAGE_PRINT_SUM", "dxBarButton48", 0},
    {TCommandKind::Report, 355, 0, "@QUERY_WAGE_LEARNING", "dxBarButton60", 0},
    {TCommandKind::Action, int(TAction::BillSetup), 200, "@BILL_ALL_SETUP", "dxBarButton61", 0},
    {TCommandKind::Action, int(TAction::UserLimit), 0, "@UserLimitShow", "dxBarButton98", 0},
    {TCommandKind::Action, int(TAction::SysReset), 0, "@SysReset", "dxBarButton67", 0},
    {TCommandKind::Action, int(TAction::SetFormStyle), 0, "@SetFormStyleShow", nullptr, 0},
    {TCommandKind::Action, int(TAction::ChangePassword), 0, "@CHANGE_PASSWORD", "dxBarButton97", 0},
    {TCommandKind::Action, int(TAction::BackupAccount), 0, "@BackUPAccountShow", "dxBarButton93", 0},
    {TCommandKind::Action, int(TAction::NewAccount), 0, nullptr, "dxBarButton1", 0},
    {TCommandKind::Action, int(TAction::OpenAccount), 0, nullptr, "dxBarButton2", 0},
    {TCommandKind::Action, int(TAction::CloseAccount), 0, nullptr, "dxBarButton3", 0},
    {TCommandKind::Action, int(TAction::AccountInfo), 0, nullptr, "dxBarButton92", 0},
    {TCommandKind::BaseInfo, 17, 0, nullptr, "dxBarButton9", 0},
    {TCommandKind::BaseInfo, 13, 0, nullptr, "dxBarButton12", 0},
    {TCommandKind::BaseInfo, 14, 0, nullptr, "dxBarButton13", 0},
    {TCommandKind::BaseInfo, 12, 0, nullptr, "dxBarButton14", 0},
    {TCommandKind::BaseInfo, 43, 0, nullptr, "dxBarButton15", 0},
    {TCommandKind::BaseInfo, 18, 0, nullptr, "dxBarButton16", 0},
    {TCommandKind::BaseInfo, 19, 0, nullptr, "dxBarButton17", 0},
    {TCommandKind::BaseInfo, 20, 0, nullptr, "dxBarButton18", 0},
    {TCommandKind::Bill, 116, 0, nullptr, "dxBarButton59", 0},
    {TCommandKind::Bill, 125, 0, nullptr, "dxBarButton137", 0},
    {TCommandKind::Bill, 126, 0, nullptr, "dxBarButton138", 0},
    {TCommandKind::Bill, 123, 0, nullptr, "dxBarButton57", 0},
    {TCommandKind::Bill, 124, 0, nullptr, "dxBarButton56", 0},
    {TCommandKind::Bill, 131, 0, nullptr, "dxBarButton50", 0},
    {TCommandKind::BaseInfo, 56, 0, nullptr, "dxBarButton45", 0},
    {TCommandKind::BaseInfo, 57, 0, nullptr, "dxBarButton46", 0},
    {TCommandKind::Report, 41, 1, nullptr, "dxBarButton62", 0},
    {TCommandKind::Report, 42, 1, nullptr, "dxBarButton63", 0},
    {TCommandKind::Report, 43, 1, nullptr, "dxBarButton64", 0},
    {TCommandKind::Report, 44, 1, nullptr, "dxBarButton65", 0},
    {TCommandKind::Report, 45, 1, nullptr, "dxBarButton66", 0},
    {TCommandKind::Report, 311, 0, nullptr, "dxBarButton117", 0},
    {TCommandKind::Report, 313, 0, nullptr, "dxBarButton118", 0},
    {TCommandKind::Report, 312, 0, nullptr, "dxBarButton119", 0},
    {TCommandKind::Report, 314, 0, nullptr, "dxBarButton120", 0},
    {TCommandKind::Report, 316, 0, nullptr, "dxBarButton121", 0},
    {TCommandKind::Report, 315, 0, nullptr, "dxBarButton122", 0},
    {TCommandKind::Report, 333, 0, nullptr, "dxBarButton68", 0},
    {TCommandKind::Report, 336, 0, nullptr, "dxBarButton91", 0},
    {TCommandKind::Report, 332, 0, nullptr, "dxBarButton69", 0},
    {TCommandKind::Report, 335, 0, nullptr, "dxBarButton90", 0},
    {TCommandKind::Report, 331, 0, nullptr, "dxBarButton70", 0},
    {TCommandKind::Report, 334, 0, nullptr, "dxBarButton89", 0},
    {TCommandKind::Report, 323, 0, nullptr, "dxBarButton72", 0},
    {TCommandKind::Report, 326, 0, nullptr, "dxBarButton88", 0},
    {TCommandKind::Report, 321, 0, nullptr, "dxBarButton73", 0},
    {TCommandKind::Action, int(TAction::HomePage), 0, nullptr, "dxBarButton109", 0},
    {TCommandKind::Action, int(TAction::Mail), 0, nullptr, "dxBarButton114", 0},
    {TCommandKind::BaseInfo, 15, 0, nullptr, "dxBarButton19", 0},
    {TCommandKind::BaseInfo, 46, 0, nullptr, "dxBarButton81", 0},
    {TCommandKind::Report, 324, 0, nullptr, "dxBarButton87", 0},
    {TCommandKind::Report, 322, 0, nullptr, "dxBarButton74", 0},
    {TCommandKind::Report, 325, 0, nullptr, "dxBarButton86", 0},
    {TCommandKind::Report, 341, 0, nullptr, "dxBarButton80", 0},
    {TCommandKind::Report, 343, 0, nullptr, "dxBarButton78", 0},
    {TCommandKind::Report, 342, 0, nullptr, "dxBarButton79", 0},
    {TCommandKind::Action, int(TAction::StartAccountSet), 0, nullptr, "dxBarButton116", 0},
    {TCommandKind::Action, int(TAction::BackupAccount), 1, nullptr, "dxBarButton94", 0},
    {TCommandKind::Action, int(TAction::BackupAccount), 2, nullptr, "dxBarButton95", 0},
    {TCommandKind::Report, 361, 0, nullptr, "dxBarButton134", 0},
    {TCommandKind::Action, int(TAction::ChangeOperator), 0, nullptr, "dxBarButton96", 0},
    {TCommandKind::Action, int(TAction::FixDep), 'U', nullptr, "dxBarButton101", 0},
    {TCommandKind::Action, int(TAction::ImportDatabase), 0, nullptr, "dxBarButton107", 0},
    {TCommandKind::Action, int(TAction::CompactAccount), 0, nullptr, "dxBarButton106", 0},
    {TCommandKind::Action, int(TAction::SetFormStyle), 1, nullptr, "dxBarButton71", 0},
    {TCommandKind::Action, int(TAction::NotYet), 0, nullptr, "dxBarButton110,dxBarButton111,dxBarButton112,dxBarButton113", 0},
    {TCommandKind::Action, int(TAction::Help), 0, nullptr, "dxBarButton75", 0},
    {TCommandKind::Report, 301, 0, nullptr, "dxBarButton76", 0},
    {TCommandKind::Report, 302, 0, nullptr, "dxBarButton124", 0},
    {TCommandKind::Report, 345, 0, nullptr, "dxBarButton126", 2},
    {TCommandKind::Report, 346, 0, nullptr, "dxBarButton127", 3},
    {TCommandKind::Report, 347, 0, nullptr, "dxBarButton128", 0},
    {TCommandKind::Report, 348, 0, nullptr, "dxBarButton129", 0},
    {TCommandKind::Bill, 142, 0, nullptr, "dxBarButton131", 0},
    {TCommandKind::Bill, 140, 0, nullptr, "dxBarButton132", 0},
    {TCommandKind::Bill, 141, 0, nullptr, "dxBarButton133", 0},
    {TCommandKind::Bill, 182, 0, nullptr, "dxBarButton58", 0},
    {TCommandKind::Action, int(TAction::SwitchBig5), 0, nullptr, "dxBarButton108", 0},
    {TCommandKind::Action, int(TAction::About), 0, nullptr, "dxBarButton77", 0},
    {TCommandKind::Action, int(TAction::SqlConsole), 0, nullptr, "dxBarButton85", 0},
    {TCommandKind::Action, int(TAction::Exit), 0, nullptr, "dxBarButton4", 0},
    {TCommandKind::BaseInfo, 22, 0, nullptr, "dxBarButton84", 0},
    {TCommandKind::Report, 303, 1, nullptr, "dxBarButton130", 0},
    {TCommandKind::Report, 304, 1, nullptr, "dxBarButton136", 0},
    {TCommandKind::Bill, 186, 0, nullptr, "dxBarButton141", 0},
};

}  // namespace

// Returns the table itself, not a copy, so callers see the rows in the order the lookups test
// them.
const std::vector<TCommand>& Commands() { return kCommands; }

// Searches every row in turn and takes the first row whose button list names the item. If a button
// appeared in two rows, only the earlier row would ever run.
const TCommand* MenuCommand(const QString& ItemName)
{
    // Rows with no buttons are skipped, such as the 114 sale bill, which is reached only from the
    // desktop page. Each list is split on commas and compared whole and case-sensitively. So
    // "dxBarButton1" matches only the NewAccount row and not "dxBarButton10", and "dxBarButton112"
    // finds the NotYet row, which lists four buttons.
    for (const TCommand& command : kCommands)
        if (command.menuItems &&
            QString::fromLatin1(command.menuItems).split(QLatin1Char(',')).contains(ItemName))
            return &command;
    return nullptr;
}

// Any text around the token, such as a scheme or query part of the URL, does not stop the match.
const TCommand* WebCommand(const QString& URL)
{
    // The substring test runs in table order. A URL holding "@BASE_WARE_SORT" also contains
    // "@BASE_WARE", so only the earlier row keeps it from opening base info 44 instead of 16. Rows
    // without a token never match, and neither does an empty URL.
    for (const TCommand& command : kCommands)
        if (command.token && URL.contains(QLatin1String(command.token), Qt::CaseSensitive))
            return &command;
    return nullptr;
}

// Balloon lines map to rows by their alert field: 1 opens report 301 with argument 1, 2 opens
// report 345 and 3 opens report 346.
const TCommand* AlertCommand(int Line)
{
    for (const TCommand& command : kCommands)
        if (Line != 0 && command.alert == Line)
            return &command;
    return nullptr;
}

// Decided by the row's kind alone for base info, bills and reports, and by the action for the
// rest; the argument never matters.
bool NeedsAccountSet(const TCommand& Command)
{
    // Every base-info, bill and report window counts as needing the set, whatever its code.
    if (Command.kind != TCommandKind::Action)
        return true;
    // action() only casts code; the cast is meaningful here because action rows store int(TAction)
    // in code.
    switch (Command.action()) {
    case TAction::AccountInfo:
    case TAction::StartAccountSet:
    case TAction::ImportDatabase:
    // Both the 'D' and the 'U' rows land here, since the argument is not looked at.
    case TAction::FixDep:
    case TAction::SqlConsole:
    // BillSetup needs the set whatever layout kind its argument names, 200 included.
    case TAction::BillSetup:
    case TAction::SysReset:
    case TAction::ChangePassword:
    case TAction::UserLimit:
    case TAction::ChangeOperator:
        // True covers ten actions, SqlConsole and ImportDatabase among them, while the restore and
        // upgrade pages of the backup rows fall to the default.
        return true;
    // Every action not listed, including Count and any TAction added later, is taken as not
    // needing a set. A new action that works on the set's data must be added to the list above.
    default:
        return false;
    }
}
