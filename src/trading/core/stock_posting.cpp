/*
 * Holds the shared stock helpers and refusal messages, and keeps unit balances in UnitMoney.
 * addUnitMoney adds to the unit's first row of the period, or inserts a row when there is none,
 * through statements the connection keeps cached.
 */
#include "trading/core/stock_posting.h"

#include "platform/db/field_value.h"

#include <cmath>

// Example: 5e-10 becomes 0, while 2e-9 and -0.5 stay as they are; the bound itself counts as none.
double KeptQuantity(double number) { return std::fabs(number) <= kNoQuantity ? 0.0 : number; }

double RoundBatchPrice(double price) { return db::roundTo4Decimals(price); }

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

db::Statement& StockLedger::statement(const QString& sql, const QVariantList& params)
{
    return m_connection.cachedStatement(sql, params);
}

void StockLedger::addUnitMoney(int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal)
{
    if (UnitID <= 0)
        throw PostingError(QStringLiteral("往来单位ID无效: %1").arg(UnitID));
    // An invalid date is stored as NULL, a valid one as ISO yyyy-MM-dd text.
    const QVariant date = Date.isValid() ? QVariant(Date.toString(Qt::ISODate)) : QVariant();
    db::Statement& find = statement(
        QStringLiteral("SELECT rowid FROM UnitMoney WHERE UnitID = ?1 AND \"Period\" = ?2 ORDER BY rowid LIMIT 1"),
        {UnitID, Period});
    // When a unit has several rows for a period, only the first by rowid is updated.
    if (!find.step()) {
        find.reset();
        statement(QStringLiteral("INSERT INTO UnitMoney (UnitID, \"Period\", \"Date\", ARTotal, DoARTotal)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5)"),
                  {UnitID, Period, date, ARTotal, DoARTotal})
            .step();
        return;
    }
    // The rowid is read before reset, which gives up the current result row.
    const qint64 rowid = find.value(0).toLongLong();
    find.reset();
    statement(QStringLiteral("UPDATE UnitMoney SET \"Period\" = ?1, \"Date\" = ?2, ARTotal = ARTotal + ?3,"
                             " DoARTotal = DoARTotal + ?4 WHERE rowid = ?5"),
              {Period, date, ARTotal, DoARTotal, rowid})
        .step();
}
