// Receivables and payables: balances per customer or supplier and their
// details (opening row, bills, receipts and payments).
#include "reports/core/report_catalogue.h"

namespace {

// Builds one row per unit of the given mode with its opening balance (the column named by
// `opening`), its period totals from UnitMoney and its closing balance. The left join keeps units
// that have no UnitMoney row. Their totals come out as 0, and the closing balance falls back to
// the opening one, because adding a Null makes the whole sum Null. Example: opening 100, ARTotal
// 50 and DoARTotal 30 give OverARTotal 120; with no UnitMoney row the result is 100.
TReportQuery Balances(const char* opening, int mode)
{
    // QString::arg replaces every %1 at once, so the opening column name fills all four places
    // before the mode fills %2. The name is pasted into the SQL as text, so only a column name may
    // be passed.
    return {QStringLiteral(
                " SELECT u.ID, u.TreeParent, u.UserCode, u.Name,u.AreaName, u.%1, "
                "iif(isNull(m.DoARTotal),0,m.DoARTotal)as DoARTotal ,iif(isNull(m.ARTotal),0,m.ARTotal) as ARTotal , "
                "iif(isnull(u.%1+m.ARTotal-m.DoARTotal),u.%1,u.%1+m.ARTotal-m.DoARTotal)as OverARTotal "
                "FROM Unit AS u Left JOIN UnitMoney AS m ON u.ID = m.UnitID WHERE u.Mode=%2")
                .arg(QLatin1String(opening))
                .arg(mode)};
}
TReportQuery Q345(const TReportParams&) { return Balances("Receive", 41); }
TReportQuery Q346(const TReportParams&) { return Balances("Payable", 42); }

// Opening rows first: they carry no date, and the rows are ordered by date.
TReportQuery Details(const TReportParams& p, const char* opening, int unitMode, const char* lines,
                     const char* billModes, int negativeMode, const char* settledModes, int moneyMode)
{
    const QString unit = QStringLiteral("u.ID, u.TreeParent, u.UserCode, u.Name, u.AreaName");
    const QString range = JetDateRange(QStringLiteral("i.BillDate"), p);
    // Opening rows have bill ID 0, mode 0 and a Null date. They carry the unit's opening balance
    // as SumTotal and 0 as DoTotal.
    const QString openingRows = QStringLiteral(
        "SELECT %1, '期初' AS iUserCode, 0 AS BillID, 0 AS BillMode, Null AS BillDate, u.%2 AS SumTotal, 0 AS DoTotal"
        " FROM Unit AS u WHERE u.Mode=%3")
                                    .arg(unit, QLatin1String(opening))
                                    .arg(unitMode);
    // Gives one row per bill of the listed modes: the sum of its `lines` rows. The sum is negated
    // when the bill's mode is negativeMode, and also counted as DoTotal when the mode is in
    // settledModes. For Q347 a mode-115 bill of 200 gives SumTotal -200 and DoTotal 200. For Q348
    // the settled list "0" matches none of modes 102 and 104, so every DoTotal stays 0. The
    // chained arg calls fill %1, then %2, then %3 to %6 in order.
    const QString bills = QStringLiteral(
        "SELECT %1, i.UserCode AS iUserCode, i.ID AS BillID, i.Mode AS BillMode, i.BillDate AS BillDate,"
        " IIf(i.Mode=%2,-1,1)*Sum(s.Total) AS SumTotal, IIf(i.Mode IN (%3),Sum(s.Total),0) AS DoTotal"
        " FROM (BillIndex AS i INNER JOIN %4 AS s ON i.ID = s.IndexID) INNER JOIN Unit AS u ON i.UnitID = u.ID"
        " WHERE i.[Type]=2 AND s.[Type]=2 AND i.Mode IN (%5) AND%6"
        " GROUP BY %1, i.ID, i.Mode, i.UserCode, i.BillDate")
                              .arg(unit)
                              .arg(negativeMode)
                              .arg(QLatin1String(settledModes), QLatin1String(lines), QLatin1String(billModes), range);
    // Money bills of moneyMode add only to DoTotal, using the bill's own Total, so they need no
    // line table.
    const QString money = QStringLiteral(
        "SELECT %1, i.UserCode AS iUserCode, i.ID AS BillID, i.Mode AS BillMode, i.BillDate AS BillDate,"
        " 0 AS SumTotal, i.Total AS DoTotal FROM BillIndex AS i INNER JOIN Unit AS u ON i.UnitID = u.ID"
        " WHERE i.[Type]=2 AND i.Mode=%2 AND%3")
                              .arg(unit)
                              .arg(moneyMode)
                              .arg(range);
    // UNION ALL keeps every row. All three selects list the same eleven columns in the same order,
    // which the union requires.
    return {QStringLiteral("%1 UNION ALL %2 UNION ALL %3 ORDER BY BillDate").arg(openingRows, bills, money)};
}
// The WHERE clause filters bills by billModes, so a mode must be in billModes before negativeMode
// or settledModes can act on it.
TReportQuery Q347(const TReportParams& p) { return Details(p, "Receive", 41, "BillSale", "112,114,115,116", 115, "114,116", 113); }
TReportQuery Q348(const TReportParams& p) { return Details(p, "Payable", 42, "BillStock", "102,104", 104, "0", 103); }

// Fills a catalogue entry with fixed widths: eight of them, one for each of the eight fields of
// every balance report. `drill` is stored as given; the summaries pass the code of their detail
// report.
TReportEntry Entry(int code, const char* caption, const char* fields, const char* captions, const char* money,
                   const char* footer, const char* group, const char* band, const char* spans, const char* chart,
                   unsigned options, int drill, TReportQuery (*query)(const TReportParams&))
{
    TReportEntry e = ReportEntry(code, caption, fields, captions, "30,90,150,90,90,90,90,90");
    e.money = QString::fromUtf8(money);
    e.footer = QString::fromUtf8(footer);
    e.group = QString::fromUtf8(group);
    e.bandCaptions = QString::fromUtf8(band);
    e.bandSpans = QString::fromUtf8(spans);
    e.chart = QString::fromUtf8(chart);
    e.options = options;
    e.drill = drill;
    e.query = query;
    return e;
}

}  // namespace

