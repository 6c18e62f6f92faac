#include "trading/core/bill_copy.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_list.h"
#include "trading/core/stock_book.h"
#include "trading/core/stock_posting.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

QString quoted(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << u'"' + name + u'"';
    return out.join(u',');
}

// The header columns a copy takes over from its source.
QStringList copiedHeaderColumns(const BillKind& kind)
{
    QStringList columns = {"TreeParent", "Mode",      "Number",     "UserCode", "ToDate", "Date2",
                           "UnitID",     "DepotID",   "EmployeID",  "BillManID", "MoneyLimit", "MoneyMode",
                           "Address",    "Memo",      "Invoice",    "Finish"};
    const bool stock = QLatin1String(kind.headerTable) == QLatin1String("ExistIndex");
    if (kind.mode == 130 || kind.mode == 131)
        columns << "DepotID2";
    // money bills keep their total too: it is the sum of their lines
    if (!stock)
        columns << "Total";
    if (kind.mode <= 119)
        columns << "InvoiceNum";
    if (kind.mode == 132)
        columns << "WareID" << "Price" << "isUnite";
    // the 133 direction and the batch the editor stored belong to the bill
    if (stock)
        columns << "ChangeType" << "BatchNo";
    return columns;
}

QStringList copiedLineColumns(const BillKind& kind)
{
    QStringList columns = {"Date",       "Mode",  "BillName", "WareID", "Number", "ToNumber", "UnNumber",
                           "ConstPrice", "Price", "Total",    "Sum",    "OtherID", "Memo",    "Finish"};
    const QLatin1String table(kind.lineTable);
    if (table == QLatin1String("BillSale"))
        columns << "TaxRate" << "TaxPrice" << "TaxTotal" << "PeiCi";
    else if (table == QLatin1String("ExistList"))
        columns << "Price1";
    return columns;
}

struct SourceHeader {
    int type = 0;
    int unitId = 0;
    int depotId = 0;
    int depotId2 = 0;
    double total = 0;
    int wareId = 0;
    double number = 0;
    double price = 0;
    bool assembly = true;
    QString changeType;
    QVariant stockRow;    // 132: the stock row its posting moved the assembled ware in (as stored)
    QString stockRows;    // 132: "ID:quantity" of each row a disassembly took it from, when several
};

SourceHeader readHeader(db::Connection& connection, const BillKind& kind, qint64 billId)
{
    const bool stock = QLatin1String(kind.headerTable) == QLatin1String("ExistIndex");
    db::Statement s = connection.prepare(
        QStringLiteral("SELECT \"Type\", UnitID, DepotID, DepotID2, Total, isUnite, %1 FROM %2 WHERE ID = ?1")
            .arg(stock ? QStringLiteral("WareID, \"Number\", Price, ChangeType, StockID, ifnull(StockRows, '')")
                       : QStringLiteral("0, 0, 0, '', 0, ''"),
                 QLatin1String(kind.headerTable)),
        db::Dialect::Sqlite, {billId});
    if (!s.step())
        throw PostingError(QStringLiteral("单据不存在: %1").arg(billId));
    SourceHeader h;
    h.type = s.value(0).toInt();
    h.unitId = s.value(1).toInt();
    h.depotId = s.value(2).toInt();
    h.depotId2 = s.value(3).toInt();
    h.total = s.value(4).toDouble();
    h.assembly = s.value(5).toInt() == 1;
    h.wareId = s.value(6).toInt();
    h.number = s.value(7).toDouble();
    h.price = s.value(8).toDouble();
    h.changeType = s.value(9).toString();
    h.stockRow = s.value(10);
    h.stockRows = s.value(11).toString();
    return h;
}

struct SourceLine {
    int wareId = 0;
    double number = 0;
    double total = 0;
    double price[3] = {0, 0, 0};  // by MovePrice
    int batch = 0;                // PeiCi: the batch a sales line left (0 = none stored)
    QVariant stockRow[2];         // the stock rows its first and second move moved (as stored)
};

