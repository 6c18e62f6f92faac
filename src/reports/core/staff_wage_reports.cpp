// Staff structure (355) and the wage reports (59, 356-358). The wage item
// columns come from the wage items in use (ResolveReportLayout).
#include "reports/core/report_catalogue.h"

namespace {

// Real division: a share of 2 in 3 is 66.67.
TReportQuery Q355(const TReportParams&)
{
    // Counts each Learning group against the total from the derived table. Admins are left out of
    // both counts, and AllCount is grouped so it can be selected.
    return {QStringLiteral(
        " SELECT 0 as ID,E.Learning, Count(E.ID) AS [count], Round([Count]/AC.AllCount*100,2) as [Percent]"
        " FROM Employe E ,[Select Count(ID)as AllCount From Employe WHERE Admin<>1]. AS AC WHERE E.Admin<>1"
        " GROUP BY E.Learning, AC.AllCount")};
}

QString WageColumns()
{
    QString columns;
    // Produces W.A0 to W.A30, 31 columns, as many as kMaxWageItems.
    for (int n = 0; n <= 30; ++n)
        columns += QStringLiteral(", W.A%1").arg(n);
    return columns;
}

TReportQuery Wages(const TReportParams&)
{
    // The LEFT JOIN keeps employees with no WageTable row; their WID is null, so saving inserts
    // them. E.ID is selected as EmployeID, the join column of WageTable, so an inserted row
    // carries its employee.
    return {QStringLiteral("SELECT E.ID, E.TreeParent, E.UserCode, E.Name, E.Wage, E.Dept, W.ID as WID, E.ID as EmployeID,"
                           " W.Signature, W.Memo, W.Period%1 FROM Employe AS E LEFT JOIN WageTable AS W"
                           " ON E.ID = W.EmployeID WHERE E.Admin<>1")
                .arg(WageColumns())};
}

TReportQuery DeptWages(const TReportParams&)
{
    QString sums;
    for (int n = 0; n <= 30; ++n)
        sums += QStringLiteral(", Sum(A%1) AS A%1").arg(n);
    return {QStringLiteral("SELECT 0 AS ID, E.Dept, Sum(E.Wage) AS Wage%1 FROM Employe AS E LEFT JOIN WageTable AS W"
                           " ON E.ID = W.EmployeID WHERE E.Admin<>1 GROUP BY E.Dept")
                .arg(sums)};
}

TReportEntry Wage(int code, const char* caption)
{
    // The lists end with a comma so that ResolveReportLayout can append the wage item columns.
    TReportEntry e = ReportEntry(code, caption, "ID,Dept,UserCode,Name,Wage,", "ID,部门,职员编号,职员名称,基本工资,",
                                 "30,90,100,150,80,");
    e.options = RoHideDetail | RoHideChart;
    e.query = Wages;
    return e;
}

}  // namespace

std::vector<TReportEntry> StaffWageReports()
{
    std::vector<TReportEntry> entries;
    TReportEntry e355 =
        ReportEntry(355, "员工结构分析", "ID,Learning,count,Percent", "ID,学历名称,员工人数,所占比例％", "30,150,150,150");
    e355.money = QStringLiteral("Percent");
    e355.chart = QStringLiteral("5,Learning,Percent");
    e355.options = RoHideDetail;
    e355.query = Q355;
    entries.push_back(e355);

    TReportEntry e59 = Wage(59, "工资数据录入");
    e59.bandCaptions = QStringLiteral("　,工资数据录入,　");
    e59.options |= RoSaveButton;
    // ResolveReportLayout widens the Signature list with the plain items. Rows are saved to
    // WageTable by WID, and a row with a blank A0 is not saved.
    e59.edit = {QStringLiteral("Signature,"), QStringLiteral("WageTable"), QStringLiteral("WID"), QStringLiteral("A0")};
    entries.push_back(e59);
    TReportEntry e356 = Wage(356, "打印工资条");
    e356.options |= RoPayslip;
    entries.push_back(e356);
    TReportEntry e357 = Wage(357, "打印工资发放表");
    // Report 357 shares 59's bands; 356 has no band captions, so it gets no band spans.
    e357.bandCaptions = e59.bandCaptions;
    entries.push_back(e357);

    TReportEntry e358 = ReportEntry(358, "部门工资汇总表", "ID,Dept,Wage,", "ID,部门,基本工资,", "30,100,90,");
    e358.bandCaptions = QStringLiteral("　,工资数据");
    e358.chart = QStringLiteral("5,Dept,Wage");
    e358.options = RoHideDetail;
    e358.query = DeptWages;
    entries.push_back(e358);
    return entries;
}
