#pragma once

#include "trading/core/posted_lines.h"
#include "trading/core/stock_book.h"

#include <QString>
#include <utility>
#include <vector>

namespace db {
class Connection;
class DataSet;
}
struct BillKind;
struct StockMove;

// The stock moves of a posted bill: what each of its lines (and the 132
// header's ware) takes from which stock rows and puts where. The posting
// makes them and stores them; the editors' check makes the same moves on the
// same stock and stores nothing, so a bill is refused before the question
// exactly when its posting would refuse it.

// What a bill's moves depend on beyond its lines: its kind, warehouses,
// assembly switch and 133 direction, and the 132 header's ware.
struct StockIssue {
    int mode = 0;
    int depot = 0;   // the header's warehouse (0: none, every warehouse)
    int depot2 = 0;  // the receiving warehouse of a transfer
    bool assembly = true;
    QString changeDirection;
    int headerWare = 0;  // 132: the assembled ware, its quantity and price
    double headerNumber = 0;
    double headerPrice = 0;
};

// The moves of a bill of the mode whose header data set is header (its
// DepotID, DepotID2 and, for 132, WareID, Number and Price).
StockIssue BillStockIssue(int mode, const db::DataSet& header, bool assembly, const QString& changeDirection);

// Where the 132 header's ware went or came from: each stock row it moved
// with its quantity, and under batches for a disassembly the cost that left
// (value, per unit price).
struct HeaderWareMoves {
    std::vector<std::pair<qint64, double>> rows;
    bool costed = false;
    double price = 0;
    double value = 0;
};

// The moves of one posted bill, made on the stock books in memory.
//
// Unless negative stock is allowed, nothing is taken out of a warehouse that
// it does not hold (StockShortageError in the editors' words naming the line,
// HeaderWareShortageMessage for a disassembly's ware; under manual choice a
// line larger than its chosen batch ChosenBatchMessage); what the rows hold is
// never refused. A line takes all it takes out before it puts anything in,
// after the bill's earlier lines.
//
// - A costed issue (CostedIssue: sales, issues, a transfer's source, an
//   assembly's parts) leaves the warehouse's rows in the costing order (under
//   moving average in row order), stored as one line per row it takes with
//   that row's cost under batches (issuedPieces), the amounts shared.
// - Any other outflow (OutflowMove: a purchase return, a receipt's negative
//   line) leaves, under batches, the batches of its price and then the
//   warehouse's others in the costing order, each piece at its batch's price;
//   under moving average the warehouse's rows in row order. With negative
//   stock allowed, what the warehouse cannot give moves by its price.
// - A revaluation under batches takes its old price from the rows of that
//   price alone, in row order, and with negative stock allowed overdraws the
//   last of them; under moving average it moves by price.
// - What a line without a warehouse puts in after taking out lands in the
//   warehouse its piece left; any other receipt without one in the ware's
//   receiving warehouse. No batch changes its price.
class BillStockMoves {
public:
    BillStockMoves(db::Connection& connection, const BillKind& kind, const StockIssue& issue, int costing,
                   bool negativeStock);

    // Makes the bill's moves; returns its lines as they are stored (a line
    // taken from several rows one line per row, its amounts shared), each
    // with the rows its moves moved. A line without goods (ware 0) moves
    // nothing.
    std::vector<PostedLine> move(std::vector<PostedLine>& lines, const LineColumns& at);
    // The 132 header's ware moves (made by move()).
    const HeaderWareMoves& headerWare() const { return m_header; }

    // Stores the stock rows the moves changed or made; then storedId gives
    // the rows the lines and the header keep.
    void write();
    qint64 storedId(qint64 row) const { return m_stock.storedId(row); }

    StockBook& stock() { return m_stock; }

private:
    void moveHeaderWare();
    // Makes each move of the kind for the line's pieces, the one that takes
    // out first, and appends the pieces to the stored lines.
    void postPieces(std::vector<PostedLine> pieces, const StockMove* leaving, std::vector<PostedLine>& stored);
    int depotOf(const StockMove& move) const;
    void refuseShortage(const Outflow& taken, int row) const;

    const BillKind& m_kind;
    StockIssue m_issue;
    int m_costing;
    bool m_negativeStock;
    StockBook m_stock;
    StockBook m_counts;  // CheckWareStock, for stock counts
    HeaderWareMoves m_header;
    const LineColumns* m_at = nullptr;  // the lines' columns while they move
};
