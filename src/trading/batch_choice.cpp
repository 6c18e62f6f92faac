#include "trading/batch_choice.h"

#include "frame/base/dispatch.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"

BatchChoice ChooseWareBatch(db::Connection& accountSet, int wareId, int depotId)
{
    const int outOrder = TextToInt(GetSysIni(accountSet, QStringLiteral("OutOrder")));
    return ChooseStockBatch(accountSet, wareId, outOrder, depotId, [wareId, depotId] {
        QString batch;
        // the picker lists the batches of the warehouse when there is one: "ware,warehouse"
        OpenBaseInfo(23, 1, QString::number(wareId) + (depotId >= 1 ? u',' + QString::number(depotId) : QString()), 0, 0,
                     QString(), batch);
        return TextToInt(batch);
    });
}
