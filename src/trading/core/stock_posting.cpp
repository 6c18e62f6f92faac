#include "trading/core/stock_posting.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/field_value.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_kinds.h"

#include <QStringList>
#include <cmath>
#include <exception>

namespace {

// The statements of one stock table, by [warehouse given]: a warehouse 0
// matches any warehouse. Each condition is spelled out, so the look-up uses the
// (WareID, DepotID) index.
struct StockSql {
    QString table;
    QString find[2];
    QString lastOrder[2];
    QString insert;
    QString update;
};

StockSql stockSqlOf(const QString& table)
{
    StockSql sql;
    sql.table = table;
    for (int depot = 0; depot < 2; ++depot) {
        const QString where =
            QStringLiteral(" WHERE WareID = ?1") + (depot ? QStringLiteral(" AND DepotID = ?2") : QString());
        sql.lastOrder[depot] = QStringLiteral("SELECT max(\"Order\") FROM ") + table + where;
        sql.find[depot] =
            QStringLiteral("SELECT ID, \"Number\", Price, Total FROM ") + table + where + QStringLiteral(" ORDER BY ID");
    }
    sql.insert = QStringLiteral("INSERT INTO ") + table +
                 QStringLiteral(" (WareID, DepotID, \"Number\", Price, Total, \"Order\", \"Initial\")"
                                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)");
    sql.update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"Number\" = ?1, Price = ?2, Total = ?3 WHERE ID = ?4");
    return sql;
}

// The statements of a table that keeps stock, nullptr for any other table.
const StockSql* stockSql(const QString& table)
{
    static const StockSql tables[] = {stockSqlOf(QStringLiteral("WareStock")),
                                      stockSqlOf(QStringLiteral("CheckWareStock")),
                                      stockSqlOf(QStringLiteral("WareStock0"))};
    for (const StockSql& sql : tables)
        if (sql.table.compare(table, Qt::CaseInsensitive) == 0)
            return &sql;
    return nullptr;
}

int costingSetting(db::Connection& connection)
{
    try {
        return TextToInt(GetSysIni(connection, QStringLiteral("OutOrder")));
    } catch (const std::exception&) {
        return 0;
    }
}

// Runs a posting step on the account set, all of it or nothing; on failure
// rolls back the level the caller opened with BeginTrans when asked, and
// reports false.
template <typename Step>
bool postOnAccountSet(int Rollback, Step step)
{
    db::Connection& connection = frmData->ADOConnet;
    try {
        db::Transaction transaction(connection);
        step(connection);
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        if (Rollback == 1 && connection.inTransaction()) {
            try {
                RollbackTrans();
            } catch (const std::exception&) {
                // the caller's level is a guard of its own, which rolls back
            }
        }
        return false;
    }
}

}  // namespace

double KeptQuantity(double number) { return std::fabs(number) <= kNoQuantity ? 0.0 : number; }

double RoundBatchPrice(double price) { return db::roundTo4Decimals(price); }

StockLedger::StockLedger(db::Connection& connection, int costingMethod)
    : m_connection(connection), m_batches(costingMethod != 0)
{
}

db::Statement& StockLedger::statement(const QString& sql, const QVariantList& params)
{
    return m_connection.cachedStatement(sql, params);
}

qint64 StockLedger::moveLine(const StockMove& move, int Sign, int WareID, double Qty, const double (&prices)[3],
                             int DepotID, int DepotID2, bool recomputeAverage)
{
    return moveStock(WareID, move.depot == MoveDepot::HeaderTarget ? DepotID2 : DepotID, Sign * Qty, prices[int(move.price)],
              move.checkTable ? QStringLiteral("CheckWareStock") : QStringLiteral("WareStock"), recomputeAverage);
}

qint64 StockLedger::moveStock(int WareID, int DepotID, double Qty, double Price, const QString& Table,
                              bool recomputeAverage)
{
    if (WareID <= 0)
        throw PostingError(QStringLiteral("商品ID无效: %1").arg(WareID));
    const StockSql* sql = stockSql(Table);
    if (!sql)
        throw PostingError(QStringLiteral("不是库存表: %1").arg(Table));
    const double batchPrice = RoundBatchPrice(Price);
    // goods put into stock always land in a warehouse of the set
    if (DepotID < 1 && Qty > 0 && sql->table == QLatin1String("WareStock"))
        DepotID = receivingDepot(WareID);

    // The first row (by ID) of the ware; in batches the first whose price
    // rounds to the batch price, both sides rounded here the same way.
    int depot = DepotID >= 1 ? 1 : 0;
    QVariantList key = {WareID};
    if (depot)
        key << DepotID;
    db::Statement& find = statement(sql->find[depot], key);
    bool found = false;
    while (!found && find.step())
        found = !m_batches || (!find.value(2).isNull() && RoundBatchPrice(find.value(2).toDouble()) == batchPrice);
    if (!found) {
        find.reset();
        // a row is only ever made in a warehouse of the set
        if (DepotID < 1 && sql->table == QLatin1String("WareStock")) {
            DepotID = receivingDepot(WareID);
            depot = DepotID >= 1 ? 1 : 0;
            key = depot ? QVariantList{WareID, DepotID} : QVariantList{WareID};
        }
        int order = 0;
        if (m_batches) {
            db::Statement& last = statement(sql->lastOrder[depot], key);
            last.step();
            order = last.value(0).toInt() + 1;
            last.reset();
        }
        statement(sql->insert,
                  {WareID, DepotID, Qty, m_batches ? QVariant(batchPrice) : QVariant(), Price * Qty, order})
            .step();
        return m_connection.lastInsertId();
    }
    const qint64 id = find.value(0).toLongLong();
    const double number = find.value(1).toDouble();
    const QVariant price = find.value(2);
    const double total = find.value(3).toDouble();
    find.reset();
    updateRow(sql->table, id, number, m_batches ? QVariant(batchPrice) : price, total, Qty, Price, recomputeAverage);
    return id;
}

