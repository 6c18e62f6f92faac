/*
 * Builds the shared fixture of the Jet translator tests. It opens a fresh account set, drops and
 * recreates every table named in kTables in a known shape, and fills them with kRows, all inside
 * one transaction. rows and columnNames then prepare a query on that connection. rows steps
 * through the result and flattens each value with cellText, so a test compares a whole result as
 * one string. The expected strings in the translator tests are worked out from these rows.
 */
#include "jet_test_fixture.h"

#include "platform/db/jet_functions.h"

namespace jettest {

namespace {

// Each entry is a table name followed by its column list; the constructor takes the text before
// the first space as the name. The declared types YESNO INTEGER and MONEY REAL are the ones the
// translator writes for Yes/No and Money columns, as the schema tests read back.
const char* const kTables[] = {
    "Ware (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserCode TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE,"
    " Sort TEXT COLLATE NOCASE, Unit TEXT COLLATE NOCASE, Price1 REAL DEFAULT 0, TreeParent INTEGER DEFAULT 0)",
    "Depot (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE)",
    "WareStock (ID INTEGER PRIMARY KEY AUTOINCREMENT, WareID INTEGER DEFAULT 0, DepotID INTEGER DEFAULT 0,"
    " Number REAL DEFAULT 0, Price REAL DEFAULT 0, Total REAL DEFAULT 0, \"Order\" INTEGER DEFAULT 0)",
    "Employe (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserCode TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE,"
    " Admin INTEGER NOT NULL DEFAULT 0, Quit YESNO INTEGER NOT NULL DEFAULT 0, Learning TEXT COLLATE NOCASE)",
    "UserLimit (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER DEFAULT 0, LimitStr TEXT COLLATE NOCASE)",
    "BillIndex (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserCode TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE,"
    " BillDate DATE, \"Type\" INTEGER DEFAULT 0, UnitID INTEGER DEFAULT 0, Mode INTEGER DEFAULT 0)",
    "BillStock (ID INTEGER PRIMARY KEY AUTOINCREMENT, IndexID INTEGER DEFAULT 0, OtherID INTEGER DEFAULT 0,"
    " Total REAL DEFAULT 0, \"Type\" INTEGER DEFAULT 0)",
    "FixedAssets (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserCode TEXT COLLATE NOCASE,"
    " \"Delete\" YESNO INTEGER NOT NULL DEFAULT 0)",
    "OperateLog (\"Date\" DATE, PCName TEXT COLLATE NOCASE, Employee TEXT COLLATE NOCASE, Operate TEXT COLLATE NOCASE)",
    "ExistList (ID INTEGER PRIMARY KEY AUTOINCREMENT, IndexID INTEGER DEFAULT 0, Number INTEGER DEFAULT 0,"
    " ToNumber MONEY REAL DEFAULT 0, UnNumber MONEY REAL DEFAULT 0, Memo TEXT COLLATE NOCASE)",
};

// For instance, ware 1 holds 10 and 5 units in two warehouses, giving the HAVING result 1|15; bill
// 1 has stock rows of 60 and 40, giving the report total 100.
const char* const kRows[] = {
    "INSERT INTO Ware (UserCode, Name, Sort, Unit, Price1) VALUES ('W01', '苹果', '水果', '斤', 3.5),"
    " ('w02', 'Pear', '水果', '斤', 2), ('W03', 'Nut', '干货', 'kg', 10)",
    "INSERT INTO Depot (Name) VALUES ('东库'), ('西库'), ('空库')",
    "INSERT INTO WareStock (WareID, DepotID, Number, Price, Total, \"Order\") VALUES (1, 1, 10, 3, 30, 1),"
    " (1, 2, 5, 3, 15, 2), (2, 1, 4, 2, 8, 1)",
    "INSERT INTO Employe (UserCode, Name, Admin, Quit, Learning) VALUES ('E1', '张三', 1, 0, '本科'),"
    " ('E2', '李四', 0, 0, '本科'), ('E3', '王五', 0, 0, '大专'), ('E4', '赵六', 0, 1, '本科')",
    "INSERT INTO UserLimit (UserID, LimitStr) VALUES (2, 'abc')",
    "INSERT INTO BillIndex (UserCode, Name, BillDate, \"Type\", UnitID, Mode) VALUES"
    " ('B1', '单据一', '2006-04-25', 0, 1, 101), ('B2', '单据二', '2006-05-01 09:30:00', 0, 1, 101)",
    "INSERT INTO BillStock (IndexID, OtherID, Total, \"Type\") VALUES (1, 0, 60, 0), (1, 0, 40, 0), (2, 0, 50, 0),"
    " (9, 1, 30, 0), (9, 2, 99, 4)",
    "INSERT INTO FixedAssets (UserCode, \"Delete\") VALUES ('F1', 0), ('F2', 1)",
    "INSERT INTO ExistList (IndexID, Number, ToNumber, UnNumber, Memo) VALUES (1, 5, 2.5, 0, 'a'), (1, 7, 0, 1, 'b')",
};

QString cellText(const QVariant& v)
{
    // An invalid QVariant is taken as NULL and shown as the word NULL.
    if (!v.isValid())
        return QStringLiteral("NULL");
    // Doubles go through jetNumberText, so 2/3*100 prints as 66.6666666666667 and a whole 15.0
    // prints as 15, as the tests' expected texts assume.
    if (v.typeId() == QMetaType::Double)
        return db::jetNumberText(v.toDouble());
    return v.toString();
}

}  // namespace

Fixture::Fixture()
{
    m_connection.open(m_folder.newAccountSet());
    // One transaction around all the drops, creates and inserts, committed at the end.
    m_connection.beginTransaction();
    for (const char* table : kTables) {
        const QString definition = QString::fromUtf8(table);
        // The name ends at the first space: 'Ware (ID ...' gives 'Ware'.
        const QString name = definition.left(definition.indexOf(u' '));
        // Dropping first lets CREATE TABLE succeed where the template already has the table, and
        // gives the fixture's column set rather than the template's.
        m_connection.exec("DROP TABLE IF EXISTS " + name, db::Dialect::Sqlite);
        // Created in the SQLite dialect because the definitions use SQLite syntax such as
        // AUTOINCREMENT and double-quoted reserved names like "Order".
        m_connection.exec("CREATE TABLE " + definition, db::Dialect::Sqlite);
    }
    for (const char* rows : kRows)
        m_connection.exec(QString::fromUtf8(rows), db::Dialect::Sqlite);
    m_connection.commit();
}

QString Fixture::rows(const QString& sql, db::Dialect dialect)
{
    db::Statement st = m_connection.prepare(sql, dialect);
    QStringList rows;
    // Fields are joined by '|' and rows by ';', so an empty result is an empty string and a lone
    // NULL reads 'NULL'.
    while (st.step()) {
        QStringList fields;
        for (int i = 0; i < st.columnCount(); ++i)
            fields << cellText(st.value(i));
        rows << fields.join(u'|');
    }
    return rows.join(u';');
}

QStringList Fixture::columnNames(const QString& sql)
{
    // Nothing is stepped: the names are those of the prepared statement, which for a crosstab
    // already follow the data present.
    db::Statement st = m_connection.prepare(sql);
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnName(i);
    return names;
}

}  // namespace jettest
