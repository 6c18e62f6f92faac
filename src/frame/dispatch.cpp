/*
 * Routes a function code to the window that serves it. Each entry point maps the code to the code
 * whose right governs it and shows the refusal when CheckUserLimit denies it. It then picks a
 * registered show function by code or range, and shows an internal error when that function is
 * empty. Simple master-data kinds come from a fixed table and open as a BaseInfo query filtered by
 * Mode. Result is cleared first, so any refusal leaves it empty.
 */
#include "frame/dispatch.h"

#include "frame/messages.h"
#include "frame/core/user_limit.h"

namespace {

const QString kNoRight = QStringLiteral("对不起，你没有权限使用此功能！");
const QString kInternalError = QStringLiteral("内部参数出错,请与开发商联系！");

// Each entry holds the code, the BaseInfo columns shown, their captions in the same
// comma-separated order, the window title and the choices of the third column.
const TBaseInfoKind kBaseInfoKinds[] = {
    {11, "Name1", "地区名称", "基础资料-地区", ""},
    {12, "Name1,Name2", "部门名称,说明", "基础资料-部门", ""},
    {13, "Name1,Name2", "类别名称,说明", "基础资料-员工类别", ""},
    {14, "Name1", "学历名称", "基础资料-学历", ""},
    {15, "Name1,Name2,Name3", "账户名称,银行全名,银行账号", "基础资料-现金银行", ""},
    {16, "Name1,Name2", "类别名称,说明", "基础资料-商品分类", ""},
    {17, "Name1,Name2", "计量单位,说明", "基础资料-商品单位", ""},
    {18, "Name1,Name2,Name3", "付款方式,银行,说明", "基础资料-收付款方式", ""},
    {19, "Name1,Name2,Name3", "币种名称,对人民币汇率,说明", "基础资料-外币种类", ""},
    {20, "Name1,Name2,Name3", "名称,说明,收入支出", "基础资料-收入支出类别", "核算收入,核算支出"},
    {21, "Name1,Name2", "类型名称,说明", "基础资料-库存变动类型", ""},
    {22, "Name1", "说明、摘要", "基础资料-说明摘要", ""},
    {31, "Name1,Name2", "类别名称,说明", "基础资料-固定资产类别", ""},
    {32, "Name1,Name2,Name3", "方式名称,说明,增减方式", "基础资料-固定资产增减方式", "固定资产增加,固定资产减少"},
    {33, "Name1,Name2,Name3", "使用状况名称,说明,是否计提折旧", "基础资料-固定资产使用状况", "计提折旧,不计提折旧"},
    {56, "Name1", "工种", "基础资料-计件工种", ""},
};

bool isComplexKind(int code)
{
    // Codes 41–46, 51, 52, 57, 58 and 112 go to the complex list window instead of the simple
    // table.
    return (code >= 41 && code <= 46) || code == 51 || code == 52 || code == 57 || code == 58 || code == 112;
}

// Checks the right; shows the refusal and returns false when it is missing.
bool allowed(int rightCode)
{
    if (CheckUserLimit(rightCode))
        return true;
    ShowInfo(kNoRight);
    return false;
}

// A window that is not part of this build yet: refused like an unknown code.
template <typename Fn>
bool available(const Fn& fn)
{
    // An empty std::function means no window registered itself for this kind; calling it would
    // throw std::bad_function_call, so the call is refused first.
    if (fn)
        return true;
    ShowInfo(kInternalError);
    return false;
}

}  // namespace

TWindowOpeners& WindowOpeners()
{
    static TWindowOpeners openers;
    return openers;
}

const TBaseInfoKind* FindBaseInfoKind(int Code)
{
    for (const TBaseInfoKind& kind : kBaseInfoKinds)
        if (kind.code == Code)
            return &kind;
    return nullptr;
}

// For example, 23 checks right 44; every other code checks itself.
int BaseInfoRightCode(int Code) { return Code == 23 ? 44 : Code; }

int BillRightCode(int Code)
{
    // Each list range shares the right of its last code: 153 checks 156, and 170 checks 182.
    if (Code >= 151 && Code <= 156)
        return 156;
    if (Code >= 161 && Code <= 168)
        return 168;
    if (Code >= 169 && Code <= 182)
        return 182;
    if (Code >= 183 && Code <= 186)
        return 186;
    return Code;
}

