/*
 * Holds the fixed table of simple master-data kinds kept in table BaseInfo, each with its field
 * list, captions, window title and the choices of its third column. It also builds the SQL that
 * reads a kind's rows and the SQL of the stock-batch picker. The begin/end pair lets callers walk
 * the table, and FindBaseInfoKind searches it by code.
 */
#include "trading/base_info_kinds.h"

#include <iterator>

namespace {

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

}  // namespace

const TBaseInfoKind* BaseInfoKindsBegin() { return std::begin(kBaseInfoKinds); }
const TBaseInfoKind* BaseInfoKindsEnd() { return std::end(kBaseInfoKinds); }

const TBaseInfoKind* FindBaseInfoKind(int Code)
{
    // A linear search; the codes in the table are unique, so the first match is the only one.
    for (const TBaseInfoKind& kind : kBaseInfoKinds)
        if (kind.code == Code)
            return &kind;
    return nullptr;
}

QString BaseInfoKindSql(int Code) { return QStringLiteral("SELECT * FROM BaseInfo WHERE Mode=") + QString::number(Code); }

QString BatchPickerSql(const QString& Filter)
{
    // Reads item n of the comma list as an integer. A missing item, a blank one or text that is no
    // number reads 0, so only numbers reach the statement; "12, 3" gives 12 and 3, "12" gives 12
    // and 0, "x,3" gives 0 and 3.
    auto idAt = [&](int item) {
        bool isNumber = false;
        const qlonglong id = Filter.section(u',', item, item).trimmed().toLongLong(&isNumber);
        return isNumber ? id : 0;
    };
    // The warehouse condition is added only for an ID of 1 or more. The grouping covers every
    // selected column, the batch ID included, so SumTotal is each batch's own number times price.
    const qlonglong depot = idAt(1);
    return QStringLiteral(" SELECT Ws.ID,0 as TreeParent, W.UserCode, W.Name, D.Name AS DepotName, WS.Number,"
                          " WS.Price, Sum(WS.Number*WS.Price) AS SumTotal, WS.Order FROM (Ware AS W INNER JOIN"
                          " WareStock AS WS ON W.ID = WS.WareID) LEFT JOIN Depot AS D ON WS.DepotID = D.ID WHERE W.ID=") +
           QString::number(idAt(0)) +
           (depot >= 1 ? QStringLiteral(" AND WS.DepotID=") + QString::number(depot) : QString()) +
           QStringLiteral(" GROUP BY Ws.ID,W.UserCode, W.Name, D.Name, WS.Number, WS.Price, WS.Order");
}
