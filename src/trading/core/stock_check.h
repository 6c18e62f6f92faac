#pragma once

#include "trading/core/stock_posting.h"

#include <QHash>
#include <QString>
#include <vector>

namespace db {
class Connection;
class DataSet;
}

// The stock check of the bills that take stock out of a warehouse (the kinds
// whose entry row says stockChecked: 104, 112, 114, 116, 121, 123, 125, 130,
// 131, 132, 133; not a revaluation, which puts back what it takes): what a
// bill takes of a ware may not pass what the warehouse it leaves holds (every
// warehouse together for a bill saved without one), unless the account option
// "CanMinusWare" allows negative stock. The editors check before they ask
// whether to post; the posting checks again inside its transaction, so that a
// second program cannot sell the same units.

// The editors' words for a line short of stock (row from 1).
QString StockShortageMessage(int row);
// The words for the header's ware of a disassembly short of stock.
QString HeaderWareShortageMessage();

// The words refusing a red reversal that would take out of a warehouse more
// than it holds: for the reversed bill's line (row from 1), and for the ware an
// assembly made.
QString ReversalShortageMessage(int row);
QString ReversalHeaderWareShortageMessage();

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

// Where a posted bill takes stock out, as its kind's moves (bill_kinds.h) say
// for its header, assembly switch and 133 direction.
struct StockIssue {
    int depot = 0;           // the warehouse it leaves; 0: the bill names none, every warehouse together
    bool lines = false;      // its lines leave it
    WantedStock headerWare;  // the header's ware leaving it (a disassembly's); ware 0: none
};

// The issue of a bill of the mode whose header data set is header (its
// DepotID, DepotID2 and, for 132, WareID and Number): the warehouse of the
// move that takes its lines out, and a disassembly's header ware, which leaves
// the header's warehouse. Nothing leaves for a mode whose stock is not checked
// (ModeChecksStock), nor for lines its direction receives (a 133 "入库类", a
// disassembly's parts).
StockIssue BillStockIssue(int mode, const db::DataSet& header, bool assembly, const QString& changeDirection);

// What the set holds of a ware: whether its Ware row exists and, when read,
// its stock in the warehouse read (stocked false: it has no stock row there).
struct WareOnHand {
    bool exists = false;
    bool stocked = false;
    double number = 0;
};
using WaresOnHand = QHash<int, WareOnHand>;

// Reads each ware the lines name once: whether it exists and, with withStock,
// its stock in the warehouse depot (over all warehouses when depot is 0).
// Wares of ID 0 or less are left out.
WaresOnHand ReadWaresOnHand(db::Connection& connection, const std::vector<WantedStock>& lines, bool withStock,
                            int depot = 0);

// The row (from 1) of the first line at which the lines of its ware so far ask
// more than the ware's stock as read: a till puts every scan on a line of its
// own, so the lines of one ware are added up. A ware without any stock row has
// none. 0 when every line is covered.
int FirstShortLine(const std::vector<WantedStock>& lines, const WaresOnHand& onHand);

// Inside the posting's transaction (under the write lock), when "CanMinusWare"
// read there does not allow negative stock: throws StockShortageError when
// the issue's header ware asks more than its warehouse holds
// (HeaderWareShortageMessage), or naming the line FirstShortLine finds in the
// stock read with the wares (ReadWaresOnHand with withStock, in the issue's
// warehouse) when the lines leave.
void CheckPostedStock(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                      const WaresOnHand& onHand);

// The row number (from 1) of the first line at which the lines of its ware so
// far ask more than its stock in the warehouse depot, over all warehouses when
// depot is 0 (no stock row counts as none; FirstShortLine); 0 when there is
// none or the data set is closed. The current row is kept. Uses the data set's
// connection.
int FindStockShortage(db::DataSet& Lines, const QString& WareField, int depot = 0);

// The editors' check of a bill's issue: the message for its header ware or
// its first line (FindStockShortage in the issue's warehouse) short of stock,
// as the posting refuses them; '' when all is covered or nothing leaves.
QString StockIssueShortage(db::DataSet& lines, const StockIssue& issue);
