#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace db {
class Connection;
class DataSet;
}
struct BillKind;
struct StockMove;

// The cost of what leaves a warehouse: which stock row (batch) a line that
// takes a ware out of a warehouse leaves from and at what price, for the goods
// pick and for the posting alike. costing is the setting "OutOrder": 0 moving
// average, 1 first in, 2 last in, 3 a batch chosen by hand. Batches are
// numbered per warehouse by `Order`; a row without a number, such as an
// opening row, is batch 0.

// The ware's cost when no batch says otherwise: under batches the price of its
// first stock row in any warehouse, under moving average Σ Total / Σ Number
// over every warehouse (0 when it has no stock).
double WareCost(db::Connection& connection, int wareId, int costing);

// The stock row a ware is issued from under first in (1) or last in (2): the
// lowest or highest batch among its rows in the warehouse depotId (any
// warehouse when 0) that hold stock; when none holds stock there, the same
// among that warehouse's rows whatever their quantity; when the warehouse has
// no row of the ware, the same over every warehouse. Of equal batches the
// first row. Not found when the ware has no stock row at all, or for another
// setting.
struct IssuedStockRow {
    bool found = false;
    int batch = 0;
    double price = 0;
};
IssuedStockRow AutomaticStockRow(db::Connection& connection, qlonglong wareId, int outOrder, int depotId);

// What a goods pick puts into a line beside the ware and its price: the cost
// (ConstPrice) and the batch (PeiCi, 0 = none).
struct PickedCost {
    double cost = 0;
    int batch = 0;
};

// Whether the lines of the mode take their ware out of the bill's warehouse
// at its cost, so that they are costed by the batch they leave: the sales
// that take batches (and their orders), and the stock bills that issue from
// their warehouse (132 and 133 when their direction issues).
bool LineIssuesStock(int mode);
// The move of a bill of the kind that takes its lines out of the header's
// warehouse at their cost, for the bill's assembly switch and 133 direction;
// nullptr when none does (receipts, stock counts, revaluations, whose old
// price names the batch they revalue).
const StockMove* CostedIssue(const BillKind& kind, bool assembly, const QString& changeDirection);

// Whether the bills of the mode revalue stock (129): their old price names
// the batch they take, their new price the batch they put back.
bool RevaluesStock(int mode);

// The batch a line that takes a ware out of the warehouse depotId (any
// warehouse when 0) leaves first, and its price. Moving average: the ware's
// cost (WareCost), no batch. First or last in: the row AutomaticStockRow
// gives. Manual choice: the chosen batch (above 0) when the warehouse has it,
// otherwise the price of the row first in gives and no batch (the line has
// none chosen, and posting takes it as first in takes it). A ware without any
// stock row costs what WareCost gives.
PickedCost IssuedLineCost(db::Connection& connection, int wareId, int depotId, int costing, int chosenBatch);

// "表格第%1行商品数量大于所选批次的库存数量%2！": a line larger than the batch chosen for it.
QString ChosenBatchMessage(int row, double batchQuantity);
// Under manual choice: the message for the first line (row from 1) larger
// than what its chosen batch (PeiCi above 0) in the warehouse depotId holds
// after the earlier lines, naming what it holds for the line; '' when none.
// The lines take stock as the posting takes it (IssueCosting): a line without
// a batch of the warehouse chosen takes first in from the same batches,
// including one another line chose. Lines without a PeiCi column have chosen
// none.
QString ChosenBatchShortage(db::Connection& connection, const db::DataSet& lines, int depotId);

// One stock row of a ware in a warehouse: its ID, batch, quantity and price.
struct StockRow {
    qint64 id = 0;
    int batch = 0;
    double number = 0;
    double price = 0;
    int depot = 0;
};

// One part of a line as it leaves a batch: its quantity, the batch and its
// price, the stock row it leaves (0: the warehouse has none, the move makes
// one), whether the batch is the one chosen for the line by hand, and the
// row's warehouse.
struct IssuedPiece {
    double number = 0;
    int batch = 0;
    double cost = 0;
    qint64 row = 0;
    bool chosen = false;
    int depot = 0;
};

