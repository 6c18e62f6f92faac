// The data module: connection strings, the template copy, and the version
// upgrade that runs once per start.
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/core/stock_row_columns.h"
#include "platform/db/db_error.h"
#include "support/core_state.h"
#include "support/database_file.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using testsupport::execOn;

// Records what the data module shows while it starts.
struct StartRecorder {
    // Checks the data module's start-up, plus its connection strings, template copy and current
    // account. Constructing a TfrmData opens the login database and, when the stored version is
    // older, upgrades every listed account set and the template MainDB.mdb, then writes one
    // version row. Each start test prepares a program folder, lists sets in its Login table, and
    // installs a StartRecorder so upgrade messages, errors and style loads are collected instead
    // of shown, and only then builds TfrmData. The helpers reopen a file through SQLite to read
    // back quantity storage, the stock table's default and counter, the stock row columns and the
    // line index. In each test where a listed set or the template fails, the version row stays
    // unwritten and the next start tries again.
    testsupport::CoreStateScope state;
    QStringList upgradeMessages;
    QStringList errors;
    int styleLoads = 0;

    // Replaces three TfrmData hooks with lambdas that capture this, so the recorder has to outlive
    // any start made while these hooks are in place; building a new recorder replaces them again.
    StartRecorder()
    {
        TfrmData::hooks().showUpgradeMessage = [this](const QString& m) { upgradeMessages << m; };
        TfrmData::hooks().showError = [this](const QString& e) { errors << e; };
        TfrmData::hooks().loadSysStyle = [this] { ++styleLoads; };
    }
};

// Returns every Vision row rather than the first, so a version written twice shows as two entries
// and one never written as an empty list.
QStringList versionRows(const QString& loginFile)
{
    db::Connection c;
    c.open(loginFile);
    db::Statement s = c.prepare("SELECT sValue FROM SystemIni WHERE sName='Vision'", db::Dialect::Sqlite);
    QStringList rows;
    while (s.step())
        rows << s.value(0).toString();
    return rows;
}

// Gives a database the stock-bill lines of older versions, whose quantities
// were integers, with one line of quantity 3, and bills that keep no stock rows.
void makeOldLayout(const QString& file)
{
    for (const char* table : {"BillStock", "BillSale", "ExistIndex"})
        execOn(file, QStringLiteral("ALTER TABLE %1 DROP COLUMN StockID").arg(table));
    execOn(file, "ALTER TABLE ExistIndex DROP COLUMN StockRows");
    // ExistList is rebuilt because SQLite's ALTER TABLE cannot change a column's type; the old
    // copy has INTEGER quantities and neither StockID column.
    execOn(file, "DROP TABLE ExistList");
    execOn(file, "CREATE TABLE ExistList (ID INTEGER PRIMARY KEY AUTOINCREMENT, IndexID INTEGER DEFAULT 0, "
                 "\"Number\" INTEGER DEFAULT 0, ToNumber INTEGER DEFAULT 0, UnNumber INTEGER DEFAULT 0)");
    // The one old line holds Number 3, ToNumber 2 and UnNumber 1 as integers; quantityTypes
    // expects 3.0 from it once the quantities are reals.
    execOn(file, "INSERT INTO ExistList (IndexID, \"Number\", ToNumber, UnNumber) VALUES (1, 3, 2, 1)");
    execOn(file, "DROP TABLE WareStock");
    execOn(file, "CREATE TABLE WareStock (ID INTEGER PRIMARY KEY AUTOINCREMENT, WareID INTEGER DEFAULT 0, "
                 "DepotID INTEGER DEFAULT 0, \"Number\" DOUBLE DEFAULT 0, Price DOUBLE DEFAULT 0, "
                 "Total DOUBLE DEFAULT 0, \"Order\" INTEGER DEFAULT 0, \"Initial\" INTEGER DEFAULT 0)");
    // Row 9 is inserted and deleted so the AUTOINCREMENT counter stands at 9 with no row 9 left; a
    // rebuild that copied only the rows would continue after 4, and the probe in stockPriceLayout
    // would get 5 instead of 10.
    execOn(file, "INSERT INTO WareStock (ID, WareID, \"Number\", Price, Total) VALUES (9, 1, 2, 5, 10)");
    execOn(file, "DELETE FROM WareStock WHERE ID = 9");
    execOn(file, "INSERT INTO WareStock (ID, WareID, \"Number\", Price, Total) VALUES (4, 1, 2, 5, 10)");
}

