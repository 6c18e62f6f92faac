#pragma once

// One-off statements on a database file, each through a connection of its own.
#include "platform/db/connection.h"

#include <QStringList>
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

// Rows of a SQLite query on an open connection, the columns of a row joined by "|".
inline QStringList queryRows(db::Connection& connection, const QString& sql, const QVariantList& params = {})
{
    db::Statement s = connection.prepare(sql, db::Dialect::Sqlite, params);
    QStringList out;
    while (s.step()) {
        QStringList cols;
        for (int i = 0; i < s.columnCount(); ++i)
            cols << s.value(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace testsupport
