#include "platform/db/connection.h"

#include <map>
#include <utility>

#include "platform/db/db_error.h"
#include "platform/db/jet_functions.h"
#include "platform/db/jet_translator.h"
#include "platform/db/use_lock.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace db {

namespace {

// How long opening and every statement wait for another program's lock on the file.
constexpr int kBusyTimeoutMs = 2000;

QString errorText(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database is not open");
}

// Throws SQLite's error of the file itself (the disk, a damaged or foreign
// file) in the program's words, naming path; returns for the errors of a
// statement, which keep SQLite's text (the SQL console shows them as they are).
void throwFileError(int rc, const QString& path)
{
    QString words;
    switch (rc & 0xff) {
    case SQLITE_IOERR: words = QStringLiteral("读写数据库文件%1出错，请检查磁盘后再试！"); break;
    case SQLITE_FULL: words = QStringLiteral("磁盘空间不足，数据库文件%1不能写入！"); break;
    case SQLITE_READONLY: words = QStringLiteral("数据库文件%1不能写入！"); break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: throw NotDatabaseError(path, rc);
    case SQLITE_CANTOPEN: words = QStringLiteral("不能打开数据库文件%1！"); break;
    default: return;
    }
    throw DbError(words, path, rc);
}

}  // namespace

void throwSqliteError(sqlite3* db, int rc)
{
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    const QString path = QString::fromUtf8(file ? file : "");
    if (db && (rc & 0xff) == SQLITE_BUSY)
        throw FileInUseError(path, rc);
    throwFileError(rc, path);
    throw DbError(errorText(db), rc);
}

// ---- Statement ----

Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt), m_db(other.m_db)
{
    other.m_stmt = nullptr;
    other.m_db = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        other.m_stmt = nullptr;
        other.m_db = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(errorText(m_db));
}

void Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    throwSqliteError(m_db, rc);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::declaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

QString Statement::originTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString Statement::originColumn(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

QString Statement::sql() const { return QString::fromUtf8(sqlite3_sql(m_stmt)); }

bool Statement::isReadOnly() const { return m_stmt && sqlite3_stmt_readonly(m_stmt) != 0; }

// ---- Connection ----

struct Connection::Cache {
    explicit Cache(Connection& c) : translator(c) {}
    UseLock useLock;  // the file's in-use mark, released after the file is closed
    JetTranslator translator;
    std::map<QString, Statement> statements;  // finalised before the file closes
};

Connection::Connection() = default;

Connection::~Connection() { close(); }

void Connection::open(const QString& path)
{
    close();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到数据库文件: %1").arg(path));
    // Another program replacing the file (compaction, a restore) holds its mark exclusively.
    UseLock mark(path, UseLock::Shared, kBusyTimeoutMs);
    if (!mark.held())
        throw FileInUseError(path);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = errorText(handle);
        sqlite3_close_v2(handle);
        throwFileError(rc, path);
        throw DbError(QStringLiteral("不能打开数据库 %1: %2").arg(path, message), rc);
    }
    // The wait for another program's lock is set before the first read, so a
    // set that another program is writing opens once that write ends.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    m_busyTimeoutMs = kBusyTimeoutMs;
    // A file that is not a database shows up at the first read. The page cache
    // holds up to 64 MiB (taken as pages are read), so a year's stock and bills
    // stay in memory while bills are posted.
    char* err = nullptr;
    const int setup = sqlite3_exec(handle, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; "
                                           "PRAGMA foreign_keys=OFF; SELECT count(*) FROM sqlite_master;",
                                   nullptr, nullptr, &err);
    if (setup != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        sqlite3_close_v2(handle);
        if ((setup & 0xff) == SQLITE_BUSY || (setup & 0xff) == SQLITE_LOCKED)
            throw FileInUseError(path);
        throwFileError(setup, path);
        throw DbError(QStringLiteral("不能打开数据库 %1: %2").arg(path, message), setup);
    }
    // "name" is always a name: an unknown one is an error, never a text
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    registerJetFunctions(handle);
    m_db = handle;
    m_path = path;
    m_cache = std::make_unique<Cache>(*this);
    m_cache->useLock = std::move(mark);
}