// The default of WareStock.Price, the next AutoNumber and the rows, "|"-joined:
// "|10|4:10" once upgraded (no default, the counter goes on after 9).
QString stockPriceLayout(const QString& file)
{
    db::Connection c;
    c.open(file);
    // Reads ? when the table has no Price column; a null default, as after the upgrade, becomes an
    // empty string.
    db::Statement d = c.prepare("SELECT dflt_value FROM pragma_table_info('WareStock') WHERE name = 'Price'",
                                db::Dialect::Sqlite);
    const QString defaultValue = d.step() ? d.value(0).toString() : QStringLiteral("?");
    // A probe row shows which ID comes next; it is deleted again, but under AUTOINCREMENT its
    // number stays used, so each call moves the counter on by one.
    c.exec("INSERT INTO WareStock (WareID) VALUES (2)", db::Dialect::Sqlite);
    // ifnull keeps a row with a null Total in the list, since a null concatenation would make
    // group_concat drop it.
    db::Statement s = c.prepare("SELECT group_concat(ID || ':' || ifnull(Total, ''), ',') FROM WareStock",
                                db::Dialect::Sqlite);
    s.step();
    const QString rows = s.value(0).toString();
    c.exec("DELETE FROM WareStock WHERE WareID = 2", db::Dialect::Sqlite);
    // lastInsertId is read after the DELETE, which leaves SQLite's last inserted rowid at the
    // probe's ID. Traced on an upgraded file: empty default, probe 10, rows 4:10.0 and 10:0.0.
    return defaultValue + '|' + QString::number(c.lastInsertId()) + '|' + rows;
}

// How SQLite finds one bill's lines of a line table: through the IndexID index once upgraded.
QString lineLookupPlan(const QString& file, const char* table)
{
    db::Connection c;
    c.open(file);
    // Column 3 of the first plan row is its detail text; no plan row gives an empty string.
    db::Statement s = c.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE IndexID = 1").arg(table),
                                db::Dialect::Sqlite);
    return s.step() ? s.value(3).toString() : QString();
}

// The columns of the stock rows bills moved, the collation of the text one, and
// what the old line keeps in them: "BillStock.StockID BillSale.StockID
// ExistList.StockID ExistList.StockID2 ExistIndex.StockID
// ExistIndex.StockRows|NOCASE|null|null" once upgraded.
QString stockRowColumns(const QString& file)
{
    db::Connection c;
    c.open(file);
    // LIKE 'StockID%' also matches StockID2; only columns of the right type and without a default
    // are listed, so a wrong type or a default changes the string.
    db::Statement s = c.prepare("SELECT group_concat(t.name || '.' || p.name, ' ') FROM"
                                " (SELECT 'BillStock' AS name UNION ALL SELECT 'BillSale' UNION ALL SELECT 'ExistList'"
                                "  UNION ALL SELECT 'ExistIndex') t, pragma_table_info(t.name) p"
                                " WHERE (p.name LIKE 'StockID%' AND p.type = 'INTEGER'"
                                "        OR p.name = 'StockRows' AND p.type = 'TEXT') AND p.dflt_value IS NULL",
                                db::Dialect::Sqlite);
    s.step();
    QString out = s.value(0).toString();
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    // The collation is added only when the column exists and is nullable; a failed lookup or a NOT
    // NULL column leaves NOCASE out and the result no longer matches.
    if (sqlite3_table_column_metadata(c.handle(), nullptr, "ExistIndex", "StockRows", &type, &collation, &notNull,
                                      &primaryKey, &autoIncrement) == SQLITE_OK && !notNull)
        out += '|' + QString::fromUtf8(collation);
    // null here means the upgrade added the columns without filling existing lines; with no line
    // at all this part is left off.
    db::Statement line = c.prepare("SELECT typeof(StockID), typeof(StockID2) FROM ExistList", db::Dialect::Sqlite);
    if (line.step())
        out += '|' + line.value(0).toString() + '|' + line.value(1).toString();
    return out;
}

// The storage classes of the quantities of that line: "real|real|real" once upgraded.
QString quantityTypes(const QString& file)
{
    db::Connection c;
    c.open(file);
    // Number itself is appended so an integer 3 turned into a real shows as 3.0; an empty
    // ExistList gives an empty string.
    db::Statement s = c.prepare("SELECT typeof(\"Number\") || '|' || typeof(ToNumber) || '|' || typeof(UnNumber) "
                                "|| '|' || \"Number\" FROM ExistList",
                                db::Dialect::Sqlite);
    return s.step() ? s.value(0).toString() : QString();
}

const QString kStockRowColumns = "BillStock.StockID BillSale.StockID ExistList.StockID ExistList.StockID2 "
                                 "ExistIndex.StockID ExistIndex.StockRows|NOCASE|null|null";

