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

// One stock row of a ware: its ID, batch, quantity, price (0 and not priced
// when it has none), value and warehouse; changed once a move changed it.
struct StockRow {
    qint64 id = 0;
    int batch = 0;
    double number = 0;
    double price = 0;
    int depot = 0;
    double total = 0;
    bool priced = false;
    bool changed = false;
};

// Whether a row holds stock: more than the quantity that is none.
bool HoldsStock(const StockRow& row);
// The rows' indexes in the order stock is issued from them: the lowest batch
// first under first in (1), the highest under last in (2), of equal batches
// the first row; under moving average (0) in row order.
std::vector<size_t> IssueOrder(const std::vector<StockRow>& rows, int outOrder);
// The row issued from next: the first in issue order that holds stock, else
// the first whatever its quantity; -1 when there is no row.
int NextIssuedRow(const std::vector<StockRow>& rows, int outOrder);

// One part of a line as it leaves a batch: its quantity, the batch and its
// price, the stock row it leaves (0: the warehouse has none, the move makes
// one; below 0: a row the bill made), whether the batch is the one chosen for
// the line by hand, and the row's warehouse.
struct IssuedPiece {
    double number = 0;
    int batch = 0;
    double cost = 0;
    qint64 row = 0;
    bool chosen = false;
    int depot = 0;
};

// What a warehouse gives of something taken out of it (StockBook::take,
// StockBook::takeOutflow): the pieces, one per row taken, and what no row
// held (above kNoQuantity: the warehouse cannot give it all).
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
