#include "trading/core/bill_posting.h"

#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_moves.h"
#include "trading/core/bill_numbering.h"
#include "trading/core/named_rows.h"
#include "trading/core/posted_lines.h"
#include "trading/core/stock_posting.h"
#include "trading/core/stored_bill.h"

#include <QSet>
#include <QStringList>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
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

QString quotedName(const QString& name) { return u'"' + name + u'"'; }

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
                std::vector<PostedLine>& lines, qint64 billId, bool newBill, int mode, int type, const QVariantList& deleted)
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
    auto bindLine = [&](db::Statement& statement, const PostedLine& line) {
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
    for (PostedLine& line : lines) {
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

// Refuses values a bill cannot store, before anything is written.
void checkValues(const db::DataSet& header, const std::vector<PostedLine>& lines, const BillKind& kind)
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
        const PostedLine& line = lines[row];
        const QString problem = LineValuesProblem(int(row) + 1, line.number, line.price, line.total);
        if (!problem.isEmpty())
            throw PostingError(problem);
    }
}

// The bill's lines as the save reads them: the line table's columns the line
// data set reads, each line's values, and the stored lines the user deleted.
struct BillLines {
    std::vector<CopiedColumn> columns;
    std::vector<PostedLine> rows;
    QVariantList deleted;
};

BillLines readBillLines(const BillKind& kind, db::DataSet& lines)
{
    // a line still being edited counts as the grid would post it
    if (lines.state() == db::DataSetState::Edit || lines.state() == db::DataSetState::Insert)
        lines.post();
    BillLines bill;
    bill.columns = CopiedColumns(QString::fromUtf8(kind.lineTable), lines);
    bill.rows = ReadPostedLines(lines, bill.columns);
    if (lines.lockType() == db::LockType::Batch && lines.findField(QStringLiteral("ID")))
        bill.deleted = lines.heldDeletions(QStringLiteral("ID"));
    return bill;
}

// The rows the bill names are stored: its header's, and each line's ware,
// read for a posted bill with the ware's stock (once for both).
void checkNamedRows(db::Connection& connection, const BillKind& kind, const db::DataSet& header,
                    const std::vector<PostedLine>& rows, StockBook* stock)
{
    CheckHeaderRows(connection, kind, header);
    if (!ModeLinesNameWares(kind.mode))
        return;
    std::vector<int> wares;
    wares.reserve(rows.size());
    for (const PostedLine& line : rows)
        wares.push_back(line.wareId);
    std::function<bool(int)> exists;
    if (stock)
        exists = [stock](int ware) { return stock->wareExists(ware); };
    CheckLineWares(connection, wares, exists);
}

// Stamps the header with the mode, the state and its name (a draft's with
// "(草稿)") and stores it; returns its ID.
qint64 storeHeader(db::DataSet& header, const BillKind& kind, int type, const BillPostOptions& options)
{
    if (header.state() == db::DataSetState::Insert || header.state() == db::DataSetState::Edit) {
        header.fieldByName(QStringLiteral("Mode")).setValue(kind.mode);
        header.fieldByName(QStringLiteral("Type")).setValue(type);
        if (kind.editor == BillEditor::StockMoney)
            setIfPresent(header, "isUnite", options.assembly ? 1 : 0);
        header.fieldByName(QStringLiteral("Name"))
            .setValue(QString::fromUtf8(kind.caption) + (type == kBillDraft ? QStringLiteral("(草稿)") : QString()));
        header.post();
    }
    const qint64 billId = header.fieldByName(QStringLiteral("ID")).asInteger();
    if (billId <= 0)
        throw PostingError(QStringLiteral("单据表头没有ID"));
    return billId;
}

// Every line of a bill that moves stock names its goods.
void refuseLinesWithoutGoods(const BillKind& kind, const std::vector<PostedLine>& rows)
{
    if (kind.moves.empty())
        return;
    for (const PostedLine& line : rows)
        if (line.wareId <= 0)
            throw PostingError(QStringLiteral("商品ID无效: %1").arg(line.wareId));
}

