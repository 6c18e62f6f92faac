// The operation log of the login database.
#include "reports/core/report_catalogue.h"

namespace {

TReportQuery OperateLog(const TReportParams& p)
{
    // Both ends of the date range are inclusive. They are built with JetDate from the start and
    // end dates, not with JetDateRange.
    return {QStringLiteral(" SELECT * FROM OperateLog  WHERE (date >= %1 AND date <=%2)")
                .arg(JetDate(p.startDate), JetDate(p.endDate)),
            db::Dialect::Jet, true};
}

}  // namespace

std::vector<TReportEntry> OperateLogReports()
{
    TReportEntry e = ReportEntry(361, "操作日志查询", "ID,Date,PCName,Employee ,Operate", "ID,日期,电脑名称,职员,事件",
                                 "30,120,120,120,200");
    // The only entry is dated, so the chosen date range reaches the query.
    e.options = RoDated | RoHideDetail | RoHideChart | RoClearLog;
    e.query = OperateLog;
    return {e};
}
