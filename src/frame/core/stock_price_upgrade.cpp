/*
 * Removes the DEFAULT 0 from the Price column of three stock tables by rebuilding each one. The
 * stored CREATE TABLE text is edited, a copy is created under a temporary name and filled, the
 * AutoNumber counter is carried over, the old table is dropped, the copy takes its name and the
 * old indexes are recreated. Each table is rebuilt in its own transaction, committed only after
 * all of its steps ran.
 */
#include "frame/core/stock_price_upgrade.h"

#include "platform/db/connection.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Runs a query with one parameter and returns its first column as text, one entry per row.
QStringList texts(db::Connection& connection, const QString& sql, const QString& table)
{
    QStringList out;
    db::Statement s = connection.prepare(sql, db::Dialect::Sqlite, {table});
    while (s.step())
        out << s.value(0).toString();
    return out;
}

void rebuildWithoutPriceDefault(db::Connection& connection, const QString& table)
{
    const QStringList create = texts(
        connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), table);
    // The set has no such table: nothing to rebuild.
    if (create.isEmpty())
        return;
    static const QRegularExpression priceDefault(
        QStringLiteral("(\\bPrice\\s+DOUBLE)\\s+DEFAULT\\s+0\\b"), QRegularExpression::CaseInsensitiveOption);
    QString definition = create.front();
    // The default is the only trigger, so a definition already without it is left alone and
    // running the upgrade again changes nothing.
    if (!priceDefault.match(definition).hasMatch())
        return;
    // Keeps the captured "Price DOUBLE" and drops the rest: "Price DOUBLE DEFAULT 0" becomes
    // "Price DOUBLE".
    definition.replace(priceDefault, QStringLiteral("\\1"));
    const QString temp = QStringLiteral("qv_upgrade_") + table;
    // The table name may be written quoted, bracketed or bare; only the first name after CREATE
    // TABLE is replaced.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    definition.replace(head, QStringLiteral("CREATE TABLE ") + db::quotedName(temp));
    // Read before the drop, which removes the indexes with the table; automatic indexes have NULL
    // sql and come back with the constraints themselves.
    const QStringList indexes = texts(
        connection,
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"),
        table);

    db::Transaction transaction(connection);
    connection.exec(QStringLiteral("DROP TABLE IF EXISTS ") + db::quotedName(temp), db::Dialect::Sqlite);
    connection.exec(definition, db::Dialect::Sqlite);
    // SELECT * needs the copy to have the same columns in the same order, which it has since only
    // the default was cut.
    connection.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(db::quotedName(temp), db::quotedName(table)),
                    db::Dialect::Sqlite);
    // the AutoNumber goes on where it was, so no ID is handed out again
    connection.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?1"), db::Dialect::Sqlite, {temp});
    connection.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, seq FROM sqlite_sequence"
                                   " WHERE name = ?2"),
                    db::Dialect::Sqlite, {temp, table});
    connection.exec(QStringLiteral("DROP TABLE ") + db::quotedName(table), db::Dialect::Sqlite);
    // The rename follows the drop so that the copy can take the freed name.
    connection.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db::quotedName(temp), db::quotedName(table)),
                    db::Dialect::Sqlite);
    for (const QString& index : indexes)
        connection.exec(index, db::Dialect::Sqlite);
    transaction.commit();
}

}  // namespace

void UpgradeStockPriceColumns(db::Connection& connection)
{
    for (const char* table : {"WareStock", "WareStock0", "CheckWareStock"})
        rebuildWithoutPriceDefault(connection, QLatin1String(table));
    // IF NOT EXISTS lets this run on every call without failing.
    connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS WareStock_WareID ON WareStock (WareID, DepotID)"),
                    db::Dialect::Sqlite);
}