void listAccountSet(const testsupport::ProgramFolder& folder, const QString& name, const QString& path)
{
    // Name and path are bound as parameters; the path need not exist, which the missing-set tests
    // rely on.
    execOn(folder.file("LoginDB.mdb"), "INSERT INTO Login (Name, Path) VALUES (?, ?)", {name, path});
}

}  // namespace

TEST(DataModule, ConnectionStrings)
{
    EXPECT_EQ(GetConnStr("/p/a.RDB"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/a.RDB;User ID=Admin;Jet OLEDB:Database Password=;");
    EXPECT_EQ(GetPassConnStr("/p/LoginDB.mdb"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=/p/LoginDB.mdb;"
              "User ID=Admin;Jet OLEDB:Database Password=tav41576");
    EXPECT_EQ(GetSQLConnStr("srv", "cat", "usr", "pw"),
              "Provider=SQLOLEDB.1;Persist Security Info=True;Initial Catalog=cat;User ID=usr;Password=pw;"
              "Data Source=srv");
    // An empty path or server gives an empty string, not a connection string with an empty source.
    EXPECT_EQ(GetConnStr(""), "");
    EXPECT_EQ(GetPassConnStr(""), "");
    EXPECT_EQ(GetSQLConnStr("", "cat", "usr", "pw"), "");
    // dataSourceOf reads the path back out of both the login string and the plain one.
    EXPECT_EQ(db::Connection::dataSourceOf(GetPassConnStr("/p/LoginDB.mdb")), "/p/LoginDB.mdb");
    EXPECT_EQ(db::Connection::dataSourceOf(GetConnStr("/p/a.RDB")), "/p/a.RDB");
}

TEST(DataModule, CopyAccountTemplateReplacesTheTarget)
{
    testsupport::ProgramFolder folder;
    const QString target = folder.file("Data/New.RDB");
    // A file already at the target must be replaced, which the byte comparison below checks.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file at the target");
    old.close();

    // The first argument is the program folder, where CopyAccountTemplate finds MainDB.mdb.
    EXPECT_TRUE(CopyAccountTemplate(folder.path(), target));
    QFile copy(target), original(folder.file("MainDB.mdb"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());

    // A folder without a template gives false and leaves no file at the target.
    EXPECT_FALSE(CopyAccountTemplate(folder.file("NoSuchFolder/"), folder.file("Data/Other.RDB")));
    EXPECT_FALSE(QFile::exists(folder.file("Data/Other.RDB")));
}

TEST(DataModule, CurrentAccountLocation)
{
    EXPECT_TRUE(SetCurAccount("/p/Data/A.RDB", "A"));
    EXPECT_EQ(GetCurAccountPath(), "/p/Data/A.RDB");
    EXPECT_EQ(CurAccountName, "A");
    // Clears the global current account so later tests start without one.
    SetCurAccount("", "");
}

TEST(DataModule, StartWithoutVersionUpgradesAndWritesTheVersionOnce)
{
    testsupport::ProgramFolder folder;
    // The template is given the old layout too, so the upgrade has to reach it as well as both
    // sets.
    const QStringList databases = {folder.newAccountSet("Data/A.RDB"), folder.newAccountSet("Data/B.RDB"),
                                   folder.file("MainDB.mdb")};
    for (const QString& file : databases)
        makeOldLayout(file);
    listAccountSet(folder, "A", databases[0]);
    listAccountSet(folder, "B", databases[1]);
    StartRecorder recorder;
    {
        // The inner block ends this TfrmData so the test can see frmData cleared by its
        // destruction.
        TfrmData data;
        EXPECT_EQ(frmData, &data);
        // Only the login connection is open after the start; no account set is chosen, so
        // ADOConnet stays closed.
        EXPECT_TRUE(data.ADOConnetLogin.isOpen());
        EXPECT_FALSE(data.ADOConnet.isOpen());
    }
    EXPECT_EQ(frmData, nullptr);
    EXPECT_EQ(recorder.errors, QStringList());
    // One upgrade message for the whole start, though three files are upgraded.
    EXPECT_EQ(recorder.upgradeMessages, QStringList{"正在将系统数据库由[ 2006.01.01 ] 升级到 [ 1.01.01 ]"});
    EXPECT_EQ(recorder.styleLoads, 1);
    // One Vision row: the version is written once per start, not once per file.
    EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{kDatabaseVersion});
    for (const QString& file : databases) {
        EXPECT_EQ(quantityTypes(file), "real|real|real|3.0") << file.toStdString();
        EXPECT_EQ(stockPriceLayout(file), "|10|4:10.0,10:0.0") << file.toStdString();
        EXPECT_EQ(stockRowColumns(file), kStockRowColumns) << file.toStdString();
        // The upgrade adds an index on ExistList.IndexID, so finding one bill's lines is a search,
        // not a full scan.
        EXPECT_EQ(lineLookupPlan(file, "ExistList"), "SEARCH ExistList USING INDEX ExistList_IndexID (IndexID=?)")
            << file.toStdString();
    }

    // The next start finds the version and does nothing.
    TfrmData again;
    // The first recorder is still installed, so a second upgrade would show here as a second
    // message.
    EXPECT_EQ(recorder.upgradeMessages.size(), 1);
    EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{kDatabaseVersion});
}

TEST(DataModule, VersionAtOrAfterTheCurrentOneSkipsTheUpgrade)
{
    for (const char* version : {kDatabaseVersion, "2007.01.01", "3"}) {
        // A fresh folder each round, so one round's version row cannot carry into the next.
        testsupport::ProgramFolder folder;
        execOn(folder.file("LoginDB.mdb"), "INSERT INTO SystemIni (sName, sValue) VALUES ('Vision', ?)", {version});
        listAccountSet(folder, "Gone", folder.file("Data/Gone.RDB"));  // would be an error if it were opened
        StartRecorder recorder;
        TfrmData data;
        EXPECT_EQ(recorder.upgradeMessages, QStringList()) << version;
        EXPECT_EQ(recorder.errors, QStringList()) << version;
        EXPECT_EQ(recorder.styleLoads, 1);
        // The stored version is kept as it was, even when later than kDatabaseVersion.
        EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{version});
    }
}

// A set of the version before the header's stock rows were kept gets their
// column at the next start.
TEST(DataModule, StartAfterThePreviousVersionAddsTheHeadersStockRows)
{
    testsupport::ProgramFolder folder;
    execOn(folder.file("LoginDB.mdb"), "INSERT INTO SystemIni (sName, sValue) VALUES ('Vision', '2006.07.06')");
    const QString set = folder.newAccountSet("Data/A.RDB");
    // This set lacks only StockRows; its StockID columns are already there.
    execOn(set, "ALTER TABLE ExistIndex DROP COLUMN StockRows");
    // A bare line, whose StockID columns stockRowColumns expects to read null.
    execOn(set, "INSERT INTO ExistList (IndexID) VALUES (1)");
    listAccountSet(folder, "A", set);
    StartRecorder recorder;
    TfrmData data;
    EXPECT_EQ(recorder.errors, QStringList());
    EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{kDatabaseVersion});
    EXPECT_EQ(stockRowColumns(set), kStockRowColumns);
}