void StockLedger::moveStockRow(qint64 rowId, double Qty, double Price, bool recomputeAverage)
{
    db::Statement& find =
        statement(QStringLiteral("SELECT \"Number\", Price, Total FROM WareStock WHERE ID = ?1"), {rowId});
    if (!find.step()) {
        find.reset();
        throw PostingError(QStringLiteral("库存行不存在: %1").arg(rowId));
    }
    const double number = find.value(0).toDouble();
    QVariant price = find.value(1);
    const double total = find.value(2).toDouble();
    find.reset();
    // a batch's price is stored rounded, as a move by price stores it, and
    // what it gives or takes back is worth that price
    if (m_batches && !price.isNull()) {
        price = RoundBatchPrice(price.toDouble());
        Price = price.toDouble();
    }
    updateRow(QStringLiteral("WareStock"), rowId, number, price, total, Qty, Price, !m_batches && recomputeAverage);
}

void StockLedger::updateRow(const QString& table, qint64 id, double number, QVariant price, double total, double Qty,
                            double Price, bool recomputeAverage)
{
    number += Qty;
    total += Qty * Price;
    // a batch that is used up holds nothing: what its quantity and value keep
    // over is the rounding of fractional quantities and of its price, not stock
    if (m_batches && KeptQuantity(number) == 0)
        number = total = 0;
    // A row emptied by a return keeps its last price: Total / 0 has none. A
    // batch keeps its price stored rounded, so it is found again by it.
    if (recomputeAverage && number != 0)
        price = m_batches ? RoundBatchPrice(total / number) : total / number;
    statement(stockSql(table)->update, {number, price, total, id}).step();
}

int StockLedger::receivingDepot(int WareID)
{
    db::Statement& first = statement(QStringLiteral("SELECT s.DepotID FROM WareStock s JOIN Depot d ON d.ID = s.DepotID"
                                                    " WHERE s.WareID = ?1 ORDER BY s.ID LIMIT 1"),
                                     {WareID});
    int depot = first.step() ? first.value(0).toInt() : 0;
    first.reset();
    if (depot > 0)
        return depot;
    db::Statement& set = statement(QStringLiteral("SELECT ID FROM Depot d WHERE NOT EXISTS"
                                                  " (SELECT 1 FROM Depot c WHERE c.TreeParent = d.ID) ORDER BY ID LIMIT 1"));
    depot = set.step() ? set.value(0).toInt() : 0;
    set.reset();
    return depot;
}

void StockLedger::addUnitMoney(int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal)
{
    if (UnitID <= 0)
        throw PostingError(QStringLiteral("往来单位ID无效: %1").arg(UnitID));
    const QVariant date = Date.isValid() ? QVariant(Date.toString(Qt::ISODate)) : QVariant();
    db::Statement& find = statement(
        QStringLiteral("SELECT rowid FROM UnitMoney WHERE UnitID = ?1 AND \"Period\" = ?2 ORDER BY rowid LIMIT 1"),
        {UnitID, Period});
    if (!find.step()) {
        find.reset();
        statement(QStringLiteral("INSERT INTO UnitMoney (UnitID, \"Period\", \"Date\", ARTotal, DoARTotal)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5)"),
                  {UnitID, Period, date, ARTotal, DoARTotal})
            .step();
        return;
    }
    const qint64 rowid = find.value(0).toLongLong();
    find.reset();
    statement(QStringLiteral("UPDATE UnitMoney SET \"Period\" = ?1, \"Date\" = ?2, ARTotal = ARTotal + ?3,"
                             " DoARTotal = DoARTotal + ?4 WHERE rowid = ?5"),
              {Period, date, ARTotal, DoARTotal, rowid})
        .step();
}

bool UpdateWareStock(int Rollback, int WareID, int DepotID, double Qty, double Price, double /*LineTotal*/,
                     const QString& Table, int BillMode)
{
    return postOnAccountSet(Rollback, [&](db::Connection& connection) {
        StockLedger(connection, costingSetting(connection))
            .moveStock(WareID, DepotID, Qty, Price, Table, BillMode == 104 || BillMode == 127);
    });
}

bool UpdateUnitMoney(int Rollback, int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal)
{
    return postOnAccountSet(Rollback, [&](db::Connection& connection) {
        StockLedger(connection, 0).addUnitMoney(UnitID, Period, Date, ARTotal, DoARTotal);
    });
}
