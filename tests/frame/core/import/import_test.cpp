// The base-data importer: the column maps over a real Firebird database, the
// all-or-nothing copy, and the SQL Server client up to its connection errors.
#include "../account_set_fixture.h"
#include "firebird_file.h"
#include "firebird_server.h"
#include "frame/core/data_module.h"
#include "frame/core/import/firebird_source.h"
#include "frame/core/import/import_map.h"
#include "frame/core/import/odbc_source.h"
#include "platform/db/connection.h"

#include <gtest/gtest.h>

namespace {

// Each test gets an account set from AccountSetTest plus a freshly made SD3000.FDB source file in
// the same folder.
class SD3000Import : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        fdb = folder.file("SD3000.FDB");
        fbtest::makeSD3000(fdb);
    }
    // Returns a table's row count in the account set; the first value that rows returns is read as
    // an integer.
    int count(const char* table) { return rows(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).toInt(); }

    QString fdb;
};

TEST_F(SD3000Import, CopiesEveryMapIntoTheAccountSetAndTwiceDoublesTheRows)
{
    TFirebirdSource source;
    ASSERT_TRUE(source.open(fdb, "sysdba", "lanternob")) << source.error().toStdString();
    // RunImport reads each step's source query through source and writes the rows into the account
    // set's connection.
    const TImportResult result = RunImport(source, data->ADOConnet, SD3000Steps());
    ASSERT_TRUE(result.complete) << result.error.toStdString() << result.skipped.join(',').toStdString();
    EXPECT_TRUE(result.skipped.isEmpty());

    // Departments, employee types, units, goods types and areas all land in BaseInfo. Mode tells
    // them apart (12, 13, 17, 16 and 11 in that order of import), and none of these rows has a
    // parent.
    EXPECT_EQ(rows("SELECT Mode, Name1, IFNULL(Name2,''), TreeParent FROM BaseInfo WHERE Mode IN (11,12,13,16,17) "
                   "ORDER BY ID"),
              (QStringList{"12|销售部||0", "12|采购部||0", "13|正式工||0", "17|箱||0", "17|瓶||0", "16|饮料|各种饮料|0",
                           "11|华北||0"}));
    // Sex, Dept and Sort arrive as names looked up from SEX, DEPARTMENT and EMPTYPE, not as ids;
    // SEX 1 gives 女. POSTDATE goes to DutyDate and BIRTHDAY goes to ComeDate.
    EXPECT_EQ(rows("SELECT Usercode, Name, Business, Sex, DutyDate, ComeDate, Wage, Dept, Sort, Learning FROM Employe"),
              QStringList{"E01|王芳|经理|女|2001-03-05|1975-06-01|3500.5|销售部|正式工|本科"});
    EXPECT_EQ(rows("SELECT UserCode, Name, Address, Memo FROM Depot"), QStringList{"S1|总仓|东区|主仓库"});
    // ShortName is filled from the goods NAME, and Sort holds the goods type name, not its id.
    EXPECT_EQ(rows("SELECT UserCode, Name, ShortName, Sort, Unit, Price1, ConstPrice FROM Ware ORDER BY ID"),
              (QStringList{"G01|矿泉水|矿泉水|饮料|瓶|2.5|1.2", "G02|果汁|果汁|饮料|箱|48|30.75"}));
    // Clients and the vendor share the Unit table, with clients under Mode 41 and the vendor under
    // 42. A client's BALANCE becomes Receive and the vendor's becomes Payable, leaving the other
    // column at 0. C02's NULL area and contact stay NULL.
    EXPECT_EQ(rows("SELECT Mode, UserCode, ShortName, Name, IFNULL(AreaName,'-'), IFNULL(LinkMan,'-'), WWW, Receive, "
                   "Payable FROM Unit ORDER BY ID"),
              (QStringList{"41|C01|甲店|甲商店|华北|李四|http://a.cn|1200.5|0", "41|C02|乙店|乙商店|-|-||0|0",
                           "42|V01|丙厂|丙工厂|华北|赵六||0|-300"}));

    // A second run appends instead of replacing, so each table now holds twice its rows: Depot 1
    // to 2, Ware 2 to 4, Unit 3 to 6, Employe 1 to 2.
    ASSERT_TRUE(RunImport(source, data->ADOConnet, SD3000Steps()).complete);
    EXPECT_EQ(count("Depot"), 2);
    EXPECT_EQ(count("Ware"), 4);
    EXPECT_EQ(count("Unit"), 6);
    EXPECT_EQ(count("Employe"), 2);
}