// A set that cannot be written is not written when it has the columns (it
// opens for reading), and one that lacks them is an error naming the file.
TEST(DataModule, StockRowColumnsOfASetThatCannotBeWritten)
{
    testsupport::ProgramFolder folder;
    const QString set = folder.newAccountSet("Data/A.RDB");
    db::Connection c;
    c.open(set);
    // query_only makes SQLite refuse any write on this connection, as a read-only file would.
    c.exec("PRAGMA query_only = ON", db::Dialect::Sqlite);
    EXPECT_NO_THROW(EnsureStockRowColumns(c));
    c.close();
    execOn(set, "ALTER TABLE ExistIndex DROP COLUMN StockRows");
    c.open(set);
    c.exec("PRAGMA query_only = ON", db::Dialect::Sqlite);
    try {
        EnsureStockRowColumns(c);
        ADD_FAILURE() << "wrote a set that cannot be written";
    } catch (const db::DbError& e) {
        // words() is the message pattern with %1 unfilled; file() carries the path that fills it.
        EXPECT_EQ(e.words(), "数据库文件%1不能写入！");
        EXPECT_EQ(e.file(), set);
    }
}

TEST(DataModule, MissingAccountSetIsReportedAndTheUpgradeRunsAgainNextTime)
{
    testsupport::ProgramFolder folder;
    execOn(folder.file("LoginDB.mdb"), "INSERT INTO SystemIni (sName, sValue) VALUES ('Vision', '2006.01.01')");
    const QString missing = folder.file("Data/Missing.RDB");
    listAccountSet(folder, "Missing", missing);
    const QString present = folder.newAccountSet("Data/Present.RDB");
    makeOldLayout(present);
    listAccountSet(folder, "Present", present);
    {
        StartRecorder recorder;
        TfrmData data;
        ASSERT_EQ(recorder.errors.size(), 1);
        EXPECT_TRUE(recorder.errors.first().contains(missing));
        EXPECT_EQ(recorder.styleLoads, 1);
        // One failed set keeps the old version, so the next start runs the whole upgrade again.
        EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{"2006.01.01"});
        EXPECT_FALSE(QFile::exists(missing));  // never created by the attempt
        EXPECT_EQ(quantityTypes(present), "real|real|real|3.0");  // the others were upgraded
    }
    // The set is created only now, so the second start has to upgrade it.
    folder.newAccountSet("Data/Missing.RDB");
    makeOldLayout(missing);
    // A new recorder, since the first ended with the block; its hooks replace the old ones.
    StartRecorder recorder;
    TfrmData data;
    EXPECT_EQ(recorder.errors, QStringList());
    EXPECT_EQ(recorder.upgradeMessages.size(), 1);
    EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{kDatabaseVersion});
    EXPECT_EQ(quantityTypes(missing), "real|real|real|3.0");
    EXPECT_EQ(quantityTypes(present), "real|real|real|3.0");  // a second pass changes nothing
}

