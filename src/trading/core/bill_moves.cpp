#include "trading/core/bill_moves.h"

#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/stock_posting.h"

#include <cmath>
#include <iterator>
#include <numeric>

namespace {

QVariant headerValue(const db::DataSet& header, const char* name)
{
    const db::Field* field = header.findField(QLatin1String(name));
    return field && !field->isNull() ? field->value() : QVariant();
}

// The stored lines of a line taken in pieces, one per stock row it leaves:
// each with its quantity and the row; under batches (not lineCost) its batch
// and that batch's price as its cost and as the price the move takes, and the
// line's amount shared by quantity (SplitAmount), or, when the move takes the
// line's own price (an assembly's parts), the quantity at the cost. The first
// piece keeps the line's ID. Under manual choice a piece keeps a batch in
// PeiCi only when it was chosen for the line: a copy of the bill must not
// carry a choice nobody made. With lineCost (moving average, an outflow) the
// pieces keep the line's prices and batch and share its amount.
std::vector<PostedLine> issuedPieces(const PostedLine& line, const std::vector<IssuedPiece>& pieces,
                                     const StockMove& move, const LineColumns& at, bool manualBatches, bool lineCost)
{
    const std::vector<double> amounts = SplitAmount(line.total, line.number, pieces);
    const double taxTotal = at.taxTotal >= 0 ? line.stored.at(at.taxTotal).toDouble() : 0.0;
    const std::vector<double> taxes = SplitAmount(taxTotal, line.number, pieces);
    std::vector<PostedLine> out;
    out.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        PostedLine piece = line;
        if (i > 0)
            piece.id = 0;
        piece.number = pieces[i].number;
        LineColumns::store(piece, at.number, piece.number);
        piece.stockRow = pieces[i].row;
        if (!lineCost) {
            piece.batch = manualBatches && !pieces[i].chosen ? 0 : pieces[i].batch;
            LineColumns::store(piece, at.batch, piece.batch);
            at.setPrice(piece, MovePrice::ConstPrice, pieces[i].cost);
            at.setPrice(piece, move.price, pieces[i].cost);
        }
        at.setTotal(piece, !lineCost && move.price == MovePrice::Price ? piece.number * pieces[i].cost : amounts[i]);
        if (pieces.size() > 1 && at.taxTotal >= 0 && !line.stored.at(at.taxTotal).isNull())
            LineColumns::store(piece, at.taxTotal, taxes[i]);
        out.push_back(std::move(piece));
    }
    return out;
}

// The pieces an outflow took, with the sign of the line's quantity.
std::vector<IssuedPiece> signedPieces(std::vector<IssuedPiece> pieces, double number)
{
    for (IssuedPiece& piece : pieces)
        piece.number = std::copysign(piece.number, number);
    return pieces;
}

}  // namespace

StockIssue BillStockIssue(int mode, const db::DataSet& header, bool assembly, const QString& changeDirection)
{
    StockIssue issue;
    issue.mode = mode;
    issue.depot = headerValue(header, "DepotID").toInt();
    issue.depot2 = headerValue(header, "DepotID2").toInt();
    issue.assembly = assembly;
    issue.changeDirection = changeDirection;
    const BillKind* kind = FindBillKind(mode);
    if (kind && kind->movesHeaderWare) {
        issue.headerWare = headerValue(header, "WareID").toInt();
        issue.headerNumber = headerValue(header, "Number").toDouble();
        issue.headerPrice = headerValue(header, "Price").toDouble();
    }
    return issue;
}

BillStockMoves::BillStockMoves(db::Connection& connection, const BillKind& kind, const StockIssue& issue, int costing,
                               bool negativeStock)
    : m_kind(kind),
      m_issue(issue),
      m_costing(costing),
      m_negativeStock(negativeStock),
      m_stock(connection, costing, negativeStock, issue.depot),
      m_counts(connection, costing, negativeStock, issue.depot, QStringLiteral("CheckWareStock"))
{
}

int BillStockMoves::depotOf(const StockMove& move) const
{
    return move.depot == MoveDepot::HeaderTarget ? m_issue.depot2 : m_issue.depot;
}

void BillStockMoves::refuseShortage(const Outflow& taken, int row) const
{
    if (taken.missing > 0 && !m_negativeStock)
        throw StockShortageError(row == 0 ? HeaderWareShortageMessage() : StockShortageMessage(row));
}

// The header's ware of 132 moves in the header's warehouse before the lines:
// an assembly receives it at the header's price; a disassembly takes it out
// as a costed issue takes a line, each piece at its row's cost under batches
// (the header then keeps the cost that left), at the header's price under
// moving average.
void BillStockMoves::moveHeaderWare()
{
    const int ware = m_issue.headerWare;
    const double number = m_issue.headerNumber;
    const double headerPrice = m_issue.headerPrice;
    if (m_issue.assembly) {
        m_header.rows = {{m_stock.receive(ware, m_issue.depot, number, headerPrice), number}};
        return;
    }
    const Outflow taken = m_stock.take(0, ware, number, 0, m_issue.depot);
    refuseShortage(taken, 0);
    for (const IssuedPiece& piece : taken.pieces) {
        const double cost = m_stock.batches() ? piece.cost : headerPrice;
        qint64 row = piece.row;
        if (row != 0)
            m_stock.moveRow(ware, row, -piece.number, cost);
        else
            row = m_stock.receive(ware, m_issue.depot, -piece.number, cost);
        m_header.value += piece.number * cost;
        m_header.rows.emplace_back(row, piece.number);
    }
    m_header.costed = m_stock.batches();
    m_header.price = number != 0 ? m_header.value / number : taken.pieces.front().cost;
}

