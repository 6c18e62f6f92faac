#pragma once

#include "trading/core/stock_posting.h"

#include <QHash>
#include <QString>
#include <vector>

namespace db {
class Connection;
class DataSet;
}

// The stock check of the bills that issue goods (112, 114, 116, 121, 125):
// the lines of a ware may not ask more of it than the set holds in all
// warehouses, unless the account option "CanMinusWare" allows negative stock.
// The editors check before they ask whether to post; the posting checks again
// inside its transaction, so that a second program cannot sell the same units.

// The editors' words for a line short of stock (row from 1).
QString StockShortageMessage(int row);

// A posted bill that asks for stock the set no longer holds, refused in the
// editors' words.
class StockShortageError : public PostingError {
public:
    using PostingError::PostingError;
};

// Whether the lines of the mode are checked against the stock (the editors'
// check), whatever the option says.
bool ModeChecksStock(int mode);

// One line of a bill as the check sees it, in the bill's line order.
struct WantedStock {
    int wareId = 0;
    double number = 0;
};

// What the set holds of a ware: whether its Ware row exists and, when read,
// its stock over all warehouses (stocked false: it has no stock row).
struct WareOnHand {
    bool exists = false;
    bool stocked = false;
    double number = 0;
};
using WaresOnHand = QHash<int, WareOnHand>;

// Reads each ware the lines name once: whether it exists and, with withStock,
// its stock over all warehouses. Wares of ID 0 or less are left out.
WaresOnHand ReadWaresOnHand(db::Connection& connection, const std::vector<WantedStock>& lines, bool withStock);

// The row (from 1) of the first line at which the lines of its ware so far ask
// more than the ware's stock over all warehouses: a till puts every scan on a
// line of its own, so the lines of one ware are added up. A ware without any
// stock row has none. 0 when every line is covered.
int FirstShortLine(const std::vector<WantedStock>& lines, const WaresOnHand& onHand);

// Inside the posting's transaction (under the write lock), when "CanMinusWare"
// read there does not allow negative stock: for a mode that checks stock,
// throws StockShortageError naming the line FirstShortLine finds in the stock
// read with the wares (ReadWaresOnHand with withStock).
void CheckPostedStock(int mode, const std::vector<WantedStock>& lines, const WaresOnHand& onHand);

// The row number (from 1) of the first line at which the lines of its ware so
// far ask more than its stock over all warehouses (no stock row counts as
// none; FirstShortLine, stock_check.h); 0 when there is none or the data set
// is closed. The current row is kept. Uses the data set's connection.
int FindStockShortage(db::DataSet& Lines, const QString& WareField);