std::vector<SourceLine> readLines(db::Connection& connection, const BillKind& kind, qint64 billId)
{
    const bool hasPrice1 = QLatin1String(kind.lineTable) == QLatin1String("ExistList");
    const bool hasBatch = QLatin1String(kind.lineTable) == QLatin1String("BillSale");
    // the lines of kinds that move nothing (money bills) keep no stock rows
    const bool hasRows = !kind.moves.empty();
    db::Statement s = connection.prepare(
        QStringLiteral("SELECT WareID, \"Number\", Total, Price, ConstPrice, %1, %2, %3, %4 FROM %5 WHERE IndexID = ?1"
                       " ORDER BY ID")
            .arg(hasPrice1 ? QStringLiteral("Price1") : QStringLiteral("0"),
                 hasBatch ? QStringLiteral("ifnull(PeiCi, 0)") : QStringLiteral("0"),
                 hasRows ? QStringLiteral("StockID") : QStringLiteral("NULL"),
                 hasRows && hasPrice1 ? QStringLiteral("StockID2") : QStringLiteral("NULL"),
                 QLatin1String(kind.lineTable)),
        db::Dialect::Sqlite, {billId});
    std::vector<SourceLine> lines;
    while (s.step()) {
        SourceLine line;
        line.wareId = s.value(0).toInt();
        line.number = s.value(1).toDouble();
        line.total = s.value(2).toDouble();
        for (int p = 0; p < 3; ++p)
            line.price[p] = s.value(3 + p).toDouble();
        line.batch = s.value(6).toInt();
        line.stockRow[0] = s.value(7);
        line.stockRow[1] = s.value(8);
        lines.push_back(line);
    }
    return lines;
}

// A kept stock row is trusted only when it is what a posting stores: an
// integer ID of a row of the ware. Anything else (text, a number with a
// fraction, a row gone or of another ware) is none, and the reversal moves by
// price as for a bill that kept none.
qint64 keptRow(StockBook& stock, const QVariant& stored, int wareId)
{
    if (stored.typeId() != QMetaType::LongLong)
        return 0;
    const qint64 row = stored.toLongLong();
    return row > 0 && stock.row(wareId, row) ? row : 0;
}

// The rows a disassembly took its ware from, with the quantity each gave, as
// its posting kept them: "ID:quantity" pairs of StockRows when every
// quantity is finite and above none, each names a row of the ware and they
// add up to the header's quantity; else the one row of StockID for all of
// it (none when that is not sound either).
std::vector<std::pair<qint64, double>> headerWareRows(StockBook& stock, const SourceHeader& header)
{
    std::vector<std::pair<qint64, double>> rows;
    double sum = 0;
    bool sound = !header.stockRows.isEmpty();
    for (const QString& item : header.stockRows.split(u',')) {
        const qsizetype colon = item.indexOf(u':');
        bool idOk = false, quantityOk = false;
        const qint64 id = colon > 0 ? item.left(colon).trimmed().toLongLong(&idOk) : 0;
        const double quantity = colon > 0 ? item.mid(colon + 1).trimmed().toDouble(&quantityOk) : 0.0;
        sound = sound && idOk && quantityOk && std::isfinite(quantity) && quantity > kNoQuantity && id > 0 &&
                stock.row(header.wareId, id);
        if (!sound)
            break;
        rows.emplace_back(id, quantity);
        sum += quantity;
    }
    if (sound && std::fabs(sum - header.number) <= kNoQuantity * std::max(1.0, std::fabs(header.number)))
        return rows;
    return {{keptRow(stock, header.stockRow, header.wareId), header.number}};
}

// Undoes what posting a bill moved: its kind's moves with the opposite signs
// and the 132 header's ware, on the stock books, stored at the end, then the
// unit's balance. What goes back into stock moves first and what is taken
// out after, so a warehouse is judged after the whole bill.
class Reversal {
public:
    Reversal(db::Connection& connection, const BillKind& kind, const SourceHeader& header, const LoginContext& login,
             bool negativeStock)
        : m_kind(kind),
          m_header(header),
          m_login(login),
          m_negativeStock(negativeStock),
          m_stock(connection, login.costing, true, header.depotId),
          m_counts(connection, login.costing, true, header.depotId, QStringLiteral("CheckWareStock"))
    {
    }

