// Order statistics: purchase orders (101) and sales orders (111), unsigned.
#include "reports/core/trade_query.h"

namespace {

// These column lists are pasted into both SELECT and GROUP BY, so each must hold only plain
// columns.
const QString kGoods = QStringLiteral("W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName, W.Unit, W.Unit2, W.Scale");
const QString kStaff = QStringLiteral("E.ID, E.TreeParent, E.UserCode, E.Name");
const QString kUnit = QStringLiteral("u.ID, u.TreeParent, u.UserCode, u.Name, u.AreaName");

TReportQuery OrderSummary(const TTradeSide& side, const TReportParams& p, const QString& subject,
                          const QString& join, bool perPrice)
{
    // Rows are grouped per subject and bill date, and for goods also per price. Example: kGoods
    // with perPrice gives "W.ID, ... W.Scale, i.BillDate, s.Price" as the grouped columns.
    const QString group = subject + QStringLiteral(", i.BillDate") + (perPrice ? QStringLiteral(", s.Price") : QString());
    // %1 appears twice and is filled by a single arg. %4 takes the FROM and WHERE text from
    // TradeFromWhere, built with the join for the subject's table.
    return {QStringLiteral("SELECT %1, Sum(%2) AS SumNumber, Sum(%3) AS Total%4 GROUP BY %1")
                .arg(group, TradeQuantity(side), TradeAmount(side), TradeFromWhere(side, p, {join}))};
}

// Q311 to Q313 read the purchase order side and Q314 to Q316 the sales order side; only the goods
// reports group by price.
TReportQuery Q311(const TReportParams& p) { return OrderSummary(kPurchaseOrderSide, p, kGoods, kJoinWare, true); }
TReportQuery Q312(const TReportParams& p) { return OrderSummary(kPurchaseOrderSide, p, kStaff, kJoinEmploye, false); }
TReportQuery Q313(const TReportParams& p) { return OrderSummary(kPurchaseOrderSide, p, kUnit, kJoinUnit, false); }
TReportQuery Q314(const TReportParams& p) { return OrderSummary(kSalesOrderSide, p, kGoods, kJoinWare, true); }
TReportQuery Q315(const TReportParams& p) { return OrderSummary(kSalesOrderSide, p, kStaff, kJoinEmploye, false); }
TReportQuery Q316(const TReportParams& p) { return OrderSummary(kSalesOrderSide, p, kUnit, kJoinUnit, false); }

TReportEntry Order(int code, const char* caption, const char* fields, const char* captions, const char* widths,
                   const char* money, const char* group, const char* band, const char* spans, const char* spans2U,
                   TReportQuery (*query)(const TReportParams&))
{
    // Every order report shares the same footer totals, the chart over Name and Total, and the
    // date range.
    TReportEntry e = ReportEntry(code, caption, fields, captions, widths);
    e.money = QString::fromUtf8(money);
    e.footer = QStringLiteral("SumNumber,Total");
    e.group = QString::fromUtf8(group);
    e.bandCaptions = QString::fromUtf8(band);
    e.bandSpans = QString::fromUtf8(spans);
    e.bandSpansTwoUnit = QString::fromUtf8(spans2U);
    e.chart = QStringLiteral("5,Name,Total");
    e.options = RoDated;
    e.query = query;
    return e;
}

}  // namespace

// The band spans add up to each report's field count: 4 and 3 for the seven goods columns, 4 and 2
// for the six staff columns, and 5 and 2 for the seven unit columns. Only the goods reports give
// spans for two units, and only the unit reports group by area.
std::vector<TReportEntry> OrderReports()
{
    return {
        Order(311, "商品采购订单汇总表", "ID,UserCode,Name ,Unit,SumNumber|,Price,Total",
              "ID,商品编号,商品名称,计量单位,进货数量|,单价,总金额", "30,80,120,90,90|,90,90", "Price,Total", "",
              "　,订货数据", "4,3", "4,4", Q311),
        Order(312, "业务员采购订单汇总表", "ID,UserCode,Name ,BillDate,SumNumber,Total",
              "ID,业务员编号,业务员名称,采购日期,进货数量,总金额", "30,80,100,90,90,90", "Total", "", "　,订货数据",
              "4,2", "", Q312),
        Order(313, "供应商供货订单汇总表", "ID,UserCode,Name,AreaName ,BillDate,SumNumber,Total",
              "ID,供应商编号,供应商名称,地区,供货日期,供货数量,总金额", "30,90,120,90,90,90,90", "Total", "AreaName",
              "　,订货数据", "5,2", "", Q313),
        Order(314, "商品销售订单汇总表", "ID,UserCode,Name  ,Unit  ,SumNumber|,Price,Total",
              "ID,商品编号,商品名称,计量单位,销售数量|,单价,销售收入", "30,80,120,90,90|,90,90", "Price,Total", "",
              "　,订单销售数据", "4,3", "4,4", Q314),
        Order(315, "业务员销售订单汇总表", "ID,UserCode,Name ,Billdate,SumNumber,Total",
              "ID,业务员编号,业务员名称,销售日期,销售数量,总金额", "30,80,100,90,90,90", "Total", "",
              "　,订单销售数据", "4,2", "", Q315),
        Order(316, "客户销售订单汇总表", "ID,UserCode,Name,AreaName ,Billdate,SumNumber,Total",
              "ID,客户编号,客户名称,地区,销售日期,销售数量,总金额", "30,90,120,90,90,90,90", "Total", "AreaName",
              "　,订单销售数据", "5,2", "", Q316),
    };
}
