/*
 * An in-memory copy of a ware's rows in one stock table (WareStock, CheckWareStock or WareStock0),
 * kept while a bill posts and written back at its end. ware() reads a ware's rows on first use,
 * either for one warehouse or for all of them; a later read merges and leaves alone the rows the
 * bill has already changed. receive, moveRow, take and takeOutflow change those copies or plan
 * issues from them. Rows the bill makes get negative IDs until write inserts them; after that they
 * carry their stored IDs, and storedId maps the old ones.
 */
#include "trading/core/stock_book.h"

#include "platform/db/connection.h"
#include "trading/core/stock_posting.h"

#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The statements of one stock table, made once.
struct BookSql {
    // Reading for all warehouses, reading for one (?2), inserting a made row, and updating
    // quantity, price and value.
    QString read, readDepot, insert, update;
};

// The LEFT JOIN from a one-row SELECT always yields at least one row, carrying the Ware count even
// when the ware has no stock; a NULL s.ID marks that case. Price stays nullable so an unpriced row
// can be told from a price of 0.
BookSql bookSqlOf(const QString& table)
{
    // the ware's existence comes with its rows: one row of NULLs when it has none
    const QString read = QStringLiteral("SELECT (SELECT count(*) FROM Ware WHERE ID = ?1), s.ID, ifnull(s.DepotID, 0),"
                                        " ifnull(s.\"Order\", 0), ifnull(s.\"Number\", 0), s.Price, ifnull(s.Total, 0)"
                                        " FROM (SELECT 1) AS one LEFT JOIN ") +
                         table + QStringLiteral(" s ON s.WareID = ?1");
    // readDepot adds its warehouse to the join condition, so a ware with no row in that warehouse
    // still yields the single NULL row.
    return {read, read + QStringLiteral(" AND s.DepotID = ?2"),
            QStringLiteral("INSERT INTO ") + table +
                QStringLiteral(" (WareID, DepotID, \"Number\", Price, Total, \"Order\", \"Initial\")"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)"),
            QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"Number\" = ?1, Price = ?2, Total = ?3 WHERE ID = ?4")};
}

// The statements of a table that keeps stock, nullptr for any other table.
const BookSql* bookSql(const QString& table)
{
    // Built once per process; the table is matched without case, and any other table gets nullptr,
    // which the constructor refuses.
    static const QString names[] = {QStringLiteral("WareStock"), QStringLiteral("CheckWareStock"),
                                    QStringLiteral("WareStock0")};
    static const BookSql sql[] = {bookSqlOf(names[0]), bookSqlOf(names[1]), bookSqlOf(names[2])};
    for (int i = 0; i < 3; ++i)
        if (names[i].compare(table, Qt::CaseInsensitive) == 0)
            return &sql[i];
    return nullptr;
}

QVariant priceValue(const StockRow& row) { return row.priced ? QVariant(row.price) : QVariant(); }

}  // namespace

// m_wareStock holds only for WareStock; receive uses it to route goods that have no warehouse to
// one that exists.
StockBook::StockBook(db::Connection& connection, int costing, bool negativeStock, int depot, const QString& table)
    : m_connection(connection),
      m_costing(costing),
      m_negativeStock(negativeStock),
      m_depot(depot),
      m_table(table),
      m_wareStock(table.compare(QLatin1String("WareStock"), Qt::CaseInsensitive) == 0)
{
    // Refused here, so later lookups in read and write always find statements.
    if (!bookSql(table))
        throw PostingError(QStringLiteral("不是库存表: %1").arg(table));
}

StockBook::Ware& StockBook::ware(int wareId, int depot)
{
    if (wareId <= 0)
        throw PostingError(QStringLiteral("商品ID无效: %1").arg(wareId));
    Ware& ware = m_wares[wareId];
    // A ware read for every warehouse is never read again. A depot below 1 reads everything, and a
    // depot already read is skipped. For example, ware(7,3) then ware(7,5) makes two reads, and
    // ware(7,0) then reads the rest, merging.
    if (!ware.every && (depot < 1 || std::find(ware.depots.begin(), ware.depots.end(), depot) == ware.depots.end()))
        read(wareId, ware, depot);
    return ware;
}

