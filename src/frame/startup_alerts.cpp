/*
 * After the first login, offers the stock, receivable and payable alerts in one agent dialog and
 * opens the report for the choice made.
 */
#include "frame/startup_alerts.h"

#include "frame/agent_dialog.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/dispatch.h"
#include "frame/core/text_convert.h"

void ShowStartupAlerts()
{
    // Without the data module there is no connection to read the switches from, so nothing is
    // shown.
    if (!frmData)
        return;
    int result = 0;
    // The dialog is shown at most once, as soon as any of the three switches is set; for example,
    // with only ARAnnunct on, all three choices are still offered.
    for (const char* key : {"StockAnnunct", "ARAnnunct", "APAnnunct"})
        if (TextToBool(GetSysIni(frmData->ADOConnet, QString::fromLatin1(key)))) {
            result = ShowAgentDialog(QStringLiteral("查看商品库存报警,查看应收款报警,查看应付款报警"), 255);
            break;
        }
    // Any other result, including the 0 left when no switch is set, opens nothing.
    switch (result) {
    case 1:
        OpenReport(301, 1, QString());
        break;
    case 2:
        OpenReport(345, 0, QString());
        break;
    case 3:
        OpenReport(346, 0, QString());
        break;
    default:
        break;
    }
}