// The 132 header keeps the stock rows its ware moved, for its reversal: one
// row as StockID, several (a disassembly taken from more than one) each with
// its quantity as StockRows "ID:quantity,..."; a disassembly under batches
// also the cost that left (Price per unit, Total).
void keepHeaderWareRows(StockLedger& ledger, const BillKind& kind, qint64 billId, const BillStockMoves& moves)
{
    const HeaderWareMoves& ware = moves.headerWare();
    if (ware.rows.empty())
        return;
    const bool one = ware.rows.size() == 1;
    QStringList rows;
    for (const auto& [row, quantity] : ware.rows)
        rows << QStringLiteral("%1:%2").arg(moves.storedId(row)).arg(QString::number(quantity, 'g', 17));
    const QVariant kept = one ? QVariant(moves.storedId(ware.rows.front().first)) : QVariant();
    const QVariant keptRows = one ? QVariant() : QVariant(rows.join(u','));
    const QString table = QLatin1String(kind.headerTable);
    if (!ware.costed) {
        ledger.statement(QStringLiteral("UPDATE %1 SET StockID = ?1, StockRows = ?2 WHERE ID = ?3").arg(table),
                         {kept, keptRows, billId})
            .step();
        return;
    }
    ledger.statement(
        QStringLiteral("UPDATE %1 SET Price = ?1, Total = ?2, StockID = ?3, StockRows = ?4 WHERE ID = ?5").arg(table),
        {ware.price, ware.value, kept, keptRows, billId})
        .step();
}

// The order the bill was taken from (an order, or a draft copy of one) is
// done once the bill has lines; one already completed, by an earlier bill or
// another program's, stays as it is, and a name that already ends in
// "(完成)" (a copy of a completed order) gets it once.
void completeOrder(StockLedger& ledger, const BillKind& kind, const QString& orderId, bool hasLines)
{
    bool isNumber = false;
    const qint64 order = orderId.trimmed().toLongLong(&isNumber);
    if (kind.completesOrder && hasLines && isNumber && order > 0)
        ledger.statement(QStringLiteral("UPDATE BillIndex SET \"Type\" = 5, Name = CASE"
                                        " WHEN substr(ifnull(Name, ''), -4) = '(完成)' THEN Name"
                                        " ELSE ifnull(Name, '') || '(完成)' END"
                                        " WHERE ID = ?1 AND \"Type\" <> 5"),
                         {order})
            .step();
}

// What a posted bill adds to its unit's balance of the period: the billed
// sum of its stored lines and what it settled.
void addToBalance(StockLedger& ledger, const BillKind& kind, const db::DataSet& header,
                  const std::vector<PostedLine>& stored, int period)
{
    double billed = 0;
    for (const PostedLine& line : stored)
        billed += kind.billedSign * line.total;
    const double settled = SettledAmount(kind, realOf(header, "Total"), billed);
    if (billed != 0 || settled != 0)
        ledger.addUnitMoney(intOf(header, "UnitID"), period, header.fieldByName(QStringLiteral("BillDate")).asDate(),
                            billed, settled);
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

    db::Transaction transaction(connection);
    // what is saved, and that the stored bill it replaces is as it was read
    BillLines bill = readBillLines(*kind, lines);
    checkValues(header, bill.rows, *kind);
    const bool newBill = header.state() == db::DataSetState::Insert;
    if (!newBill)
        CheckStoredBill(connection, *kind, header, bill.columns, bill.rows, bill.deleted, lines);
    // whether stock may go negative, read as it stands now, under the write lock
    const bool negativeStock = posted && TextToBool(ReadSysIni(connection, QStringLiteral("CanMinusWare")));
    BillStockMoves moves(connection, *kind, BillStockIssue(mode, header, options.assembly, options.changeDirection),
                         login.costing, negativeStock);
    checkNamedRows(connection, *kind, header, bill.rows, posted ? &moves.stock() : nullptr);
    // what a posted bill takes out of which rows and puts where, made in
    // memory before anything is written, and the lines as they are stored
    // (one per stock row a line left) with the rows they moved
    std::vector<PostedLine> stored;
    if (posted) {
        refuseLinesWithoutGoods(*kind, bill.rows);
        stored = moves.move(bill.rows, LineColumns(bill.columns));
    }

    BillPostResult result;
    result.billId = storeHeader(header, *kind, type, options);
    StockLedger ledger(connection);
    if (posted) {
        moves.write();
        for (PostedLine& line : stored)
            for (qint64& row : line.moved)
                row = moves.storedId(row);
        keepHeaderWareRows(ledger, *kind, result.billId, moves);
        completeOrder(ledger, *kind, options.orderId, !bill.rows.empty());
    }
    // the rows a line's moves moved, kept for its reversal (none for a draft)
    const int stockRows = int(std::min<size_t>(kind->moves.size(), std::size(PostedLine{}.moved)));
    storeLines(ledger, QString::fromUtf8(kind->lineTable), stockRows, bill.columns, posted ? stored : bill.rows,
               result.billId, newBill, mode, type, bill.deleted);

    if (posted)
        addToBalance(ledger, *kind, header, stored, login.period);
    NextSerial(connection, mode, 1, ReadCounterPattern(connection));
    transaction.commit();
    return result;
}