void OpenBaseInfo(int Code, int Select, const QString& Filter, int WithBatch, int AutoPickSingle,
                  const QString& ExtraWhere, QString& Result)
{
    Result.clear();
    // The right is checked before the kind is looked up, so an unknown code without a right gets
    // the refusal, not the internal error.
    if (!allowed(BaseInfoRightCode(Code)))
        return;
    const TWindowOpeners& open = WindowOpeners();
    if (const TBaseInfoKind* kind = FindBaseInfoKind(Code)) {
        if (!available(open.ShowBaseInfo))
            return;
        // Code matched a table entry here, so only its digits enter the statement.
        const QString sql = QStringLiteral("SELECT * FROM BaseInfo WHERE Mode=") + QString::number(Code);
        open.ShowBaseInfo(sql, QString::fromUtf8(kind->fields), QString::fromUtf8(kind->captions),
                          QString::fromUtf8(kind->choices), QString::fromUtf8(kind->title), Filter, Code, Select,
                          Result);
    } else if (Code == 23) {
        if (!available(open.ShowBase1Info))
            return;
        // Filter holds the goods ID; only digits are spliced into the statement.
        bool isNumber = false;
        const qlonglong wareId = Filter.trimmed().toLongLong(&isNumber);
        const QString sql =
            QStringLiteral(" SELECT Ws.ID,0 as TreeParent, W.UserCode, W.Name, WS.Number, WS.Price, "
                           "Sum(WS.Number*WS.Price) AS SumTotal, WS.Order FROM Ware AS W INNER JOIN WareStock "
                           "AS WS ON W.ID = WS.WareID WHERE W.ID=") +
            QString::number(isNumber ? wareId : 0) +
            QStringLiteral(" GROUP BY Ws.ID,W.UserCode, W.Name, WS.Number, WS.Price, WS.Order");
        open.ShowBase1Info(sql, QStringLiteral("Order,UserCode,Name,Number,Price,SumTotal"),
                           QStringLiteral("批次,商品编号,名称,数量,单价,金额"), QStringLiteral("WareStock"),
                           QStringLiteral("Order"), QStringLiteral("库存商品批次选择"), Code, Select, Result);
    } else if (isComplexKind(Code)) {
        if (!available(open.ShowBase2Info))
            return;
        open.ShowBase2Info(Code, Select, Filter, WithBatch, AutoPickSingle, ExtraWhere, Result);
    } else {
        ShowInfo(kInternalError);
    }
}

void OpenBill(int Code, int BillIDOrSelect, bool Flag, QString& Result)
{
    Result.clear();
    if (!allowed(BillRightCode(Code)))
        return;
    const TWindowOpeners& open = WindowOpeners();
    // Bill lists are tested first, then editors for 101–119 and 121–144; a code outside every
    // range opens nothing and shows no message.
    if (Code >= 151 && Code <= 186) {
        if (available(open.ShowBillQuery))
            open.ShowBillQuery(Code, BillIDOrSelect, Flag, Result);
    } else if (Code >= 101 && Code <= 119) {
        if (available(open.ShowBillEdit))
            open.ShowBillEdit(Code, BillIDOrSelect, Result);
    } else if (Code >= 121 && Code <= 144) {
        if (available(open.ShowExistBillEdit))
            open.ShowExistBillEdit(Code, BillIDOrSelect, Result);
    } else if (Code == 190) {
        if (available(open.ShowAccountVoucher))
            open.ShowAccountVoucher(190);
    } else if (Code == 191) {
        if (available(open.ShowAccountQuery))
            open.ShowAccountQuery(191, BillIDOrSelect, Flag);
    }
}

void OpenReport(int Code, int Kind, const QString& Filter, QString& Result)
{
    Result.clear();
    // Reports have no governing range: each report code checks its own right.
    if (!allowed(Code))
        return;
    const TWindowOpeners& open = WindowOpeners();
    if (available(open.ShowReadQuery))
        open.ShowReadQuery(Code, Kind, Filter, Result);
}

void OpenBaseInfo(int Code, int Select, const QString& Filter)
{
    // The result is discarded; the refusal and error messages still show.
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
