// The shared database services over a fresh login database and account set.
#include "account_set_fixture.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "platform/db/db_error.h"

#include <QDate>
#include <gtest/gtest.h>

using DbServices = AccountSetTest;

// Checks the shared database services over the AccountSetTest fixture: settings, lookups by key,
// free numbers, extremes, statements and counts, joined lists, child counts, transactions and the
// operation log. Most services act on the account set; the settings calls and the Conn variants
// take a connection, which lets a case reach the login database instead. Bad tables, fields or
// statements mostly give an empty, zero or false result, while GetRecordCount throws DbError.
// Several cases pass quotes and SQL-shaped text to show such values are stored and matched as
// typed.
TEST_F(DbServices, SettingsReadInsertAndUpdate)
{
    db::Connection& set = data->ADOConnet;
    // A missing key reads as empty; the first set inserts the row, the next updates it.
    EXPECT_EQ(GetSysIni(set, "OutOrder"), "");
    EXPECT_TRUE(SetSysIni(set, "OutOrder", "2"));
    EXPECT_EQ(GetSysIni(set, "OutOrder"), "2");
    EXPECT_TRUE(SetSysIni(set, "outorder", "3"));  // keys compare without case, as in Jet
    EXPECT_EQ(rows("SELECT sValue FROM SystemIni WHERE sName='OutOrder'"), QStringList{"3"});
    // An empty name is refused and writes nothing, so SystemIni still holds one row.
    EXPECT_FALSE(SetSysIni(set, "", "x"));
    EXPECT_EQ(GetSysIni(set, ""), "");
    EXPECT_EQ(rows("SELECT count(*) FROM SystemIni"), QStringList{"1"});

    // Quotes in names and values are stored as typed, and break nothing.
    EXPECT_TRUE(SetSysIni(set, "O'Key", "it's"));
    EXPECT_EQ(GetSysIni(set, "O'Key"), "it's");
    EXPECT_TRUE(SetSysIni(set, "O'Key", "x' OR '1'='1"));
    EXPECT_EQ(GetSysIni(set, "O'Key"), "x' OR '1'='1");
    // Setting the SQL-shaped value left the other key alone.
    EXPECT_EQ(GetSysIni(set, "OutOrder"), "3");

    // The login database has settings of its own.
    EXPECT_TRUE(SetSysIni(data->ADOConnetLogin, "Desktop", "PIC"));
    EXPECT_EQ(GetSysIni(data->ADOConnetLogin, "Desktop"), "PIC");
    // A setting of the login database is not seen in the account set.
    EXPECT_EQ(GetSysIni(set, "Desktop"), "");

    // Without a Period setting the period is 0; 12abc reads as its leading digits, 12.
    EXPECT_EQ(GetCurPeriod(), 0);
    SetSysIni(set, "Period", "12abc");
    EXPECT_EQ(GetCurPeriod(), 12);
}

TEST_F(DbServices, LookupsByKey)
{
    sqlite("INSERT INTO Ware (ID, Name, Pos_Price, Use) VALUES (5, 'Pen', 2.5, 1)");
    struct Case {
        QString table, key, keyField, field, expected;
    } cases[] = {
        {"Ware", "5", "ID", "Name", "Pen"},
        {"Ware", "5", "ID", "Pos_Price", "2.5"},
        {"Ware", "5", "ID", "Use", "True"},
        {"Ware", "5", "ID", "Scale", "0"},
        {"Ware", "6", "ID", "Name", ""},
        {"Ware", "0", "ID", "Name", ""},
        {"BaseInfo", "箱", "Name1", "Name2", "箱"},  // simple master data: the name is the answer
        {"Ware", "", "ID", "Name", ""},
        {"", "5", "ID", "Name", ""},
        {"Ware", "5", "ID", "", ""},
        {"Ware", "5 or 1=1", "ID", "Name", ""},
        {"Ware", "5", "ID", "NoSuchField", ""},
        {"NoSuchTable", "5", "ID", "Name", ""},
    };
    // A missing row, a zero or empty key, an empty table or field name, a key with extra SQL, and
    // an unknown field or table all read as empty; a true Use reads True.
    for (const Case& c : cases)
        EXPECT_EQ(GetFieldByKey(c.table, c.key, c.keyField, c.field), c.expected)
            << c.table.toStdString() << " " << c.key.toStdString() << " " << c.field.toStdString();
    EXPECT_EQ(GetNameByID("Ware", "5", "Name"), "Pen");
    // GetQueryValue matches the field name without case.
    EXPECT_EQ(GetQueryValue("SELECT Name FROM Ware WHERE ID=5", "name"), "Pen");
    EXPECT_EQ(GetQueryValue("SELECT Name FROM Ware WHERE ID=6", "Name"), "");
    EXPECT_EQ(GetQueryValue("", "Name"), "");
}

