/*
 * Runs SQL on the account set or on a given connection and turns the results into texts, numbers
 * and flags, keeps settings in the table SystemIni, and tracks nested transactions. Reads prepare
 * a db::Statement, step its rows, find a column by name with columnIndex and convert it with
 * valueText or valueReal; firstValue and foldValues wrap this and turn errors into an empty text
 * or 0. Texts spliced into statements go through db::quoted and keys through keyLiteral.
 * Transactions live on one static stack, so each CommitTrans or RollbackTrans ends the most recent
 * BeginTrans. The account set and the login database are reached through frmData, which must exist
 * before any call.
 */
#include "frame/core/db_services.h"

#include "platform/db/transaction.h"

#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/field_kind.h"
#include "platform/db/field_value.h"
#include "platform/db/sql_quote.h"
#include "platform/os/host_name.h"

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Each function without a connection argument resolves the account set here, at the time of the
// call.
db::Connection& accountSet() { return frmData->ADOConnet; }

// The index of the result column named field (case-insensitive, brackets
// allowed around the name). Throws DbError when the query has no such column.
int columnIndex(const db::Statement& s, const QString& field)
{
    QString name = field.trimmed();
    // A bracketed name such as "[Name]" matches the column "Name".
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    for (int i = 0; i < s.columnCount(); ++i)
        if (s.columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw db::DbError(QStringLiteral("字段 %1 不存在").arg(field));
}

// A column's value of the current row as the text a data-set field gives:
// empty for null, numbers in the general number form, Yes/No as True/False.
QString valueText(const db::Statement& s, int column)
{
    // The kind comes from the column's declared type, so the text matches what a data-set field of
    // that type shows.
    return db::fieldValueText(db::kindFromDeclaredType(s.declaredType(column)), s.value(column));
}

double valueReal(const QVariant& value)
{
    // A value stored as text is parsed with TextToFloat; any other value is converted directly.
    if (value.typeId() == QMetaType::QString)
        return TextToFloat(value.toString());
    return value.toDouble();  // null reads 0
}

// A key spliced into a statement: an integer as it stands, anything else as a
// quoted text, so a key can never break out of the statement.
QString keyLiteral(const QString& key)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*-?\\d+\\s*$"));
    // " 42 " becomes 42 and "-7" stays -7, while "A1" or "4 5" go in as quoted texts.
    return integer.match(key).hasMatch() ? key.trimmed() : db::quoted(key);
}

// The first row's Field of SQL as text; empty when there is none or it fails.
QString firstValue(db::Connection& connection, const QString& SQL, const QString& Field)
{
    try {
        db::Statement s = connection.prepare(SQL);
        // No row and an empty value both come back as an empty text.
        if (!s.step())
            return {};
        return valueText(s, columnIndex(s, Field));
    } catch (const db::DbError&) {
        return {};
    }
}

QString settingQuery(const QString& Name)
{
    return QStringLiteral(" SELECT * FROM SystemIni where sName=") + db::quoted(Name);
}

}  // namespace

bool ConnQueryIsEmpty(db::Connection& Connection, const QString& SQL)
{
    try {
        db::Statement s = Connection.prepare(SQL);
        // True when the query gives no row.
        return !s.step();
    } catch (const db::DbError&) {
        return true;
    }
}

bool QueryIsEmpty(const QString& SQL) { return ConnQueryIsEmpty(accountSet(), SQL); }

int GetConnRecordCount(db::Connection& Connection, const QString& SQL)
{
    // Not guarded: a failing query throws to the caller. Every row is stepped to count it.
    db::Statement s = Connection.prepare(SQL);
    int count = 0;
    while (s.step())
        ++count;
    return count;
}

int GetRecordCount(const QString& SQL) { return GetConnRecordCount(accountSet(), SQL); }