// What a warehouse gives of an outflow (IssueCosting::takeOutflow): the
// pieces, one per row taken, and what no row held (above kNoQuantity: the
// warehouse cannot give it all).
struct Outflow {
    std::vector<IssuedPiece> pieces;
    double missing = 0;
};

// The amount total shared out by weights: each part gets its share
// weight / whole of total in whole cents, but the last part whose weight has
// the sign of whole (the last part when none has), which gets what the others
// leave, so that they add up to total to the ten-thousandth money is stored in
// (that part is whole cents too when total is). No part gets the other sign
// than its share: where the others, rounded up, leave less than nothing, that
// part gets nothing and they give back the excess a cent at a time from the
// last part up, none of them past 0. One part keeps total as it is.
std::vector<double> ShareAmount(double total, double whole, const std::vector<double>& weights);

// The amounts of the pieces of a line of the quantity number and amount
// total: each piece's share by its quantity (ShareAmount).
std::vector<double> SplitAmount(double total, double number, const std::vector<IssuedPiece>& pieces);

// The posting's costing, inside the bill's transaction: each ware's rows in a
// warehouse are read once per bill and kept as the bill's issues leave them.
// Under first and last in (and under manual choice for a line without a batch
// of the warehouse chosen) a line takes its quantity from the warehouse's
// batches that hold stock, in batch order: one piece per batch taken; only
// what no batch holds overdraws the last batch taken. A batch that holds no
// more than kNoQuantity is empty, and one a line empties is kept at 0, as the
// stock move stores it. A bill without a warehouse takes the rows of every
// warehouse alike. A line that finds no stock in the warehouse leaves the row
// AutomaticStockRow gives, as one piece. Under manual choice a line with a
// batch of the warehouse chosen leaves that batch alone; larger than the batch
// with negative stock not allowed, it is refused (StockShortageError,
// ChosenBatchMessage). Under moving average only a bill without a warehouse is
// costed here: a line takes the ware's rows of every warehouse in row order,
// each as far as it holds, so that no warehouse gives what another holds
// (a warehouse's own row moves whole, outside the costing).
class IssueCosting {
public:
    IssueCosting(db::Connection& connection, int costing, bool minusStockAllowed);

    // Whether an issue from the warehouse depot is costed here: under batches
    // always, under moving average only without a warehouse (depot 0).
    bool costs(int depot) const { return m_costing != 0 || depot < 1; }
    // Whether the pieces carry their batch's price as their cost: under
    // batches; under moving average a piece keeps the line's cost.
    bool batches() const { return m_costing != 0; }
    // The pieces a line (row from 1, 0 for the header ware) of number units
    // leaves the warehouse depot in, taken from the kept rows.
    std::vector<IssuedPiece> take(int row, int wareId, double number, int chosenBatch, int depot);
    // The rows that give an outflow of number units (above 0) of the ware
    // from the warehouse depot (every warehouse when 0) that is not a costed
    // issue: a purchase return, a receipt's line of a negative quantity, a
    // revaluation's old price, a reversal taking back what a bill put in.
    // First the preferred rows, as far as they hold: the row firstRow (what a
    // posting kept), else under batches the rows of the batch price
    // batchPrice in row order; then, unless preferredOnly,
    // the warehouse's other rows that hold stock in the costing order (first
    // in for manual choice, row order under moving average). No row is taken
    // below zero; what none holds is told as missing, and the pieces taken
    // are kept taken either way.
    Outflow takeOutflow(int wareId, double number, int depot, qint64 firstRow, double batchPrice, bool preferredOnly);
    // A move the costing did not make changed the ware's stock in the
    // warehouse: its rows are read again when next needed.
    void forget(int wareId, int depot);

private:
    std::vector<StockRow>& rowsOf(int wareId, int depot);
    // The order rows are issued in: batch order under first in (1; manual
    // choice takes what no chosen batch gives as first in) and last in (2),
    // row order under moving average (0).
    int issueOrderSetting() const { return m_costing == 0 ? 0 : m_costing == 2 ? 2 : 1; }
    std::vector<IssuedPiece> takeInOrder(std::vector<StockRow>& rows, int wareId, double number, int depot);

    db::Connection& m_connection;
    int m_costing;
    bool m_minusStockAllowed;
    std::map<std::pair<int, int>, std::vector<StockRow>> m_rows;  // by (ware, warehouse), in ID order
};
