// The two template databases hold every table and column the program uses,
// each with the type it relies on.
#include "frame/core/bill_line_indexes.h"
#include "platform/db/connection.h"
#include "support/program_folder.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Column kinds: A AutoNumber, T text, I integer, S small integer, R number
// (double), N number without a default, K integer without a default (a key
// kept or not), M money, D date, Y Yes/No, B decimal(19,4).
const QMap<QChar, QString> kDeclared = {
    {'A', "INTEGER"},    {'T', "TEXT"},       {'I', "INTEGER"}, {'S', "SMALLINT"},
    {'R', "DOUBLE"},     {'N', "DOUBLE"},     {'K', "INTEGER"}, {'M', "MONEY REAL"}, {'D', "DATE"},    {'Y', "YESNO INTEGER"},
    {'B', "DECIMAL(19,4)"},
};

// "Table: Column:kind Column:kind ..." per line.
const char* const kLoginTables = R"(
Login: ID:A Name:T CoName:T Path:T
SystemIni: sName:T sValue:T
SaveForm: Caption:T Top:I Left:I Width:I Height:I State:T GridVBand:I
OperateLog: Date:D PCName:T Employee:T Operate:T
)";

// These are the columns every bill line table shares. accountTables splices them in through %3,
// and through %4 with the three quantity columns as money.
const char* const kBillLine =
    "ID:A IndexID:I Mode:I Type:I BillName:T Date:D BillDate:D WareID:I Number:R ToNumber:R "
    "UnNumber:R Price:R ConstPrice:R Total:R Sum:R OtherID:I Memo:T Finish:Y";
// This stock row layout is shared by WareStock, WareStock0 and CheckWareStock through %2.
const char* const kStockRow = "ID:A WareID:I DepotID:I Number:R Price:N Total:R Order:I Initial:I";

