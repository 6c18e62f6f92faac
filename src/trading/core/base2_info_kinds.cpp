/*
 * Keeps a fixed table of master-data kinds keyed by code and builds each kind's list SQL and
 * search filter. FindBase2InfoKind returns a row of that table for a code. Base2InfoQuery picks a
 * query for the same code; goods and unit queries are assembled by helpers. Base2InfoSearchFilter
 * turns a typed text into a dataset filter whose shape depends on the code and the text's kind.
 */
#include "trading/core/base2_info_kinds.h"

#include "frame/core/text_convert.h"
#include "platform/db/sql_quote.h"

#include <QStringList>

namespace {

// Codes 44 and 112 share fields, captions, widths and table. They differ only in the query
// Base2InfoQuery gives them.
const TBase2InfoKind kKinds[] = {
    {41, "基础资料-客户", "UserCode,Name,LinkMan,Phone,PhoneFax,Receive,OverARTotal",
     "用户编号,用户全名,联系人,联系电话,传真,期初应收款,当前应收款", "80,150,80,70,70,70,70", "Receive,OverARTotal",
     "unit"},
    {42, "基础资料-供应商", "UserCode,Name,LinkMan,Phone,PhoneFax,Payable,OverARTotal",
     "用户编号,用户全名,联系人,联系电话,传真,期初应付款,当前应付款", "80,150,80,70,70,70,70", "Payable,OverARTotal",
     "unit"},
    {43, "基础资料-员工", "UserCode,Name,ComeDate,Sex,Dept,Learning,Place,Phone,PhoneMove",
     "员工编号,员工名称,出生日期,性别,部门,学历,籍贯,电话,手机", "80,100,80,50,70,60,60,60,60", "", "Employe"},
    {44, "基础资料-商品",
     "UserCode,Name,Sort,Unit,Model,Spec,SumNumber,SumTotal,Pos_purch,Pos_Price,Up_Limit,Down_Limit",
     "商品编号,商品名称,商品分类,计量单位,型号,规格,存货数量,总金额,参考进价,参考售价,库存上限,库存下限",
     "80,120,70,70,70,70,70,70,70,70,70,70", "", "Ware"},
    {45, "基础资料-仓库", "UserCode,Name,PinYin,Address,Explain", "仓库编号,仓库名称,拼音编码,位置,说明",
     "80,150,70,100,100", "", "Depot"},
    {46, "基础资料-会计科目", "UserCode,Name,direction,CashFlow,Memo", "科目编号,科目名称,借贷方向,核算现金流量,备注",
     "80,120,70,80,100", "", "Subject"},
    {51, "基础资料-固定资产增加", "UserCode,Name,Spec,InDate,UseMonth,BornValue,NetValue",
     "资产编号,资产名称,规格型号,入账日期,使用月份,入账原值,净值", "80,120,70,70,70,70,70", "", "FixedAssets"},
    {52, "基础资料-固定资产减少", "FixedCode,FixedName,DecMode,DecDate,Income,Outlay,Why",
     "资产编号,资产名称,减少方式,清理日期,清理收入,清理费用,清理原因", "80,120,80,70,70,70,100", "",
     "FixedAssetsDec"},
    {57, "基础资料-工资工序", "WageOrder,WageKind,WagePrice", "工序名称,所属工种,工价", "150,120,120", "",
     "WageOrder"},
    {58, "基础资料-工资项目定义", "Name,Type,state,CanExp,Expression,Memo", "项目名称,类型,当前状态,使用公式,计算公式,备注",
     "120,80,90,90,150,150", "", "WageItem"},
    {112, "基础资料-商品",
     "UserCode,Name,Sort,Unit,Model,Spec,SumNumber,SumTotal,Pos_purch,Pos_Price,Up_Limit,Down_Limit",
     "商品编号,商品名称,商品分类,计量单位,型号,规格,存货数量,总金额,参考进价,参考售价,库存上限,库存下限",
     "80,120,70,70,70,70,70,70,70,70,70,70", "", "Ware"},
};

// Each column is both selected and grouped by, because every non-aggregate column must appear in
// GROUP BY.
const char* const kWareColumns[] = {"ID",        "TreeParent", "UserCode", "Name",     "ShortName",  "PinYin",
                                    "Model",     "Spec",       "Area",     "Type",     "Unit",       "Unit2",
                                    "Scale",     "Sort",       "BarCode",  "Pos_Price", "Pos_Purch", "ConstPrice",
                                    "Price1",    "Price2",     "Price3",   "Price4",   "Up_Limit",   "Down_Limit",
                                    "Memo",      "Use",        "Mode"};

QString goodsQuery(bool perWarehouse)
{
    QStringList columns;
    for (const char* column : kWareColumns)
        columns << QStringLiteral("W.") + QString::fromLatin1(column);
    // The same list feeds both SELECT and GROUP BY, so DepotID lands in both.
    if (perWarehouse)
        columns << QStringLiteral("WS.DepotID");
    const QString list = columns.join(QLatin1Char(','));
    return QStringLiteral("SELECT ") + list +
           QStringLiteral(",Sum(WS.Number) AS SumNumber,Sum(WS.Total) AS SumTotal FROM Ware AS W ") +
           (perWarehouse ? QStringLiteral("RIGHT JOIN") : QStringLiteral("LEFT JOIN")) +
           QStringLiteral(" WareStock AS WS ON W.ID = WS.WareID GROUP BY ") + list;
}

// The current balance is the opening amount (Receive for 41, Payable for 42) plus ARTotal minus
// DoARTotal. The code itself is the Mode value, which keeps customers and suppliers apart.
QString unitQuery(int code)
{
    const QString opening = code == 41 ? QStringLiteral("U.Receive") : QStringLiteral("U.Payable");
    return QStringLiteral(" SELECT U.*,(") + opening +
           QStringLiteral("+UM.ARTotal-UM.DoARTotal)as OverARTotal FROM Unit AS U LEFT JOIN UnitMoney AS UM ON "
                          "U.ID = UM.UnitID WHERE  U.Mode = ") +
           QString::number(code);
}

}  // namespace

