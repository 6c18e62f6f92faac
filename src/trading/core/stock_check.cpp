#include "trading/core/stock_check.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/entry_kinds.h"
#include "trading/core/issue_cost.h"

#include <limits>
#include <map>
#include <tuple>

namespace {

QVariant headerValue(const db::DataSet& header, const char* name)
{
    const db::Field* field = header.findField(QLatin1String(name));
    return field && !field->isNull() ? field->value() : QVariant();
}

// What the warehouses hold as a bill's moves leave them: every warehouse
// together as warehouse 0, and under batches the rows of one price of a
// warehouse (a revaluation's) on their own. A balance is read from the stock
// rows only when something is taken out of it, at most once, and what the
// bill moved before is added to it, so a bill that only receives reads
// nothing.
class StockBalances {
public:
    StockBalances(db::Connection& connection, int costing) : m_connection(connection), m_batches(costing != 0) {}

    // Adds qty (taken out when below 0) to the ware in the warehouse, and to
    // every warehouse together; false when what is taken out is not there.
    bool move(int ware, int depot, double qty, bool byPrice, double price)
    {
        if (byPrice && !m_batches)
            return true;  // under moving average a revaluation puts back what it takes
        const double rows = byPrice ? RoundBatchPrice(price) : kEveryPrice;
        depot = std::max(depot, 0);
        Balance& here = m_balances[{ware, depot, rows}];
        here.add(qty);
        if (depot >= 1 && !byPrice)
            m_balances[{ware, 0, kEveryPrice}].add(qty);
        if (qty >= 0)
            return true;
        if (!here.read)
            read(here, ware, depot, rows);
        return here.stocked && here.number >= -kNoQuantity;
    }

private:
    // the rows of every price, not those of one batch price
    static constexpr double kEveryPrice = std::numeric_limits<double>::infinity();
    struct Balance {
        bool read = false;
        bool stocked = false;  // the ware has a row there, or the bill put some there
        double number = 0;
        void add(double qty)
        {
            number += qty;
            stocked = stocked || qty > 0;
        }
    };
    void read(Balance& balance, int ware, int depot, double price)
    {
        QString sql = QStringLiteral("SELECT count(*), sum(\"Number\") FROM WareStock WHERE WareID = ?1");
        QVariantList params{ware};
        if (depot >= 1) {
            sql += QStringLiteral(" AND DepotID = ?2");
            params << depot;
        }
        if (price != kEveryPrice) {
            sql += QStringLiteral(" AND round(ifnull(Price, 0), 4) = ?%1").arg(params.size() + 1);
            params << price;
        }
        db::Statement& stock = m_connection.cachedStatement(sql, params);
        if (stock.step()) {
            balance.stocked = balance.stocked || stock.value(0).toLongLong() > 0;
            balance.number += stock.value(1).toDouble();
        }
        stock.reset();
        balance.read = true;
    }

    db::Connection& m_connection;
    bool m_batches;
    std::map<std::tuple<int, int, double>, Balance> m_balances;
};

// The lines of a data set as the check sees them.
std::vector<WantedStock> wantedLines(const db::DataSet& lines, const QString& wareField)
{
    const db::Field* ware = lines.findField(wareField);
    const db::Field* number = lines.findField(QStringLiteral("Number"));
    const db::Field* price = lines.findField(QStringLiteral("Price"));
    std::vector<WantedStock> wanted;
    for (int row = 0; row < lines.recordCount(); ++row)
        wanted.push_back({ware ? lines.valueAt(row, ware->index()).toInt() : 0,
                          number ? lines.valueAt(row, number->index()).toDouble() : 0.0,
                          price ? lines.valueAt(row, price->index()).toDouble() : 0.0});
    return wanted;
}

// The first thing the bill takes out that its warehouse does not hold: 0 for
// the header's ware, a line's row from 1; -1 when the warehouses give it all.
int firstShortRow(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                  int costing)
{
    StockBalances stock(connection, costing);
    // the header's ware moves before the lines
    if (issue.headerWare.wareId > 0 &&
        !stock.move(issue.headerWare.wareId, issue.depot, issue.headerSign * issue.headerWare.number, false, 0))
        return 0;
    for (size_t row = 0; row < lines.size(); ++row) {
        const WantedStock& line = lines[row];
        if (line.wareId <= 0)
            continue;
        for (const StockIssue::Move& move : issue.moves)
            if (!stock.move(line.wareId, move.depot, move.sign * line.number, move.byPrice, line.price))
                return int(row) + 1;
    }
    return -1;
}

}  // namespace