void StockBook::read(int wareId, Ware& ware, int depot)
{
    const BookSql* sql = bookSql(m_table);
    db::Statement& read = depot >= 1 ? m_connection.cachedStatement(sql->readDepot, {wareId, depot})
                                     : m_connection.cachedStatement(sql->read, {wareId});
    sqlite3_stmt* s = read.handle();
    const bool merging = !ware.rows.empty();
    while (read.step()) {
        // Taken from every returned row, the NULL row included, so a ware that has no stock still
        // reports whether it exists.
        ware.exists = sqlite3_column_int(s, 0) > 0;
        if (sqlite3_column_type(s, 1) == SQLITE_NULL)
            continue;
        StockRow row;
        row.id = sqlite3_column_int64(s, 1);
        // a row read before keeps what the bill did to it
        if (merging && std::any_of(ware.rows.begin(), ware.rows.end(), [&](const StockRow& r) { return r.id == row.id; }))
            continue;
        row.depot = sqlite3_column_int(s, 2);
        row.batch = sqlite3_column_int(s, 3);
        row.number = sqlite3_column_double(s, 4);
        row.priced = sqlite3_column_type(s, 5) != SQLITE_NULL;
        row.price = row.priced ? sqlite3_column_double(s, 5) : 0.0;
        row.total = sqlite3_column_double(s, 6);
        ware.rows.push_back(row);
    }
    read.reset();
    // stored rows in ID order, the bill's new rows after them in the order made
    std::stable_sort(ware.rows.begin(), ware.rows.end(), [](const StockRow& a, const StockRow& b) {
        if ((a.id < 0) != (b.id < 0))
            return a.id > 0;
        return a.id > 0 ? a.id < b.id : a.id > b.id;
    });
    // Records what has been read so that ware() does not read it again.
    if (depot < 1)
        ware.every = true;
    else
        ware.depots.push_back(depot);
}

bool StockBook::wareExists(int wareId)
{
    if (wareId <= 0)
        return false;
    const auto found = m_wares.find(wareId);
    // A ware already loaded answers from memory; otherwise it is read for the book's warehouse.
    return found != m_wares.end() ? found->second.exists : ware(wareId, m_depot).exists;
}

StockRow* StockBook::find(int wareId, qint64 rowId)
{
    // a row of any warehouse: those read first, then every warehouse's
    for (int depot : {m_depot, 0})
        for (StockRow& row : ware(wareId, depot).rows)
            if (row.id == rowId)
                return &row;
    return nullptr;
}

std::optional<StockRow> StockBook::row(int wareId, qint64 rowId)
{
    // Row 0 or a ware of 0 or below gives nullopt without reading; otherwise the caller gets a
    // copy, not the row.
    if (const StockRow* found = rowId != 0 && wareId > 0 ? find(wareId, rowId) : nullptr)
        return *found;
    return std::nullopt;
}

std::vector<StockRow*> StockBook::rowsIn(int wareId, int depot)
{
    std::vector<StockRow*> rows;
    for (StockRow& row : ware(wareId, depot).rows)
        if (depot < 1 || row.depot == depot)
            rows.push_back(&row);
    return rows;
}

const StockBook::Depots& StockBook::depots()
{
    // Read once per book; "all" is in ID order, which the binary_search in receivingDepot needs.
    // firstLeaf is the lowest-ID warehouse without children, or 0.
    if (!m_depots) {
        Depots depots;
        db::Statement& all = m_connection.cachedStatement(QStringLiteral("SELECT ID FROM Depot ORDER BY ID"));
        while (all.step())
            depots.all.push_back(sqlite3_column_int(all.handle(), 0));
        all.reset();
        db::Statement& leaf = m_connection.cachedStatement(
            QStringLiteral("SELECT ID FROM Depot d WHERE NOT EXISTS (SELECT 1 FROM Depot c WHERE c.TreeParent = d.ID)"
                           " ORDER BY ID LIMIT 1"));
        depots.firstLeaf = leaf.step() ? sqlite3_column_int(leaf.handle(), 0) : 0;
        leaf.reset();
        m_depots = std::move(depots);
    }
    return *m_depots;
}

int StockBook::receivingDepot(int wareId)
{
    const std::vector<int>& set = depots().all;
    // The first row, in ID order, whose warehouse still exists in Depot; failing that, the first
    // leaf warehouse.
    for (const StockRow& row : ware(wareId, 0).rows)
        if (std::binary_search(set.begin(), set.end(), row.depot))
            return row.depot;
    return depots().firstLeaf;
}

void StockBook::updateRow(StockRow& row, double qty, double price, bool recomputeAverage)
{
    // For example, 10 held worth 50 and a qty of -4 at 5 leave 6 worth 30.
    row.number += qty;
    row.total += qty * price;
    // a batch that is used up holds nothing: what its quantity and value keep
    // over is the rounding of fractional quantities and of its price, not stock
    if (batches() && KeptQuantity(row.number) == 0)
        row.number = row.total = 0;
    // A row emptied by a return keeps its last price: Total / 0 has none, and
    // a residue of fractional quantities gives no price either.
    if (recomputeAverage && !batches() && KeptQuantity(row.number) != 0) {
        // For example, 6 worth 30 plus 4 at 7 gives 10 worth 58, so the price becomes 5.8.
        row.price = row.total / row.number;
        row.priced = true;
    }
    row.changed = true;
}

