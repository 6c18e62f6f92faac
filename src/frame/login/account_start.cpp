/*
 * Starts the account set. It checks the operator's right, reads the StartAccount setting from the
 * open set, asks for confirmation and runs StartAccountData. Afterwards it rereads the setting and
 * reapplies the menu state. A database error is shown, and AccountStarted keeps the value read
 * before.
 */
#include "frame/login/account_start.h"

#include "frame/core/account_start_data.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "frame/core/user_limit.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/message_service.h"

int StartAccountSet(bool Confirm)
{
    if (!CheckUserLimit(367)) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此功能！"));
        return 0;
    }
    // Without Confirm, only the right is checked: the caller gets 1 and nothing is started.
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
    // The flag is read back from the set rather than set to true, so it matches what the set now
    // holds.
    AccountStarted = TextToBool(GetSysIni(account, QStringLiteral("StartAccount")));
    ApplyUserLimit(CurMenuState());
    ApplyStartAccountMenu(CurMenuState());
    if (const auto& view = MenuStateView())
        view(CurMenuState());
    return 1;
}