TEST_F(DbServices, FreeNumbers)
{
    struct Case {
        QList<int> values;
        int expected;
    } cases[] = {
        {{1, 2, 3, 7}, 4}, {{5, 6}, 7}, {{}, 0}, {{1, 1, 2}, 4}, {{7, 3, 1, 2}, 4},
    };
    // Traced on the cases: counting up from the smallest value, the answer is where the sorted
    // values fall behind, so 1,2,3,7 gives 4 in any insertion order, 5,6 gives 7, and the repeated
    // 1 in 1,1,2 takes a place so the count runs on to 4; an empty table gives 0.
    for (const Case& c : cases) {
        sqlite("DELETE FROM WageItem");
        for (int v : c.values)
            sqlite("INSERT INTO WageItem (\"Order\") VALUES (?)", {v});
        EXPECT_EQ(GetFreeNumber("WageItem", "Order"), c.expected) << c.values.size();
    }
    EXPECT_EQ(GetFreeNumber("NoSuchTable", "Order"), 0);
}

TEST_F(DbServices, MaximumAndMinimum)
{
    struct Case {
        QVariantList values;
        double max, min;
    } cases[] = {
        {{-5, -2}, 0, -5},
        {{}, 0, 0},
        {{3, 5}, 5, 3},  // the minimum starts from the first row
        {{4, QVariant()}, 4, 0},  // an empty value reads 0
        {{2.5, 1.25}, 2.5, 1.25},
    };
    // The maximum starts from 0, so the two negative prices still give 0 as their maximum.
    for (const Case& c : cases) {
        sqlite("DELETE FROM WareStock");
        for (const QVariant& v : c.values)
            sqlite("INSERT INTO WareStock (WareID, Price) VALUES (1, ?)", {v});
        EXPECT_DOUBLE_EQ(GetMaxValue("SELECT Price FROM WareStock", "Price"), c.max) << c.values.size();
        EXPECT_DOUBLE_EQ(GetMinValue("SELECT Price FROM WareStock", "Price"), c.min) << c.values.size();
    }
    EXPECT_DOUBLE_EQ(GetMaxValue("SELECT Nothing FROM Nowhere", "Nothing"), 0);
}

TEST_F(DbServices, StatementsAndCounts)
{
    // Empty or blank text and a failing statement give false rather than throwing.
    EXPECT_FALSE(ExecSQL(""));
    EXPECT_FALSE(ExecSQL("  \n "));
    EXPECT_FALSE(ExecSQL("INSERT INTO NoSuchTable (a) VALUES (1)"));
    EXPECT_TRUE(ExecSQL("INSERT INTO Depot (Name) VALUES ('A')"));
    EXPECT_TRUE(ExecSQL("INSERT INTO Depot (Name) VALUES ('B''s')"));
    EXPECT_EQ(GetRecordCount("SELECT ID FROM Depot"), 2);
    // GetRecordCount throws on a bad query, while QueryIsEmpty counts it as empty.
    EXPECT_THROW(GetRecordCount("SELECT ID FROM NoSuchTable"), db::DbError);
    EXPECT_FALSE(QueryIsEmpty("SELECT ID FROM Depot"));
    EXPECT_TRUE(QueryIsEmpty("SELECT ID FROM Depot WHERE Name='C'"));
    EXPECT_TRUE(QueryIsEmpty("SELECT ID FROM NoSuchTable"));
    EXPECT_EQ(CountByValue("Depot", "Name", "B's"), 1);
    // CountByValue compares without case: a matches A.
    EXPECT_EQ(CountByValue("Depot", "Name", "a"), 1);
    EXPECT_EQ(CountByValue("Depot", "Name", "x' OR '1'='1"), 0);
    EXPECT_EQ(CountByValue("Nowhere", "Name", "A"), 0);
    EXPECT_TRUE(ExecConnSQL(data->ADOConnetLogin, "INSERT INTO Login (Name, Path) VALUES ('S', '/s')"));
    EXPECT_EQ(GetConnRecordCount(data->ADOConnetLogin, "SELECT * FROM Login"), 1);
    // The query runs on the login database, so the account set's Depot rows do not count.
    EXPECT_TRUE(ConnQueryIsEmpty(data->ADOConnetLogin, "SELECT ID FROM Depot"));
}

