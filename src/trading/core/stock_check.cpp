#include "trading/core/stock_check.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/entry_kinds.h"

namespace {

QVariant headerValue(const db::DataSet& header, const char* name)
{
    const db::Field* field = header.findField(QLatin1String(name));
    return field && !field->isNull() ? field->value() : QVariant();
}

// Whether the header's ware of the issue asks more than its warehouse holds.
bool headerWareShort(db::Connection& connection, const StockIssue& issue)
{
    if (issue.headerWare.wareId <= 0)
        return false;
    const std::vector<WantedStock> ware = {issue.headerWare};
    return FirstShortLine(ware, ReadWaresOnHand(connection, ware, true, issue.depot)) != 0;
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

bool ModeChecksStock(int mode)
{
    return EntryFlag(mode, &PurchaseSaleEntry::stockChecked, &StockMoneyEntry::stockChecked);
}

StockIssue BillStockIssue(int mode, const db::DataSet& header, bool assembly, const QString& changeDirection)
{
    StockIssue issue;
    const BillKind* kind = FindBillKind(mode);
    if (!kind || !ModeChecksStock(mode))
        return issue;
    const int depot = headerValue(header, "DepotID").toInt();
    issue.depot = depot;
    for (const StockMove& move : kind->moves) {
        if (!move.checkTable && MoveSign(move, assembly, changeDirection) < 0) {
            issue.lines = true;
            issue.depot = move.depot == MoveDepot::HeaderTarget ? headerValue(header, "DepotID2").toInt() : depot;
            break;
        }
    }
    // the header's ware moves against its parts: a disassembly takes it out of the header's warehouse
    if (kind->movesHeaderWare && !assembly)
        issue.headerWare = {headerValue(header, "WareID").toInt(), headerValue(header, "Number").toDouble()};
    return issue;
}

WaresOnHand ReadWaresOnHand(db::Connection& connection, const std::vector<WantedStock>& lines, bool withStock,
                            int depot)
{
    const bool inDepot = depot >= 1;
    // a row when the ware exists, with its stock when asked
    const QString sql =
        !withStock ? QStringLiteral("SELECT NULL FROM Ware WHERE ID = ?1")
        : inDepot  ? QStringLiteral("SELECT (SELECT sum(\"Number\") FROM WareStock WHERE WareID = ?1 AND DepotID = ?2)"
                                    " FROM Ware WHERE ID = ?1")
                   : QStringLiteral("SELECT (SELECT sum(\"Number\") FROM WareStock WHERE WareID = ?1) FROM Ware WHERE ID = ?1");
    WaresOnHand onHand;
    for (const WantedStock& line : lines) {
        if (line.wareId <= 0 || onHand.contains(line.wareId))
            continue;
        db::Statement& read = connection.cachedStatement(
            sql, withStock && inDepot ? QVariantList{line.wareId, depot} : QVariantList{line.wareId});
        WareOnHand ware;
        ware.exists = read.step();
        if (ware.exists) {
            const QVariant stock = read.value(0);
            ware.stocked = stock.isValid() && !stock.isNull();
            ware.number = stock.toDouble();
        }
        read.reset();
        onHand.insert(line.wareId, ware);
    }
    return onHand;
}

int FirstShortLine(const std::vector<WantedStock>& lines, const WaresOnHand& onHand)
{
    QHash<int, double> asked;  // by ware, the lines so far
    for (size_t row = 0; row < lines.size(); ++row) {
        const WantedStock& line = lines[row];
        const double sum = asked[line.wareId] += line.number;
        const auto ware = onHand.constFind(line.wareId);
        if (ware == onHand.cend() || !ware->stocked || sum > ware->number + kNoQuantity)
            return int(row) + 1;
    }
    return 0;
}

void CheckPostedStock(db::Connection& connection, const StockIssue& issue, const std::vector<WantedStock>& lines,
                      const WaresOnHand& onHand)
{
    // the header's ware leaves before the lines move
    if (headerWareShort(connection, issue))
        throw StockShortageError(HeaderWareShortageMessage());
    if (!issue.lines)
        return;
    if (const int row = FirstShortLine(lines, onHand))
        throw StockShortageError(StockShortageMessage(row));
}

int FindStockShortage(db::DataSet& Lines, const QString& WareField, int depot)
{
    if (!Lines.isOpen())
        return 0;
    db::ControlsDisabled quiet(Lines);
    const db::Bookmark mark = Lines.bookmark();
    std::vector<WantedStock> wanted;
    for (Lines.first(); !Lines.eof(); Lines.next())
        wanted.push_back({int(Lines.fieldByName(WareField).asInteger()),
                          Lines.fieldByName(QStringLiteral("Number")).asFloat()});
    if (mark != 0 && Lines.bookmarkValid(mark))
        Lines.gotoBookmark(mark);
    // the posting's own rule, on the stock as it stands now
    return FirstShortLine(wanted, ReadWaresOnHand(Lines.connection(), wanted, true, depot));
}

QString StockIssueShortage(db::DataSet& lines, const StockIssue& issue)
{
    if (!lines.isOpen())
        return {};
    if (headerWareShort(lines.connection(), issue))
        return HeaderWareShortageMessage();
    if (issue.lines)
        if (const int row = FindStockShortage(lines, QStringLiteral("WareID"), issue.depot))
            return StockShortageMessage(row);
    return {};
}