bool ExecConnSQL(db::Connection& Connection, const QString& SQL)
{
    // A blank statement is never sent to the connection.
    if (IsBlank(SQL))
        return false;
    try {
        Connection.exec(SQL);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

bool ExecSQL(const QString& SQL) { return ExecConnSQL(accountSet(), SQL); }

int CountByValue(const QString& Table, const QString& Field, const QString& Value)
{
    try {
        // The count's DbError is caught here and read as 0; Field goes in as it stands, while
        // Value is quoted.
        return GetRecordCount(QStringLiteral("SELECT ") + Field + QStringLiteral(" FROM ") + Table +
                              QStringLiteral(" WHERE ") + Field + QStringLiteral(" = ") + db::quoted(Value));
    } catch (const db::DbError&) {
        return 0;
    }
}

QString GetSysIni(db::Connection& Connection, const QString& Name)
{
    if (Name.isEmpty())
        return {};
    // The sValue of the first row with that name.
    return firstValue(Connection, settingQuery(Name), QStringLiteral("sValue"));
}

QString ReadSysIni(db::Connection& Connection, const QString& Name)
{
    if (Name.isEmpty())
        return {};
    try {
        // plain SQLite, so that a busy set is told apart from a missing table;
        // kept prepared, as postings read settings with every bill
        db::Statement& s = Connection.cachedStatement(QStringLiteral("SELECT sValue FROM SystemIni WHERE sName = ?1"),
                                                      {Name});
        const auto done = qScopeGuard([&] { s.reset(); });  // it holds no read lock afterwards
        return s.step() ? s.value(0).toString() : QString();
    } catch (const db::FileInUseError&) {
        throw;
    } catch (const db::DbError&) {
        return {};
    }
}

bool SetSysIni(db::Connection& Connection, const QString& Name, const QString& Value)
{
    if (Name.isEmpty())
        return false;
    // An existence check decides between insert and update; the two run as separate statements.
    if (ConnQueryIsEmpty(Connection, settingQuery(Name)))
        return ExecConnSQL(Connection, QStringLiteral("INSERT INTO SystemIni (sName,sValue)VALUES(") +
                                           db::quoted(Name) + QLatin1Char(',') + db::quoted(Value) +
                                           QLatin1Char(')'));
    return ExecConnSQL(Connection, QStringLiteral(" update SystemIni Set sValue=") + db::quoted(Value) +
                                       QStringLiteral(" Where sName=") + db::quoted(Name));
}

int GetCurPeriod() { return TextToInt(GetSysIni(accountSet(), QStringLiteral("Period"))); }

QString GetFieldByKey(const QString& Table, const QString& Key, const QString& KeyField, const QString& Field)
{
    if (Table.isEmpty() || Key.isEmpty() || Field.isEmpty())
        return {};
    // For BaseInfo the key is returned without any query, even the key "0".
    if (Table.compare(QLatin1String("BaseInfo"), Qt::CaseInsensitive) == 0)
        return Key;
    if (Key == QLatin1String("0"))
        return {};
    // GetFieldByKey("Goods", "15", "ID", "Name") runs " SELECT Name FROM Goods where ID=15" and
    // returns the first row's Name.
    return firstValue(accountSet(),
                      QStringLiteral(" SELECT ") + Field + QStringLiteral(" FROM ") + Table +
                          QStringLiteral(" where ") + KeyField + QLatin1Char('=') + keyLiteral(Key),
                      Field);
}

QString GetNameByID(const QString& Table, const QString& ID, const QString& Field)
{
    return GetFieldByKey(Table, ID, QStringLiteral("ID"), Field);
}

QString GetQueryValue(const QString& SQL, const QString& Field)
{
    if (SQL.isEmpty() || Field.isEmpty())
        return {};
    return firstValue(accountSet(), SQL, Field);
}

namespace {

// Folds the values of Field over the rows of SQL; 0 when the query fails.
template <typename Fold>
double foldValues(const QString& SQL, const QString& Field, Fold fold)
{
    try {
        db::Statement s = accountSet().prepare(SQL);
        int column = -1;
        bool first = true;
        double result = 0;
        while (s.step()) {
            // The column is looked up at the first row, so a query without rows gives 0 even for
            // an unknown field.
            if (column < 0)
                column = columnIndex(s, Field);
            result = fold(result, valueReal(s.value(column)), first);
            first = false;
        }
        return result;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

double GetMaxValue(const QString& SQL, const QString& Field)
{
    // The maximum starts at 0, so rows holding only negative values give 0.
    return foldValues(SQL, Field, [](double result, double v, bool) { return v > result ? v : result; });
}

double GetMinValue(const QString& SQL, const QString& Field)
{
    return foldValues(SQL, Field, [](double result, double v, bool first) {
        // The first row's value is taken as it stands, so negative minimums are kept.
        return first || v < result ? v : result;
    });
}

// The values come sorted; candidate starts at the lowest value and rises by one per row until a
// value passes it. Values 3, 4, 6 go 3, 4, 5, then 6 is above 5, so the result is 5; values 3, 4
// end at 5.
int GetFreeNumber(const QString& Table, const QString& Field)
{
    try {
        db::Statement s = accountSet().prepare(QStringLiteral("SELECT [") + Field + QStringLiteral("] FROM ") +
                                               Table + QStringLiteral(" Order By [") + Field +
                                               QStringLiteral("]"));
        qint64 candidate = 0;
        while (s.step()) {
            const qint64 v = qint64(valueReal(s.value(0)));
            if (candidate == 0)
                candidate = v;
            if (v > candidate)
                break;
            ++candidate;
        }
        return int(candidate);
    } catch (const std::exception&) {
        return 0;
    }
}

void UpdateSeedCount(const QString& Table, int ParentID)
{
    if (Table.isEmpty() || ParentID <= 0)
        return;
    // Failures are dropped; ExecSQL itself reports by its result and does not throw.
    try {
        const int n = GetRecordCount(QStringLiteral("SELECT ID FROM ") + Table +
                                     QStringLiteral(" where TreeParent=") + QString::number(ParentID));
        ExecSQL(QStringLiteral(" Update ") + Table + QStringLiteral(" Set SeedCount=") + QString::number(n) +
                QStringLiteral(" where ID=") + QString::number(ParentID));
    } catch (const db::DbError&) {
    }
}

bool JoinQueryFields(const QString& SQL, QString& F1, QString& F2, QString& F3, const QString& Sep)
{
    if (SQL.isEmpty())
        return true;
    db::DataSet dataSet(accountSet());
    // The data set is opened read-only.
    dataSet.setLockType(db::LockType::ReadOnly);
    if (!OpenQuery(dataSet, SQL)) {
        // A query that cannot run reads as one without rows.
        F1.clear(), F2.clear(), F3.clear();
        return false;
    }
    try {
        return JoinDataSetFields(dataSet, F1, F2, F3, Sep);
    } catch (const db::DbError&) {
        F1.clear(), F2.clear(), F3.clear();
        return false;
    }
}

namespace {

// The levels BeginTrans opened, innermost last.
std::vector<std::unique_ptr<db::Transaction>>& openTransactions()
{
    // One stack for the whole program, shared by every caller.
    static std::vector<std::unique_ptr<db::Transaction>> levels;
    return levels;
}

std::unique_ptr<db::Transaction> innermostTransaction()
{
    auto& levels = openTransactions();
    if (levels.empty())
        throw db::DbError(QStringLiteral("没有打开的事务"));
    // The level leaves the stack before it commits or rolls back, so the next call reaches the
    // level below even when this one throws.
    std::unique_ptr<db::Transaction> level = std::move(levels.back());
    levels.pop_back();
    return level;
}

}  // namespace

void BeginTrans() { openTransactions().push_back(std::make_unique<db::Transaction>(accountSet())); }

// With no open level this throws DbError.
void CommitTrans() { innermostTransaction()->commit(); }

void RollbackTrans() { innermostTransaction()->rollback(); }

bool WriteOperateLog(const QString& Caption)
{
    const QString option = GetSysIni(accountSet(), QStringLiteral("OperateLog"));
    // A blank or false option writes nothing and returns false.
    if (IsBlank(option) || !TextToBool(option))
        return false;
    // The row goes to the login database, not the account set; the date goes in between "#" signs.
    return ExecConnSQL(frmData->ADOConnetLogin,
                       QStringLiteral("INSERT INTO OperateLog ([Date],[PCName],[Employee],[Operate]) VALUES(#") +
                           DateToText(QDate::currentDate()) + QStringLiteral("#,") +
                           db::quoted(GetLocalHostName()) + QLatin1Char(',') + db::quoted(CurUserName) +
                           QLatin1Char(',') + db::quoted(Caption) + QLatin1Char(')'));
}

QString GetHostNameByAddr(const QString& Address)
{
    // A blank or space-only address gives the local computer's name.
    if (Address.trimmed().isEmpty())
        return os::localHostName();
    return os::hostNameByAddress(Address);
}

QString GetLocalHostName() { return GetHostNameByAddr(QString()); }
