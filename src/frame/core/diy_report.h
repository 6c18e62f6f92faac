#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

// The SQL console's rule for what may run, and the DIY reports kept in the
// account set's table SQLExecute.

enum class TConsoleSQL {
    Query,     // one statement that only reads
    NotQuery,  // no upper-case "SELECT", a second statement, or one that would change data
    Error,     // it cannot be translated or prepared
};
TConsoleSQL CheckConsoleSQL(db::Connection& Connection, const QString& SQL);

struct TDiyReport {
    int id = 0;
    QString name;      // the window title; unique by use
    QString topField;  // column captions, comma list
    QString sumField;  // sum fields, comma list
    QString sqlText;
};

// Every saved report (ID and name) in the table's order.
std::vector<TDiyReport> DiyReportList(db::Connection& Connection);
// The report of the ID; id 0 when there is none.
TDiyReport LoadDiyReport(db::Connection& Connection, int ID);
bool DiyReportExists(db::Connection& Connection, const QString& Name);
// Replaces the report of the same name by this one in one transaction; the
// values are bound, so any text may be stored. Throws db::DbError; the old
// report is kept then.
void SaveDiyReport(db::Connection& Connection, const TDiyReport& Report);
// Deletes the report of the name. Throws db::DbError.
void DeleteDiyReport(db::Connection& Connection, const QString& Name);
