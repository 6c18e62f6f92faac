#include "trading/core/issue_cost.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/entry_kinds.h"
#include "trading/core/stock_posting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The ware's rows in the warehouse depotId (every warehouse's when 0), in ID order.
std::vector<StockRow> readRows(db::Connection& connection, qlonglong wareId, int depotId)
{
    const QString select = QStringLiteral("SELECT ID, ifnull(\"Order\", 0), ifnull(\"Number\", 0), ifnull(Price, 0),"
                                          " ifnull(DepotID, 0) FROM WareStock WHERE WareID = ?1");
    db::Statement& s = depotId >= 1 ? connection.cachedStatement(select + QStringLiteral(" AND DepotID = ?2 ORDER BY ID"),
                                                                 {wareId, depotId})
                                    : connection.cachedStatement(select + QStringLiteral(" ORDER BY ID"), {wareId});
    std::vector<StockRow> rows;
    while (s.step()) {
        StockRow row;
        row.id = s.value(0).toLongLong();
        row.batch = s.value(1).toInt();
        row.number = s.value(2).toDouble();
        row.price = s.value(3).toDouble();
        row.depot = s.value(4).toInt();
        rows.push_back(row);
    }
    s.reset();
    return rows;
}

}  // namespace

std::vector<size_t> IssueOrder(const std::vector<StockRow>& rows, int outOrder)
{
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    if (outOrder == 0)
        return order;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return outOrder == 2 ? rows[a].batch > rows[b].batch : rows[a].batch < rows[b].batch;
    });
    return order;
}

bool HoldsStock(const StockRow& row) { return row.number > kNoQuantity; }

int NextIssuedRow(const std::vector<StockRow>& rows, int outOrder)
{
    const std::vector<size_t> order = IssueOrder(rows, outOrder);
    for (size_t i : order)
        if (HoldsStock(rows[i]))
            return int(i);
    return order.empty() ? -1 : int(order.front());
}

namespace {

// Beyond this an amount in ten-thousandths no longer fits a 64-bit count.
constexpr double kLargestSplitAmount = 9e14;

// Issues leave from the header's warehouse: a move there in WareStock.
bool inHeaderWarehouse(const StockMove& move) { return move.depot == MoveDepot::Header && !move.checkTable; }

}  // namespace

double WareCost(db::Connection& connection, int wareId, int costing)
{
    db::Statement& s = connection.cachedStatement(
        costing != 0 ? QStringLiteral("SELECT Price FROM WareStock WHERE WareID = ?1 ORDER BY ID LIMIT 1")
                     : QStringLiteral("SELECT sum(Total) / (CASE WHEN ifnull(sum(Number), 0) = 0 THEN 1 ELSE sum(Number) END)"
                                      " FROM WareStock WHERE WareID = ?1"),
        {wareId});
    const double cost = s.step() ? s.value(0).toDouble() : 0.0;
    s.reset();
    return cost;
}

IssuedStockRow AutomaticStockRow(db::Connection& connection, qlonglong wareId, int outOrder, int depotId)
{
    IssuedStockRow row;
    if (outOrder != 1 && outOrder != 2)
        return row;
    std::vector<StockRow> rows = readRows(connection, wareId, depotId);
    if (rows.empty() && depotId >= 1)
        rows = readRows(connection, wareId, 0);
    const int next = NextIssuedRow(rows, outOrder);
    if (next >= 0) {
        row.found = true;
        row.batch = rows[next].batch;
        row.price = rows[next].price;
    }
    return row;
}

bool LineIssuesStock(int mode)
{
    if (const PurchaseSaleEntry* entry = FindPurchaseSaleEntry(mode))
        return entry->useBatch;
    const BillKind* kind = FindStockMoneyEntry(mode) ? FindBillKind(mode) : nullptr;
    // an issue, or a move whose direction the bill chooses (132, 133)
    return kind && std::any_of(kind->moves.begin(), kind->moves.end(), [](const StockMove& move) {
               return inHeaderWarehouse(move) && (move.sign < 0 || move.direction != MoveDirection::Fixed);
           });
}

bool RevaluesStock(int mode)
{
    const StockMoneyEntry* entry = FindStockMoneyEntry(mode);
    return entry && entry->calc == ExistLineCalc::Revaluation;
}

