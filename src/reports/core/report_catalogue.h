#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <vector>

// The report catalogue: what each report code of the report window shows.
// An entry is data (caption, column lists as written, bands, footers, group
// column, default chart, options, edit spec) plus a query builder. The report
// window only applies an entry. Widget-free.

// What a report's query and layout depend on.
struct TReportParams {
    QDate startDate;  // the asked range, both ends inclusive (dated reports)
    QDate endDate;
    int depotId = 0;  // warehouse of the depot picker; 0 = all warehouses
    int costing = 0;  // account setting "OutOrder": 0 moving average, else batches
    int kind = 1;     // display kind: 0 or 1 grid, 2 tree
    int period = 0;   // current accounting period
    bool accountStarted = false;
    bool twoUnit = false;  // the account set works with two units
};

// The query of a report. An empty text: the report has no query.
struct TReportQuery {
    QString sql;
    db::Dialect dialect = db::Dialect::Jet;
    bool loginDatabase = false;  // runs on the login database (operation log)
};

enum TReportOption : unsigned {
    RoDated = 1u << 0,        // a date range is asked
    RoTypeSwitch = 1u << 1,   // grid/tree switch (类型)
    RoHideDetail = 1u << 2,   // 明细 hidden
    RoHideChart = 1u << 3,    // 图形 hidden
    RoDepotPicker = 1u << 4,  // 仓库 shown
    RoSaveButton = 1u << 5,   // 保存 shown
    RoClearLog = 1u << 6,     // 全删 shown
    RoPayslip = 1u << 7,      // grid tag 5: the print repeats the column headers above every row
};

// Drill-down of a row: another report filtered to the row's ID, the row's
// bill, or nothing.
inline constexpr int kDrillBill = -1;

struct TReportEdit {
    QString columns;  // editable fields, comma list
    QString table;    // table SaveToTable writes
    QString key;      // key field of the data set
    QString skip;     // rows whose field is empty are not saved
};

// A catalogue entry. In the field, caption and width lists and the footer a
// "|" marks where the two-unit column goes (see ResolveReportLayout).
struct TReportEntry {
    int code = 0;
    QString caption;
    QString fields;
    QString captions;
    QString widths;
    QString money;   // money columns, comma list of field names
    QString footer;  // footer sums, comma list
    QString bandCaptions;
    QString bandSpans;
    QString bandSpansTwoUnit;  // spans with the two-unit column; empty: as bandSpans
    QString group;             // group column with "ReportGroup" on
    QString chart;             // default chart "type,name field,value field"
    unsigned options = 0;
    int drill = 0;  // report code, kDrillBill, or 0
    TReportEdit edit;
    TReportQuery (*query)(const TReportParams&) = nullptr;

    bool has(TReportOption option) const { return (options & option) != 0; }
    bool hasTwoUnitColumn() const { return fields.contains(QLatin1Char('|')); }
};

// An entry with its code, caption and column lists (UTF-8 texts).
TReportEntry ReportEntry(int code, const char* caption, const char* fields, const char* captions, const char* widths);

// The entries of one report family, in code order.
std::vector<TReportEntry> MasterListReports();    // 41-45
std::vector<TReportEntry> StockReports();         // 301-305
std::vector<TReportEntry> OrderReports();         // 311-316
std::vector<TReportEntry> TradeReports();         // 321-343
std::vector<TReportEntry> BalanceReports();       // 345-348
std::vector<TReportEntry> AssetReports();         // 51, 53, 351-354
std::vector<TReportEntry> StaffWageReports();     // 355, 59, 356-358
std::vector<TReportEntry> OperateLogReports();    // 361

// The entry of a code; nullptr for a code outside the catalogue.
const TReportEntry* FindReportEntry(int code);
// Every code of the catalogue, ascending.
std::vector<int> ReportCodes();

// The wage items in use (Part of the wage reports): names, fields "A<Order>",
// widths, editable (plain) fields and expressions, each item followed by ",".
struct TWageItemLists {
    QString names;
    QString fields;
    QString widths;
    QString editable;
    QString expressions;
    int count = 0;
};
TWageItemLists GetWageItemLists(db::Connection& accountSet);
// Wage columns A0 to A30: the most items a wage report can show.
inline constexpr int kMaxWageItems = 31;

// An entry applied to the parameters and the account set: the lists the grid
// is built from, with the two-unit column inserted and the columns that come
// from data (warehouses of 302, wage items of 59 and 356-358) filled in.
struct TReportLayout {
    const TReportEntry* entry = nullptr;
    QString caption;
    QString fields, captions, widths;
    QString moneyMarks;  // parallel to fields: "$" for a money column
    QString footer;
    QString bandCaptions, bandSpans;
    QString group;
    QString chart;
    QString calcField;      // "TwoNumber" when inserted
    QString quantityField;  // the quantity the two-unit column shows
    TReportEdit edit;
    TWageItemLists wage;    // wage reports only
    // Set when the layout cannot be shown as asked (too many wage items).
    QString error;
};
TReportLayout ResolveReportLayout(const TReportEntry& entry, const TReportParams& params,
                                  db::Connection& accountSet);

// Texts shared by the query builders.
QString JetDate(const QDate& date);  // #yyyy/mm/dd#
QString JetDateRange(const QString& column, const TReportParams& params);