// Builds the description of an account set. All four placeholders are filled in one arg call, and
// %1 gives WageTable the 31 real columns A0 through A30.
QString accountTables()
{
    QString wages;
    for (int i = 0; i <= 30; ++i)
        wages += QStringLiteral(" A%1:R").arg(i);
    const QString line = kBillLine;
    QString existList = line;
    // ExistList differs from the other bill lines only in storing Number, ToNumber and UnNumber as
    // money.
    existList.replace("Number:R ToNumber:R UnNumber:R", "Number:M ToNumber:M UnNumber:M");
    return QStringLiteral(R"(
Employe: ID:A TreeParent:I UserCode:T Name:T PinYin:T Dept:T Learning:T Sort:T ComeDate:D DutyDate:D Sex:T ID_Card:T Place:T Phone:T PhoneMove:T PhoneCall:T PhoneFax:T PostalCode:T Address:T EMail:T Business:T Memo:T Wage:R Quit:Y Admin:I Password:T SeedCount:I
UserLimit: UserID:I LimitStr:T
CoAccountInfo: Name:T Phone:T LinkMan:T PostalCode:T PhoneFax:T Address:T Memo:T Banking:T Accounts:T EMail:T WWW:T
SystemIni: sName:T sValue:T
SQLExecute: ID:A Name:T TopField:T SumField:T SQLText:T
SysDef: Mode:I Number:I
BillSetup: ID:A Mode:I UserID:I BillName:T Field:T TopName:T CustomName:T Width:I Display:Y Read:Y Nodisplay:Y SysRead:Y
ColSetup: ID:A Caption:T FieldName:T SysName:T UserName:T Width:I Visible:I ColOrder:I
ChartSetup: BillMode:I ChartType:I ChartField1:T ChartField2:T
BaseInfo: ID:A TreeID:I TreeParent:I Name1:T Name2:T Name3:T Mode:S
Unit: ID:A TreeParent:I Mode:I UserCode:T Name:T ShortName:T PinYin:T AreaName:T LinkMan:T Phone:T PhoneMove:T PhoneFax:T PhoneCall:T PostalCode:T Address:T Memo:T Banking:T Accounts:T Credit:T WWW:T EMail:T Receive:M Payable:M SeedCount:I
Ware: ID:A TreeParent:I UserCode:T Name:T ShortName:T PinYin:T Model:T Spec:T Area:T Type:T Unit:T Unit2:T Sort:T BarCode:T Memo:T Scale:R Pos_Price:R Pos_Purch:R ConstPrice:R Price1:R Price2:R Price3:R Price4:R Up_Limit:R Down_Limit:R Use:Y Mode:I SeedCount:I
Depot: ID:A TreeParent:I UserCode:T Name:T PinYin:T Address:T Explain:T Memo:T SeedCount:I
Subject: ID:A TreeParent:I UserCode:T Name:T ShortName:T PinYin:T Memo:T Direction:T Currency:I CurrencyName:T CashFlow:T ClassID:I RootID:I SeedCount:I
WageItem: ID:A Name:T Type:T state:T CanExp:T Expression:T Memo:T Order:I
WageOrder: ID:A WageOrder:T WageKind:T WagePrice:M Memo:T
FixedAssets: ID:A TreeParent:I UserCode:T Name:T Sort:T Spec:T Dept:T AddMode:T UseStatus:T Address:T Unit:T Subject:T AbateMode:T InDate:D BornValue:R AllAbate:R NetValue:R FutuPvalue:R FutuValue:R UseMonth:R CountMonth:R MAbateMod:R MAbateValue:R SubjectID:I Period:I Delete:Y
FixedAssetsPlus: FixedID:I Name:T Spec:T Unit:T Memo:T number:R Money:R UseDate:D
FixedAssetsDec: ID:A TreeParent:I FixedID:I FixedCode:T FixedName:T DecMode:T Why:T DecDate:D Income:R Outlay:R
FixedDepreciate: FixID:I Period:I MAbateMod:R MAbateValue:R
FixedWork: ID:A FixID:I Work:R
WageTable: ID:A EmployeID:I Period:I Signature:T Memo:T%1
WareStock: %2
WareStock0: %2
CheckWareStock: %2
UnitMoney: UnitID:I Period:I Date:D ARTotal:R DoARTotal:R
BillIndex: ID:A TreeParent:I Mode:I Type:I Name:T Number:R UserCode:T BillDate:D ToDate:D Date2:D UnitID:I EmployeID:I DepotID:I DepotID2:I BillManID:I MoneyLimit:R MoneyMode:T Total:R RPTotal:R MoneySubID:I InvoiceNum:T Invoice:T Address:T Memo:T isUnite:I Finish:Y
ExistIndex: ID:A TreeParent:I Mode:I Type:I Name:T Number:R UserCode:T BillDate:D ToDate:D Date2:D UnitID:I EmployeID:I DepotID:I DepotID2:I BillManID:I MoneyLimit:R MoneyMode:T Total:R Invoice:T Address:T Memo:T isUnite:I Finish:Y WareID:I Price:R BatchNo:T ChangeType:T StockID:K StockRows:T
BillStock: %3 StockID:K
BillSale: %3 TaxRate:R TaxPrice:R TaxTotal:R PeiCi:I StockID:K
ExistList: %4 Price1:R StockID:K StockID2:K
BillMoney: %3
AccountIndex: ID:A Mode:I Date:D UserCode:T Accessory:T Memo:T EmployeID1:I
AccountTable: ID:A IndexID:I Date:D Summary:T SubjectName:T SubjectID:I DebitTotal:B LenderTotal:B Finish:Y
)")
        .arg(wages, QString::fromLatin1(kStockRow), line, existList);
}

struct Column {
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue;
    bool primaryKey = false;
};

QList<Column> tableInfo(db::Connection& c, const QString& table)
{
    QList<Column> columns;
    // table_info lists columns in declaration order with cid first, so values 1 to 5 are name,
    // type, notnull, dflt_value and pk.
    db::Statement s = c.prepare("PRAGMA table_info(\"" + table + "\")", db::Dialect::Sqlite);
    while (s.step())
        columns.append({s.value(1).toString(), s.value(2).toString(), s.value(3).toInt() != 0,
                        s.value(4).toString(), s.value(5).toInt() != 0});
    return columns;
}

QString collationOf(db::Connection& c, const QString& table, const QString& column)
{
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    // Returns the declared collation; a table or column that does not exist gives an empty string.
    if (sqlite3_table_column_metadata(c.handle(), nullptr, table.toUtf8().constData(),
                                      column.toUtf8().constData(), &type, &collation, &notNull,
                                      &primaryKey, &autoIncrement) != SQLITE_OK)
        return {};
    return QString::fromUtf8(collation);
}

