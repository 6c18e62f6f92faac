#pragma once

#include <QString>

namespace db {
class Connection;
}

// The shared database services. Statements are Jet SQL. An operation without
// a connection argument works on the account set (frmData->ADOConnet).
//
// Errors: opening, testing, reading and executing catch every database error
// and report it only by their result (false, an empty text, 0, no rows). Counting
// the rows of a query that cannot run throws db::DbError. Every text value
// spliced into a statement is quoted with its quotes doubled.

// Queries and statements.
bool ConnQueryIsEmpty(db::Connection& Connection, const QString& SQL);  // also when it cannot run
bool QueryIsEmpty(const QString& SQL);
int GetConnRecordCount(db::Connection& Connection, const QString& SQL);  // throws db::DbError
int GetRecordCount(const QString& SQL);
// False for a blank statement (nothing runs) and on any error.
bool ExecConnSQL(db::Connection& Connection, const QString& SQL);
bool ExecSQL(const QString& SQL);
// The number of rows of Table whose Field equals the text Value; 0 on failure.
int CountByValue(const QString& Table, const QString& Field, const QString& Value);

// Settings: rows (sName, sValue) of SystemIni. A missing key reads empty.
QString GetSysIni(db::Connection& Connection, const QString& Name);
// The same for a setting a write depends on: a set another program keeps busy
// beyond the wait is an error (db::FileInUseError), never an empty setting.
QString ReadSysIni(db::Connection& Connection, const QString& Name);
// Inserts the key or updates it; false for an empty name or a failed statement.
bool SetSysIni(db::Connection& Connection, const QString& Name, const QString& Value);
// The account setting "Period" as an integer, 0 when missing.
int GetCurPeriod();

// Lookups and aggregates on the account set.
// Field of the row of Table whose KeyField is Key. For "BaseInfo" the key itself
// (simple master data is referenced by its name); empty for the key "0".
QString GetFieldByKey(const QString& Table, const QString& Key, const QString& KeyField, const QString& Field);
QString GetNameByID(const QString& Table, const QString& ID, const QString& Field);
// Field of the first row as text; empty when there is none.
QString GetQueryValue(const QString& SQL, const QString& Field);
// The largest value of Field over the rows, never below 0 (an empty value reads 0).
double GetMaxValue(const QString& SQL, const QString& Field);
// The smallest value of Field over the rows (an empty value reads 0); 0 for no rows.
double GetMinValue(const QString& SQL, const QString& Field);
// The first free integer of a column: the first gap above the lowest value, or
// the last value + 1; 0 for an empty table (duplicates run ahead: 1,1,2 give 4).
int GetFreeNumber(const QString& Table, const QString& Field);
// Stores the number of children of the tree row ParentID in its SeedCount.
void UpdateSeedCount(const QString& Table, int ParentID);

// The trimmed values of up to three fields over the rows of SQL, each followed
// by Sep ("a,b,"). F1..F3 name the fields on entry (empty: not wanted) and
// receive the lists. Empty SQL: true, F1..F3 unchanged; no rows: all empty and
// false.
bool JoinQueryFields(const QString& SQL, QString& F1, QString& F2, QString& F3, const QString& Sep);

// Transactions on the account set.
void BeginTrans();
void CommitTrans();
void RollbackTrans();

// Adds a row (today, this computer, the operator, Caption) to OperateLog of the
// login database when the account option "OperateLog" is on; the insert's result.
bool WriteOperateLog(const QString& Caption);
// The host name of a dotted IPv4 address; the local computer's name for an
// empty address; empty when it cannot be found.
QString GetHostNameByAddr(const QString& Address);
QString GetLocalHostName();
