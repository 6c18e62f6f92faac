// Purchase (321-326), sales (331-336) and sales profit (341-343) statistics
// of posted bills; returns count negative.
#include "reports/core/trade_query.h"

namespace {

// Column lists for the goods, staff and unit subjects. Summary uses each one both as its SELECT
// list and as its GROUP BY, so every column here is a grouping key.
const QString kGoods = QStringLiteral("W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName, W.Unit, W.Unit2, W.Scale");
const QString kStaff = QStringLiteral("E.ID, E.TreeParent, E.UserCode, E.Name");
const QString kUnit = QStringLiteral("u.ID, u.TreeParent, u.UserCode, u.Name, u.AreaName");
// Bill header columns renamed with aliases, so detail rows carry the bill's ID, type, mode, code
// and date beside the subject columns.
const QString kBill = QStringLiteral("i.ID AS BillID, i.Name AS BillType, i.Mode AS BillMode, i.UserCode AS iUserCode, "
                                     "i.BillDate AS BillDate");

// Gives one grouped row per subject with its summed signed quantity and amount. Only the single
// join given is applied, so the subject list may name columns of that joined table alone besides i
// and s.
TReportQuery Summary(const TTradeSide& side, const TReportParams& p, const QString& subject, const QString& join,
                     bool profit)
{
    // Both sums use the signed expressions, so return lines subtract from the totals instead of
    // adding.
    QString sums = QStringLiteral("Sum(%1) AS SumNumber, Sum(%2) AS Total").arg(TradeQuantity(side), TradeAmount(side));
    // Profit adds cost as CBTotal and amount minus cost as LRTotal. For example, a sale line with
    // Total 30 and cost 18 plus a return line with Total 10 and cost 6 give Total 20, CBTotal 12
    // and LRTotal 8.
    if (profit)
        sums += QStringLiteral(", Sum(%1) AS CBTotal, Sum(%2)-Sum(%1) AS LRTotal").arg(TradeCost(side), TradeAmount(side));
    // The subject text is repeated verbatim after GROUP BY, so it may hold only plain columns and
    // no aliases or expressions.
    return {QStringLiteral("SELECT %1, %2%3 GROUP BY %1").arg(subject, sums, TradeFromWhere(side, p, {join}))};
}

// Gives one ungrouped row per bill line with its own signed quantity and amount. Every join in the
// list is applied in order, so all tables the columns name must be joined.
TReportQuery Lines(const TTradeSide& side, const TReportParams& p, const QString& columns, const QStringList& joins)
{
    // The column list comes first, and the signed quantity and amount follow as SumNumber and
    // Total.
    return {QStringLiteral("SELECT %1, %2 AS SumNumber, %3 AS Total%4")
                .arg(columns, TradeQuantity(side), TradeAmount(side), TradeFromWhere(side, p, joins))};
}

// Staff and unit detail columns include W.Name, which resolves only because their queries in Q324,
// Q326, Q335 and Q336 also pass kJoinWare.
QString StaffLine() { return kStaff + QStringLiteral(", W.Name AS WareName, ") + kBill; }
// Goods detail columns add the line price and the unit's name. wareName repeats W.Name under the
// alias WareName and is set only for the sales detail (334).
QString GoodsLine(bool wareName)
{
    return kGoods + QStringLiteral(", s.Price, u.Name AS UnitName, ") + kBill +
           (wareName ? QStringLiteral(", W.Name AS WareName") : QString());
}
QString UnitLine() { return kUnit + QStringLiteral(", W.Name AS WareName, ") + kBill; }

// Codes 321-323 and 331-333 are purchase and sales summaries, and 324-326 and 334-336 are their
// line details. Codes 341-343 are the sales summaries with profit, using the same subject joins as
// 331-333.
TReportQuery Q321(const TReportParams& p) { return Summary(kPurchaseSide, p, kStaff, kJoinEmploye, false); }
TReportQuery Q322(const TReportParams& p) { return Summary(kPurchaseSide, p, kGoods, kJoinWare, false); }
TReportQuery Q323(const TReportParams& p) { return Summary(kPurchaseSide, p, kUnit, kJoinUnit, false); }
TReportQuery Q324(const TReportParams& p) { return Lines(kPurchaseSide, p, StaffLine(), {kJoinEmploye, kJoinWare}); }
TReportQuery Q325(const TReportParams& p) { return Lines(kPurchaseSide, p, GoodsLine(false), {kJoinWare, kJoinUnit}); }
TReportQuery Q326(const TReportParams& p) { return Lines(kPurchaseSide, p, UnitLine(), {kJoinUnit, kJoinWare}); }
TReportQuery Q331(const TReportParams& p) { return Summary(kSalesSide, p, kGoods, kJoinWare, false); }
TReportQuery Q332(const TReportParams& p) { return Summary(kSalesSide, p, kStaff, kJoinEmploye, false); }
TReportQuery Q333(const TReportParams& p) { return Summary(kSalesSide, p, kUnit, kJoinUnit, false); }
TReportQuery Q334(const TReportParams& p) { return Lines(kSalesSide, p, GoodsLine(true), {kJoinWare, kJoinUnit}); }
TReportQuery Q335(const TReportParams& p) { return Lines(kSalesSide, p, StaffLine(), {kJoinEmploye, kJoinWare}); }
TReportQuery Q336(const TReportParams& p) { return Lines(kSalesSide, p, UnitLine(), {kJoinUnit, kJoinWare}); }
TReportQuery Q341(const TReportParams& p) { return Summary(kSalesSide, p, kGoods, kJoinWare, true); }
TReportQuery Q342(const TReportParams& p) { return Summary(kSalesSide, p, kStaff, kJoinEmploye, true); }
TReportQuery Q343(const TReportParams& p) { return Summary(kSalesSide, p, kUnit, kJoinUnit, true); }

// One report's settings as literal strings, copied one-to-one into a TReportEntry by TradeReports.
// drill holds the code of the matching detail report for summaries, kDrillBill for details, and 0
// for profit reports. query builds the report's SQL.
struct Row {
    int code;
    const char* caption;
    // fields, captions and widths are parallel comma-separated column lists, handed to ReportEntry
    // exactly as written, including spaces and '|' marks.
    const char* fields;
    const char* captions;
    const char* widths;
    const char* money;
    const char* group;
    // band, spans and spans2U go unchanged into bandCaptions, bandSpans and bandSpansTwoUnit. An
    // empty spans2U stays an empty string.
    const char* band;
    const char* spans;
    const char* spans2U;
    const char* chart;
    // Copied to e.drill as is; 0 appears only in the profit rows.
    int drill;
    TReportQuery (*query)(const TReportParams&);
};

// Table order is the order of the entries TradeReports returns. The code values here also decide
// the footer choice in TradeReports.
const Row kRows[] = {
    {321, "业务员采购汇总表", "ID,UserCode,Name ,SumNumber,Total", "ID,业务员编号,业务员名称,进货数量,总金额",
     "30,80,100,90,90", "Total", "", "　,采购数据", "3,2", "", "3,Name,Total", 324, Q321},
    {322, "商品采购汇总表", "ID,UserCode,Name ,Unit,SumNumber|,Total", "ID,商品编号,商品名称,计量单位,进货数量|,总金额",
     "30,80,120,90,90|,90", "Total", "", "　,采购数据", "4,2", "4,3", "5,Name,Total", 325, Q322},
    {323, "供应商供货汇总表", "ID,UserCode,Name ,AreaName,SumNumber,Total", "ID,供应商编号,供应商名称,地区,供货数量,总金额",
     "30,90,120,90,90,90", "Total", "AreaName", "　,供货数据", "4,2", "", "4,Name,Total", 326, Q323},
    {324, "业务员采购明细表", "ID,UserCode,Name ,iUserCode,,BillType,BillDate,WareName,SumNumber,Total",
     "ID,业务员编号,业务员名称,单据编号,单据类型,进货日期,商品名称,进货数量,总金额", "30,80,100,90,90,90,110,90,90",
     "Total", "Name", "　,采购数据", "6,3", "", "5,Billdate,Total", kDrillBill, Q324},
    {325, "商品采购明细表", "ID,UserCode,Name ,Unit ,UnitName,iUserCode,BillType,Billdate ,SumNumber|,Price,Total",
     "ID,商品编号,商品名称,计量单位,往来单位,单据编号,单据类型,采购日期,进货数量|,单价,金额",
     "30,80,120,90,90,90,90,90,90|,90,90", "Price,Total", "Name", "　,采购数据", "7,4", "7,5", "5,Billdate,Total",
     kDrillBill, Q325},
    {326, "供应商供货明细表", "ID,UserCode,Name ,AreaName,iUserCode,BillType,BillDate,WareName,SumNumber,Total",
     "ID,供应商编号,供应商名称,地区,单据编号,单据类型,供货日期,商品名称,供货数量,总金额", "30,90,120,90,90,90,90,110,90,90",
     "Total", "Name", "　,供货数据", "7,3", "", "5,BillDate,Total", kDrillBill, Q326},
    {331, "商品销售汇总表", "ID,UserCode,Name  ,Unit  ,SumNumber|,Total", "ID,商品编号,商品名称,计量单位,销售数量|,销售收入",
     "30,80,120,90|,90,90", "Total", "", "　,销售数据", "4,2", "4,3", "5,Name,Total", 334, Q331},
    {332, "业务员销售汇总表", "ID,UserCode,Name ,SumNumber,Total", "ID,业务员编号,业务员名称,销售数量,总金额",
     "30,80,100,90,90", "Total", "", "　,销售数据", "3,2", "", "5,Name,Total", 335, Q332},
    {333, "客户销售汇总表", "ID,UserCode,Name,AreaName ,SumNumber,Total", "ID,客户编号,客户名称,地区,销售数量,总金额",
     "30,90,150,90,90,90", "Total", "AreaName", "　,销售数据", "4,2", "", "5,Name,Total", 336, Q333},
    {334, "商品销售明细表", "ID,UserCode,Name  ,Unit,UnitName,iUserCode,BillType,Total,Billdate  ,SumNumber|,Price",
     "ID,商品编号,商品名称,计量单位,往来单位,单据编号,单据类型,销售收入,销售日期,销售数量|,单价",
     "30,80,120,90,90,90,90,90,90|,90", "Total,Price", "Name", "　,销售数据", "7,4", "7,5", "5,Billdate,Total",
     kDrillBill, Q334},
    {335, "业务员销售明细表", "ID,UserCode,Name ,iUserCode,BillType,Billdate,WareName,SumNumber,Total",
     "ID,业务员编号,业务员名称,单据编号,单据类型,销售日期,商品名称,销售数量,总金额", "30,80,100,90,90,90,110,90,90",
     "Total", "Name", "　,销售数据", "6,3", "", "5,Billdate,Total", kDrillBill, Q335},
    {336, "客户销售明细表", "ID,UserCode,Name,AreaName,iUserCode,BillType,Billdate,WareName,SumNumber,Total",
     "ID,客户编号,客户名称,地区,单据编号,单据类型,销售日期,商品名称,销售数量,总金额", "30,90,150,90,90,90,90,110,90,90",
     "Total", "Name", "　,销售数据", "7,3", "", "5,Billdate,Total", kDrillBill, Q336},
    {341, "商品销售利润表", "ID,UserCode,Name  ,Shortname ,Unit ,SumNumber|,Total,CBTotal,LRTotal",
     "ID,商品编号,商品名称,商品分类,计量单位,销售数量|,销售金额,销售成本,销售利润", "30,80,150,90,90,90,90|,90,90",
     "Total,CBTotal,LRTotal", "", "　,销售数据", "5,4", "5,5", "5,Name,LRTotal", 0, Q341},
    {342, "业务员销售利润表", "ID,UserCode,Name ,SumNumber,Total,CBTotal,LRTotal",
     "ID,业务员编号,业务员名称,销售数量,销售金额,销售成本,销售利润", "30,80,100,90,90,90,90", "Total,CBTotal,LRTotal", "",
     "　,销售数据", "3,4", "", "5,Name,LRTotal", 0, Q342},
    {343, "客户销售利润表", "ID,UserCode,Name ,AreaName,SumNumber,Total,CBTotal,LRTotal",
     "ID,客户编号,客户名称,地区,销售数量,销售金额,销售成本,销售利润", "30,90,150,90,90,90,90,90", "Total,CBTotal,LRTotal",
     "AreaName", "　,销售数据", "4,4", "", "5,Name,LRTotal", 0, Q343},
};

}  // namespace

