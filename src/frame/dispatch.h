#pragma once

#include <QString>
#include <functional>

// Opening windows by function code. The dispatchers check the operator's right
// to the code (CheckUserLimit) and open the window that serves it; refused:
// "对不起，你没有权限使用此功能！". The windows of master data, bills and
// reports register their show functions here at start-up, so the frame does
// not depend on them.

// Master data: pick mode returns the chosen name (simple lists), ID (complex
// lists; "ID,batch" when picked with the batch; "0" for 全部) or batch number.
void OpenBaseInfo(int Code, int Select, const QString& Filter, int WithBatch, int AutoPickSingle,
                  const QString& ExtraWhere, QString& Result);
// Bills (ID 0 = a new bill), bill lists (second argument: select mode) and vouchers.
void OpenBill(int Code, int BillIDOrSelect, bool Flag, QString& Result);
// The report window with a report code and a kind.
void OpenReport(int Code, int Kind, const QString& Filter, QString& Result);

// Convenience forms for callers that do not read the result.
void OpenBaseInfo(int Code, int Select = 0, const QString& Filter = QString());
void OpenBill(int Code, int BillIDOrSelect = 0, bool Flag = false);
void OpenReport(int Code, int Kind = 0, const QString& Filter = QString());

// The code whose right governs a code: list kinds are granted by the button of
// their all-bills list, the batch picker by 商品资料.
int BillRightCode(int Code);
int BaseInfoRightCode(int Code);

// One simple master-data kind kept in table BaseInfo.
struct TBaseInfoKind {
    int code;
    const char* fields;
    const char* captions;
    const char* title;
    const char* choices;  // choices of the third column, empty when none
};
// The simple kind of a code, nullptr when the code is not a simple kind.
const TBaseInfoKind* FindBaseInfoKind(int Code);

// The show functions the dispatchers call, registered by the windows.
struct TWindowOpeners {
    // Simple list (BaseInfo): SQL, fields, captions, choices, title, filter, code, select, result.
    std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&,
                       const QString&, int, int, QString&)>
        ShowBaseInfo;
    // Stock-batch picker: SQL, fields, captions, table, editable field, title, code, select, result.
    std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&,
                       const QString&, int, int, QString&)>
        ShowBase1Info;
    // Complex list: code, select, filter, with batch, auto-pick single, extra where, result.
    std::function<void(int, int, const QString&, int, int, const QString&, QString&)> ShowBase2Info;
    // Bill list: code, select, flag, result.
    std::function<void(int, int, bool, QString&)> ShowBillQuery;
    // Purchase and sales bill editor, stock and money bill editor: code, bill ID, result.
    std::function<void(int, int, QString&)> ShowBillEdit;
    std::function<void(int, int, QString&)> ShowExistBillEdit;
    // Voucher entry (code) and voucher query (code, select, flag).
    std::function<void(int)> ShowAccountVoucher;
    std::function<void(int, int, bool)> ShowAccountQuery;
    // Report window: code, kind, filter, result.
    std::function<void(int, int, const QString&, QString&)> ShowReadQuery;
};
TWindowOpeners& WindowOpeners();