qint64 StockBook::receive(int wareId, int depot, double qty, double price, bool recomputeAverage)
{
    const double batchPrice = RoundBatchPrice(price);
    // goods put into stock always land in a warehouse of the set
    if (depot < 1 && qty > 0 && m_wareStock)
        depot = receivingDepot(wareId);
    Ware& stock = ware(wareId, depot);
    // The first row of the warehouse receives; when batches() holds, it must also have the same
    // rounded price, and that rounded price is then stored on it.
    for (StockRow& row : stock.rows) {
        if ((depot >= 1 && row.depot != depot) ||
            (batches() && (!row.priced || RoundBatchPrice(row.price) != batchPrice)))
            continue;
        if (batches()) {
            row.price = batchPrice;
            row.priced = true;
        }
        updateRow(row, qty, price, recomputeAverage);
        return row.id;
    }
    // a row is only ever made in a warehouse of the set
    if (depot < 1 && m_wareStock)
        depot = receivingDepot(wareId);
    StockRow made;
    // Made IDs run -1, -2, … in step with m_made, which write walks in that order.
    made.id = -qint64(m_made.size()) - 1;
    made.depot = std::max(depot, 0);
    if (batches()) {
        // The new batch follows the highest batch among the rows considered, for example batches 1
        // and 3 lead to 4; when depot is below 1 these are all loaded rows.
        int last = 0;
        for (const StockRow& row : stock.rows)
            if (depot < 1 || row.depot == depot)
                last = std::max(last, row.batch);
        made.batch = last + 1;
        made.price = batchPrice;
        made.priced = true;
    }
    made.number = qty;
    // The value uses the price as given, while a batch row's price field holds the rounded price.
    made.total = price * qty;
    made.changed = true;
    stock.rows.push_back(made);
    m_made.emplace_back(wareId, made.id);
    return made.id;
}

void StockBook::moveRow(int wareId, qint64 rowId, double qty, double price, bool recomputeAverage)
{
    StockRow* row = find(wareId, rowId);
    // Only a row already made or stored can be moved; an unknown ID throws PostingError.
    if (!row)
        throw PostingError(QStringLiteral("库存行不存在: %1").arg(rowId));
    // a batch's price is stored rounded, as a receipt stores it, and what it
    // gives or takes back is worth that price
    if (batches() && row->priced) {
        row->price = RoundBatchPrice(row->price);
        price = row->price;
    }
    updateRow(*row, qty, price, recomputeAverage);
}

Outflow StockBook::take(int row, int wareId, double number, int chosenBatch, int depot)
{
    const std::vector<StockRow*> rows = rowsIn(wareId, depot);
    // With a manual choice the whole line is one piece from the chosen batch, even past its stock
    // when negative stock is allowed. For example, 10 taken from a batch holding 7 leaves 3
    // missing; from one holding -2, all 10 are missing.
    if (m_costing == 3 && chosenBatch > 0) {
        for (StockRow* stock : rows) {
            if (stock->batch != chosenBatch)
                continue;
            // Without negative stock, a line larger than the batch plus kNoQuantity is refused.
            if (!m_negativeStock && number > stock->number + kNoQuantity)
                throw StockShortageError(ChosenBatchMessage(row, stock->number));
            Outflow out;
            out.pieces.push_back({number, chosenBatch, stock->price, stock->id, true, stock->depot});
            out.missing = std::max(number - std::max(stock->number, 0.0), 0.0);
            if (out.missing <= kNoQuantity)
                out.missing = 0;
            return out;
        }
    }
    // Reached also when the chosen batch is not among the rows, in which case the issue order
    // takes over.
    const int outOrder = issueOrderSetting();
    // take only plans: it works on copies, and the moves change the rows later.
    std::vector<StockRow> view;
    view.reserve(rows.size());
    for (const StockRow* stock : rows)
        view.push_back(*stock);
    Outflow out;
    double left = number;
    for (size_t i : IssueOrder(view, outOrder)) {
        if (left <= kNoQuantity)
            break;
        if (!HoldsStock(view[i]))
            continue;
        const double part = std::min(left, view[i].number);
        out.pieces.push_back({part, view[i].batch, view[i].price, view[i].id, false, view[i].depot});
        left -= part;
    }
    out.missing = left > kNoQuantity ? left : 0.0;
    if (!out.pieces.empty()) {
        // the last batch taken gives the rest, overdrawn when no batch holds it
        out.pieces.back().number = number - std::accumulate(out.pieces.begin(), out.pieces.end() - 1, 0.0,
                                                            [](double sum, const IssuedPiece& p) { return sum + p.number; });
    } else if (const int next = NextIssuedRow(view, outOrder); next >= 0) {
        const StockRow& from = view[size_t(next)];
        out.pieces.push_back({number, from.batch, from.price, from.id, false, from.depot});
    } else {
        // the warehouse has no row of the ware: costed as it is elsewhere, and the move makes a row
        const std::vector<StockRow>& all = ware(wareId, 0).rows;
        // Row 0 tells the move to make a row in this warehouse.
        IssuedPiece piece{number, 0, 0.0};
        // Under first in or last in, the batch and price come from the row issued next in any
        // warehouse.
        if (const int elsewhere = outOrder != 0 ? NextIssuedRow(all, outOrder) : -1; elsewhere >= 0) {
            piece.batch = all[size_t(elsewhere)].batch;
            piece.cost = all[size_t(elsewhere)].price;
        } else if (outOrder == 0) {
            // under moving average the ware's cost over every warehouse (WareCost)
            double held = 0, value = 0;
            for (const StockRow& stock : all) {
                held += stock.number;
                value += stock.total;
            }
            // Dividing by 1 when nothing is held avoids a division by zero.
            piece.cost = value / (held == 0 ? 1 : held);
        }
        out.pieces.push_back(piece);
    }
    return out;
}

