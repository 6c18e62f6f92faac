#pragma once

// One-off statements on a database file, each through a connection of its own.
#include "platform/db/connection.h"

#include <QVariant>

namespace testsupport {

// Runs a statement on a database file as SQLite SQL.
inline void execOn(const QString& file, const QString& sql, const QVariantList& params = {})
{
    db::Connection c;
    c.open(file);
    c.exec(sql, db::Dialect::Sqlite, params);
}

// The first column of the first row of a SQLite query on a database file; invalid when there is no row.
inline QVariant valueOn(const QString& file, const QString& sql, const QVariantList& params = {})
{
    db::Connection c;
    c.open(file);
    db::Statement s = c.prepare(sql, db::Dialect::Sqlite, params);
    return s.step() ? s.value(0) : QVariant();
}

}  // namespace testsupport
