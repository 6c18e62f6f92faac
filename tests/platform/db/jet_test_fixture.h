#pragma once

#include "platform/db/connection.h"
#include "support/program_folder.h"

#include <QStringList>
#include <ostream>

// Shows texts in test failures as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace jettest {

// An account set holding small tables in the shapes the statements under test expect.
class Fixture {
public:
    Fixture();
    db::Connection& connection() { return m_connection; }

    // The rows of a query: fields joined by "|", rows by ";", NULL as "NULL",
    // numbers as Jet writes them.
    QString rows(const QString& sql, db::Dialect dialect = db::Dialect::Jet);
    QStringList columnNames(const QString& sql);

private:
    testsupport::ProgramFolder m_folder;
    db::Connection m_connection;
};

}  // namespace jettest