const TBase2InfoKind* FindBase2InfoKind(int Code)
{
    // Returns a pointer into the static table, valid for the whole program.
    for (const TBase2InfoKind& kind : kKinds)
        if (kind.code == Code)
            return &kind;
    return nullptr;
}

QString Base2InfoQuery(int Code, int subjectClass, const QString& extraWhere)
{
    switch (Code) {
    case 41:
    case 42: return unitQuery(Code);
    case 43: return QStringLiteral("SELECT * FROM Employe");
    case 44: return goodsQuery(false);
    case 45: return QStringLiteral("SELECT * FROM Depot");
    case 46:
        // extraWhere is appended verbatim after a space, so it must carry its own connective such
        // as AND.
        return QStringLiteral("SELECT * FROM Subject where ClassID=") + QString::number(subjectClass) +
               QLatin1Char(' ') + extraWhere;
    case 51: return QStringLiteral("SELECT * FROM FixedAssets WHERE [Delete]=FALSE");
    case 52: return QStringLiteral("SELECT * FROM FixedAssetsDec ");
    case 57: return QStringLiteral("SELECT * FROM WageOrder");
    case 58: return QStringLiteral("SELECT * FROM WageItem");
    case 112: return goodsQuery(true);
    // Any code outside the cases gives an empty query.
    default: return QString();
    }
}

QString Base2InfoSearchFilter(int Code, const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Wildcards are bracketed before quotes are doubled.
    const QString t = db::escapeQuotes(db::filterLikeLiteral(text));
    // Warehouse goods filter by the raw text read as an integer, not the escaped t.
    if (Code == 112)
        return QStringLiteral("DepotID=") + QString::number(TextToInt(text));
    QString filter = QStringLiteral("UserCode Like '*") + t + QStringLiteral("*' or Name Like '*") + t +
                     QStringLiteral("*'");
    // This returns early, so goods searched with PY text get no BarCode term.
    if (GetTextKind(text) == QLatin1String("PY"))
        return filter + QStringLiteral(" or PinYin Like '") + t + QStringLiteral("*'");
    if (Code == 44)
        filter += QStringLiteral(" or BarCode Like '*") + t + QStringLiteral("*'");
    return filter;
}

QString SubjectClassCaption(int classId)
{
    static const char* const captions[] = {"资产", "负债", "权益", "成本", "损益"};
    // Any classId outside 1 to 5, zero included, gives an empty caption.
    return classId >= 1 && classId <= 5 ? QString::fromUtf8(captions[classId - 1]) : QString();
}
