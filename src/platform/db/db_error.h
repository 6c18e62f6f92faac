#pragma once

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace db {

// An error of the database layer: a statement that cannot be prepared or run,
// a file that cannot be opened, a post that the database refused. code is
// SQLite's result code when SQLite refused the statement (SQLITE_TOOBIG for a
// value beyond the connection's length limit), else 0.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_words(message), m_code(code) {}
    // An error of a database file in the program's words, in which "%1" stands
    // for the file's path. The path stays apart from the words, so a message
    // box converts the words to the interface's characters and shows the path
    // as it is.
    DbError(const QString& words, const QString& file, int code) : DbError(words.arg(file), code)
    {
        m_words = words;
        m_file = file;
    }
    const QString& message() const { return m_message; }
    // The words of the message ("%1" for file()); the message itself when it names no file.
    const QString& words() const { return m_words; }
    const QString& file() const { return m_file; }
    int code() const { return m_code; }

private:
    QString m_message;
    QString m_words;
    QString m_file;
    int m_code = 0;
};

// A database file that another program has in use: it holds the file locked
// beyond the wait (opening, a statement, a transaction that will write), or is
// replacing it. code is SQLite's busy code when SQLite gave up waiting.
class FileInUseError : public DbError {
public:
    explicit FileInUseError(const QString& path, int code = 0)
        : DbError(QStringLiteral("数据库文件%1正在被其他程序使用，请稍后再试！"), path, code) {}
};

// A file that is damaged or holds no database the program can use: SQLite
// cannot read it, or it lacks what the caller needs of it (an account set's
// tables). code is SQLite's code when SQLite refused the file, else 0.
class NotDatabaseError : public DbError {
public:
    explicit NotDatabaseError(const QString& path, int code = 0)
        : DbError(QStringLiteral("数据库文件%1已损坏或不是数据库文件！"), path, code) {}
};

// Throws the error SQLite reported for rc on db: FileInUseError when another
// program kept the file locked beyond the wait (SQLITE_BUSY); NotDatabaseError
// when the file is damaged or no database; DbError in the program's words for
// another error of the file itself (the disk failed or is full, the file is
// read-only); else DbError with SQLite's message (an error of the statement).
[[noreturn]] void throwSqliteError(::sqlite3* db, int rc);

}  // namespace db
