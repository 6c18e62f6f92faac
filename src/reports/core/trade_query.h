#pragma once

#include "reports/core/report_catalogue.h"

// Pieces of the order, purchase, sales and profit statistics: bill headers
// (i) joined to their lines (s) of one side, in one bill state and date range.
struct TTradeSide {
    const char* lines;     // "BillStock" or "BillSale"
    const char* modes;     // the bill modes counted
    int negativeMode;      // a return: counts negative; 0 for none
    int state;             // 2 posted, 1 orders
};
inline constexpr TTradeSide kPurchaseSide{"BillStock", "102,104", 104, 2};
inline constexpr TTradeSide kSalesSide{"BillSale", "112,114,115,116", 115, 2};
inline constexpr TTradeSide kPurchaseOrderSide{"BillStock", "101", 0, 1};
inline constexpr TTradeSide kSalesOrderSide{"BillSale", "111", 0, 1};

// The FROM and WHERE of a query over one side's lines: headers and lines
// joined, plus the subject joins given ("INNER JOIN Ware AS W ON s.WareID = W.ID").
QString TradeFromWhere(const TTradeSide& side, const TReportParams& params, const QStringList& joins);
// A line's amount is what it stored (Total), as its bill shows and bills it:
// Number × Price for a line stored whole; the till shares its amount due over
// its lines in whole cents, and a line taken from several batches is stored
// one line per batch with its amount shared by quantity to the cent. The
// line stores its amount as typed; a return bill's sign is the report's.
inline const QString kLineAmount = QStringLiteral("s.Total");
// Signed quantity, amount (kLineAmount) and cost of a line.
QString TradeQuantity(const TTradeSide& side);
QString TradeAmount(const TTradeSide& side);
QString TradeCost(const TTradeSide& side);

inline const QString kJoinWare = QStringLiteral("INNER JOIN Ware AS W ON s.WareID = W.ID");
inline const QString kJoinEmploye = QStringLiteral("INNER JOIN Employe AS E ON i.EmployeID = E.ID");
inline const QString kJoinUnit = QStringLiteral("INNER JOIN Unit AS u ON i.UnitID = u.ID");
