#include "frame/core/stock_row_columns.h"

#include "platform/db/connection.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>
#include <algorithm>

namespace {

// 1: the table has the column, 0: it has not, -1: there is no such table.
int hasColumn(db::Connection& connection, const QString& table, const QString& column)
{
    db::Statement info = connection.prepare(QStringLiteral("PRAGMA table_info(") + db::quotedName(table) + u')',
                                            db::Dialect::Sqlite);
    int found = -1;
    while (info.step()) {
        found = std::max(found, 0);
        if (info.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return 1;
    }
    return found;
}

}  // namespace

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
        if (hasColumn(connection, table, column) == 0)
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
