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

// The rows' indexes in the order lines are issued from them: the lowest batch
// first under first in, the highest under last in, of equal batches the first
// row; under moving average (0) in row order.
std::vector<size_t> issueOrder(const std::vector<StockRow>& rows, int outOrder)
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

// Whether a row holds stock: more than the quantity that is none.
bool holdsStock(const StockRow& row) { return row.number > kNoQuantity; }

// The row issued from next: the first in issue order that holds stock, else
// the first whatever its quantity; -1 when there is no row.
int nextRow(const std::vector<StockRow>& rows, int outOrder)
{
    const std::vector<size_t> order = issueOrder(rows, outOrder);
    for (size_t i : order)
        if (holdsStock(rows[i]))
            return int(i);
    return order.empty() ? -1 : int(order.front());
}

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
    const int next = nextRow(rows, outOrder);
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

QString ChosenBatchShortage(db::Connection& connection, const db::DataSet& lines, int depotId)
{
    const db::Field* ware = lines.findField(QStringLiteral("WareID"));
    const db::Field* number = lines.findField(QStringLiteral("Number"));
    const db::Field* batch = lines.findField(QStringLiteral("PeiCi"));
    if (!lines.isOpen() || !ware || !number || !batch)
        return {};
    // every line takes its stock as the posting would take it, in line order
    IssueCosting costing(connection, 3, false);
    try {
        for (int row = 0; row < lines.recordCount(); ++row) {
            const int wareId = lines.valueAt(row, ware->index()).toInt();
            if (wareId > 0)
                costing.take(row + 1, wareId, lines.valueAt(row, number->index()).toDouble(),
                             lines.valueAt(row, batch->index()).toInt(), depotId);
        }
    } catch (const StockShortageError& shortage) {
        return shortage.message();
    }
    return {};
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

IssueCosting::IssueCosting(db::Connection& connection, int costing, bool minusStockAllowed)
    : m_connection(connection), m_costing(costing), m_minusStockAllowed(minusStockAllowed)
{
}

std::vector<StockRow>& IssueCosting::rowsOf(int wareId, int depot)
{
    const auto key = std::make_pair(wareId, std::max(depot, 0));
    auto found = m_rows.find(key);
    if (found == m_rows.end())
        found = m_rows.emplace(key, readRows(m_connection, wareId, key.second)).first;
    return found->second;
}

void IssueCosting::forget(int wareId, int depot)
{
    if (m_rows.empty())
        return;
    m_rows.erase({wareId, std::max(depot, 0)});
    // a move without a warehouse reaches rows the warehouses keep
    if (depot < 1)
        for (auto it = m_rows.begin(); it != m_rows.end();)
            it = it->first.first == wareId ? m_rows.erase(it) : std::next(it);
    else
        m_rows.erase({wareId, 0});
}

std::vector<IssuedPiece> IssueCosting::take(int row, int wareId, double number, int chosenBatch, int depot)
{
    std::vector<StockRow>& rows = rowsOf(wareId, depot);
    if (m_costing == 3 && chosenBatch > 0) {
        for (StockRow& stock : rows) {
            if (stock.batch != chosenBatch)
                continue;
            if (!m_minusStockAllowed && number > stock.number + kNoQuantity)
                throw StockShortageError(ChosenBatchMessage(row, stock.number));
            stock.number = KeptQuantity(stock.number - number);
            return {{number, chosenBatch, stock.price, stock.id, true, stock.depot}};
        }
    }
    return takeInOrder(rows, wareId, number, depot);
}

std::vector<IssuedPiece> IssueCosting::takeInOrder(std::vector<StockRow>& rows, int wareId, double number, int depot)
{
    const int outOrder = issueOrderSetting();
    std::vector<IssuedPiece> pieces;
    std::vector<StockRow*> from;  // the row of each piece
    if (number > 0) {
        double left = number;
        for (size_t i : issueOrder(rows, outOrder)) {
            if (left <= kNoQuantity)
                break;
            if (!holdsStock(rows[i]))
                continue;
            const double part = std::min(left, rows[i].number);
            pieces.push_back({part, rows[i].batch, rows[i].price, rows[i].id, false, rows[i].depot});
            from.push_back(&rows[i]);
            left -= part;
        }
    }
    if (!pieces.empty()) {
        // the last batch taken gives the rest, overdrawn when no batch holds it
        pieces.back().number = number - std::accumulate(pieces.begin(), pieces.end() - 1, 0.0,
                                                        [](double sum, const IssuedPiece& p) { return sum + p.number; });
    } else if (const int next = nextRow(rows, outOrder); next >= 0) {
        pieces.push_back({number, rows[next].batch, rows[next].price, rows[next].id, false, rows[next].depot});
        from.push_back(&rows[next]);
    } else {
        // the warehouse has no row of the ware: costed as elsewhere, and the move makes a row
        const IssuedStockRow elsewhere = AutomaticStockRow(m_connection, wareId, outOrder, 0);
        const double cost = elsewhere.found ? elsewhere.price : WareCost(m_connection, wareId, m_costing);
        forget(wareId, depot);
        return {{number, elsewhere.batch, cost}};
    }
    // each row is left as the stock move leaves it
    for (size_t i = 0; i < pieces.size(); ++i)
        from[i]->number = KeptQuantity(from[i]->number - pieces[i].number);
    return pieces;
}

Outflow IssueCosting::takeOutflow(int wareId, double number, int depot, qint64 firstRow, double batchPrice,
                                  bool preferredOnly)
{
    std::vector<StockRow>& rows = rowsOf(wareId, depot);
    Outflow out;
    double left = number;
    auto takeFrom = [&](StockRow& row) {
        if (left <= kNoQuantity || !holdsStock(row))
            return;
        const double part = std::min(left, row.number);
        out.pieces.push_back({part, row.batch, row.price, row.id, false, row.depot});
        row.number = KeptQuantity(row.number - part);
        left -= part;
    };
    std::vector<bool> preferred(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
        preferred[i] = firstRow > 0 ? rows[i].id == firstRow
                                    : batches() && RoundBatchPrice(rows[i].price) == RoundBatchPrice(batchPrice);
    for (size_t i = 0; i < rows.size(); ++i)
        if (preferred[i])
            takeFrom(rows[i]);
    if (!preferredOnly)
        for (size_t i : issueOrder(rows, issueOrderSetting()))
            if (!preferred[i])
                takeFrom(rows[i]);
    out.missing = left > kNoQuantity ? left : 0.0;
    // the pieces of an outflow given whole add up to it exactly
    if (out.missing == 0 && !out.pieces.empty())
        out.pieces.back().number =
            number - std::accumulate(out.pieces.begin(), out.pieces.end() - 1, 0.0,
                                     [](double sum, const IssuedPiece& p) { return sum + p.number; });
    return out;
}