bool isAutoIncrement(db::Connection& c, const QString& table, const QString& column)
{
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    sqlite3_table_column_metadata(c.handle(), nullptr, table.toUtf8().constData(),
                                  column.toUtf8().constData(), &type, &collation, &notNull, &primaryKey,
                                  &autoIncrement);
    // Only a primary key declared with AUTOINCREMENT passes, so a plain INTEGER PRIMARY KEY fails
    // this check.
    return primaryKey && autoIncrement;
}

// Checks every table of the description, column by column and in order, and
// that the database holds no other table.
void checkSchema(const QString& file, const QString& description)
{
    SCOPED_TRACE(file.toStdString());
    db::Connection c;
    c.open(file);
    QStringList expectedTables;
    // Each line has the form "Table: name:kind name:kind". The text before the first colon is the
    // table, and the rest splits on spaces into column specs.
    for (const QString& line : description.split('\n', Qt::SkipEmptyParts)) {
        const QString table = line.section(':', 0, 0).trimmed();
        expectedTables << table;
        SCOPED_TRACE(table.toStdString());
        const QStringList specs = line.section(':', 1).split(' ', Qt::SkipEmptyParts);
        const QList<Column> columns = tableInfo(c, table);
        // Columns are compared by position. A count mismatch therefore returns from checkSchema,
        // skipping the remaining tables and the table-list check.
        ASSERT_EQ(columns.size(), specs.size()) << "column count";
        for (int i = 0; i < specs.size(); ++i) {
            const QString name = specs[i].section(':', 0, 0);
            // The kind letter picks the expected declared type from kDeclared and the rules below.
            const QChar kind = specs[i].section(':', 1).at(0);
            const Column& col = columns[i];
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(col.name, name);
            // A text size such as TEXT(100) is the column's own business.
            EXPECT_EQ(QString(col.type).remove(QRegularExpression("\\(\\d+\\)$")), kDeclared.value(kind));
            // Rules by kind: AutoNumber must auto-increment and text must compare with NOCASE. N
            // and K have no default and allow NULL. Dates are not checked further. Every other
            // kind defaults to 0, with NOT NULL only for Yes/No.
            if (kind == 'A') {
                EXPECT_TRUE(isAutoIncrement(c, table, name));
            } else if (kind == 'T') {
                EXPECT_EQ(collationOf(c, table, name), "NOCASE");
            } else if (kind == 'N' || kind == 'K') {
                EXPECT_EQ(col.defaultValue, "");
                EXPECT_FALSE(col.notNull);
            } else if (kind != 'D') {
                EXPECT_EQ(col.defaultValue, "0");
                EXPECT_EQ(col.notNull, kind == 'Y');
            }
        }
    }
    // These are the database's tables without SQLite's internal ones, sorted so the list can be
    // compared with the sorted expected list.
    QStringList actualTables;
    db::Statement s = c.prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                                "ORDER BY name",
                                db::Dialect::Sqlite);
    while (s.step())
        actualTables << s.value(0).toString();
    expectedTables.sort();
    // Any table the description does not name, or one it names that is missing, makes the two
    // lists differ.
    EXPECT_EQ(actualTables, expectedTables);
}

}  // namespace

TEST(Schema, LoginDatabaseHasEveryTableAndColumn)
{
    testsupport::ProgramFolder folder;
    checkSchema(folder.file("LoginDB.mdb"), kLoginTables);
}

TEST(Schema, AccountSetTemplateHasEveryTableAndColumn)
{
    // Both template copies, the top-level MainDB.mdb and the one under Data, must match the same
    // description.
    testsupport::ProgramFolder folder;
    checkSchema(folder.file("MainDB.mdb"), accountTables());
    checkSchema(folder.file("Data/MainDB.mdb"), accountTables());
}

