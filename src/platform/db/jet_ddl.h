#pragma once

#include "platform/db/jet_ast.h"
#include "platform/db/jet_schema.h"

struct sqlite3;

namespace db::jet {

// Translates a schema change (ALTER TABLE, CREATE/DROP TABLE, CREATE/DROP INDEX)
// into SQLite statements separated by ";". ALTER COLUMN to the type the column
// already has changes nothing; to another type it rebuilds the table with its
// rows, indexes and AutoNumber counter. Throws DbError.
QString translateSchemaChange(const Statement& st, SchemaCache& schema, sqlite3* db);

// The SQLite column definition for a Jet type: texts COLLATE NOCASE, numbers
// REAL or INTEGER with default 0, Yes/No 0/1 never NULL, AutoNumber keys
// AUTOINCREMENT, dates as DATE (ISO text). Throws DbError for an unknown type.
QString sqliteColumnType(const ColumnDef& column);

}  // namespace db::jet
