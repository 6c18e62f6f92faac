/*
 * Adds lookup indexes on IndexID to the bill-line tables of an SQLite database.
 */
#include "frame/core/bill_line_indexes.h"

#include "platform/db/connection.h"
#include "platform/db/sql_quote.h"

#include <QString>

void EnsureBillLineIndexes(db::Connection& connection)
{
    for (const char* table : {"BillStock", "BillSale", "ExistList", "BillMoney", "AccountTable"}) {
        const QString name = QLatin1String(table);
        db::Statement exists = connection.prepare(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"), db::Dialect::Sqlite, {name});
        // No row means the table is absent; creating its index would fail, so it is skipped.
        if (!exists.step())
            continue;
        // The index is named after its table, as BillSale_IndexID, and IF NOT EXISTS makes a
        // second run do nothing.
        connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (IndexID)")
                            .arg(db::quotedName(name + QStringLiteral("_IndexID")), db::quotedName(name)),
                        db::Dialect::Sqlite);
    }
}
