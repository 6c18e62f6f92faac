/*
 * When any of the three alert settings of the open account is on, asks once through the agent
 * dialog which alert to view and runs the command mapped to the answer; result stays 0 when none
 * is on.
 */
#include "frame/look/startup_alerts.h"

#include "frame/look/agent_dialog.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "frame/base/run_command.h"

void ShowStartupAlerts()
{
    if (!frmData)
        return;
    int result = 0;
    for (const char* key : {"StockAnnunct", "ARAnnunct", "APAnnunct"})
        if (TextToBool(GetSysIni(frmData->ADOConnet, QString::fromLatin1(key)))) {
            result = ShowAgentDialog(QStringLiteral("查看商品库存报警,查看应收款报警,查看应付款报警"), 255);
            break;
        }
    if (const TCommand* command = AlertCommand(result))
        RunCommand(*command);
}
