#pragma once

// One-off statements on a database file, each through a connection of its own.
#include "platform/db/connection.h"

#include <QFile>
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

// Files that SQLite opens but that hold no account set: an empty file, which
// SQLite takes for an empty database, and databases of another tool, empty or
// with tables of their own.
struct ForeignDatabase {
    const char* what;
    const char* sql;  // run on the emptied file; none for the empty file
};
inline const ForeignDatabase kForeignDatabases[] = {
    {"an empty file", ""},
    {"an empty database of another tool", "PRAGMA user_version = 7"},
    {"another tool's database", "CREATE TABLE Notes (Line TEXT)"},
};

// Writes the foreign database at path; its bytes.
inline QByteArray makeForeignDatabase(const QString& path, const ForeignDatabase& kind)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.close();
    if (*kind.sql)
        execOn(path, QString::fromUtf8(kind.sql));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace testsupport
