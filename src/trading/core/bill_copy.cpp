#include "trading/core/bill_copy.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_list.h"
#include "trading/core/issue_cost.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <QStringList>
#include <cmath>
#include <iterator>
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
    qint64 stockRow = 0;  // 132: the stock row its posting moved the assembled ware in (0: none kept)
    QString stockRows;    // 132: "ID:quantity" of each row a disassembly took it from, when several
};

SourceHeader readHeader(db::Connection& connection, const BillKind& kind, qint64 billId)
{
    const bool stock = QLatin1String(kind.headerTable) == QLatin1String("ExistIndex");
    db::Statement s = connection.prepare(
        QStringLiteral("SELECT \"Type\", UnitID, DepotID, DepotID2, Total, isUnite, %1 FROM %2 WHERE ID = ?1")
            .arg(stock ? QStringLiteral("WareID, \"Number\", Price, ChangeType, ifnull(StockID, 0), ifnull(StockRows, '')")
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
    h.stockRow = s.value(10).toLongLong();
    h.stockRows = s.value(11).toString();
    return h;
}

struct SourceLine {
    int wareId = 0;
    double number = 0;
    double total = 0;
    double price[3] = {0, 0, 0};  // by MovePrice
    int batch = 0;                // PeiCi: the batch a sales line left (0 = none stored)
    qint64 stockRow[2] = {0, 0};  // the stock rows its first and second move moved (0: none kept)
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
                 hasRows ? QStringLiteral("ifnull(StockID, 0)") : QStringLiteral("0"),
                 hasRows && hasPrice1 ? QStringLiteral("ifnull(StockID2, 0)") : QStringLiteral("0"),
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
        line.stockRow[0] = s.value(7).toLongLong();
        line.stockRow[1] = s.value(8).toLongLong();
        lines.push_back(line);
    }
    return lines;
}

// Under batches, the stock row a sales line that stored its batch goes back
// into: the batch of that number and price in the bill's warehouse (in any
// warehouse when the bill had none), so that of two batches of one price it
// is the one the line left. 0 when none is (the batch was renumbered or
// re-priced since): the line goes back by its price.
qint64 batchLeft(StockLedger& ledger, const SourceLine& line, const StockMove& move, int depotId)
{
    if (line.batch <= 0 || move.depot != MoveDepot::Header || move.checkTable)
        return 0;
    const double cost = RoundBatchPrice(line.price[int(move.price)]);
    db::Statement& s =
        ledger.statement(QStringLiteral("SELECT ID, DepotID, Price FROM WareStock WHERE WareID = ?1 AND \"Order\" = ?2"
                                        " ORDER BY ID"),
                         {line.wareId, line.batch});
    qint64 found = 0;
    while (!found && s.step())
        if ((depotId < 1 || s.value(1).toInt() == depotId) && !s.value(2).isNull() &&
            RoundBatchPrice(s.value(2).toDouble()) == cost)
            found = s.value(0).toLongLong();
    s.reset();
    return found;
}

// The stock row a move of the source kept, when it is still a row of the
// ware, and its warehouse; row 0 when none was kept (a bill posted before rows
// were kept) or the row is gone (emptied by the rebuild).
struct KeptRow {
    qint64 id = 0;
    int depot = 0;
};

KeptRow keptRow(StockLedger& ledger, qint64 row, int wareId)
{
    if (row <= 0)
        return {};
    db::Statement& s =
        ledger.statement(QStringLiteral("SELECT WareID, ifnull(DepotID, 0) FROM WareStock WHERE ID = ?1"), {row});
    KeptRow kept;
    if (s.step() && s.value(0).toInt() == wareId)
        kept = {row, s.value(1).toInt()};
    s.reset();
    return kept;
}

// The rows a disassembly took its ware from, with the quantity each gave:
// the pairs "ID:quantity" it kept, or the one row of StockID for all of it.
std::vector<std::pair<qint64, double>> headerWareRows(const SourceHeader& header)
{
    std::vector<std::pair<qint64, double>> rows;
    for (const QString& item : header.stockRows.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        if (colon > 0)
            rows.emplace_back(item.left(colon).toLongLong(), item.mid(colon + 1).toDouble());
    }
    if (rows.empty())
        rows.emplace_back(header.stockRow, header.number);
    return rows;
}

// Undoes what posting the source moved: its kind's movements with the
// opposite signs, the header ware of 132, then the unit's balance. What the
// reversal puts back into stock moves first and what it takes out after, so
// that a warehouse is judged after the whole bill. What goes back goes into
// the stock row its posting moved, whatever its warehouse, batch number or
// price now; a line that kept none (posted before rows were kept, or its row
// is gone) goes back as it always did: a sales line under batches into the
// batch it left, anything else by its price. What is taken out leaves the row
// its posting kept (else under batches the batch of its price) as far as it
// holds, the rest the warehouse's other rows in the costing order, each at
// its own price (IssueCosting::takeOutflow). Unless negative stock is
// allowed, a line (or an assembly's ware) its warehouse cannot give is
// refused (StockShortageError); with it allowed such a line moves as it
// always did.
void reverseMovements(db::Connection& connection, const BillKind& kind, const SourceHeader& header,
                      const std::vector<SourceLine>& lines, const LoginContext& login, bool negativeStock)
{
    StockLedger ledger(connection, login.costing);
    IssueCosting costing(connection, login.costing, true);
    // takes quantity of the ware out of the kept row and its warehouse, or
    // out of the warehouse depot by price; false when they cannot give it
    auto takeOut = [&](int wareId, double quantity, qint64 kept, int depot, double price) {
        const KeptRow row = keptRow(ledger, kept, wareId);
        costing.forget(wareId, 0);  // the rows as they stand now
        const Outflow taken = costing.takeOutflow(wareId, quantity, row.id ? row.depot : depot, row.id, price, false);
        if (taken.missing > 0) {
            if (!negativeStock)
                return false;
            // as stock may go negative: all of it out of the row it went into, or by its price
            if (row.id)
                ledger.moveStockRow(row.id, -quantity, price);
            else
                ledger.moveStock(wareId, depot, -quantity, price);
            return true;
        }
        for (const IssuedPiece& piece : taken.pieces)
            ledger.moveStockRow(piece.row, -piece.number, price);
        return true;
    };

    struct Out {
        size_t line, move;
    };
    std::vector<Out> outflows;
    double billed = 0;
    for (size_t at = 0; at < lines.size(); ++at) {
        const SourceLine& line = lines[at];
        for (size_t m = 0; m < kind.moves.size(); ++m) {
            const StockMove move = ReversalOf(kind.moves[m]);
            const int sign = MoveSign(move, header.assembly, header.changeType);
            if (!move.checkTable && sign * line.number < 0) {
                outflows.push_back({at, m});
                continue;
            }
            qint64 row =
                m < std::size(line.stockRow) && !move.checkTable ? keptRow(ledger, line.stockRow[m], line.wareId).id : 0;
            if (!row && login.costing != 0 && sign > 0)
                row = batchLeft(ledger, line, move, header.depotId);
            if (row)
                ledger.moveStockRow(row, sign * line.number, line.price[int(move.price)]);
            else
                ledger.moveLine(move, sign, line.wareId, line.number, line.price, header.depotId, header.depotId2);
        }
        billed += kind.billedSign * line.total;
    }
    // a disassembly's ware goes back into each row it left
    if (kind.movesHeaderWare && !header.assembly)
        for (const auto& [kept, quantity] : headerWareRows(header)) {
            if (const qint64 row = keptRow(ledger, kept, header.wareId).id)
                ledger.moveStockRow(row, quantity, header.price);
            else
                ledger.moveStock(header.wareId, header.depotId, quantity, header.price);
        }

    for (const Out& out : outflows) {
        const SourceLine& line = lines[out.line];
        const StockMove move = ReversalOf(kind.moves[out.move]);
        const int depot = move.depot == MoveDepot::HeaderTarget ? header.depotId2 : header.depotId;
        const qint64 kept = out.move < std::size(line.stockRow) ? line.stockRow[out.move] : 0;
        if (!takeOut(line.wareId, std::fabs(line.number), kept, depot, line.price[int(move.price)]))
            throw StockShortageError(ReversalShortageMessage(int(out.line) + 1));
    }
    // an assembly's ware leaves the row it went into
    if (kind.movesHeaderWare && header.assembly &&
        !takeOut(header.wareId, header.number, header.stockRow, header.depotId, header.price))
        throw StockShortageError(ReversalHeaderWareShortageMessage());

    const double settled = SettledAmount(kind, header.total, billed);
    if (billed != 0 || settled != 0)
        ledger.addUnitMoney(header.unitId, login.period, login.date, -billed, -settled);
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
        reverseMovements(connection, *kind, source, readLines(connection, *kind, billId), login, negativeStock);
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