QString Connection::dataSourceOf(const QString& connectionString)
{
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*Data Source\\s*=\\s*([^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto match = re.match(connectionString);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

void Connection::openConnectionString(const QString& connectionString)
{
    open(dataSourceOf(connectionString));
}

void Connection::close()
{
    if (m_db && !m_levels.empty()) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        rolledBack();
    }
    // The prepared statements go before the file; the in-use mark after it.
    UseLock mark;
    if (m_cache)
        mark = std::move(m_cache->useLock);
    m_cache.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    mark.release();
    m_path.clear();
}

int Connection::setLengthLimit(int bytes)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    return sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, bytes);
}

int Connection::setBusyTimeout(int milliseconds)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    sqlite3_busy_timeout(m_db, milliseconds);
    return std::exchange(m_busyTimeoutMs, milliseconds);
}

LengthLimit::LengthLimit(Connection& connection, int bytes)
    : m_connection(connection), m_previous(connection.setLengthLimit(bytes))
{
}

LengthLimit::~LengthLimit()
{
    if (m_connection.isOpen())
        m_connection.setLengthLimit(m_previous);
}

QString Connection::translate(const QString& jetSql)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    return m_cache->translator.translate(jetSql);
}

Statement Connection::prepare(const QString& sql, Dialect dialect, const QVariantList& params)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    const QString text = dialect == Dialect::Jet ? translate(sql) : sql;
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail); rc != SQLITE_OK)
        throwSqliteError(m_db, rc);
    if (!stmt)
        throw DbError(QStringLiteral("空的SQL语句"));
    Statement statement(stmt, m_db);
    // One statement only: a text of several (a table rebuilt for ALTER COLUMN)
    // goes through exec, never half of it through here.
    const char* end = utf8.constData() + utf8.size();
    if (tail && tail < end) {
        sqlite3_stmt* more = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &more, nullptr);
        sqlite3_finalize(more);
        if (rc != SQLITE_OK || more)
            throw DbError(QStringLiteral("一次只能准备一条SQL语句: %1").arg(sql));
    }
    statement.bindAll(params);
    return statement;
}

Statement& Connection::cachedStatement(const QString& sql, const QVariantList& params)
{
    if (!m_db || !m_cache)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    auto& statements = m_cache->statements;
    auto it = statements.find(sql);
    if (it == statements.end())
        it = statements.emplace(sql, prepare(sql, Dialect::Sqlite)).first;
    else
        it->second.reset();
    it->second.bindAll(params);
    return it->second;
}

int Connection::exec(const QString& sql, Dialect dialect, const QVariantList& params)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    const QString text = dialect == Dialect::Jet ? translate(sql) : sql;
    const QByteArray utf8 = text.toUtf8();
    const char* cursor = utf8.constData();
    const char* end = cursor + utf8.size();
    int changes = 0;
    bool ranAny = false;
    const bool ownTransaction = sqlite3_get_autocommit(m_db) != 0;
    try {
        while (cursor < end) {
            sqlite3_stmt* raw = nullptr;
            const char* tail = nullptr;
            if (const int rc = sqlite3_prepare_v2(m_db, cursor, int(end - cursor), &raw, &tail); rc != SQLITE_OK)
                throwSqliteError(m_db, rc);
            cursor = tail;
            if (!raw)
                continue;  // whitespace or a comment between statements
            Statement statement(raw, m_db);
            if (!ranAny)
                statement.bindAll(params);
            while (statement.step()) {
            }
            changes = sqlite3_changes(m_db);
            ranAny = true;
            const QString upper = statement.sql().trimmed().left(6).toUpper();
            if (upper.startsWith(QLatin1String("ALTER")) || upper.startsWith(QLatin1String("CREATE")) ||
                upper.startsWith(QLatin1String("DROP")))
                m_cache->translator.schemaChanged();
        }
    } catch (const DbError&) {
        // A text that fails half-way (a table rebuilt for ALTER COLUMN) leaves
        // no transaction of its own open behind it.
        if (ownTransaction && !sqlite3_get_autocommit(m_db)) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_cache->translator.schemaChanged();
        }
        throw;
    }
    if (!ranAny)
        throw DbError(QStringLiteral("空的SQL语句"));
    return changes;
}