QString StockShortageMessage(int row)
{
    return QStringLiteral("表格第%1行商品数量大于库存数量或已经没有库存！").arg(row);
}

QString HeaderWareShortageMessage() { return QStringLiteral("拆卸商品数量大于库存数量或已经没有库存！"); }

QString ReversalShortageMessage(int row)
{
    return QStringLiteral("红冲后表格第%1行商品的库存数量将小于零，不能红冲！").arg(row);
}

QString ReversalHeaderWareShortageMessage() { return QStringLiteral("红冲后组装商品的库存数量将小于零，不能红冲！"); }

StockIssue BillStockIssue(int mode, const db::DataSet& header, bool assembly, const QString& changeDirection)
{
    StockIssue issue;
    const BillKind* kind = FindBillKind(mode);
    if (!kind)
        return issue;
    issue.depot = headerValue(header, "DepotID").toInt();
    const int depot2 = headerValue(header, "DepotID2").toInt();
    const bool revaluation = RevaluesStock(mode);
    for (const StockMove& move : kind->moves)
        if (!move.checkTable) {
            const int sign = MoveSign(move, assembly, changeDirection);
            // a revaluation takes its old price out of the rows of that price
            issue.moves.push_back({move.depot == MoveDepot::HeaderTarget ? depot2 : issue.depot, sign,
                                   revaluation && sign < 0});
        }
    issue.costed = CostedIssue(*kind, assembly, changeDirection) != nullptr;
    if (kind->movesHeaderWare) {
        issue.headerWare = {headerValue(header, "WareID").toInt(), headerValue(header, "Number").toDouble()};
        issue.headerSign = assembly ? 1 : -1;
    }
    return issue;
}

WaresOnHand ReadWaresOnHand(db::Connection& connection, const std::vector<WantedStock>& lines)
{
    WaresOnHand onHand;
    for (const WantedStock& line : lines) {
        if (line.wareId <= 0 || onHand.contains(line.wareId))
            continue;
        db::Statement& read = connection.cachedStatement(QStringLiteral("SELECT NULL FROM Ware WHERE ID = ?1"), {line.wareId});
        onHand.insert(line.wareId, {read.step()});
        read.reset();
    }
    return onHand;
}

QString FirstStockShortage(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                           int costing)
{
    const int row = firstShortRow(connection, issue, lines, costing);
    return row < 0 ? QString() : row == 0 ? HeaderWareShortageMessage() : StockShortageMessage(row);
}

void CheckPostedStock(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                      int costing)
{
    if (const QString shortage = FirstStockShortage(connection, issue, lines, costing); !shortage.isEmpty())
        throw StockShortageError(shortage);
}

int FindStockShortage(db::DataSet& Lines, const QString& WareField, int depot)
{
    if (!Lines.isOpen())
        return 0;
    // the posting's own rule: lines that take the ware out of the warehouse
    StockIssue issue;
    issue.moves.push_back({depot, -1, false});
    std::vector<WantedStock> wanted = wantedLines(Lines, WareField);
    // the documented check counts a line without a ware as short
    for (size_t row = 0; row < wanted.size(); ++row)
        if (wanted[row].wareId <= 0)
            return int(row) + 1;
    return std::max(firstShortRow(Lines.connection(), issue, wanted, 0), 0);
}

QString StockIssueShortage(db::DataSet& lines, const StockIssue& issue, int costing)
{
    if (!lines.isOpen())
        return {};
    return FirstStockShortage(lines.connection(), issue, wantedLines(lines, QStringLiteral("WareID")), costing);
}