void BillStockMoves::postPieces(std::vector<PostedLine> pieces, const StockMove* leaving, std::vector<PostedLine>& stored)
{
    // the kinds whose price is their cost store the price they move at
    if (m_kind.priceIsCost)
        for (PostedLine& piece : pieces) {
            m_at->setPrice(piece, MovePrice::Price, piece.price[int(m_kind.moves.front().price)]);
            m_at->setTotal(piece, piece.number * piece.price[int(MovePrice::Price)]);
        }
    // what the line takes out moves first, for all its pieces
    std::vector<size_t> order;
    for (size_t m = 0; m < m_kind.moves.size(); ++m) {
        if (&m_kind.moves[m] == leaving)
            order.insert(order.begin(), m);
        else
            order.push_back(m);
    }
    for (size_t m : order) {
        const StockMove& move = m_kind.moves[m];
        const int sign = MoveSign(move, m_issue.assembly, m_issue.changeDirection);
        for (PostedLine& piece : pieces) {
            const double qty = sign * piece.number;
            const double price = piece.price[int(move.price)];
            if (move.checkTable) {
                // a stock count's row is found by its price again: none is kept
                m_counts.receive(piece.wareId, depotOf(move), qty, price);
                continue;
            }
            qint64 moved = piece.stockRow;
            if (&move == leaving && moved != 0) {
                m_stock.moveRow(piece.wareId, moved, qty, price, m_kind.recomputesAverage);
            } else {
                int into = depotOf(move);
                // what a line without a warehouse puts back lands where it left
                if (into < 1 && leaving && &move != leaving && move.depot == leaving->depot && piece.stockDepot > 0)
                    into = piece.stockDepot;
                moved = m_stock.receive(piece.wareId, into, qty, price, m_kind.recomputesAverage);
            }
            if (&move == leaving)
                piece.stockDepot = m_stock.row(piece.wareId, moved)->depot;
            if (m < std::size(piece.moved))
                piece.moved[m] = moved;
        }
    }
    std::move(pieces.begin(), pieces.end(), std::back_inserter(stored));
}

std::vector<PostedLine> BillStockMoves::move(std::vector<PostedLine>& lines, const LineColumns& at)
{
    m_at = &at;
    if (m_kind.movesHeaderWare)
        moveHeaderWare();
    const StockMove* issue = CostedIssue(m_kind, m_issue.assembly, m_issue.changeDirection);
    const bool revaluation = RevaluesStock(m_kind.mode);
    std::vector<PostedLine> stored;
    stored.reserve(lines.size());
    for (size_t index = 0; index < lines.size(); ++index) {
        const int row = int(index) + 1;
        PostedLine& line = lines[index];
        // a line without goods moves nothing: the editors refuse it, the posting too
        if (line.wareId <= 0) {
            stored.push_back(line);
            continue;
        }
        if (issue && line.number > 0) {
            const Outflow taken = m_stock.take(row, line.wareId, line.number, line.batch, m_issue.depot);
            refuseShortage(taken, row);
            postPieces(issuedPieces(line, taken.pieces, *issue, at, m_costing == 3, !m_stock.batches()), issue, stored);
            continue;
        }
        // a purchase return, a receipt's line of a negative quantity or a
        // revaluation's old price takes its goods out of the rows that hold them
        const StockMove* outflow = OutflowMove(m_kind, line.number, m_issue.assembly, m_issue.changeDirection);
        if (!outflow || (revaluation && !m_stock.batches())) {
            postPieces({line}, outflow, stored);
            continue;
        }
        const double quantity = std::fabs(line.number);
        Outflow taken = m_stock.takeOutflow(line.wareId, quantity, depotOf(*outflow), 0,
                                            line.price[int(outflow->price)], revaluation);
        if (taken.missing > 0) {
            refuseShortage(taken, row);
            // with negative stock allowed what the rows cannot give moves by its
            // price as it always did; a revaluation's old price overdraws the last
            // of its rows, so its new price stays in that warehouse
            if (!revaluation || taken.pieces.empty()) {
                postPieces({line}, outflow, stored);
                continue;
            }
            taken.pieces.back().number =
                quantity - std::accumulate(taken.pieces.begin(), taken.pieces.end() - 1, 0.0,
                                           [](double sum, const IssuedPiece& p) { return sum + p.number; });
        }
        const std::vector<IssuedPiece> pieces = signedPieces(taken.pieces, line.number);
        std::vector<PostedLine> stockPieces = issuedPieces(line, pieces, *outflow, at, false, true);
        // under batches a piece is worth the batch it left: its cost
        if (m_stock.batches() && !revaluation)
            for (size_t i = 0; i < stockPieces.size(); ++i)
                at.setPrice(stockPieces[i], MovePrice::ConstPrice, pieces[i].cost);
        postPieces(std::move(stockPieces), outflow, stored);
    }
    m_at = nullptr;
    return stored;
}

void BillStockMoves::write()
{
    m_stock.write();
    m_counts.write();
}
