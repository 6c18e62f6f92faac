#include "platform/db/file_copy.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#include <sqlite3.h>

namespace db {

namespace {

// A raw handle for the copy's own work, closed on every path.
class Handle {
public:
    Handle(const QString& path, int flags)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw DbError(QStringLiteral("不能打开数据库 %1: %2").arg(path, message));
        }
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return m_db; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    sqlite3* m_db = nullptr;
};

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

// The first column of the first row, or SQLite's message when the statement
// fails. A file another program keeps locked beyond the wait is no answer:
// FileInUseError.
QString firstRowText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); rc != SQLITE_OK) {
        if (isBusy(rc))
            throwSqliteError(db, rc);
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
    QString text;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else
        text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (isBusy(rc))
        throwSqliteError(db, rc);
    return text;
}

// Makes a rename in the folder durable.
void syncFolderOf(const QString& file)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(file);
#endif
}

QString temporaryFor(const QString& target) { return target + QStringLiteral(".tmp"); }

// Checks the written copy and renames it over the target; removes it on failure.
void checkAndReplace(const QString& temporary, const QString& target)
{
    try {
        {
            Handle copy(temporary, SQLITE_OPEN_READONLY);
            const QString check = firstRowText(copy.get(), "PRAGMA quick_check");
            if (check != QLatin1String("ok"))
                throw DbError(QStringLiteral("数据库副本检查出错: %1").arg(check));
        }
        // rename() replaces the target in one step on POSIX systems.
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
            throw DbError(QStringLiteral("不能写入文件 %1").arg(target));
        syncFolderOf(target);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

void backupFrom(sqlite3* source, const QString& target)
{
    // The read transaction is begun by a statement, which waits up to the busy
    // timeout for another program's write (the backup itself would give up at
    // once once a wait of the connection ran out).
    const bool ownRead = sqlite3_get_autocommit(source) != 0;
    const auto endRead = qScopeGuard([&] {
        if (ownRead && !sqlite3_get_autocommit(source))
            sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    if (ownRead) {
        if (const int rc = sqlite3_exec(source, "BEGIN", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            throwSqliteError(source, rc);
        firstRowText(source, "SELECT count(*) FROM sqlite_master");
    }
    const QString temporary = temporaryFor(target);
    QFile::remove(temporary);
    try {
        Handle copy(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
        if (!backup)
            throw DbError(copy.error());
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (isBusy(rc))
            throwSqliteError(source, rc);  // another program wrote beyond the wait
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    checkAndReplace(temporary, target);
}

}  // namespace

void backupDatabase(Connection& source, const QString& target)
{
    if (!source.isOpen())
        throw DbError(QStringLiteral("数据库连接没有打开"));
    backupFrom(source.handle(), target);
}

void backupDatabaseFile(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        throw DbError(QStringLiteral("找不到数据库文件: %1").arg(source));
    // Opened for writing (a write-protected file opens read-only), so that a
    // transaction a killed program left is rolled back first: the copy holds
    // committed data only.
    Handle from(source, SQLITE_OPEN_READWRITE);
    // A file that is not a database shows up at the first read.
    const QString probe = firstRowText(from.get(), "SELECT count(*) FROM sqlite_master");
    bool number = false;
    probe.toInt(&number);
    if (!number)
        throw DbError(QStringLiteral("不能打开数据库 %1: %2").arg(source, probe));
    backupFrom(from.get(), target);
}

void compactDatabaseFile(const QString& path, const QString& temporary)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到数据库文件: %1").arg(path));
    QFile::remove(temporary);
    try {
        Handle source(path, SQLITE_OPEN_READWRITE);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(source.get(), "VACUUM INTO ?", -1, &stmt, nullptr) != SQLITE_OK)
            throw DbError(source.error());
        const QByteArray name = temporary.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw DbError(source.error());
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    checkAndReplace(temporary, path);
}

void copyFileBytes(const QString& source, const QString& target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("找不到数据库文件: %1").arg(source));
    // A read transaction keeps other writers out while the bytes are read (a
    // transaction a killed program left rolled back first); a file too damaged
    // for SQLite to read is copied without one, never a file that another
    // program is writing.
    sqlite3* reader = nullptr;
    const auto closeReader = qScopeGuard([&reader] { sqlite3_close_v2(reader); });
    if (sqlite3_open_v2(source.toUtf8().constData(), &reader, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(reader, 2000);
        const int rc = sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
        if (isBusy(rc))
            throwSqliteError(reader, rc);
    }
    const QString temporary = temporaryFor(target);
    QFile::remove(temporary);
    bool written = false;
    {
        QFile to(temporary);
        if (to.open(QIODevice::WriteOnly)) {
            written = true;
            while (written && !from.atEnd()) {
                const QByteArray chunk = from.read(1 << 20);
                written = !chunk.isEmpty() && to.write(chunk) == chunk.size();
            }
            written = written && to.flush();
#ifdef Q_OS_UNIX
            written = written && ::fsync(to.handle()) == 0;  // on disk before it replaces the target
#endif
            to.close();
        }
    }
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        throw DbError(QStringLiteral("不能写入文件 %1").arg(target));
    }
    syncFolderOf(target);
}

QString integrityCheck(const QString& path)
{
    Handle file(path, SQLITE_OPEN_READWRITE);  // rolls back what a killed program left
    return firstRowText(file.get(), "PRAGMA integrity_check");
}

}  // namespace db