const StockMove* CostedIssue(const BillKind& kind, bool assembly, const QString& changeDirection)
{
    if (!LineIssuesStock(kind.mode) || RevaluesStock(kind.mode))
        return nullptr;
    for (const StockMove& move : kind.moves)
        if (inHeaderWarehouse(move) && MoveSign(move, assembly, changeDirection) < 0)
            return &move;
    return nullptr;
}

PickedCost IssuedLineCost(db::Connection& connection, int wareId, int depotId, int costing, int chosenBatch)
{
    PickedCost picked;
    if (costing == 0) {
        picked.cost = WareCost(connection, wareId, costing);
        return picked;
    }
    if (costing == 3 && chosenBatch > 0) {
        for (const StockRow& row : readRows(connection, wareId, depotId))
            if (row.batch == chosenBatch) {
                picked.cost = row.price;
                picked.batch = chosenBatch;
                return picked;
            }
    }
    const IssuedStockRow row = AutomaticStockRow(connection, wareId, costing == 2 ? 2 : 1, depotId);
    if (!row.found) {
        picked.cost = WareCost(connection, wareId, costing);
        return picked;
    }
    picked.cost = row.price;
    // under manual choice a line's batch is the user's choice: none was made
    picked.batch = costing == 3 ? 0 : row.batch;
    return picked;
}

QString ChosenBatchMessage(int row, double batchQuantity)
{
    return QStringLiteral("表格第%1行商品数量大于所选批次的库存数量%2！").arg(row).arg(batchQuantity);
}

std::vector<double> ShareAmount(double total, double whole, const std::vector<double>& weights)
{
    std::vector<double> amounts(std::max<size_t>(weights.size(), 1), 0.0);
    // counted in ten-thousandths, as money is stored, so that the parts add up
    // exactly; an amount too large to count so stays whole on the last part
    if (weights.size() < 2 || !std::isfinite(total) || std::fabs(total) >= kLargestSplitAmount) {
        amounts.back() = total;
        return amounts;
    }
    const qint64 all = std::llround(std::fabs(total) * 10000.0);
    const auto ratio = [&](size_t i) { return whole != 0 ? weights[i] / whole : 0.0; };
    // the rest goes to the last part whose weight has the sign of whole, so
    // that a part of the other sign (a returned line among sold ones) keeps its own
    size_t restPart = weights.size() - 1;
    while (restPart > 0 && !(ratio(restPart) > 0))
        --restPart;
    if (!(ratio(restPart) > 0))
        restPart = weights.size() - 1;
    std::vector<qint64> shares(weights.size(), 0);
    qint64 given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = double(all) * ratio(i) / 100.0;
        // parts of both signs against a whole near 0 can ask more than money holds
        if (i != restPart && std::isfinite(exact) && std::fabs(exact) < kLargestSplitAmount * 100.0)
            shares[i] = std::llround(exact) * 100;
        given += shares[i];
    }
    shares[restPart] = all - given;
    // the others, rounded up, may have taken more than there is: the rest
    // part gets nothing and they give back what is over, a cent at a time
    // from the last part up, none of them below nothing
    for (qint64 over = ratio(restPart) > 0 ? -shares[restPart] : 0, left = 0; over > 0 && left != over;) {
        left = over;
        for (size_t i = shares.size(); i-- > 0 && over > 0;) {
            const qint64 back = std::min(shares[i], over % 100 != 0 ? over % 100 : qint64(100));
            if (back > 0) {
                shares[i] -= back;
                over -= back;
            }
        }
        shares[restPart] = -over;
    }
    const double sign = total < 0 ? -1.0 : 1.0;
    for (size_t i = 0; i < shares.size(); ++i)
        amounts[i] = shares[i] == 0 ? 0.0 : sign * double(shares[i]) / 10000.0;
    return amounts;
}

std::vector<double> SplitAmount(double total, double number, const std::vector<IssuedPiece>& pieces)
{
    std::vector<double> numbers;
    numbers.reserve(pieces.size());
    for (const IssuedPiece& piece : pieces)
        numbers.push_back(piece.number);
    return ShareAmount(total, number, numbers);
}