    void reverse(const std::vector<SourceLine>& lines)
    {
        std::vector<Out> outflows;
        for (size_t at = 0; at < lines.size(); ++at)
            for (size_t m = 0; m < m_kind.moves.size(); ++m)
                if (!putBack(lines[at], m))
                    outflows.push_back({at, m});
        if (m_kind.movesHeaderWare && !m_header.assembly)
            putBackDisassembledWare();
        for (const Out& out : outflows)
            if (!takeOutLine(lines[out.line], out.move))
                throw StockShortageError(ReversalShortageMessage(int(out.line) + 1));
        if (m_kind.movesHeaderWare && m_header.assembly && !takeOutAssembledWare())
            throw StockShortageError(ReversalHeaderWareShortageMessage());
        m_stock.write();
        m_counts.write();
    }

private:
    struct Out {
        size_t line, move;
    };

    int depotOf(const StockMove& move) const
    {
        return move.depot == MoveDepot::HeaderTarget ? m_header.depotId2 : m_header.depotId;
    }

    // What the move m of the line puts back: into the stock row its posting
    // kept, whatever its warehouse, batch or price now; a line that kept none
    // as it always went: a sales line under batches into the batch it left,
    // anything else by its price. False for a move that takes out.
    bool putBack(const SourceLine& line, size_t m)
    {
        const StockMove move = ReversalOf(m_kind.moves[m]);
        const int sign = MoveSign(move, m_header.assembly, m_header.changeType);
        const double price = line.price[int(move.price)];
        if (move.checkTable) {
            m_counts.receive(line.wareId, depotOf(move), sign * line.number, price);
            return true;
        }
        if (sign * line.number < 0)
            return false;
        qint64 row = m < std::size(line.stockRow) ? keptRow(m_stock, line.stockRow[m], line.wareId) : 0;
        if (!row && m_login.costing != 0 && sign > 0 && line.batch > 0 && move.depot == MoveDepot::Header)
            row = m_stock.batchRow(line.wareId, line.batch, price, m_header.depotId);
        if (row)
            m_stock.moveRow(line.wareId, row, sign * line.number, price);
        else
            m_stock.receive(line.wareId, depotOf(move), sign * line.number, price);
        return true;
    }

    // A disassembly's ware goes back into each row it left.
    void putBackDisassembledWare()
    {
        for (const auto& [row, quantity] : headerWareRows(m_stock, m_header)) {
            if (row)
                m_stock.moveRow(m_header.wareId, row, quantity, m_header.price);
            else
                m_stock.receive(m_header.wareId, m_header.depotId, quantity, m_header.price);
        }
    }

    bool takeOutLine(const SourceLine& line, size_t m)
    {
        const StockMove move = ReversalOf(m_kind.moves[m]);
        const qint64 kept = m < std::size(line.stockRow) ? keptRow(m_stock, line.stockRow[m], line.wareId) : 0;
        return takeOut(line.wareId, std::fabs(line.number), kept, depotOf(move), line.price[int(move.price)]);
    }

    // An assembly's ware leaves the row it went into.
    bool takeOutAssembledWare()
    {
        return takeOut(m_header.wareId, m_header.number, keptRow(m_stock, m_header.stockRow, m_header.wareId),
                       m_header.depotId, m_header.price);
    }

    // Takes the quantity of the ware out of the kept row as far as it holds,
    // then its warehouse's other rows in the costing order (without a kept
    // row, the batches of its price first), each at its own price; false
    // when they hold less, unless negative stock is allowed: then all of it
    // leaves the kept row, or moves by its price.
    bool takeOut(int wareId, double quantity, qint64 kept, int depot, double price)
    {
        if (const std::optional<StockRow> row = kept ? m_stock.row(wareId, kept) : std::nullopt)
            depot = row->depot;
        const Outflow taken = m_stock.takeOutflow(wareId, quantity, depot, kept, price, false);
        if (taken.missing > 0) {
            if (!m_negativeStock)
                return false;
            if (kept)
                m_stock.moveRow(wareId, kept, -quantity, price);
            else
                m_stock.receive(wareId, depot, -quantity, price);
            return true;
        }
        for (const IssuedPiece& piece : taken.pieces)
            m_stock.moveRow(wareId, piece.row, -piece.number, price);
        return true;
    }

    const BillKind& m_kind;
    const SourceHeader& m_header;
    const LoginContext& m_login;
    bool m_negativeStock;
    StockBook m_stock;
    StockBook m_counts;  // CheckWareStock, for stock counts
};

