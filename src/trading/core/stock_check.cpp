#include "trading/core/stock_check.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/entry_kinds.h"

QString StockShortageMessage(int row)
{
    return QStringLiteral("表格第%1行商品数量大于库存数量或已经没有库存！").arg(row);
}

bool ModeChecksStock(int mode)
{
    return EntryFlag(mode, &PurchaseSaleEntry::stockChecked, &StockMoneyEntry::stockChecked);
}

WaresOnHand ReadWaresOnHand(db::Connection& connection, const std::vector<WantedStock>& lines, bool withStock)
{
    WaresOnHand onHand;
    for (const WantedStock& line : lines) {
        if (line.wareId <= 0 || onHand.contains(line.wareId))
            continue;
        // a row when the ware exists, with its stock when asked
        db::Statement& read = connection.cachedStatement(
            withStock ? QStringLiteral("SELECT (SELECT sum(\"Number\") FROM WareStock WHERE WareID = ?1) FROM Ware WHERE ID = ?1")
                      : QStringLiteral("SELECT NULL FROM Ware WHERE ID = ?1"),
            {line.wareId});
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

void CheckPostedStock(int mode, const std::vector<WantedStock>& lines, const WaresOnHand& onHand)
{
    if (!ModeChecksStock(mode))
        return;
    if (const int row = FirstShortLine(lines, onHand))
        throw StockShortageError(StockShortageMessage(row));
}

int FindStockShortage(db::DataSet& Lines, const QString& WareField)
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
    return FirstShortLine(wanted, ReadWaresOnHand(Lines.connection(), wanted, true));
}