qint64 Connection::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

void Connection::beginTransaction()
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    if (sqlite3_get_autocommit(m_db) && !m_levels.empty())
        rolledBack();  // levels left by SQLite's own rollback of a failed statement
    Level level;
    if (sqlite3_get_autocommit(m_db)) {
        // Every transaction here writes: it takes the write lock as it begins,
        // waiting up to the busy timeout for another program's write, so what
        // it reads stays true until it commits.
        exec(QStringLiteral("BEGIN IMMEDIATE"), Dialect::Sqlite);
    } else {
        level.savepoint = QStringLiteral("qv_level_%1").arg(++m_savepointSerial);
        exec(QStringLiteral("SAVEPOINT ") + level.savepoint, Dialect::Sqlite);
    }
    m_levels.push_back(std::move(level));
}

void Connection::rolledBack()
{
    std::vector<Level> levels = std::move(m_levels);
    m_levels.clear();
    if (m_cache)
        m_cache->translator.schemaChanged();
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        for (auto& action : level->afterRollback)
            action();
}

void Connection::commit()
{
    if (m_levels.empty()) {  // a transaction begun by a statement text of its own
        exec(QStringLiteral("COMMIT"), Dialect::Sqlite);
        return;
    }
    if (sqlite3_get_autocommit(m_db)) {
        rolledBack();
        throw DbError(QStringLiteral("事务已被数据库回滚，修改没有保存"));
    }
    Level level = std::move(m_levels.back());
    if (!level.savepoint.isEmpty()) {
        exec(QStringLiteral("RELEASE ") + level.savepoint, Dialect::Sqlite);
        m_levels.pop_back();
        Level& outer = m_levels.back();
        for (auto& action : level.afterCommit)
            outer.afterCommit.push_back(std::move(action));
        for (auto& action : level.afterRollback)
            outer.afterRollback.push_back(std::move(action));
        return;
    }
    try {
        exec(QStringLiteral("COMMIT"), Dialect::Sqlite);
    } catch (const DbError&) {
        // A COMMIT that failed leaves the transaction open: it is rolled back
        // here so that the caller's guard finds a clean connection.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_levels.push_back(std::move(level));
        rolledBack();
        throw;
    }
    m_levels.pop_back();
    for (auto& action : level.afterCommit)
        action();
}

void Connection::rollback()
{
    if (m_levels.empty()) {
        exec(QStringLiteral("ROLLBACK"), Dialect::Sqlite);
        return;
    }
    if (sqlite3_get_autocommit(m_db)) {  // SQLite already rolled the whole transaction back
        rolledBack();
        return;
    }
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    if (level.savepoint.isEmpty())
        exec(QStringLiteral("ROLLBACK"), Dialect::Sqlite);
    else
        exec(QStringLiteral("ROLLBACK TO ") + level.savepoint + QStringLiteral("; RELEASE ") + level.savepoint,
             Dialect::Sqlite);
    m_cache->translator.schemaChanged();  // a rolled-back ALTER leaves the old schema
    for (auto& action : level.afterRollback)
        action();
}

void Connection::afterCommit(std::function<void()> action)
{
    if (m_levels.empty() || !m_db || sqlite3_get_autocommit(m_db))
        action();
    else
        m_levels.back().afterCommit.push_back(std::move(action));
}

void Connection::afterRollback(std::function<void()> action)
{
    if (!m_levels.empty() && m_db && !sqlite3_get_autocommit(m_db))
        m_levels.back().afterRollback.push_back(std::move(action));
}

bool Connection::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

QString Connection::lastError() const { return errorText(m_db); }

QStringList tableColumns(Connection& connection, const QString& table)
{
    QStringList columns;
    Statement st = connection.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), Dialect::Sqlite, {table});
    while (st.step())
        columns << st.value(0).toString();
    return columns;
}

}  // namespace db