// The billed and settled sums the source's posting added to its unit, taken off.
void reverseBalance(db::Connection& connection, const BillKind& kind, const SourceHeader& header,
                    const std::vector<SourceLine>& lines, const LoginContext& login)
{
    double billed = 0;
    for (const SourceLine& line : lines)
        billed += kind.billedSign * line.total;
    const double settled = SettledAmount(kind, header.total, billed);
    if (billed != 0 || settled != 0)
        StockLedger(connection).addUnitMoney(header.unitId, login.period, login.date, -billed, -settled);
}

}  // namespace

qint64 CopyBillData(db::Connection& connection, int mode, int newState, qint64 billId, const LoginContext& login)
{
    const BillKind* kind = FindBillKind(mode);
    if (!kind)
        throw PostingError(QStringLiteral("未知的单据类型: %1").arg(mode));
    if (newState != kBillDraft && newState != kBillReversing)
        throw PostingError(QStringLiteral("复制单据的状态无效: %1").arg(newState));
    const bool reversal = newState == kBillReversing;
    const QString headerTable = QString::fromLatin1(kind->headerTable);
    const QString lineTable = QString::fromLatin1(kind->lineTable);
    const QVariant date = login.date.isValid() ? QVariant(login.date.toString(Qt::ISODate)) : QVariant();

    db::Transaction transaction(connection);
    const SourceHeader source = readHeader(connection, *kind, billId);
    // The state is read again inside the transaction: another connection may
    // have reversed the bill since the caller looked at it.
    if (reversal && !BillMayBeReversed(source.type))
        throw BillStateChangedError(QStringLiteral("单据状态已改变，不能红冲，请刷新后重试！"));

    // a draft copy of an order or a posted bill is named a draft; other names stay
    QString suffix;
    if (reversal)
        suffix = QStringLiteral("(红冲)");
    else if (source.type == kBillOrder || source.type == kBillPosted)
        suffix = QStringLiteral("(草稿)");
    const QString headerColumns = quoted(copiedHeaderColumns(*kind));
    connection.exec(QStringLiteral("INSERT INTO %1 (%2,BillDate,\"Type\",Name) SELECT %2,?1,?2,ifnull(Name,'')||?3"
                                   " FROM %1 WHERE ID = ?4")
                        .arg(headerTable, headerColumns),
                    db::Dialect::Sqlite, {date, newState, suffix, billId});
    const qint64 newId = connection.lastInsertId();

    const QString lineColumns = quoted(copiedLineColumns(*kind));
    connection.exec(QStringLiteral("INSERT INTO %1 (%2,IndexID,BillDate,\"Type\") SELECT %2,?1,?2,?3 FROM %1"
                                   " WHERE IndexID = ?4 ORDER BY ID")
                        .arg(lineTable, lineColumns),
                    db::Dialect::Sqlite, {newId, date, newState, billId});

    if (reversal) {
        // whether stock may go negative, read as it stands now, under the write lock
        const bool negativeStock = TextToBool(ReadSysIni(connection, QStringLiteral("CanMinusWare")));
        const std::vector<SourceLine> lines = readLines(connection, *kind, billId);
        Reversal(connection, *kind, source, login, negativeStock).reverse(lines);
        reverseBalance(connection, *kind, source, lines, login);
        const int marked = connection.exec(
            QStringLiteral("UPDATE %1 SET \"Type\" = 4, Name = ifnull(Name,'') || '(被红冲)' WHERE ID = ?1").arg(headerTable),
            db::Dialect::Sqlite, {billId});
        // a source left unmarked could be reversed a second time
        if (marked != 1)
            throw PostingError(QStringLiteral("红冲单据不能标记: %1").arg(billId));
        connection.exec(QStringLiteral("UPDATE %1 SET \"Type\" = 4 WHERE IndexID = ?1").arg(lineTable),
                        db::Dialect::Sqlite, {billId});
    }
    transaction.commit();
    return newId;
}

qint64 CopyBill(int mode, int newState, qint64 billId)
{
    db::Connection& connection = frmData->ADOConnet;
    try {
        return CopyBillData(connection, mode, newState, billId, CurrentLoginContext(connection));
    } catch (const std::exception&) {
        return 0;
    }
}
