/*
 * Opens windows by entry kind and function code. The three dispatchers pack their arguments into a
 * TWindowRequest, pass it to OpenWindow and return the pick result as text. OpenWindow checks the
 * operator's right first and only then looks up the registered window, so a refused code never
 * reaches the registry's open function. The short overloads discard the result.
 */
#include "frame/base/dispatch.h"

#include "frame/base/messages.h"
#include "frame/core/user_limit.h"

void ShowWindowNotBuilt() { ShowInfo(QStringLiteral("内部参数出错,请与开发商联系！")); }

TPickResult OpenWindow(const TWindowRequest& Request)
{
    const TWindowRegistry& registry = WindowRegistry();
    // The right is checked before the lookup, so an unregistered code without the right gets the
    // no-right message.
    if (!CheckUserLimit(registry.rightCode(Request.entry, Request.code))) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此功能！"));
        return {};
    }
    const TWindowRegistration* found = registry.find(Request.entry, Request.code);
    // A bill code outside every registered range opens nothing.
    if (!found && Request.entry == TWindowEntry::Bill)
        return {};
    // A registration without an open function is answered in the same way as a code that is not
    // registered.
    if (!found || !found->open) {
        ShowWindowNotBuilt();
        return {};
    }
    return found->open(Request);
}

void OpenBaseInfo(int Code, int Select, const QString& Filter, int WithBatch, int AutoPickSingle,
                  const QString& ExtraWhere, QString& Result)
{
    TWindowRequest request;
    request.entry = TWindowEntry::BaseInfo;
    request.code = Code;
    request.mode = Select;
    // Select is kept as the mode, and the value 1 also turns on pick mode; the integer switches
    // count as on only when they equal exactly 1.
    request.pick = Select == 1;
    request.filter = Filter;
    request.withBatch = WithBatch == 1;
    request.autoPickSingle = AutoPickSingle == 1;
    request.extraWhere = ExtraWhere;
    Result = OpenWindow(request).toText();
}

void OpenBill(int Code, int BillIDOrSelect, bool Flag, QString& Result)
{
    TWindowRequest request;
    request.entry = TWindowEntry::Bill;
    request.code = Code;
    request.mode = BillIDOrSelect;
    // The second argument serves as both mode and pick flag; the value 1 turns on pick mode.
    request.pick = BillIDOrSelect == 1;
    request.flag = Flag;
    Result = OpenWindow(request).toText();
}

void OpenReport(int Code, int Kind, const QString& Filter, QString& Result)
{
    TWindowRequest request;
    request.entry = TWindowEntry::Report;
    request.code = Code;
    request.mode = Kind;
    request.filter = Filter;
    Result = OpenWindow(request).toText();
}

// Same dispatch as the full form, with batch, auto-pick and the extra condition off and the result
// thrown away.
void OpenBaseInfo(int Code, int Select, const QString& Filter)
{
    QString result;
    OpenBaseInfo(Code, Select, Filter, 0, 0, QString(), result);
}

void OpenBill(int Code, int BillIDOrSelect, bool Flag)
{
    QString result;
    OpenBill(Code, BillIDOrSelect, Flag, result);
}

void OpenReport(int Code, int Kind, const QString& Filter)
{
    QString result;
    OpenReport(Code, Kind, Filter, result);
}
