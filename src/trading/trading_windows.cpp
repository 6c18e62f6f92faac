/*
 * Registers the trading windows in a TWindowRegistry: master-data lists by code, bill editors and
 * bill lists by code ranges, and two forwarder hooks. Each opener takes a TWindowRequest and
 * returns a TPickResult, with pick requests mapped to select mode 1 and others to 0. Simple lists
 * take their SQL and field texts from the base-info kind table, the batch picker uses fixed
 * constants, and complex lists pass the request straight to ShowBase2Info.
 */
#include "trading/trading_windows.h"

#include "frame/core/window_registry.h"
#include "frame/base/forwarders.h"
#include "trading/bill_edit.h"
#include "trading/bill_query_form.h"
#include "trading/exist_bill_edit.h"
#include "trading/bill_setup_form.h"
#include "trading/base_info_kinds.h"
#include "trading/core/bill_numbering.h"
#include "trading/master/base1_info_form.h"
#include "trading/master/base2_info_form.h"
#include "trading/master/base_info_form.h"

namespace {

// A pick request opens the list in select mode 1; any other request uses 0.
int selectMode(const TWindowRequest& request) { return request.pick ? 1 : 0; }

TPickResult openSimpleList(const TWindowRequest& request)
{
    const TBaseInfoKind* kind = FindBaseInfoKind(request.code);
    // A code missing from the kind table gives an empty result, and no window opens.
    if (!kind)
        return {};
    return TPickResult::text(ShowBaseInfo(BaseInfoKindSql(request.code), QString::fromUtf8(kind->fields),
                                          QString::fromUtf8(kind->captions), selectMode(request), request.code,
                                          request.filter, QString::fromUtf8(kind->title),
                                          QString::fromUtf8(kind->choices)));
}

TPickResult openBatchPicker(const TWindowRequest& request)
{
    // The request filter is built into the SQL itself rather than passed as a separate filter.
    return TPickResult::text(ShowBase1Info(BatchPickerSql(request.filter), QString::fromUtf8(kBatchPickerFields),
                                           QString::fromUtf8(kBatchPickerCaptions), selectMode(request),
                                           request.code, QString::fromUtf8(kBatchPickerTitle),
                                           QString::fromUtf8(kBatchPickerEditField),
                                           QString::fromUtf8(kBatchPickerTable)));
}

TPickResult openComplexList(const TWindowRequest& request)
{
    return TPickResult::text(ShowBase2Info(request.code, selectMode(request), request.filter,
                                           request.withBatch ? 1 : 0, request.autoPickSingle ? 1 : 0,
                                           request.extraWhere));
}

}  // namespace

void RegisterTradingWindows(TWindowRegistry& Registry)
{
    using E = TWindowEntry;
    // Master data: simple lists, the batch picker, complex lists. The
    // fixed-asset lists (51, 52) open without their editors for now.
    for (const TBaseInfoKind* kind = BaseInfoKindsBegin(); kind != BaseInfoKindsEnd(); ++kind)
        Registry.add(E::BaseInfo, kind->code, openSimpleList);
    // Code 23 needs the right of 44, just as each bill list below needs the right of its last
    // code.
    Registry.add(E::BaseInfo, 23, openBatchPicker, 44);
    // One entry covers codes 41 to 46, with 0 for no extra right.
    Registry.add({E::BaseInfo, 41, 46, 0, openComplexList});
    for (int code : {51, 52, 57, 58, 112})  // 112: goods held in one warehouse, right of 销售单
        Registry.add(E::BaseInfo, code, openComplexList);

    // Bill editors and bill lists; a list kind needs the right of its all-bills list.
    Registry.add({E::Bill, 101, 119, 0, {}});
    Registry.add({E::Bill, 121, 144, 0, {}});
    // the editors open a bill by ID (0 = a new bill) and return nothing
    Registry.add({E::Bill, 101, 116, 0, [](const TWindowRequest& request) {
                      QString result;
                      // The editor's result text is dropped, and an empty TPickResult goes back to
                      // the caller.
                      ShowBillEdit(request.code, request.mode, result);
                      return TPickResult();
                  }});
    // Both sub-ranges open existing bills through ShowExistBillEdit.
    for (auto [first, last] : {std::pair{121, 133}, std::pair{140, 142}})
        Registry.add({E::Bill, first, last, 0, [](const TWindowRequest& request) {
                          QString result;
                          ShowExistBillEdit(request.code, request.mode, result);
                          return TPickResult();
                      }});
    const TWindowOpener billList = [](const TWindowRequest& request) {
        return TPickResult::text(ShowBillQuery(request.code, request.mode, request.flag));
    };
    // Each list range needs the right of its last code; for example, 151-155 needs 156.
    Registry.add({E::Bill, 151, 156, 156, billList});
    Registry.add({E::Bill, 161, 168, 168, billList});
    Registry.add({E::Bill, 169, 182, 182, billList});
    Registry.add({E::Bill, 183, 186, 186, billList});

    ForwarderHooks().ShowBillSetupForm = ShowBillSetupForm;
    // The account options show a sample number of the format being edited.
    ForwarderHooks().BillNumberSample = [](int mode, const QString& separator, const QString& counter,
                                           const QString& custom, const QString& layout) {
        QString number;
        // The number comes back through the out parameter and is returned as the sample text.
        BuildBillNumber(mode, 0, separator, counter, custom, layout, number);
        return number;
    };
}
