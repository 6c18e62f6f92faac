#include "frame/core/stock_row_columns.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace {

struct RowColumn {
    const char* table;
    const char* column;
    const char* type;
};

// ExistIndex.StockRows: the rows a 132's header ware moved when it moved more
// than one, "ID:quantity" items separated by commas.
const RowColumn kColumns[] = {
    {"BillStock", "StockID", "INTEGER"},  {"BillSale", "StockID", "INTEGER"},
    {"ExistList", "StockID", "INTEGER"},  {"ExistList", "StockID2", "INTEGER"},
    {"ExistIndex", "StockID", "INTEGER"}, {"ExistIndex", "StockRows", "TEXT COLLATE NOCASE"},
};

// The columns the set lacks now, of the tables it has.
std::vector<const RowColumn*> missingColumns(db::Connection& connection)
{
    std::vector<const RowColumn*> missing;
    for (const RowColumn& c : kColumns) {
        const QStringList has = db::tableColumns(connection, QLatin1String(c.table));
        if (!has.isEmpty() && !has.contains(QLatin1String(c.column), Qt::CaseInsensitive))
            missing.push_back(&c);
    }
    return missing;
}

}  // namespace

void EnsureStockRowColumns(db::Connection& connection)
{
    // A set that has them all is not written: it may be read-only, or another
    // program may be writing it.
    if (missingColumns(connection).empty())
        return;
    // What is missing is decided again under the write lock the transaction
    // takes as it begins: another program opening the set at the same time
    // may have added them since.
    db::Transaction transaction(connection);
    for (const RowColumn* c : missingColumns(connection)) {
        const QString table = QLatin1String(c->table), column = QLatin1String(c->column);
        try {
            connection.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(db::quotedName(table), db::quotedName(column), QLatin1String(c->type)),
                            db::Dialect::Sqlite);
        } catch (const db::DbError&) {
            // a column that is there already is what was wanted
            if (!db::tableColumns(connection, table).contains(column, Qt::CaseInsensitive))
                throw;
        }
    }
    transaction.commit();
}