Outflow StockBook::takeOutflow(int wareId, double number, int depot, qint64 firstRow, double batchPrice,
                               bool preferredOnly)
{
    const std::vector<StockRow*> rows = rowsIn(wareId, depot);
    Outflow out;
    double left = number;
    auto takeFrom = [&](const StockRow& row) {
        if (left <= kNoQuantity || !HoldsStock(row))
            return;
        const double part = std::min(left, row.number);
        out.pieces.push_back({part, row.batch, row.price, row.id, false, row.depot});
        left -= part;
    };
    std::vector<StockRow> view;
    std::vector<bool> preferred;
    view.reserve(rows.size());
    for (const StockRow* row : rows) {
        view.push_back(*row);
        // With firstRow given, only that row is preferred; otherwise, when batches() holds, the
        // rows whose rounded price equals batchPrice are.
        preferred.push_back(firstRow != 0 ? row->id == firstRow
                                          : batches() && RoundBatchPrice(row->price) == RoundBatchPrice(batchPrice));
    }
    // Preferred rows give first, in row order; the others follow in issue order unless
    // preferredOnly is set.
    for (size_t i = 0; i < view.size(); ++i)
        if (preferred[i])
            takeFrom(view[i]);
    if (!preferredOnly)
        for (size_t i : IssueOrder(view, issueOrderSetting()))
            if (!preferred[i])
                takeFrom(view[i]);
    out.missing = left > kNoQuantity ? left : 0.0;
    // the pieces of an outflow given whole add up to it exactly
    if (out.missing == 0 && !out.pieces.empty())
        out.pieces.back().number =
            number - std::accumulate(out.pieces.begin(), out.pieces.end() - 1, 0.0,
                                     [](double sum, const IssuedPiece& p) { return sum + p.number; });
    return out;
}

qint64 StockBook::batchRow(int wareId, int batch, double price, int depot)
{
    const double cost = RoundBatchPrice(price);
    // 0 when no row matches, the same value IssuedPiece uses for a row the move has to make.
    for (const StockRow* row : rowsIn(wareId, depot))
        if (row->batch == batch && row->priced && RoundBatchPrice(row->price) == cost)
            return row->id;
    return 0;
}

void StockBook::write()
{
    const BookSql* sql = bookSql(m_table);
    // the new rows first, in the order they were made, so their IDs follow it
    for (const auto& [wareId, madeId] : m_made) {
        const StockRow* row = find(wareId, madeId);
        m_connection
            .cachedStatement(sql->insert, {wareId, row->depot, row->number, priceValue(*row), row->total, row->batch})
            .step();
        m_storedIds[madeId] = m_connection.lastInsertId();
    }
    for (auto& [wareId, stock] : m_wares)
        for (StockRow& row : stock.rows) {
            // Made rows were just inserted with their final values, so only stored rows are
            // updated; every flag is cleared.
            if (row.changed && row.id > 0)
                m_connection.cachedStatement(sql->update, {row.number, priceValue(row), row.total, row.id}).step();
            row.changed = false;
        }
    // the rows now stand as stored
    for (auto& [wareId, stock] : m_wares)
        for (StockRow& row : stock.rows)
            if (row.id < 0)
                row.id = m_storedIds[row.id];
    // Clearing m_made keeps rows from being inserted twice, while m_storedIds remains so that
    // storedId still maps the old IDs.
    m_made.clear();
}

qint64 StockBook::storedId(qint64 rowId) const
{
    const auto found = m_storedIds.find(rowId);
    // An ID that was never made, such as a stored row's, comes back as it is.
    return found != m_storedIds.end() ? found->second : rowId;
}
