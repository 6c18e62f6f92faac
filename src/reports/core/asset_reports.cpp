// Fixed-asset reports: the asset list, the workload entry, the asset list of
// a date range and the period's depreciation.
#include "reports/core/report_catalogue.h"

namespace {

// Returns every column of FixedAssets, unfiltered.
TReportQuery Q51(const TReportParams&) { return {QStringLiteral("SELECT * FROM FixedAssets")}; }

TReportQuery Q53(const TReportParams&)
{
    // The left join keeps assets without a workload row; their WID and Work come back null. WID
    // identifies the FixedWork row that e53's edit setup writes to.
    return {QStringLiteral("SELECT f.ID, f.UserCode, f.Name, f.UseMonth, f.CountMonth,w.ID as WID,f.ID as FixID, w.Work "
                           "FROM FixedAssets AS f LEFT JOIN FixedWork AS w ON f.ID = w.FixID")};
}

TReportQuery Q351(const TReportParams& p)
{
    // The report's date range from p is applied to InDate.
    return {QStringLiteral("SELECT * FROM FixedAssets WHERE") + JetDateRange(QStringLiteral("InDate"), p)};
}

// Each sum over its own rows: earlier periods for SumDep, the current period
// for the period's depreciation.
TReportQuery Q352(const TReportParams& p)
{
    // Assets with no earlier or current rows get null sums, which IIf(IsNull()) turns into 0;
    // SumDep is AllAbate plus the depreciation before p.period. Both subqueries use the same
    // p.period for %1, and assets marked Delete are left out.
    return {QStringLiteral(
                "SELECT F.ID, F.TreeParent, F.UserCode, F.Name, F.UseMonth, F.BornValue, F.AllAbate,"
                " F.AllAbate + IIf(IsNull(B.Dep),0,B.Dep) AS SumDep,"
                " IIf(IsNull(N.NowMod),0,N.NowMod) AS NowSumMod, IIf(IsNull(N.NowValue),0,N.NowValue) AS NowSumValue"
                " FROM (FixedAssets AS F"
                " LEFT JOIN [SELECT FixID, Sum(MAbateValue) AS Dep FROM FixedDepreciate WHERE Period<%1 GROUP BY FixID]."
                " AS B ON F.ID = B.FixID)"
                " LEFT JOIN [SELECT FixID, Sum(MAbateMod) AS NowMod, Sum(MAbateValue) AS NowValue FROM FixedDepreciate"
                " WHERE Period=%1 GROUP BY FixID]. AS N ON F.ID = N.FixID"
                " WHERE F.[Delete]=False")
                .arg(p.period)};
}

}  // namespace