TEST_F(DbServices, JoinedLists)
{
    sqlite("INSERT INTO Depot (Name, Memo) VALUES (' a ', 'x')");
    sqlite("INSERT INTO Depot (Name, Memo) VALUES ('b', NULL)");
    QString f1 = "Name", f2 = "", f3 = "Memo";
    // Values are trimmed and each ends with the separator; the null Memo becomes an empty entry,
    // giving x,,.
    EXPECT_TRUE(JoinQueryFields("SELECT Name, Memo FROM Depot ORDER BY ID", f1, f2, f3, ","));
    EXPECT_EQ(f1, "a,b,");
    EXPECT_EQ(f2, "");
    EXPECT_EQ(f3, "x,,");

    f1 = "Name", f2 = "Memo", f3 = "";
    // Empty SQL changes nothing and returns true.
    EXPECT_TRUE(JoinQueryFields("", f1, f2, f3, ","));
    EXPECT_EQ(f1, "Name");
    // An empty result gives false and clears all three; a failed query does the same.
    EXPECT_FALSE(JoinQueryFields("SELECT Name, Memo FROM Depot WHERE ID<0", f1, f2, f3, ","));
    EXPECT_EQ(f1 + f2 + f3, "");
    f1 = "Name";
    EXPECT_FALSE(JoinQueryFields("SELECT Name FROM NoSuchTable", f1, f2, f3, ","));
    EXPECT_EQ(f1, "");
}

TEST_F(DbServices, SeedCountOfAParent)
{
    sqlite("INSERT INTO Depot (ID, TreeParent, SeedCount) VALUES (1, -1, 0)");
    sqlite("INSERT INTO Depot (TreeParent) VALUES (1)");
    sqlite("INSERT INTO Depot (TreeParent) VALUES (1)");
    // SeedCount becomes the number of rows whose TreeParent is 1, here 2.
    UpdateSeedCount("Depot", 1);
    EXPECT_EQ(rows("SELECT SeedCount FROM Depot WHERE ID=1"), QStringList{"2"});
    // A zero ID, an empty table name and an unknown table complete without throwing.
    UpdateSeedCount("Depot", 0);
    UpdateSeedCount("", 1);
    UpdateSeedCount("NoSuchTable", 1);
}

TEST_F(DbServices, TransactionsCoverTheAccountSet)
{
    // The transaction calls act on the account set that ExecSQL writes to: the rolled-back row is
    // gone, the committed one stays.
    BeginTrans();
    ExecSQL("INSERT INTO Depot (Name) VALUES ('gone')");
    RollbackTrans();
    BeginTrans();
    ExecSQL("INSERT INTO Depot (Name) VALUES ('kept')");
    CommitTrans();
    EXPECT_EQ(rows("SELECT Name FROM Depot"), QStringList{"kept"});
}

TEST_F(DbServices, OperationLogFollowsTheAccountOption)
{
    CurUserName = "O'Neil";
    // Without an OperateLog setting nothing is logged; 0 keeps it off and -1 turns it on.
    EXPECT_FALSE(WriteOperateLog("商品资料"));
    SetSysIni(data->ADOConnet, "OperateLog", "0");
    EXPECT_FALSE(WriteOperateLog("商品资料"));
    SetSysIni(data->ADOConnet, "OperateLog", "-1");
    EXPECT_TRUE(WriteOperateLog("Bob's 商品资料"));
    // The row goes to the login database with the date as text, this machine's name, the quoted
    // user name and the operation.
    EXPECT_EQ(rows("SELECT \"Date\", PCName, Employee, Operate FROM OperateLog", &data->ADOConnetLogin),
              QStringList{DateToText(QDate::currentDate()) + "|" + GetLocalHostName() + "|O'Neil|Bob's 商品资料"});
    EXPECT_FALSE(GetLocalHostName().isEmpty());
    // CurUserName is global, so it is cleared for later tests.
    CurUserName.clear();
}

TEST(HostNames, ReverseLookup)
{
    // Text that is no address gives an empty name, while the loopback address resolves to some
    // name.
    EXPECT_EQ(GetHostNameByAddr("not an address"), "");
    EXPECT_FALSE(GetHostNameByAddr("127.0.0.1").isEmpty());
}