// What each kind of column stores: money and numbers stay real (no integer
// arithmetic on sums), Yes/No and integers are integers, dates and numeric-looking
// texts stay text, and text compares without case.
TEST(Schema, ColumnKindsStoreTheirValuesAsIntended)
{
    testsupport::ProgramFolder folder;
    db::Connection c;
    c.open(folder.file("MainDB.mdb"));
    // Values go in as both text and numbers so typeof shows what each column's declared type does
    // to them. '7' becomes integer and 3 becomes real, while the date and '0012' stay text, with
    // their leading zeros kept.
    c.exec("INSERT INTO ExistList (IndexID, \"Number\", Price, Finish, \"Date\", Memo) "
           "VALUES ('7', 3, '2', 1, '2006-01-05', '0012')",
           db::Dialect::Sqlite);
    // '12.5000' in a DECIMAL(19,4) column is stored as real. 'Cash' is queried below as 'CASH' to
    // test the NOCASE comparison.
    c.exec("INSERT INTO AccountTable (DebitTotal, SubjectName) VALUES ('12.5000', 'Cash')", db::Dialect::Sqlite);
    // Integer 10 in a MONEY REAL column is stored as real, so Receive / 4 gives 2.5 rather than
    // the integer 2.
    c.exec("INSERT INTO Unit (Receive) VALUES (10)", db::Dialect::Sqlite);
    // Reads the type of expr on the table's first row; the table has to hold one.
    auto typeOf = [&](const QString& expr, const QString& table) {
        db::Statement s = c.prepare("SELECT typeof(" + expr + ") FROM " + table, db::Dialect::Sqlite);
        EXPECT_TRUE(s.step());
        return s.value(0).toString();
    };
    EXPECT_EQ(typeOf("IndexID", "ExistList"), "integer");
    EXPECT_EQ(typeOf("\"Number\"", "ExistList"), "real");
    EXPECT_EQ(typeOf("Price", "ExistList"), "real");
    EXPECT_EQ(typeOf("Finish", "ExistList"), "integer");
    EXPECT_EQ(typeOf("\"Date\"", "ExistList"), "text");
    EXPECT_EQ(typeOf("Memo", "ExistList"), "text");
    EXPECT_EQ(typeOf("Receive", "Unit"), "real");
    EXPECT_EQ(typeOf("Receive / 4", "Unit"), "real");
    EXPECT_EQ(typeOf("DebitTotal", "AccountTable"), "real");
    EXPECT_EQ(typeOf("Finish", "AccountTable"), "integer");  // Yes/No default 0, never NULL
    // This match works only because SubjectName compares without case.
    db::Statement s = c.prepare("SELECT count(*) FROM AccountTable WHERE SubjectName = 'CASH'", db::Dialect::Sqlite);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.value(0).toInt(), 1);
}

// A bill's lines are found through the IndexID index, in the template and in a
// set that lost the indexes once they are ensured; a set without one of the
// tables is no error.
TEST(Schema, BillLinesAreLookedUpThroughTheirIndex)
{
    // The five bill line tables, each expected to have an index named after the table with
    // _IndexID appended.
    const char* const tables[] = {"BillStock", "BillSale", "ExistList", "BillMoney", "AccountTable"};
    // Returns the detail text, column 3, of the plan's first row, or an empty string when there is
    // no row.
    auto plan = [](db::Connection& c, const QString& table) {
        db::Statement s = c.prepare("EXPLAIN QUERY PLAN SELECT * FROM \"" + table + "\" WHERE IndexID = 1",
                                    db::Dialect::Sqlite);
        return s.step() ? s.value(3).toString() : QString();
    };
    testsupport::ProgramFolder folder;
    db::Connection c;
    c.open(folder.newAccountSet());
    for (const char* table : tables)
        EXPECT_EQ(plan(c, table), QStringLiteral("SEARCH %1 USING INDEX %1_IndexID (IndexID=?)").arg(table));

    for (const char* table : tables)
        c.exec(QStringLiteral("DROP INDEX %1_IndexID").arg(table), db::Dialect::Sqlite);
    // With the indexes dropped and BillMoney gone, a lookup by IndexID falls back to a full scan.
    c.exec("DROP TABLE BillMoney", db::Dialect::Sqlite);
    EXPECT_EQ(plan(c, "BillStock"), "SCAN BillStock");
    // The second call shows the function can be repeated. The missing BillMoney is passed over
    // while the other four tables get their indexes back.
    EnsureBillLineIndexes(c);
    EnsureBillLineIndexes(c);
    for (const char* table : tables)
        if (QLatin1String(table) != QLatin1String("BillMoney")) {
            EXPECT_EQ(plan(c, table), QStringLiteral("SEARCH %1 USING INDEX %1_IndexID (IndexID=?)").arg(table));
        }
}
