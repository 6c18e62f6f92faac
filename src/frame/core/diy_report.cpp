/*
 * Keeps user-defined reports in the table SQLExecute and screens console SQL before it runs.
 * CheckConsoleSQL sorts a text by a keyword test, a token scan for a second statement and the
 * read-only flag of the prepared statement. The report functions use SQLite statements with bound
 * values; listing, loading and the name test turn errors into an empty or false result, while
 * saving and deleting let them pass to the caller. Reports are found by ID when loaded and by Name
 * when tested, saved or deleted, and saving replaces any report of that name by deleting it and
 * inserting the new one.
 */
#include "frame/core/diy_report.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/jet_lexer.h"
#include "platform/db/transaction.h"

namespace {

// A ";" with more text after it starts a second statement.
bool hasSecondStatement(const QString& sql)
{
    // The scan works on tokens, not characters.
    const std::vector<db::jet::Token> tokens = db::jet::lex(sql);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isOp(";"))
            continue;
        // Only a ";" followed by tokens other than the end and more ";" counts, so "SELECT 1;" is
        // one statement and "SELECT 1; DELETE FROM T" is two.
        for (size_t j = i + 1; j < tokens.size(); ++j)
            if (tokens[j].kind != db::jet::Tok::End && !tokens[j].isOp(";"))
                return true;
    }
    return false;
}

}  // namespace

TConsoleSQL CheckConsoleSQL(db::Connection& Connection, const QString& SQL)
{
    // The test is case-sensitive, so "select * from T" is sorted as NotQuery.
    if (!SQL.contains(QLatin1String("SELECT")))
        return TConsoleSQL::NotQuery;
    try {
        if (hasSecondStatement(SQL))
            return TConsoleSQL::NotQuery;
        const db::Statement st = Connection.prepare(SQL);
        // The prepared statement's read-only flag makes the final decision.
        return st.isReadOnly() ? TConsoleSQL::Query : TConsoleSQL::NotQuery;
    } catch (const db::DbError&) {
        // Errors from lexing or preparing both give Error.
        return TConsoleSQL::Error;
    }
}

std::vector<TDiyReport> DiyReportList(db::Connection& Connection)
{
    std::vector<TDiyReport> list;
    try {
        db::Statement st = Connection.prepare(QStringLiteral("SELECT ID, Name FROM SQLExecute ORDER BY ID"),
                                              db::Dialect::Sqlite);
        while (st.step()) {
            TDiyReport report;
            report.id = st.value(0).toInt();
            report.name = st.value(1).toString();
            list.push_back(report);
        }
    } catch (const db::DbError&) {
        // A failure part-way drops the rows already read, so the caller gets an empty list.
        list.clear();
    }
    return list;
}

TDiyReport LoadDiyReport(db::Connection& Connection, int ID)
{
    TDiyReport report;
    try {
        db::Statement st = Connection.prepare(
            QStringLiteral("SELECT ID, Name, TopField, SumField, SQLText FROM SQLExecute WHERE ID=?"),
            db::Dialect::Sqlite, {ID});
        if (st.step()) {
            report.id = st.value(0).toInt();
            report.name = st.value(1).toString();
            report.topField = st.value(2).toString();
            report.sumField = st.value(3).toString();
            report.sqlText = st.value(4).toString();
        }
    } catch (const db::DbError&) {
        // A failure gives a default report rather than a half-filled one.
        report = TDiyReport();
    }
    return report;
}

bool DiyReportExists(db::Connection& Connection, const QString& Name)
{
    try {
        db::Statement st = Connection.prepare(QStringLiteral("SELECT 1 FROM SQLExecute WHERE Name=?"),
                                              db::Dialect::Sqlite, {Name});
        // True as soon as one row has that name.
        return st.step();
    } catch (const db::DbError&) {
        return false;
    }
}

void SaveDiyReport(db::Connection& Connection, const TDiyReport& Report)
{
    // Delete and insert share one transaction; commit is reached only when both statements
    // succeed.
    db::Transaction work(Connection);
    Connection.exec(QStringLiteral("DELETE FROM SQLExecute WHERE Name=?"), db::Dialect::Sqlite, {Report.name});
    Connection.exec(QStringLiteral("INSERT INTO SQLExecute (Name, TopField, SumField, SQLText) VALUES (?, ?, ?, ?)"),
                    db::Dialect::Sqlite, {Report.name, Report.topField, Report.sumField, Report.sqlText});
    work.commit();
}

void DeleteDiyReport(db::Connection& Connection, const QString& Name)
{
    // A name with no report deletes nothing.
    Connection.exec(QStringLiteral("DELETE FROM SQLExecute WHERE Name=?"), db::Dialect::Sqlite, {Name});
}