// The same import through a real server on the loopback address.
TEST_F(SD3000Import, ThroughAFirebirdServer)
{
    // The same file is served over TCP. A login with the wrong password must fail and leave an
    // error text before the right login succeeds.
    fbtest::FirebirdServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    TFirebirdSource source;
    EXPECT_FALSE(source.open(server.remote(fdb), "sysdba", "wrong"));
    EXPECT_FALSE(source.error().isEmpty());
    ASSERT_TRUE(source.open(server.remote(fdb), "sysdba", "lanternob")) << source.error().toStdString();
    const TImportResult result = RunImport(source, data->ADOConnet, SD3000Steps());
    ASSERT_TRUE(result.complete) << result.error.toStdString() << result.skipped.join(',').toStdString();
    EXPECT_EQ(rows("SELECT Name, Sort, Price1 FROM Ware ORDER BY ID"), (QStringList{"矿泉水|饮料|2.5", "果汁|饮料|48"}));
    // These counts are one import's worth of rows, because each test starts with a fresh account
    // set.
    EXPECT_EQ(count("Unit"), 3);
    EXPECT_EQ(count("Employe"), 1);
}

// The source file has no VENDOR table. The import reports itself incomplete, lists VENDOR in
// skipped, and leaves no rows behind from the steps that did run.
TEST_F(SD3000Import, AMissingSourceTableImportsNothingAndIsNamed)
{
    const QString partial = folder.file("Partial.FDB");
    fbtest::makeSD3000(partial, false);
    TFirebirdSource source;
    ASSERT_TRUE(source.open(partial, "sysdba", "lanternob"));
    const TImportResult result = RunImport(source, data->ADOConnet, SD3000Steps());
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.skipped, QStringList{"VENDOR"});
    EXPECT_EQ(count("Depot"), 0);
    EXPECT_EQ(count("Unit"), 0);
}

TEST_F(SD3000Import, AMissingColumnOrAWrongPasswordOrFileIsAnError)
{
    TFirebirdSource source;
    ASSERT_TRUE(source.open(fdb, "sysdba", "lanternob"));
    // The list is one real step followed by a step that asks for a column, NoSuch, which AREA does
    // not have.
    std::vector<TImportStep> steps = {SD3000Steps()[4], {"SELECT * FROM AREA", "BaseInfo", "!CONST,NoSuch", "Mode,Name1", "11"}};
    const TImportResult result = RunImport(source, data->ADOConnet, steps);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.error.contains("NoSuch"));
    EXPECT_EQ(count("Depot"), 0);  // the first step is rolled back too

    TImportRows rows;
    // A query that fails leaves the result with no columns.
    EXPECT_FALSE(source.query("SELECT * FROM NOSUCHTABLE", rows));
    EXPECT_TRUE(rows.columns.isEmpty());

    // Opening a file that does not exist fails and leaves an error text, and querying a source
    // that never opened also fails.
    TFirebirdSource missing;
    EXPECT_FALSE(missing.open(folder.file("Missing.FDB"), "sysdba", "lanternob"));
    EXPECT_FALSE(missing.error().isEmpty());
    TImportRows none;
    EXPECT_FALSE(missing.query("SELECT * FROM AREA", none));
}