// The summaries pass options 0 and ignore the parameters, so they show the current UnitMoney
// totals. The details use RoDated and the parameters' date range. Band spans 4,4 and 6,2 each
// cover the eight columns, and only the customer reports group by area.
std::vector<TReportEntry> BalanceReports()
{
    return {
        Entry(345, "客户应收查询", "ID,UserCode,Name,AreaName,Receive,ARTotal,DoARTotal,OverARTotal",
              "ID,客户编号,客户名称,地区,期初应收款,本期应收款,本期已收款,期末应收款", "ARTotal,DoARTotal,OverARTotal",
              "Receive,ARTotal,DoARTotal,OverARTotal", "AreaName", "　,应收款数据", "4,4", "5,Name,ARTotal", 0, 347, Q345),
        Entry(346, "供应商应付查询", "ID,UserCode,Name,AreaName,Payable,ARTotal,DoARTotal,OverARTotal",
              "ID,供应商编号,供应商名称,地区,期初应付款,本期应付款,本期已付款,期末应付款", "ARTotal,DoARTotal,OverARTotal",
              "Payable,ARTotal,DoARTotal,OverARTotal", "", "　,应付款数据", "4,4", "5,Name,ARTotal", 0, 348, Q346),
        Entry(347, "客户应收款明细", "ID,UserCode,Name,AreaName,iUserCode,BillDate,SumTotal,DoTotal",
              "ID,客户编号,客户名称,地区,单据编号,开单日期,本期应收款,本期已收款", "SumTotal,DoTotal", "SumTotal,DoTotal",
              "AreaName", "　,应收款数据", "6,2", "5,Name,SumTotal", RoDated, kDrillBill, Q347),
        Entry(348, "供应商应付款明细", "ID,UserCode,Name,AreaName,iUserCode,BillDate,SumTotal,DoTotal",
              "ID,供应商编号,供应商名称,地区,单据编号,开单日期,本期应付款,本期已付款", "SumTotal,DoTotal", "SumTotal,DoTotal",
              "", "　,应付款数据", "6,2", "5,Name,SumTotal", RoDated, kDrillBill, Q348),
    };
}
