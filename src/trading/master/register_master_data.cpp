/*
 * Fills the dispatcher's WindowOpeners table with three lambdas that call ShowBaseInfo,
 * ShowBase1Info and ShowBase2Info and write the returned text into the caller's result. Each
 * lambda only reorders arguments, so the opener signatures and the Show functions can keep
 * different parameter orders.
 */
#include "trading/master/register_master_data.h"

#include "frame/dispatch.h"
#include "trading/master/base1_info_form.h"
#include "trading/master/base2_info_form.h"
#include "trading/master/base_info_form.h"

void RegisterMasterDataWindows()
{
    TWindowOpeners& open = WindowOpeners();
    open.ShowBaseInfo = [](const QString& sql, const QString& fields, const QString& captions, const QString& choices,
                           const QString& title, const QString& filter, int code, int select, QString& result) {
        // For example, choices arrives fourth but goes last, and select and code move ahead of
        // filter and title.
        result = ShowBaseInfo(sql, fields, captions, select, code, filter, title, choices);
    };
    open.ShowBase1Info = [](const QString& sql, const QString& fields, const QString& captions, const QString& table,
                            const QString& editFields, const QString& title, int code, int select, QString& result) {
        result = ShowBase1Info(sql, fields, captions, select, code, title, editFields, table);
    };
    open.ShowBase2Info = [](int code, int select, const QString& filter, int withBatch, int autoPick,
                            const QString& extraWhere, QString& result) {
        result = ShowBase2Info(code, select, filter, withBatch, autoPick, extraWhere);
    };
}
