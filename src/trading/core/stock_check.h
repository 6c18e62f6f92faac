#pragma once

#include "trading/core/stock_posting.h"

#include <QHash>
#include <QString>
#include <vector>

namespace db {
class Connection;
class DataSet;
}

// The stock check of every bill that moves stock, unless the account option
// "CanMinusWare" allows negative stock: what a bill takes of a ware out of a
// warehouse (an issue, a purchase return, a receipt's line of a negative
// quantity, a disassembly's ware) may not pass what that warehouse holds
// (every warehouse together for a bill saved without one), the bill's own
// earlier moves counted; under batches a revaluation may not take more of its
// old price than the rows of that price hold. It is one rule
// (FirstStockShortage): the editors check before they ask whether to post,
// the posting checks again inside its transaction, so that a second program
// cannot sell the same units, and takes its goods out of the rows as the
// check counted them (IssueCosting).

// The editors' words for a line short of stock (row from 1).
QString StockShortageMessage(int row);
// The words for the header's ware of a disassembly short of stock.
QString HeaderWareShortageMessage();

// The words refusing a red reversal that would take out of a warehouse more
// than it holds: for the reversed bill's line (row from 1), and for the ware an
// assembly made.
QString ReversalShortageMessage(int row);
QString ReversalHeaderWareShortageMessage();

// One line of a bill as the check sees it, in the bill's line order: its
// ware, quantity and price (a revaluation's old price).
struct WantedStock {
    int wareId = 0;
    double number = 0;
    double price = 0;
};

// Where a posted bill moves stock, as its kind's moves (bill_kinds.h) say for
// its header, assembly switch and 133 direction.
struct StockIssue {
    // A WareStock move of each line: Sign × the line's Number in the
    // warehouse depot (0: the bill names none, every warehouse together);
    // byPrice: a revaluation's old price, taken out of the rows of the line's price.
    struct Move {
        int depot = 0;
        int sign = 0;
        bool byPrice = false;
    };
    std::vector<Move> moves;  // in the order the posting makes them; none: nothing is checked
    int depot = 0;            // the header's warehouse
    bool costed = true;       // its lines are issues costed by the batch they leave (IssueCosting)
    WantedStock headerWare;   // 132: the assembled ware (ware 0: none)
    int headerSign = 0;       // +1 an assembly receives it, -1 a disassembly takes it out
};

// The moves of a bill of the mode whose header data set is header (its
// DepotID, DepotID2 and, for 132, WareID and Number): every move of its kind
// in WareStock, with its sign for the assembly switch and the 133 direction.
// A stock count (CheckWareStock) and a bill that moves no stock have none.
StockIssue BillStockIssue(int mode, const db::DataSet& header, bool assembly, const QString& changeDirection);

// Whether the set holds a ware: its Ware row exists.
struct WareOnHand {
    bool exists = false;
};
using WaresOnHand = QHash<int, WareOnHand>;

// Reads each ware the lines name once: whether it exists. Wares of ID 0 or
// less are left out.
WaresOnHand ReadWaresOnHand(db::Connection& connection, const std::vector<WantedStock>& lines);

// The message for the first thing the bill takes out that its warehouse
// does not hold, its moves made in the order the posting makes them (a
// disassembly's ware first, then each line's moves in turn, what the bill
// received before counted): HeaderWareShortageMessage, or
// StockShortageMessage naming the line; '' when the warehouses give it all.
// A warehouse's stock is the sum of its rows, none when the ware has no row
// there; a revaluation's old price under batches (costing not 0) counts the
// rows of that price alone, and under moving average puts back what it takes.
QString FirstStockShortage(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                           int costing);

// Inside the posting's transaction (under the write lock), when "CanMinusWare"
// read there does not allow negative stock: throws StockShortageError with
// the message of FirstStockShortage.
void CheckPostedStock(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                      int costing);

// The row number (from 1) of the first line at which the lines of its ware so
// far ask more than its stock in the warehouse depot, over all warehouses when
// depot is 0 (no stock row counts as none; FirstStockShortage); 0 when there is
// none or the data set is closed. The current row is kept. Uses the data set's
// connection.
int FindStockShortage(db::DataSet& Lines, const QString& WareField, int depot = 0);

// The editors' check of a bill's lines (WareID, Number, Price):
// FirstStockShortage on the stock as it stands now, as the posting refuses;
// '' when all is covered or nothing leaves. The current row is kept.
QString StockIssueShortage(db::DataSet& lines, const StockIssue& issue, int costing);
