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

// The SQLite column definition for a Jet type, in the column type convention
// of the account set: TEXT COLLATE NOCASE, INTEGER, SMALLINT, DOUBLE,
// MONEY REAL, DECIMAL(19,4) (numbers default 0), YESNO INTEGER NOT NULL
// DEFAULT 0, DATE, AutoNumber keys INTEGER PRIMARY KEY AUTOINCREMENT.
// Throws DbError for an unknown type.
QString sqliteColumnType(const ColumnDef& column);

}  // namespace db::jet
