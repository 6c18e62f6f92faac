/*
 * Copies data from an import source into an account set. Each TImportStep names a source query, a
 * destination table and two comma lists that pair source columns with destination columns by
 * position; "!CONST" takes a constant instead of a column. SD3000Steps and GJPSteps are fixed step
 * lists. RunImport runs a list inside one transaction, querying the source per step and letting
 * copyStep insert the rows. It commits only when every step's query succeeded and no database
 * error was thrown.
 */
#include "frame/core/import/import_map.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>

// The first column matching regardless of case wins; -1 when none does, which copyStep turns into
// an error.
int TImportRows::indexOf(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TImportStep::sourceTable() const
{
    // Gives the first word after FROM. For example, "... FROM employee E LEFT OUTER JOIN ..."
    // gives "employee"; without a FROM, the whole SQL is returned.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sourceSql);
    return m.hasMatch() ? m.captured(1) : sourceSql;
}

const std::vector<TImportStep>& SD3000Steps()
{
    static const QString unitFields = QStringLiteral(
        "Mode,UserCode,ShortName,Name,AreaName,LinkMan,Phone,PhoneMove,PhoneFax,PostalCode,Address,Memo,Banking,"
        "Accounts,WWW,EMail,");
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<TImportStep> steps = {
        {"SELECT * FROM DEPARTMENT", "BaseInfo", "!CONST,Name", "Mode,Name1", "12"},
        {"SELECT * FROM EMPTYPE", "BaseInfo", "!CONST,Name", "Mode,Name1", "13"},
        {"SELECT e.*,s.Name as SexName,d.Name as DEPARTMENTName,t.Name as EmpTypeName FROM EMPLOY e,EMPTYPE t,SEX "
         "s,DEPARTMENT d WHERE e.EMPTYPEID=t.EmpTYPEID and e.Sex=s.ID and e.DEPARTMENT=d.ID",
         "Employe",
         "EMPCODE,NAME,DUTY,POSTCODE,FOREFATHER,POSTDATE,PAY,IDCARD,ADDRESS,SEXNAME,BIRTHDAY,EMAIL,CULTURE,BP,"
         "TELEPHONE,HOMEPHONE,DEPARTMENTNAME,EMPTYPENAME",
         "Usercode,Name,Business,PostalCode,Place,DutyDate,Wage,ID_Card,Address,Sex,ComeDate,EMail,Learning,"
         "PhoneCall,Phone,PhoneMove,Dept,Sort",
         ""},
        {"SELECT * FROM UNIT", "BaseInfo", "!CONST,Name", "Mode,Name1", "17"},
        {"SELECT * FROM STORE", "Depot", "STOREID,NAME,LOCATION,Memo", "UserCode,Name,Address,Memo", ""},
        {"SELECT * FROM GOODSTYPE", "BaseInfo", "!CONST,Name,description", "mode,name1,name2", "16"},
        {"SELECT g.*,t.name as GTypeName FROM GOODS g,GOODSTYPE t WHERE g.goodstypeid=t.goodstypeid", "Ware",
         "goodsid,name,name,GTypeName,Unit,sprice,Pprice", "UserCode, Name, ShortName,Sort,Unit,Price1,ConstPrice",
         ""},
        {"SELECT * FROM AREA", "BaseInfo", "!CONST,Name", "Mode,Name1", "11"},
        {"SELECT C.*,A.Name as AreaName FROM CLIENT c LEFT JOIN AREA A on A.AREAID=c.AREAID", "Unit",
         "!CONST,ClientID,ShortName,Name,AreaName,CONTATOR,Phone,MOBILEPHONE,Fax,zip,Address,memo,bank,bankID,URL,"
         "EMail,BALANCE",
         unitFields + "Receive", "41"},
        {"SELECT C.*,A.Name as AreaName FROM VENDOR c LEFT JOIN AREA A on A.AREAID=c.AREAID", "Unit",
         "!CONST,VENDORID,ShortName,Name,AreaName,CONTATOR,Phone,MOBILEPHONE,Fax,zip,Address,memo,bank,bankID,URL,"
         "EMail,BALANCE",
         unitFields + "Payable", "42"},
    };
    return steps;
}

const std::vector<TImportStep>& GJPSteps()
{
    static const QString btype = QStringLiteral(
        "SELECT A.FullName AS AreaName, B.* FROM btype B LEFT OUTER JOIN AreaType A ON B.AreaTypeID = A.TypeID "
        "WHERE B.TypeID<>'00000'");
    static const QString unitSource = QStringLiteral(
        "!CONST,UserCode,Name,FullName,AreaName,PERSON,TELANDADDRESS,FAX,POSTCODE,AREA,Comment,BANKANDACOUNT,"
        "BANKANDACOUNT,");
    static const QString unitDest = QStringLiteral(
        "Mode,UserCode,ShortName,Name,AreaName,LinkMan,Phone,PhoneFax,PostalCode,Address,Memo,Banking,Accounts,");
    // Both btype steps share one query, so if it fails, "btype" is listed only once among the
    // skipped tables.
    static const std::vector<TImportStep> steps = {
        {"SELECT * FROM STOCK WHERE TYPEID<>'00000'", "Depot", "USERCODE,FULLNAME,COMMENT", "UserCode,Name,Memo", ""},
        {"SELECT * FROM ptype WHERE TYPEID<>'00000'", "Ware", "UserCode, FullName, Name,Unit1,preprice2,preprice1",
         "UserCode, Name, ShortName,Unit,Price1,ConstPrice", ""},
        {"SELECT * FROM Department WHERE TYPEID<>'00000'", "BaseInfo", "!CONST,FullName", "Mode,Name1", "12"},
        {"SELECT D.FullName AS DepName, E.* FROM employee E LEFT OUTER JOIN Department D ON E.Department = "
         "D.typeid WHERE E.TYPEID<>'00000'",
         "Employe", "UserCode,FullName,ADDRESS,TEL,DepName,Comment", "Usercode,Name,Address,Phone,Dept,Memo", ""},
        {"SELECT * FROM AreaType WHERE TYPEID<>'00000'", "BaseInfo", "!CONST,FullName", "Mode,Name1", "11"},
        {btype, "Unit", unitSource + "ARTotal", unitDest + "Receive", "41"},
        {btype, "Unit", unitSource + "APTotal", unitDest + "Payable", "42"},
    };
    return steps;
}

namespace {

QStringList items(const QString& list)
{
    // Each item is trimmed, so "UserCode, Name" gives "UserCode" and "Name". An empty list gives
    // one empty item.
    QStringList out;
    for (const QString& item : list.split(QLatin1Char(',')))
        out << item.trimmed();
    return out;
}

// Appends the rows of one step; returns the number of rows. Throws db::DbError.
int copyStep(const TImportStep& step, const TImportRows& source, db::Connection& to)
{
    const QStringList from = items(step.sourceFields);
    const QStringList dest = items(step.destFields);
    const QStringList constants = items(step.constants);
    QStringList names, marks;
    QList<int> sourceIndex;  // -1: the constant of the position
    QStringList constantOf;
    // Positions are paired up to the shorter list, and a blank destination drops its position
    // entirely.
    for (int i = 0; i < from.size() && i < dest.size(); ++i) {
        if (dest[i].isEmpty())
            continue;
        if (from[i] == QLatin1String("!CONST")) {
            sourceIndex << -1;
            // The constant comes from the same position of the constants list, or is empty when
            // that list is shorter.
            constantOf << constants.value(i);
        } else {
            const int index = source.indexOf(from[i]);
            // A source column missing from the query result aborts the whole import through the
            // transaction.
            if (index < 0)
                throw db::DbError(QStringLiteral("数据表%1中没有字段%2").arg(step.sourceTable(), from[i]));
            sourceIndex << index;
            constantOf << QString();
        }
        names << db::quotedName(dest[i]);
        marks << QStringLiteral("?");
    }
    // Names are quoted and every value is bound to a "?", so source texts are never spliced into
    // the SQL.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(db::quotedName(step.destTable), names.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", ")));
    for (const QVariantList& row : source.rows) {
        QVariantList values;
        for (int i = 0; i < sourceIndex.size(); ++i)
            values << (sourceIndex[i] < 0 ? QVariant(constantOf[i]) : row.value(sourceIndex[i]));
        to.exec(insert, db::Dialect::Sqlite, values);
    }
    return int(source.rows.size());
}

}  // namespace

TImportResult RunImport(TImportSource& Source, db::Connection& AccountSet, const std::vector<TImportStep>& Steps)
{
    TImportResult result;
    try {
        // Every step writes inside this one transaction; anything not committed is rolled back
        // when the guard leaves scope.
        db::Transaction work(AccountSet);
        for (const TImportStep& step : Steps) {
            TImportRows rows;
            bool read = false;
            try {
                read = Source.query(step.sourceSql, rows);
            } catch (const TImportColumnError& e) {
                // An unreadable column becomes a database error, so it ends the whole import
                // rather than skipping the step.
                throw db::DbError(QStringLiteral("数据表%1中的字段%2不能读取").arg(step.sourceTable(), e.column()));
            }
            // A failed query records its table once and moves on, so the result lists every table
            // that could not be read.
            if (!read) {
                if (!result.skipped.contains(step.sourceTable()))
                    result.skipped << step.sourceTable();
                continue;
            }
            result.rows += copyStep(step, rows, AccountSet);
        }
        if (!result.skipped.isEmpty()) {
            // No rows are counted when a table was skipped, because none of them are kept.
            result.rows = 0;
            return result;  // the guard rolls every step back
        }
        work.commit();
        result.complete = true;
    } catch (const db::DbError& e) {
        // Any database error, including those raised above, leaves complete false and a row count
        // of 0.
        result.error = e.message();
        result.rows = 0;
    }
    return result;
}
