#pragma once

#include "platform/db/jet_ast.h"
#include "platform/db/jet_schema.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace db::jet {

// Runs a query written for SQLite and returns its first column; the printer
// asks it for the column values of a crosstab.
using ColumnQuery = std::function<QVariantList(const QString& sqliteSql)>;

struct Translation {
    QString sql;
    bool cacheable = true;  // false when the text depends on the data (crosstabs)
};

// Prints a parsed Jet data statement (SELECT, INSERT, UPDATE, DELETE) as fully
// parenthesised SQLite SQL, looking column types up in the schema. Throws DbError.
Translation printStatement(const Statement& st, SchemaCache& schema, const ColumnQuery& runQuery);

// The name as a SQLite identifier: "name", any '"' inside doubled, so that
// every character works (names and crosstab headings come from data).
QString quoteName(const QString& name);

}  // namespace db::jet
