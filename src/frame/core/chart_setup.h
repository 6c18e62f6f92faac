#pragma once

#include <QString>

// The chart setting of a report: style, name field and value field joined by
// "," ("3,Dept,AllAbate"), stored per report code in ChartSetup of the account set.

// The stored setting of the report, or empty (no row, or a negative style).
QString GetChartSetup(int ReportCode);
// Stores the setting for the report (insert or update of its row only). False,
// storing nothing, when the name field or the value field is empty, or when
// the statement fails.
bool SetChartSetup(int ReportCode, const QString& Setting);