// A listed set whose file is no account set (an empty file, a database of
// another tool) is refused in the program's words naming it, without being
// written or leaving anything beside it; the start goes on with the other
// sets, and the upgrade runs again at the next start.
TEST(DataModule, ListedFileThatIsNoAccountSetIsRefusedAndTheOthersAreUpgraded)
{
    testsupport::ProgramFolder folder;
    QStringList expected;
    QList<std::pair<QString, QByteArray>> foreign;
    int n = 0;
    for (const testsupport::ForeignDatabase& kind : testsupport::kForeignDatabases) {
        // The numbered non-ASCII names have to reach each error message unchanged.
        const QString file = folder.file(QStringLiteral("Data/外来%1.RDB").arg(++n));
        // The returned bytes are kept to prove the refused files were not written.
        foreign.append({file, testsupport::makeForeignDatabase(file, kind)});
        listAccountSet(folder, kind.what, file);
        // Errors are compared as a whole list, so they must come in listing order.
        expected << "数据库文件" + file + "已损坏或不是数据库文件！";
    }
    const QString present = folder.newAccountSet("Data/Present.RDB");
    makeOldLayout(present);
    listAccountSet(folder, "Present", present);
    const QDir dataFolder(folder.file("Data"));
    // Snapshot of the Data folder, hidden files included; any file a start left beside a set would
    // show as a difference at the end.
    const QStringList beside = dataFolder.entryList(QDir::Files | QDir::Hidden);

    StartRecorder recorder;
    TfrmData data;
    EXPECT_EQ(recorder.errors, expected);
    EXPECT_EQ(recorder.styleLoads, 1);
    EXPECT_FALSE(data.ADOConnet.isOpen());
    EXPECT_EQ(quantityTypes(present), "real|real|real|3.0");
    EXPECT_EQ(stockRowColumns(present), kStockRowColumns);
    // No Vision row at all: the refusals keep the upgrade from being recorded.
    EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList());
    for (const auto& [file, bytes] : foreign) {
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), bytes) << file.toStdString();
    }
    EXPECT_EQ(dataFolder.entryList(QDir::Files | QDir::Hidden), beside);
}

TEST(DataModule, EmptyListUpgradesOnlyTheTemplate)
{
    testsupport::ProgramFolder folder;
    StartRecorder recorder;
    TfrmData data;
    EXPECT_EQ(recorder.errors, QStringList());
    // With no listed sets only the template is upgraded, and that is enough to write the version.
    EXPECT_EQ(versionRows(folder.file("LoginDB.mdb")), QStringList{kDatabaseVersion});

    // Without the template the version stays unwritten.
    testsupport::ProgramFolder bare;
    QFile::remove(bare.file("MainDB.mdb"));
    StartRecorder second;
    TfrmData again;
    // A missing template is one error and keeps the version unwritten.
    EXPECT_EQ(second.errors.size(), 1);
    EXPECT_EQ(versionRows(bare.file("LoginDB.mdb")), QStringList());
}

TEST(DataModule, MissingLoginDatabaseIsReportedAndStartGoesOn)
{
    testsupport::ProgramFolder folder;
    QFile::remove(folder.file("LoginDB.mdb"));
    StartRecorder recorder;
    TfrmData data;
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_TRUE(recorder.errors.first().contains("LoginDB.mdb"));
    // The login connection stays closed, yet the start goes on and loads the style.
    EXPECT_FALSE(data.ADOConnetLogin.isOpen());
    EXPECT_EQ(recorder.styleLoads, 1);
    // Reporting the missing login database does not create an empty one in its place.
    EXPECT_FALSE(QFile::exists(folder.file("LoginDB.mdb")));
}
