// Another program with an account set open, for the tests of sets in use:
//
//   qv_account_child hold SET        opens the set, writes "ready"
//   qv_account_child write SET MS    opens the set, writes "locked" inside an
//                                    exclusive write that lasts MS milliseconds,
//                                    then "ready" once it is committed
//   qv_account_child reserve SET     opens the set and begins a write that
//                                    lets readers in but no other writer,
//                                    writes "locked", and holds it until it
//                                    reads "commit"; then "ready" ("quit"
//                                    rolls it back)
//   qv_account_child columns SET     opens the set, writes "ready" and, at
//                                    the line "go", gives it the columns of
//                                    the stock rows bills moved: "done" or
//                                    "failed <error>"
//   qv_account_child crash SET N     opens the set and, in a transaction it
//                                    never ends, inserts N rows into Depot
//                                    (spilled into the file as they go), then
//                                    writes "writing" and waits to be killed
//
// Then, for each line read: "save" inserts a row into Depot and answers
// "saved" or "failed <error>"; "quit" ends the program.
//
//   qv_account_child copy SET TARGET a backup of SET in progress: holds
//                                    TARGET's mark as a backup does, has
//                                    written TARGET.tmp and writes "ready";
//                                    "finish" renames it over TARGET, lets go
//                                    of the mark and answers "done"
//
//   qv_account_child unfinished SET TARGET
//                                    a backup of SET killed before its end:
//                                    holds TARGET's mark as a backup does,
//                                    copies half of SET's pages into
//                                    TARGET.tmp through SQLite's backup in a
//                                    transaction it never ends (pages spilled
//                                    into the file as they go, page 1 last),
//                                    writes "copying" and waits to be killed
#include "frame/core/stock_row_columns.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/use_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <sqlite3.h>
#include <iostream>
#include <string>

namespace {

int copyInProgress(const QString& set, const QString& target)
{
    QTextStream out(stdout);
    db::UseLock mark(target, db::UseLock::Exclusive);
    const QString temporary = target + QStringLiteral(".tmp");
    if (!mark.held() || !QFile::copy(set, temporary)) {
        out << "failed" << Qt::endl;
        return 1;
    }
    out << "ready" << Qt::endl;
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        if (line != "finish")
            continue;
        QFile::remove(target);
        const bool moved = QFile::rename(temporary, target);
        mark.release();
        out << (moved ? "done" : "failed") << Qt::endl;
    }
    return 0;
}

int unfinishedCopy(const QString& set, const QString& target)
{
    QTextStream out(stdout);
    db::UseLock mark(target, db::UseLock::Exclusive);
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    sqlite3_backup* backup = nullptr;
    if (mark.held() && sqlite3_open_v2(set.toUtf8().constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open_v2((target + QStringLiteral(".tmp")).toUtf8().constData(), &to,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(to, "PRAGMA cache_size=8", nullptr, nullptr, nullptr) == SQLITE_OK &&
        (backup = sqlite3_backup_init(to, "main", from, "main")) != nullptr &&
        sqlite3_backup_step(backup, 1) == SQLITE_OK &&
        sqlite3_backup_step(backup, sqlite3_backup_pagecount(backup) / 2) == SQLITE_OK) {
        out << "copying" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    }
    out << "failed" << Qt::endl;
    return 1;
}

}  // namespace

// The set is opened first and its columns added at "go", so that two programs
// told at once add them at the same moment.
int addColumns(const QString& set)
{
    QTextStream out(stdout);
    db::Connection connection;
    try {
        connection.open(set);
        out << "ready" << Qt::endl;
        std::string line;
        while (std::getline(std::cin, line) && line != "go")
            if (line == "quit")
                return 0;
        EnsureStockRowColumns(connection);
    } catch (const db::DbError& e) {
        out << "failed " << e.message() << Qt::endl;
        return 1;
    }
    out << "done" << Qt::endl;
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QTextStream out(stdout);
    const std::string mode = argv[1];
    if (mode == "copy")
        return argc > 3 ? copyInProgress(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) : 2;
    if (mode == "unfinished")
        return argc > 3 ? unfinishedCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) : 2;
    if (mode == "columns")
        return addColumns(QString::fromLocal8Bit(argv[2]));
    db::Connection connection;
    try {
        connection.open(QString::fromLocal8Bit(argv[2]));
        if (mode == "write") {
            connection.exec("BEGIN EXCLUSIVE", db::Dialect::Sqlite);
            connection.exec("INSERT INTO Depot (Name) VALUES ('child write')", db::Dialect::Sqlite);
            out << "locked" << Qt::endl;
            QThread::msleep(argc > 3 ? std::stoul(argv[3]) : 500);
            connection.exec("COMMIT", db::Dialect::Sqlite);
        } else if (mode == "reserve") {
            connection.exec("BEGIN IMMEDIATE", db::Dialect::Sqlite);
            connection.exec("INSERT INTO Depot (Name) VALUES ('child write')", db::Dialect::Sqlite);
            out << "locked" << Qt::endl;
            std::string line;
            while (std::getline(std::cin, line) && line != "commit")
                if (line == "quit")
                    return 0;  // the write is rolled back as the set closes
            connection.exec("COMMIT", db::Dialect::Sqlite);
        } else if (mode == "crash") {
            connection.exec("PRAGMA cache_size=8", db::Dialect::Sqlite);
            connection.exec("BEGIN IMMEDIATE", db::Dialect::Sqlite);
            for (unsigned long n = argc > 3 ? std::stoul(argv[3]) : 1000; n > 0; --n)
                connection.exec("INSERT INTO Depot (Name) VALUES ('uncommitted ' || hex(randomblob(100)))",
                                db::Dialect::Sqlite);
            out << "writing" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        }
    } catch (const db::DbError& e) {
        out << "failed " << e.message() << Qt::endl;
        return 1;
    }
    out << "ready" << Qt::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit")
            break;
        if (line != "save")
            continue;
        try {
            connection.exec("INSERT INTO Depot (Name) VALUES ('child save')", db::Dialect::Sqlite);
            out << "saved" << Qt::endl;
        } catch (const db::DbError& e) {
            out << "failed " << e.message() << Qt::endl;
        }
    }
    return 0;
}
