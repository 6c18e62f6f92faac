/*
 * Reads and writes a report's chart setting in the ChartSetup table, one row per report code,
 * packing the style and two field names into one comma list.
 */
#include "frame/core/chart_setup.h"

#include "frame/core/comma_list.h"
#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/sql_quote.h"

namespace {

// For code 301 this gives " SELECT * FROM ChartSetup WHERE BillMode=301"; the reader and the
// writer share it.
QString selectRow(int code) { return QStringLiteral(" SELECT * FROM ChartSetup WHERE BillMode=") + QString::number(code); }

}  // namespace

// Without the data module there is no connection to read, so the result is empty.
QString GetChartSetup(int ReportCode)
{
    if (!frmData)
        return {};
    db::DataSet set(frmData->ADOConnet);
    set.setLockType(db::LockType::ReadOnly);
    if (!OpenQuery(set, selectRow(ReportCode)) || set.recordCount() == 0)
        return {};
    // Only the first row counts if a code has several.
    set.first();
    const int style = set.fieldByName(QStringLiteral("ChartType")).asInteger();
    if (style < 0)
        return {};
    // The fields are trimmed on reading because they are stored as written: style 0 with "Area "
    // and "Total" gives "0,Area,Total".
    return QString::number(style) + QLatin1Char(',') + set.fieldByName(QStringLiteral("ChartField1")).asString().trimmed() +
           QLatin1Char(',') + set.fieldByName(QStringLiteral("ChartField2")).asString().trimmed();
}

bool SetChartSetup(int ReportCode, const QString& Setting)
{
    const int style = TextToInt(GetListItem(Setting, 1));
    // GetListItem skips blank items, so in "3,,Dept,Total" the name is "Dept" and the value is
    // "Total".
    const QString name = GetListItem(Setting, 2);
    const QString value = GetListItem(Setting, 3);
    if (name.isEmpty() || value.isEmpty())
        return false;
    const QString code = QString::number(ReportCode);
    // With no row for the code yet, a row is inserted; otherwise the existing row is updated in
    // place.
    if (QueryIsEmpty(selectRow(ReportCode)))
        return ExecSQL(QStringLiteral("INSERT INTO ChartSetup ([BillMode],[ChartType],[ChartField1],[ChartField2])VALUES(") +
                       code + QLatin1Char(',') + QString::number(style) + QLatin1Char(',') + db::quoted(name) +
                       QLatin1Char(',') + db::quoted(value) + QLatin1Char(')'));
    return ExecSQL(QStringLiteral(" UPDATE ChartSetup Set [ChartType]=") + QString::number(style) +
                   QStringLiteral(",[ChartField1]=") + db::quoted(name) + QStringLiteral(",[ChartField2]=") +
                   db::quoted(value) + QStringLiteral(" WHERE BillMode=") + code);
}
