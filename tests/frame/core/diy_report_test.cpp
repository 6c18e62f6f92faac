// What the SQL console may run, and the DIY reports it keeps.
#include "account_set_fixture.h"
#include "frame/core/diy_report.h"
#include "platform/db/db_error.h"

namespace {

using DiyReport = AccountSetTest;

// Checks what CheckConsoleSQL lets the SQL console run and how DIY reports are kept in the account
// set's SQLExecute table. A statement counts as a query only when it is a single upper-case
// SELECT, an optional trailing semicolon allowed; other text that parses is NotQuery, and text
// that fails against the set is Error. The report cases cover saving, replacing by name, listing,
// loading by ID and deleting with quotes in every field, and a save the database refuses.
TEST_F(DiyReport, OnlyOneUpperCaseReadOnlyQueryRuns)
{
    const struct {
        const char* sql;
        TConsoleSQL result;
    } cases[] = {
        {"SELECT * FROM Ware", TConsoleSQL::Query},
        {"SELECT * FROM Ware;", TConsoleSQL::Query},
        {"SELECT Name, Count(*) AS n FROM Ware GROUP BY Name", TConsoleSQL::Query},
        {"select * from Ware", TConsoleSQL::NotQuery},
        {"DELETE FROM Ware WHERE Name IN (SELECT Name FROM Ware)", TConsoleSQL::NotQuery},
        {"UPDATE Ware SET Name='SELECT'", TConsoleSQL::NotQuery},
        {"SELECT * FROM Ware; DELETE FROM Ware", TConsoleSQL::NotQuery},
        {"SELECT * FROM Ware; SELECT * FROM Depot", TConsoleSQL::NotQuery},
        {"INSERT INTO Depot (Name) SELECT Name FROM Ware", TConsoleSQL::NotQuery},
        {"SELECT * FROM NoSuchTable", TConsoleSQL::Error},
        {"SELECT FROM WHERE", TConsoleSQL::Error},
        {"SELECT 'unterminated", TConsoleSQL::Error},
    };
    // Any statement run while checking would change this table, which must still hold only this
    // row after the loop.
    sqlite("INSERT INTO Ware (Name) VALUES ('苹果')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(CheckConsoleSQL(data->ADOConnet, QString::fromUtf8(c.sql)), c.result);
    }
    EXPECT_EQ(rows("SELECT Name FROM Ware"), QStringList{"苹果"});
}

TEST_F(DiyReport, SaveReplaceLoadAndDeleteKeepQuotes)
{
    TDiyReport report;
    report.name = "O'Brien \"月报\"";
    report.topField = "名称,'数量'";
    report.sumField = "Number";
    report.sqlText = "SELECT * FROM Ware WHERE Name='a''b'";
    SaveDiyReport(data->ADOConnet, report);
    EXPECT_TRUE(DiyReportExists(data->ADOConnet, report.name));

    report.sqlText = "SELECT Name FROM Ware";
    // Saving under the same name replaces the report, so the list still has two entries.
    SaveDiyReport(data->ADOConnet, report);
    TDiyReport other;
    other.name = "其他";
    other.sqlText = "SELECT * FROM Depot";
    SaveDiyReport(data->ADOConnet, other);

    const auto list = DiyReportList(data->ADOConnet);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, report.name);
    const TDiyReport back = LoadDiyReport(data->ADOConnet, list[0].id);
    EXPECT_EQ(back.topField, report.topField);
    EXPECT_EQ(back.sumField, "Number");
    EXPECT_EQ(back.sqlText, "SELECT Name FROM Ware");
    // An unknown ID gives a report whose ID is 0.
    EXPECT_EQ(LoadDiyReport(data->ADOConnet, 9999).id, 0);

    DeleteDiyReport(data->ADOConnet, report.name);
    EXPECT_FALSE(DiyReportExists(data->ADOConnet, report.name));
    EXPECT_TRUE(DiyReportExists(data->ADOConnet, "其他"));
}

TEST_F(DiyReport, AFailedSaveKeepsTheOldReport)
{
    TDiyReport report;
    report.name = "月报";
    report.sqlText = "SELECT * FROM Ware";
    SaveDiyReport(data->ADOConnet, report);
    // The trigger makes every insert into SQLExecute fail.
    sqlite("CREATE TRIGGER NoInsert BEFORE INSERT ON SQLExecute BEGIN SELECT RAISE(ABORT, 'refused'); END");
    report.sqlText = "SELECT * FROM Depot";
    EXPECT_THROW(SaveDiyReport(data->ADOConnet, report), db::DbError);
    // After the refused save the old SQL text is still the only row.
    EXPECT_EQ(rows("SELECT SQLText FROM SQLExecute"), QStringList{"SELECT * FROM Ware"});
}

}  // namespace
