#include "frame/core/stock_row_columns.h"

#include "platform/db/connection.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>

void EnsureStockRowColumns(db::Connection& connection)
{
    static const struct {
        const char* table;
        const char* column;
    } columns[] = {{"BillStock", "StockID"}, {"BillSale", "StockID"},   {"ExistList", "StockID"},
                   {"ExistList", "StockID2"}, {"ExistIndex", "StockID"}};
    QStringList missing;
    for (const auto& c : columns) {
        const QString table = QLatin1String(c.table), column = QLatin1String(c.column);
        const QStringList has = db::tableColumns(connection, table);
        if (!has.isEmpty() && !has.contains(column, Qt::CaseInsensitive))
            missing << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER")
                           .arg(db::quotedName(table), db::quotedName(column));
    }
    // a set that has them all is not written: it may be read-only
    if (missing.isEmpty())
        return;
    db::Transaction transaction(connection);
    for (const QString& sql : missing)
        connection.exec(sql, db::Dialect::Sqlite);
    transaction.commit();
}
