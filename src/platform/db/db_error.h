#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the database layer: a statement that cannot be prepared or run,
// a file that cannot be opened, a post that the database refused. code is
// SQLite's result code when SQLite refused the statement (SQLITE_TOOBIG for a
// value beyond the connection's length limit), else 0.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code = 0;
};

}  // namespace db
