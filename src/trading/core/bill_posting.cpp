#include "trading/core/bill_posting.h"

#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_numbering.h"
#include "trading/core/issue_cost.h"
#include "trading/core/named_rows.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <QSet>
#include <QStringList>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <span>
#include <vector>

namespace {

double realOf(const db::DataSet& set, const char* name)
{
    const db::Field* field = set.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asFloat() : 0.0;
}

int intOf(const db::DataSet& set, const char* name)
{
    const db::Field* field = set.findField(QLatin1String(name));
    return field && !field->isNull() ? int(field->asInteger()) : 0;
}

void setIfPresent(db::DataSet& set, const char* name, const QVariant& value)
{
    if (db::Field* field = set.findField(QLatin1String(name)))
        field->setValue(value);
}

// The line columns of the prices, by MovePrice.
const char* const kPriceColumns[3] = {"Price", "ConstPrice", "Price1"};

struct Line {
    qint64 id = 0;
    int wareId = 0;
    double number = 0;
    double total = 0;
    double price[3] = {0, 0, 0};  // by MovePrice
    int batch = 0;                // PeiCi: the batch a sales line issues from
    qint64 stockRow = 0;          // the WareStock row a piece was costed from (0: moved by price)
    int stockDepot = 0;           // that row's warehouse
    qint64 moved[2] = {0, 0};     // the WareStock rows its first and second move moved (0: none)
    QVariantList stored;          // values of the copied columns
    QVariantList read;            // the same as they were read (a stored line)
};

// A column of the line table that the line data set reads, and its field.
struct CopiedColumn {
    QString column;
    int field;
};

// The line table's columns that the line data set reads from it, except the
// key and the stamped ones; joined names (the ware's code and name) stay out.
std::vector<CopiedColumn> copiedColumns(const QString& table, const db::DataSet& lines)
{
    static const QStringList stamped = {QStringLiteral("ID"),   QStringLiteral("IndexID"), QStringLiteral("Mode"),
                                        QStringLiteral("Type"), QStringLiteral("StockID"), QStringLiteral("StockID2")};
    std::vector<CopiedColumn> columns;
    for (int i = 0; i < lines.fieldCount(); ++i) {
        const db::Field& field = lines.field(i);
        if (field.isCalculated() || field.originTable().compare(table, Qt::CaseInsensitive) != 0 ||
            stamped.contains(field.originColumn(), Qt::CaseInsensitive))
            continue;
        const bool seen = std::any_of(columns.begin(), columns.end(), [&](const CopiedColumn& c) {
            return c.column.compare(field.originColumn(), Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            columns.push_back({field.originColumn(), i});
    }
    return columns;
}

QString quotedName(const QString& name) { return u'"' + name + u'"'; }

// The lines' values, read without moving through the data set.
std::vector<Line> readLines(const db::DataSet& lines, const std::vector<CopiedColumn>& columns)
{
    auto index = [&](const char* name) {
        const db::Field* field = lines.findField(QLatin1String(name));
        return field ? field->index() : -1;
    };
    const int id = index("ID"), ware = index("WareID"), number = index("Number"), total = index("Total");
    const int batch = index("PeiCi");
    int prices[3];
    for (int p = 0; p < 3; ++p)
        prices[p] = index(kPriceColumns[p]);
    auto value = [&](int row, int field) { return field < 0 ? QVariant() : lines.valueAt(row, field); };

    std::vector<Line> out;
    for (int row = 0; row < lines.recordCount(); ++row) {
        Line line;
        line.id = value(row, id).toLongLong();
        line.wareId = value(row, ware).toInt();
        line.number = value(row, number).toDouble();
        line.total = value(row, total).toDouble();
        for (int p = 0; p < 3; ++p)
            line.price[p] = value(row, prices[p]).toDouble();
        line.batch = value(row, batch).toInt();
        // what a stored line was read with, to find it changed meanwhile; a new line has none
        line.stored.reserve(qsizetype(columns.size()));
        if (line.id > 0)
            line.read.reserve(qsizetype(columns.size()));
        for (const CopiedColumn& column : columns) {
            line.stored << lines.valueAt(row, column.field);
            if (line.id > 0)
                line.read << lines.originalValueAt(row, column.field);
        }
        out.push_back(std::move(line));
    }
    return out;
}

// The columns of a table but its key ID, quoted and joined by commas.
QString columnsButId(db::Connection& connection, const QString& table)
{
    QStringList names;
    for (const QString& column : db::tableColumns(connection, table))
        if (column.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            names << quotedName(column);
    return names.join(u',');
}

// The statements that store lines of the table with the copied columns: the
// stamps IndexID, Mode and Type as ?1-?3, then the stock rows the line's
// moves moved (StockID, StockID2; stockRows of them), the columns after them,
// the key last. Built once per line table for as long as bills copy the same
// columns (the texts are the statements' keys on the connection).
struct LineSql {
    QString table;
    int stockRows = 0;
    QStringList columns;
    QString insert, update;
};

const LineSql& lineSql(const QString& table, int stockRows, const std::vector<CopiedColumn>& columns)
{
    // one per line table and number of stock rows; a deque keeps the entries
    // handed out where they are when another is added
    thread_local std::deque<LineSql> built;
    auto found = std::find_if(built.begin(), built.end(),
                              [&](const LineSql& s) { return s.table == table && s.stockRows == stockRows; });
    LineSql* sql = found != built.end() ? &*found : &built.emplace_back(LineSql{table, stockRows, {}, {}, {}});
    bool same = !sql->insert.isEmpty() && sql->columns.size() == qsizetype(columns.size());
    for (size_t i = 0; same && i < columns.size(); ++i)
        same = sql->columns.at(qsizetype(i)) == columns[i].column;
    if (same)
        return *sql;
    sql->columns.clear();
    QStringList names = {QStringLiteral("IndexID"), QStringLiteral("\"Mode\""), QStringLiteral("\"Type\"")};
    static const char* const rowColumns[] = {"StockID", "StockID2"};
    for (int i = 0; i < stockRows; ++i)
        names << QLatin1String(rowColumns[i]);
    QStringList marks, sets;
    for (int i = 0; i < names.size(); ++i) {
        marks << QStringLiteral("?%1").arg(i + 1);
        sets << names[i] + QStringLiteral(" = ") + marks.back();
    }
    const int first = int(names.size()) + 1;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString mark = QStringLiteral("?%1").arg(first + int(i));
        sql->columns << columns[i].column;
        names << quotedName(columns[i].column);
        marks << mark;
        sets << quotedName(columns[i].column) + QStringLiteral(" = ") + mark;
    }
    const QString keyMark = QStringLiteral("?%1").arg(first + int(columns.size()));
    sql->insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(u',') +
                  QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    sql->update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(u',') +
                  QStringLiteral(" WHERE ID = ") + keyMark;
    return *sql;
}

// Writes the lines: a line whose ID is stored is updated, any other inserted.
// Each keeps the stock rows its moves moved (stockRows of them: StockID and
// StockID2), none for a bill that moved nothing, which its red reversal moves back.
// Lines are read back in ID order, so a stored line that follows an inserted
// one (a piece of a line split when a draft is posted) moves behind it: its
// row is copied whole to a new ID and the old one deleted.
// The bill's stored lines named in deleted (the rows the user deleted) are
// deleted; stored lines the editor never showed (allocation lines for reversed
// bills) stay as they are.
void storeLines(StockLedger& ledger, const QString& table, int stockRows, const std::vector<CopiedColumn>& columns,
                std::vector<Line>& lines, qint64 billId, bool newBill, int mode, int type, const QVariantList& deleted)
{
    db::Connection& connection = ledger.connection();
    QSet<qint64> before;
    if (!newBill) {
        db::Statement& s =
            ledger.statement(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE IndexID = ?1"), {billId});
        while (s.step())
            before.insert(s.value(0).toLongLong());
        s.reset();
    }
    const LineSql& sql = lineSql(table, stockRows, columns);
    const int first = 4 + stockRows;  // the copied columns' first parameter
    db::Statement& insert = ledger.statement(sql.insert);
    db::Statement* update = before.isEmpty() ? nullptr : &ledger.statement(sql.update);
    // the statement's parameters: the stamps, the stock rows, then the copied columns
    auto bindLine = [&](db::Statement& statement, const Line& line) {
        statement.reset();
        statement.bind(1, billId);
        statement.bind(2, mode);
        statement.bind(3, type);
        for (int i = 0; i < stockRows; ++i)
            statement.bind(4 + i, line.moved[i] > 0 ? QVariant(line.moved[i]) : QVariant());
        for (int i = 0; i < line.stored.size(); ++i)
            statement.bind(first + i, line.stored.at(i));
    };
    QString allColumns;  // read when a stored line first has to move
    bool inserted = false;
    for (Line& line : lines) {
        bool written = false;
        if (line.id > 0 && before.contains(line.id) && inserted) {
            if (allColumns.isEmpty())
                allColumns = columnsButId(connection, table);
            ledger.statement(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE ID = ?1").arg(table, allColumns),
                             {line.id})
                .step();
            const qint64 moved = connection.lastInsertId();
            ledger.statement(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID = ?1"), {line.id}).step();
            before.remove(line.id);
            before.insert(moved);
            line.id = moved;
        }
        if (line.id > 0 && before.contains(line.id)) {
            bindLine(*update, line);
            update->bind(first + int(columns.size()), line.id);
            update->step();
            written = sqlite3_changes(connection.handle()) > 0;
        }
        if (!written) {
            bindLine(insert, line);
            insert.step();
            line.id = connection.lastInsertId();
            inserted = true;
        }
        before.remove(line.id);
    }
    insert.reset();
    if (update)
        update->reset();
    for (const QVariant& id : deleted) {
        const qint64 gone = id.toLongLong();
        if (before.contains(gone))
            ledger.statement(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID = ?1"), {gone}).step();
    }
}

// Where a line's values sit among the copied columns (-1 = not copied).
struct LineColumns {
    explicit LineColumns(const std::vector<CopiedColumn>& columns)
    {
        auto indexOf = [&](const char* name) {
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i].column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return int(i);
            return -1;
        };
        for (int p = 0; p < 3; ++p)
            price[p] = indexOf(kPriceColumns[p]);
        number = indexOf("Number");
        batch = indexOf("PeiCi");
        total = indexOf("Total");
        taxTotal = indexOf("TaxTotal");
    }
    static void store(Line& line, int column, const QVariant& value)
    {
        if (column >= 0)
            line.stored[column] = value;
    }
    void setPrice(Line& line, MovePrice which, double value) const
    {
        line.price[int(which)] = value;
        store(line, price[int(which)], value);
    }
    void setTotal(Line& line, double value) const
    {
        line.total = value;
        store(line, total, value);
    }

    int price[3];
    int number, batch, total, taxTotal;
};

// The stored lines of a line issued in pieces, one per batch it leaves: each
// with its quantity, its batch and that batch's price as its cost (and as the
// price the move takes); the line's amount shared by quantity (SplitAmount),
// or, when the move takes the line's own price (an assembly's parts), the
// quantity at the cost. The first piece keeps the line's ID. Under manual
// choice a piece keeps a batch in PeiCi only when it was chosen for the line:
// a copy of the bill must not carry a choice nobody made. Under moving average
// (lineCost) the pieces keep the line's prices and batch and share its amount.
std::vector<Line> issuedPieces(const Line& line, const std::vector<IssuedPiece>& pieces, const StockMove& move,
                               const LineColumns& at, bool manualBatches, bool lineCost)
{
    const std::vector<double> amounts = SplitAmount(line.total, line.number, pieces);
    const double taxTotal = at.taxTotal >= 0 ? line.stored.at(at.taxTotal).toDouble() : 0.0;
    const std::vector<double> taxes = SplitAmount(taxTotal, line.number, pieces);
    std::vector<Line> out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Line piece = line;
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

// The header ware of an assembly bill (132) enters the bill's warehouse at its
// price (assembly) or leaves it (disassembly). A disassembly the costing
// costs (IssueCosting::costs) takes it as a line is taken; under batches the
// header then stores the cost that left: Price the value per unit, Total the
// value; under moving average it leaves at the header's price. The header
// keeps the stock row it moved (StockID) for its reversal; none when it left
// several.
void moveHeaderWare(StockLedger& ledger, IssueCosting& costing, const db::DataSet& header, const BillKind& kind,
                    qint64 billId, int depot, bool assembly)
{
    const int ware = intOf(header, "WareID");
    const double number = realOf(header, "Number");
    const double headerPrice = realOf(header, "Price");
    const QString table = QLatin1String(kind.headerTable);
    if (assembly || !costing.costs(depot)) {
        const qint64 row = ledger.moveStock(ware, depot, (assembly ? 1 : -1) * number, headerPrice);
        costing.forget(ware, depot);
        ledger.statement(QStringLiteral("UPDATE %1 SET StockID = ?1 WHERE ID = ?2").arg(table), {row, billId}).step();
        return;
    }
    const std::vector<IssuedPiece> pieces = costing.take(0, ware, number, 0, depot);
    double value = 0;
    qint64 row = 0;
    QStringList rows;  // "ID:quantity" of every row it left
    for (const IssuedPiece& piece : pieces) {
        const double cost = costing.batches() ? piece.cost : headerPrice;
        if (piece.row > 0)
            ledger.moveStockRow(row = piece.row, -piece.number, cost);
        else
            row = ledger.moveStock(ware, depot, -piece.number, cost);
        value += piece.number * cost;
        rows << QStringLiteral("%1:%2").arg(row).arg(QString::number(piece.number, 'g', 17));
    }
    // one row is kept as StockID, several each with its quantity
    const bool one = pieces.size() == 1;
    const QVariant kept = one ? QVariant(row) : QVariant();
    const QVariant keptRows = one ? QVariant() : QVariant(rows.join(u','));
    if (!costing.batches()) {
        ledger.statement(QStringLiteral("UPDATE %1 SET StockID = ?1, StockRows = ?2 WHERE ID = ?3").arg(table),
                         {kept, keptRows, billId})
            .step();
        return;
    }
    const double price = number != 0 ? value / number : pieces.front().cost;
    ledger.statement(
        QStringLiteral("UPDATE %1 SET Price = ?1, Total = ?2, StockID = ?3, StockRows = ?4 WHERE ID = ?5").arg(table),
        {price, value, kept, keptRows, billId})
        .step();
}

// Refuses values a bill cannot store, before anything is written.
void checkValues(const db::DataSet& header, const std::vector<Line>& lines, const BillKind& kind)
{
    const auto headerValue = [&](const char* name, const char* what) {
        const double value = realOf(header, name);
        if (!BillValueFits(value))
            throw PostingError(QStringLiteral("单据%1超出范围！").arg(QString::fromUtf8(what)));
        return value;
    };
    headerValue("Total", "金额");
    if (kind.movesHeaderWare && !BillValueFits(headerValue("Number", "数量") * headerValue("Price", "单价")))
        throw PostingError(QStringLiteral("单据金额超出范围！"));
    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const QString problem = LineValuesProblem(int(row) + 1, line.number, line.price, line.total);
        if (!problem.isEmpty())
            throw PostingError(problem);
    }
}

bool sameStoredValue(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
    const bool numeric = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    return numeric && aNumber && bNumber ? x == y : a.toString() == b.toString();
}

BillStateChangedError storedBillChanged()
{
    return BillStateChangedError(QStringLiteral("单据状态已改变，不能保存，请重新打开单据后重试！"));
}

// The checks below refuse to save over a stored bill that changed since its
// data sets were read, or that no save may change. They run inside the
// transaction, under the write lock, so another program's save or reversal
// cannot come between.

// The stored header: still there, holding in every column the header data set
// reads from it what the editor read (a customer, warehouse or date another
// program saved meanwhile would be booked over), and not final.
void checkStoredHeader(db::Connection& connection, const BillKind& kind, const db::DataSet& header)
{
    const QString table = QLatin1String(kind.headerTable);
    db::Statement& stored = connection.cachedStatement(QStringLiteral("SELECT * FROM %1 WHERE ID = ?1").arg(table),
                                                       {header.fieldByName(QStringLiteral("ID")).value()});
    if (!stored.step()) {
        stored.reset();
        throw storedBillChanged();  // deleted meanwhile
    }
    const int row = header.recNo() - 1;
    bool same = true;
    int type = 0;
    for (int column = 0; column < stored.columnCount(); ++column) {
        const QString name = stored.columnName(column);
        if (name.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            type = stored.value(column).toInt();
        for (int i = 0; i < header.fieldCount() && same; ++i) {
            const db::Field& field = header.field(i);
            if (!field.isCalculated() && field.originColumn().compare(name, Qt::CaseInsensitive) == 0 &&
                field.originTable().compare(table, Qt::CaseInsensitive) == 0)
                same = sameStoredValue(stored.value(column), header.originalValueAt(row, i));
        }
    }
    stored.reset();
    // posted, reversed and reversing bills are final; orders stay editable
    const bool final = type == kBillPosted || type == kBillReversed || type == kBillReversing;
    if (!same || (final && !kind.savedAsOrder))
        throw storedBillChanged();
}

// No line came into the bill since its lines were read: their query shows no
// line now that it did not show then. Lines the query never shows (allocation
// lines for reversed bills) are no lines of the editor's and stay out of it.
void checkNoLineAdded(db::Connection& connection, const BillKind& kind, const db::DataSet& lines,
                      const std::vector<Line>& rows, const QVariantList& deleted)
{
    QSet<qint64> read;
    for (const Line& row : rows)
        if (row.id > 0)
            read.insert(row.id);
    for (const QVariant& id : deleted)
        read.insert(id.toLongLong());
    db::Statement again = connection.prepare(lines.sql(), lines.dialect(), lines.params());
    int key = -1;
    for (int i = 0; i < again.columnCount() && key < 0; ++i)
        if (again.originColumn(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
            again.originTable(i).compare(QLatin1String(kind.lineTable), Qt::CaseInsensitive) == 0)
            key = i;
    if (key < 0)
        throw PostingError(QStringLiteral("单据明细的查询没有ID"));
    while (again.step())
        if (!read.contains(again.value(key).toLongLong()))
            throw storedBillChanged();
}

void checkStoredBill(db::Connection& connection, const BillKind& kind, const db::DataSet& header,
                     const std::vector<CopiedColumn>& columns, const std::vector<Line>& rows,
                     const QVariantList& deleted, const db::DataSet& lines)
{
    checkStoredHeader(connection, kind, header);
    const qint64 billId = header.fieldByName(QStringLiteral("ID")).asInteger();
    checkNoLineAdded(connection, kind, lines, rows, deleted);
    // every line read with the bill is still one of its lines, as it was read
    QStringList names = {QStringLiteral("IndexID")};
    for (const CopiedColumn& column : columns)
        names << quotedName(column.column);
    db::Statement line = connection.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?1")
                                                .arg(names.join(u','), QLatin1String(kind.lineTable)),
                                            db::Dialect::Sqlite);
    auto unchanged = [&](qint64 id, const QVariantList& read) {
        line.reset();
        line.bind(1, id);
        bool same = line.step() && line.value(0).toLongLong() == billId;
        for (int i = 0; same && i < read.size(); ++i)
            same = sameStoredValue(line.value(i + 1), read.at(i));
        line.reset();
        return same;
    };
    for (const Line& row : rows)
        if (row.id > 0 && !unchanged(row.id, row.read))
            throw storedBillChanged();
    for (const QVariant& id : deleted)
        if (id.toLongLong() > 0 && !unchanged(id.toLongLong(), {}))
            throw storedBillChanged();
}

// The rows the bill names exist, and with checkStock what it takes out of a
// warehouse is there: each ware read once, for both, in the warehouse its
// lines leave.
void checkNamedRows(db::Connection& connection, const BillKind& kind, const db::DataSet& header,
                    const std::vector<Line>& rows, bool checkStock, int costing, const BillPostOptions& options)
{
    CheckHeaderRows(connection, kind, header);
    if (!ModeLinesNameWares(kind.mode))
        return;
    std::vector<WantedStock> wanted;
    wanted.reserve(rows.size());
    for (const Line& line : rows)
        wanted.push_back({line.wareId, line.number, line.price[int(MovePrice::Price)]});
    CheckLineWares(wanted, ReadWaresOnHand(connection, wanted));
    if (checkStock)
        CheckPostedStock(connection, BillStockIssue(kind.mode, header, options.assembly, options.changeDirection),
                         wanted, costing);
}

}  // namespace

bool BillValueFits(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestBillValue; }

QString LineValuesProblem(int row, double number, const double (&prices)[3], double total)
{
    const char* what = nullptr;
    if (!BillValueFits(number))
        what = "数量";
    else if (!BillValueFits(prices[0]))
        what = "单价";
    else if (!BillValueFits(prices[1]))
        what = "成本价";
    else if (!BillValueFits(prices[2]))
        what = "新单价";
    else if (!BillValueFits(total) ||
             !std::all_of(std::begin(prices), std::end(prices), [&](double p) { return BillValueFits(number * p); }))
        what = "金额";
    return what ? QStringLiteral("表格第%1行%2超出范围！").arg(row).arg(QString::fromUtf8(what)) : QString();
}

BillPostResult PostBillData(db::DataSet& header, db::DataSet& lines, int mode, int type, const LoginContext& login,
                            const BillPostOptions& options)
{
    const BillKind* kind = FindBillKind(mode);
    if (!kind)
        throw PostingError(QStringLiteral("未知的单据类型: %1").arg(mode));
    if (!header.isOpen() || header.isEmpty())
        throw PostingError(QStringLiteral("没有单据表头"));
    db::Connection& connection = header.connection();
    const bool posted = type == kBillPosted;
    BillPostResult result;

    db::Transaction transaction(connection);
    // a line still being edited counts as the grid would post it
    if (lines.state() == db::DataSetState::Edit || lines.state() == db::DataSetState::Insert)
        lines.post();
    const QString lineTable = QString::fromUtf8(kind->lineTable);
    const std::vector<CopiedColumn> columns = copiedColumns(lineTable, lines);
    std::vector<Line> rows = readLines(lines, columns);
    checkValues(header, rows, *kind);
    const bool newBill = header.state() == db::DataSetState::Insert;
    const QVariantList deleted = lines.lockType() == db::LockType::Batch && lines.findField(QStringLiteral("ID"))
                                     ? lines.heldDeletions(QStringLiteral("ID"))
                                     : QVariantList();
    if (!newBill)
        checkStoredBill(connection, *kind, header, columns, rows, deleted, lines);
    // whether stock may go negative, read as it stands now, under the write lock
    const bool negativeStock = posted && TextToBool(ReadSysIni(connection, QStringLiteral("CanMinusWare")));
    checkNamedRows(connection, *kind, header, rows, posted && !negativeStock, login.costing, options);
    if (newBill || header.state() == db::DataSetState::Edit) {
        header.fieldByName(QStringLiteral("Mode")).setValue(mode);
        header.fieldByName(QStringLiteral("Type")).setValue(type);
        if (kind->editor == BillEditor::StockMoney)
            setIfPresent(header, "isUnite", options.assembly ? 1 : 0);
        header.fieldByName(QStringLiteral("Name"))
            .setValue(QString::fromUtf8(kind->caption) + (type == kBillDraft ? QStringLiteral("(草稿)") : QString()));
        header.post();
    }
    result.billId = header.fieldByName(QStringLiteral("ID")).asInteger();
    if (result.billId <= 0)
        throw PostingError(QStringLiteral("单据表头没有ID"));
    const int depot = intOf(header, "DepotID");
    const int depot2 = intOf(header, "DepotID2");

    StockLedger ledger(connection, login.costing);
    // under manual batches a line larger than its chosen batch is refused unless stock may go negative
    IssueCosting costing(connection, login.costing, login.costing != 3 || negativeStock);
    if (posted && kind->movesHeaderWare)
        moveHeaderWare(ledger, costing, header, *kind, result.billId, depot, options.assembly);

    double billed = 0;
    std::vector<Line> stored;  // the lines as they are stored, those taken from several rows one per row
    if (posted) {
        const StockMove* issue =
            costing.costs(depot) ? CostedIssue(*kind, options.assembly, options.changeDirection) : nullptr;
        const bool revaluation = RevaluesStock(mode);
        const LineColumns at(columns);
        auto depotOf = [&](const StockMove& move) { return move.depot == MoveDepot::HeaderTarget ? depot2 : depot; };
        // A line (its pieces, one per stock row it leaves) makes each move of
        // its kind in turn: all of it leaves before any of it is received, as
        // a transfer without a source warehouse may receive into a batch it
        // empties. The move split leaves exactly the rows its pieces were
        // taken from; what a piece of a revaluation without a warehouse
        // receives lands in the warehouse its old price left.
        auto postLine = [&](std::span<Line> pieces, const StockMove* split) {
            for (Line& piece : pieces) {
                if (kind->priceIsCost) {
                    at.setPrice(piece, MovePrice::Price, piece.price[int(kind->moves.front().price)]);
                    at.setTotal(piece, piece.number * piece.price[int(MovePrice::Price)]);
                }
                billed += kind->billedSign * piece.total;
            }
            for (size_t m = 0; m < kind->moves.size(); ++m) {
                const StockMove& move = kind->moves[m];
                const int sign = MoveSign(move, options.assembly, options.changeDirection);
                for (Line& piece : pieces) {
                    qint64 moved = piece.stockRow;
                    if (&move == split && moved > 0) {
                        ledger.moveStockRow(moved, sign * piece.number, piece.price[int(move.price)],
                                            kind->recomputesAverage);
                    } else {
                        const int into = split && move.depot == split->depot && depotOf(move) < 1 && piece.stockDepot > 0
                                             ? piece.stockDepot
                                             : depotOf(move);
                        moved = ledger.moveLine(move, sign, piece.wareId, piece.number, piece.price, into, into,
                                                kind->recomputesAverage);
                    }
                    // a stock count's CheckWareStock row is found by its price again
                    if (m < std::size(piece.moved) && !move.checkTable)
                        piece.moved[m] = moved;
                }
                // a move the costing did not make (without a warehouse: every warehouse's rows)
                if (&move != split && !pieces.empty())
                    costing.forget(pieces.front().wareId, depotOf(move));
            }
            std::move(pieces.begin(), pieces.end(), std::back_inserter(stored));
        };
        for (size_t row = 0; row < rows.size(); ++row) {
            Line& line = rows[row];
            if (issue && line.number > 0) {
                std::vector<Line> pieces =
                    issuedPieces(line, costing.take(int(row) + 1, line.wareId, line.number, line.batch, depot), *issue,
                                 at, login.costing == 3, !costing.batches());
                postLine(pieces, issue);
                continue;
            }
            // a purchase return, a receipt's line of a negative quantity or a
            // revaluation's old price takes its goods out of the rows that hold them
            const StockMove* outflow = OutflowMove(*kind, line.number, options.assembly, options.changeDirection);
            const int from = outflow ? depotOf(*outflow) : 0;
            if (!outflow || !costing.costs(from) || (revaluation && !costing.batches())) {
                postLine({&line, 1}, nullptr);
                continue;
            }
            const double quantity = std::fabs(line.number);
            const Outflow taken =
                costing.takeOutflow(line.wareId, quantity, from, 0, line.price[int(outflow->price)], revaluation);
            if (taken.missing > 0) {
                // what its rows cannot give is refused, or with negative stock
                // allowed moves by its price as it always did
                if (!negativeStock)
                    throw StockShortageError(StockShortageMessage(int(row) + 1));
                costing.forget(line.wareId, from);
                postLine({&line, 1}, nullptr);
                continue;
            }
            std::vector<IssuedPiece> signedPieces = taken.pieces;
            for (IssuedPiece& piece : signedPieces)
                piece.number = std::copysign(piece.number, line.number);
            std::vector<Line> pieces = issuedPieces(line, signedPieces, *outflow, at, false, true);
            for (size_t i = 0; i < pieces.size(); ++i) {
                pieces[i].stockDepot = signedPieces[i].depot;
                // under batches a piece is worth the batch it left: its cost
                if (costing.batches() && !revaluation)
                    at.setPrice(pieces[i], MovePrice::ConstPrice, signedPieces[i].cost);
            }
            postLine(pieces, outflow);
        }
        // the order the bill was taken from (an order, or a draft copy of one)
        // is done once the bill has lines; one already completed, by an earlier
        // bill or another program's, stays as it is, and a name that already
        // ends in "(完成)" (a copy of a completed order) gets it once
        bool isNumber = false;
        const qint64 order = options.orderId.trimmed().toLongLong(&isNumber);
        if (kind->completesOrder && !rows.empty() && isNumber && order > 0)
            ledger.statement(QStringLiteral("UPDATE BillIndex SET \"Type\" = 5, Name = CASE"
                                            " WHEN substr(ifnull(Name, ''), -4) = '(完成)' THEN Name"
                                            " ELSE ifnull(Name, '') || '(完成)' END"
                                            " WHERE ID = ?1 AND \"Type\" <> 5"),
                             {order})
                .step();
    }

    // the rows a line's moves moved, kept for its reversal (none moved for a draft)
    const int stockRows = int(std::min<size_t>(kind->moves.size(), std::size(Line{}.moved)));
    storeLines(ledger, lineTable, stockRows, columns, posted ? stored : rows, result.billId, newBill, mode, type,
               deleted);

    if (posted) {
        const double settled = SettledAmount(*kind, realOf(header, "Total"), billed);
        if (billed != 0 || settled != 0)
            ledger.addUnitMoney(intOf(header, "UnitID"), login.period,
                                header.fieldByName(QStringLiteral("BillDate")).asDate(), billed, settled);
    }
    NextSerial(connection, mode, 1, ReadCounterPattern(connection));
    transaction.commit();
    return result;
}
