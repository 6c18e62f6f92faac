#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Statements are written in the Jet (Access) dialect and translated before
// SQLite sees them; statements written fresh for SQLite say so.
enum class Dialect { Jet, Sqlite };

// One prepared statement over an open connection. Move-only; finalised on destruction.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }

    // Binds a value to the 1-based parameter index: null, integer, real, text or bytes.
    void bind(int index, const QVariant& value);
    void bindAll(const QVariantList& values);

    // Advances to the next row: true when a row is there, false at the end. Throws DbError.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // Declared type of the column when it comes straight from a table, else empty.
    QString declaredType(int column) const;
    // Table and column a result column comes from, empty for expressions.
    QString originTable(int column) const;
    QString originColumn(int column) const;
    // The current row's value: invalid QVariant for NULL, qlonglong, double, QString or QByteArray.
    QVariant value(int column) const;
    QString sql() const;
    // The prepared statement, for readers that take the columns' values without QVariant.
    sqlite3_stmt* handle() const { return m_stmt; }
    // True when running the statement cannot change the database.
    bool isReadOnly() const;

private:
    friend class Connection;
    Statement(sqlite3_stmt* stmt, sqlite3* db) : m_stmt(stmt), m_db(db) {}
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

// A connection to one database file. Opens existing files only: a missing file
// is an error, never a new empty database.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file, closing any file open before. Throws DbError.
    void open(const QString& path);
    // Opens the file named by "Data Source=" of an ADO-style connection string;
    // the provider and the Jet password in it are not used here.
    void openConnectionString(const QString& connectionString);
    static QString dataSourceOf(const QString& connectionString);

    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Translates a Jet statement into SQLite SQL (cached by text). Throws DbError.
    QString translate(const QString& jetSql);

    // Prepares one statement. Throws DbError when it cannot be translated or prepared.
    Statement prepare(const QString& sql, Dialect dialect = Dialect::Jet,
                      const QVariantList& params = {});
    // A statement of plain SQLite SQL prepared once and kept while the file is
    // open, for statements run again and again: reset, its bindings cleared,
    // then the parameters bound. Valid until the connection closes; reset it
    // after reading so it holds no read lock. Throws DbError.
    Statement& cachedStatement(const QString& sql, const QVariantList& params = {});
    // Runs every statement of the text; returns the rows changed by the last one. Throws DbError.
    int exec(const QString& sql, Dialect dialect = Dialect::Jet, const QVariantList& params = {});

    // The AutoNumber the last insert on this connection received.
    qint64 lastInsertId() const;

    // Transactions nest: the outermost level is BEGIN ... COMMIT, every level
    // opened inside it is a savepoint. commit() and rollback() end the innermost
    // level. Prefer the guard db::Transaction, which rolls back on every path.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    int transactionDepth() const { return int(m_levels.size()); }
    // Runs the action once the work done so far is durable: at once outside a
    // transaction, else when the outermost level commits. A level rolled back
    // drops the actions registered inside it.
    void afterCommit(std::function<void()> action);
    // Runs the action if the current level, or one enclosing it, is rolled back.
    void afterRollback(std::function<void()> action);

    // The largest text, blob or row a statement may build, in bytes (SQLite's
    // length limit); a statement that would build a larger one fails with
    // SQLITE_TOOBIG. Returns the limit before. Throws DbError when not open.
    int setLengthLimit(int bytes);
    // How long a statement waits for another program's lock on the file before
    // it fails with FileInUseError; 0 fails at once. Returns the wait before.
    int setBusyTimeout(int milliseconds);

    QString lastError() const;
    sqlite3* handle() const { return m_db; }

private:
    struct Cache;
    struct Level {
        QString savepoint;  // empty for the outermost BEGIN
        std::vector<std::function<void()>> afterCommit;
        std::vector<std::function<void()>> afterRollback;
    };
    void rolledBack();  // forgets every level and runs their rollback actions
    std::vector<Level> m_levels;
    int m_savepointSerial = 0;
    int m_busyTimeoutMs = 0;
    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<Cache> m_cache;
};

// The names of the table's columns in their order, as the database holds
// them; none when it has no such table.
QStringList tableColumns(Connection& connection, const QString& table);

// Sets the connection's length limit for the guard's scope and puts the one
// before back when the scope ends.
class LengthLimit {
public:
    LengthLimit(Connection& connection, int bytes);
    ~LengthLimit();
    LengthLimit(const LengthLimit&) = delete;
    LengthLimit& operator=(const LengthLimit&) = delete;

private:
    Connection& m_connection;
    int m_previous;
};

}  // namespace db