// Builds one entry per kRows element, in table order. The strings are UTF-8 literals, hence the
// fromUtf8 conversions.
std::vector<TReportEntry> TradeReports()
{
    std::vector<TReportEntry> entries;
    for (const Row& row : kRows) {
        TReportEntry e = ReportEntry(row.code, row.caption, row.fields, row.captions, row.widths);
        e.money = QString::fromUtf8(row.money);
        // Codes from 341 upward also total the cost and profit columns in the footer, and every
        // other report totals quantity and amount only. A new code of 341 or above would get the
        // four-column footer too.
        e.footer = row.code >= 341 ? QStringLiteral("SumNumber,Total,CBTotal,LRTotal") : QStringLiteral("SumNumber,Total");
        e.group = QString::fromUtf8(row.group);
        e.bandCaptions = QString::fromUtf8(row.band);
        e.bandSpans = QString::fromUtf8(row.spans);
        e.bandSpansTwoUnit = QString::fromUtf8(row.spans2U);
        e.chart = QString::fromUtf8(row.chart);
        // Every trade report is marked RoDated, in line with the date range that TradeFromWhere
        // always applies.
        e.options = RoDated;
        e.drill = row.drill;
        e.query = row.query;
        // e is not used after this push, so it is moved rather than copied.
        entries.push_back(std::move(e));
    }
    return entries;
}