// A memo kept as a text blob arrives whole, Chinese and longer than one
// segment; a column the importer cannot read fails the import and is named.
TEST_F(SD3000Import, TextBlobsAreReadAndUnreadableColumnsFailTheImport)
{
    const QString longMemo = QString("长期合作的老客户，月结。").repeated(400);  // 4,800 characters
    const struct {
        const char* memoType;
        bool complete;
    } cases[] = {
        {"BLOB SUB_TYPE TEXT", true},
        {"BLOB SUB_TYPE 0", false},
    };
    // A text blob is imported whole, while a binary blob (SUB_TYPE 0) fails the run. Each case
    // makes its own file, named Blob1 or Blob0 after its complete flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memoType);
        const QString file = folder.file(QString("Blob%1.FDB").arg(c.complete));
        fbtest::makeSD3000(file, true, c.memoType);
        fbtest::execAll(file, {"UPDATE CLIENT SET MEMO = '" + longMemo + "' WHERE CLIENTID = 'C02'"});
        TFirebirdSource source;
        ASSERT_TRUE(source.open(file, "sysdba", "lanternob")) << source.error().toStdString();
        // Deleting the earlier case's rows lets each case's counts and memo checks start from
        // empty Unit and Depot tables.
        sqlite("DELETE FROM Unit");
        sqlite("DELETE FROM Depot");
        const TImportResult result = RunImport(source, data->ADOConnet, SD3000Steps());
        EXPECT_EQ(result.complete, c.complete) << result.error.toStdString();
        if (c.complete) {
            EXPECT_EQ(rows("SELECT UserCode || '|' || IFNULL(Memo, '-') FROM Unit WHERE Mode = 41 ORDER BY ID"),
                      (QStringList{"C01|老客户", "C02|" + longMemo}));
        } else {
            EXPECT_EQ(result.error, "数据表CLIENT中的字段MEMO不能读取");
            EXPECT_EQ(count("Unit"), 0);
            EXPECT_EQ(count("Depot"), 0);
        }
    }
}

TEST(GJPImport, MapsSkipRootRowsAndMakeEachUnitBothCustomerAndSupplier)
{
    // There are seven GJP steps, and each one filters out the '00000' root row. Steps 5 and 6
    // share one source query and write the same units twice, once with constant 41 and once with
    // 42, so each unit becomes both a customer and a supplier.
    ASSERT_EQ(GJPSteps().size(), 7u);
    for (const TImportStep& step : GJPSteps())
        EXPECT_TRUE(step.sourceSql.contains("<>'00000'", Qt::CaseInsensitive)) << step.sourceSql.toStdString();
    EXPECT_EQ(GJPSteps()[5].sourceSql, GJPSteps()[6].sourceSql);
    EXPECT_EQ(GJPSteps()[5].constants, "41");
    EXPECT_EQ(GJPSteps()[6].constants, "42");
    EXPECT_EQ(GJPSteps()[5].sourceTable(), "btype");
}

TEST(OdbcImport, ConnectionTextAndConnectionErrors)
{
    // Each value is wrapped in braces, and a closing brace inside a value is doubled, so p;w}
    // becomes {p;w}}}. That keeps the semicolon inside the password.
    EXPECT_EQ(TOdbcSource::connectionText("LocalHost", "Master", "sa", "p;w}"),
              "DRIVER={FreeTDS};SERVER={LocalHost};DATABASE={Master};UID={sa};PWD={p;w}}};TDS_Version=7.3;"
              "ClientCharset=UTF-8;");
    // Nothing listens on the SQL Server port of the loopback address here: the driver reports the refusal.
    TOdbcSource source;
    EXPECT_FALSE(source.open("127.0.0.1", "Master", "sa", ""));
    EXPECT_FALSE(source.isOpen());
    EXPECT_FALSE(source.error().isEmpty());
    TImportRows rows;
    EXPECT_FALSE(source.query("SELECT * FROM sysdatabases", rows));
}

}  // namespace
