/*
 * Starts the account set, which ends its opening period. StartAccountSet checks right 367, reads
 * the stored "StartAccount" setting into the shared AccountStarted flag and asks for confirmation.
 * It then calls StartAccountData, which copies the opening stock and writes the setting in one
 * transaction. After that it re-reads the flag and rebuilds the menus from it.
 */
#include "frame/account_start.h"

#include "frame/data_module.h"
#include "frame/db_services.h"
#include "frame/login_state.h"
#include "frame/main_menu_items.h"
#include "frame/messages.h"
#include "frame/text_convert.h"
#include "frame/user_limit.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/message_service.h"

void StartAccountData(db::Connection& accountSet)
{
    // Commit is reached only when none of the three exec calls throws.
    db::Transaction transaction(accountSet);
    accountSet.exec(QStringLiteral("INSERT INTO WareStock (WareID, DepotID, [Number], Price, Total, [Order], [Initial]) "
                                   "SELECT WareID, DepotID, [Number], Price, Total, [Order], [Initial] FROM WareStock0"));
    // Deleting before inserting leaves exactly one StartAccount row, even if several existed.
    accountSet.exec(QStringLiteral("DELETE FROM SystemIni WHERE sName='StartAccount'"));
    accountSet.exec(QStringLiteral("INSERT INTO SystemIni (sName, sValue) VALUES ('StartAccount', '-1')"));
    transaction.commit();
}

int StartAccountSet(bool Confirm)
{
    // A missing right is the only path that returns 0.
    if (!CheckUserLimit(367)) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此功能！"));
        return 0;
    }
    // With Confirm false, only the right is tested.
    if (!Confirm)
        return 1;
    db::Connection& account = frmData->ADOConnet;
    AccountStarted = TextToBool(GetSysIni(account, QStringLiteral("StartAccount")));
    if (AccountStarted) {
        ShowInfo(QStringLiteral("系统账套已经启用！"));
        return 1;
    }
    if (ShowMsg(QStringLiteral("启用账套之前请先设置期初数据，完整的期初数据\r更能全面方便的管理您的资料，启用账套后将不能\r"
                               "再回到期初，你确定要启用账套吗？"),
                QStringLiteral("提示"), ui::msg::OkCancel)
        != ui::msg::IdOk)
        return 1;
    try {
        StartAccountData(account);
    } catch (const db::DbError& error) {
        ui::showErrorBox(error);
        return 1;
    }
    // The flag is re-read after the commit. MainBarManager may return null, and then the menus are
    // left as they are.
    AccountStarted = TextToBool(GetSysIni(account, QStringLiteral("StartAccount")));
    if (ui::BarManager* bars = MainBarManager()) {
        ApplyUserLimit(*bars);
        ApplyStartAccountMenu(*bars);
    }
    return 1;
}
