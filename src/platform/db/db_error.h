#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the database layer: a statement that cannot be prepared or run,
// a file that cannot be opened, a post that the database refused.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace db
