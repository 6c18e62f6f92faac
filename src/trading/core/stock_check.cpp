#include "trading/core/stock_check.h"

#include "platform/db/connection.h"
#include "trading/core/entry_kinds.h"

#include <QHash>

QString StockShortageMessage(int row)
{
    return QStringLiteral("表格第%1行商品数量大于库存数量或已经没有库存！").arg(row);
}

bool ModeChecksStock(int mode)
{
    if (const PurchaseSaleEntry* entry = FindPurchaseSaleEntry(mode))
        return entry->stockChecked;
    const StockMoneyEntry* entry = FindStockMoneyEntry(mode);
    return entry && entry->stockChecked;
}

void CheckPostedStock(db::Connection& connection, int mode, const std::vector<WantedStock>& lines)
{
    if (lines.empty() || !ModeChecksStock(mode))
        return;
    // a ware's stock before the bill; invalid when it has no stock row
    QHash<int, QVariant> onHand;
    for (size_t row = 0; row < lines.size(); ++row) {
        const WantedStock& line = lines[row];
        auto known = onHand.find(line.wareId);
        if (known == onHand.end()) {
            db::Statement& sum = connection.cachedStatement(
                QStringLiteral("SELECT sum(\"Number\") FROM WareStock WHERE WareID = ?1"), {line.wareId});
            sum.step();
            known = onHand.insert(line.wareId, sum.value(0));
            sum.reset();
        }
        if (known->isNull() || known->toDouble() - line.number < 0)
            throw StockShortageError(StockShortageMessage(int(row) + 1));
    }
}