std::vector<TReportEntry> AssetReports()
{
    std::vector<TReportEntry> entries;
    // Fields, captions and widths are parallel lists matched by position: ID gets the caption ID
    // and width 30.
    TReportEntry e51 = ReportEntry(51, "固定资产详细资料查询", "ID,UserCode,Name,Spec,InDate,UseMonth,BornValue,NetValue",
                             "ID,资产编号,资产名称,规格型号,入账日期,使用月份, 入账原值,净值", "30,80,120,70,70,70,70,70");
    e51.money = QStringLiteral("BornValue,NetValue");
    e51.options = RoHideDetail | RoHideChart | RoTypeSwitch;
    e51.query = Q51;
    entries.push_back(e51);

    TReportEntry e53 = ReportEntry(53, "固定资产工作量录入", "ID,UserCode,Name,UseMonth,CountMonth,Work",
                             "ID,资产编号,资产名称,工作总量,期初累计工作量,本期工作量", "30,80,120,90,90,90");
    e53.money = QStringLiteral("CountMonth,Work");
    e53.footer = QStringLiteral("UseMonth,CountMonth,Work");
    // The spans add up to the field count: 4 columns under the blank band and 2 under 工作量 make 6.
    e53.bandCaptions = QStringLiteral("　,工作量");
    e53.bandSpans = QStringLiteral("4,2");
    e53.options = RoSaveButton | RoHideDetail | RoHideChart;
    // The editable Work column is tied to FixedWork rows through the WID key from Q53.
    e53.edit = {QStringLiteral("Work"), QStringLiteral("FixedWork"), QStringLiteral("WID"), QStringLiteral("Work")};
    e53.query = Q53;
    entries.push_back(e53);

    TReportEntry e351 = ReportEntry(
        351, "固定资产清单",
        "ID,UserCode,Name,Spec,Sort,Dept,AddMode,UseStatus,AbateMode,BornValue,AllAbate,NetValue,InDate,FutuPvalue,"
        "FutuValue,UseMonth,CountMonth,MAbateMod,MAbateValue,Subject,Address",
        "ID,资产编号,资产名称,规格型号,类别,部门,增减方式,使用状况,折旧方法,入账原值,累计折旧,净值,入账日期,预计净残值率,"
        "预计净残值,预计使用月份(工作量),已提月份(已提工作量),月折旧率,月折旧额,科目,存放位置",
        "30,80,120,70,80,80,70,70,70,70,70,80,90,80,70,90,90,70,70,80,200");
    e351.bandCaptions = QStringLiteral("　,资产折旧,使用月份(工作量),月折旧,　");
    // The spans 9 + 6 + 2 + 2 + 2 cover all 21 fields.
    e351.bandSpans = QStringLiteral("9,6,2,2,2");
    e351.chart = QStringLiteral("3,Dept,AllAbate");
    e351.options = RoDated | RoHideDetail;
    e351.query = Q351;
    entries.push_back(e351);

    TReportEntry e352 = ReportEntry(352, "固定资产折旧表", "ID,UserCode,Name,UseMonth,BornValue,SumDep,NowSumMod,NowSumValue",
                              "ID,资产编号,资产名称,预计使用月份(工作量),期初入账原值,期初累计折旧,月折旧率(%),本期计提折旧",
                              "30,80,120,80,80,80,80,80");
    e352.bandCaptions = QStringLiteral("　,资产折旧");
    e352.bandSpans = QStringLiteral("3,5");
    e352.chart = QStringLiteral("5,Name,NowSumValue");
    e352.options = RoDated | RoHideDetail;
    e352.query = Q352;
    entries.push_back(e352);

    TReportEntry e353 = ReportEntry(353, "固定资产累计折旧余额表", "ID,Period,UserCode,Name,A,B,C,D,E,F,I,J,K,L,M,N",
                              "ID,期间号,固定资产编号,固定资产名称,期初余额,本年借方,本年货方,本期借方,本期货方,期末余额,"
                              "期初余额,本年借方,本年货方,本期借方,本期货方,期末余额",
                              "30,50,90,120,70,70,70,70,70,70,70,70,70,70,70,70");
    e353.bandCaptions = QStringLiteral("　,固定资产(余额方向为借方),累计折旧(余额方向为货方)");
    // The spans 4 + 6 + 6 match the 16 fields: four identity columns, then A–F and I–N.
    e353.bandSpans = QStringLiteral("4,6,6");
    e353.options = RoDated | RoHideDetail | RoHideChart;
    entries.push_back(e353);

    TReportEntry e354 = ReportEntry(354, "固定资产工作量查询", "ID,Period,UserCode,Name,UseMonth,Work,CountMonth",
                              "ID,期间号,固定资产编号,固定资产名称,工作总量,本期工作量,期末累计工作量",
                              "30,50,90,120,80,80,90");
    e354.bandCaptions = QStringLiteral("　,固定资产工作量");
    e354.bandSpans = QStringLiteral("4,3");
    e354.chart = QStringLiteral("3,Period,Work");
    e354.options = RoDated | RoHideDetail;
    entries.push_back(e354);
    // The entries are returned in a fixed order: 51, 53, 351, 352, 353, 354.
    return entries;
}
