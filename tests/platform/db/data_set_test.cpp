/*
 * Exercises DataSet, a scrollable, editable buffer of rows read by a query on a Connection. It
 * checks field kinds taken from declared column types or from the values, navigation with bof, eof
 * and record numbers, bookmarks and locate, and posts written at once or held in batch mode until
 * applied. It also covers per-column value conversion, filters, calculated fields, events, view
 * notifications and requery. DataSetTest's SetUp builds three small tables in a new account set,
 * so each fixture test starts from the same three wares, two stock rows and two settings.
 */
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using db::DataSet;
using db::DataSetState;
using db::DbError;
using db::Dialect;
using db::FieldKind;
using db::LockType;

namespace {

// An account set with a goods table of every field kind, a stock table that
// joins it, and a settings table without ID.
class DataSetTest : public ::testing::Test {
protected:
    // One multi-statement exec builds the tables. Pen, Ink and Paper get IDs 1, 2 and 3, and Paper
    // has no Made date. Declared types such as MONEY REAL, YESNO INTEGER and DECIMAL(19,4) are
    // what DataSet maps to Currency, Boolean and Bcd.
    void SetUp() override
    {
        conn.open(folder.newAccountSet());
        conn.exec(R"(
            CREATE TABLE TestWare (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE,
              Code TEXT COLLATE NOCASE NOT NULL DEFAULT '', Price MONEY REAL DEFAULT 0, Qty INTEGER DEFAULT 0,
              Small SMALLINT DEFAULT 0, Rate DOUBLE DEFAULT 0, Amount DECIMAL(19,4) DEFAULT 0,
              Active YESNO INTEGER NOT NULL DEFAULT 0, Made DATE, Stamp DATETIME, Memo MEMO, Pic BLOB);
            CREATE TABLE TestStock (ID INTEGER PRIMARY KEY AUTOINCREMENT, WareID INTEGER, Number DOUBLE DEFAULT 0);
            CREATE TABLE TestIni (sName TEXT COLLATE NOCASE, sValue TEXT COLLATE NOCASE);
            INSERT INTO TestWare (Name, Code, Price, Qty, Made) VALUES ('Pen', 'P1', 2.5, 10, '2024-01-05');
            INSERT INTO TestWare (Name, Code, Price, Qty, Made) VALUES ('Ink', 'I1', 12, 3, '2024-02-01');
            INSERT INTO TestWare (Name, Code, Price, Qty, Made) VALUES ('Paper', 'A4', 30, 0, NULL);
            INSERT INTO TestStock (WareID, Number) VALUES (1, 5), (2, 7);
            INSERT INTO TestIni (sName, sValue) VALUES ('Period', '3'), ('OutOrder', '1');)",
                  Dialect::Sqlite);
    }

    void openWares(DataSet& ds, const QString& where = QString())
    {
        // where is spliced in before ORDER BY ID, so it must begin with a space, as " WHERE ID <
        // 0" does; no dialect argument is passed.
        ds.open("SELECT * FROM TestWare" + where + " ORDER BY ID");
    }

    QVariant stored(const QString& sql)
    {
        db::Statement s = conn.prepare(sql, Dialect::Sqlite);
        return s.step() ? s.value(0) : QVariant();
    }

    QStringList names(DataSet& ds, const QString& field = "Name")
    {
        // textAt takes a row index counted from 0 rather than using the current row, and
        // recordCount covers only the rows a filter lets through, so names lists exactly the
        // visible rows.
        QStringList list;
        for (int row = 0; row < ds.recordCount(); ++row)
            list << ds.textAt(row, ds.fieldByName(field).index());
        return list;
    }

    testsupport::ProgramFolder folder;
    db::Connection conn;
};

}  // namespace

TEST(FieldKind, FromDeclaredTypes)
{
    const struct {
        const char* declared;
        FieldKind kind;
    } cases[] = {
        {"YESNO INTEGER", FieldKind::Boolean}, {"MONEY REAL", FieldKind::Currency},
        {"CURRENCY", FieldKind::Currency},     {"DECIMAL(19,4)", FieldKind::Bcd},
        {"TEXT(50)", FieldKind::String},       {"varchar(20)", FieldKind::String},
        {"DOUBLE PRECISION", FieldKind::Float}, {"BIT", FieldKind::Boolean},
        {"DATE", FieldKind::Date},             {"DATETIME", FieldKind::DateTime},
        {"SMALLINT", FieldKind::SmallInt},     {"INTEGER", FieldKind::Integer},
        {"COUNTER", FieldKind::AutoInc},       {"MEMO", FieldKind::Memo},
        {"", FieldKind::Unknown},              {"WHATEVER", FieldKind::Unknown},
    };
    // kindFromDeclaredType judges the declared text loosely: a size suffix such as TEXT(50) and
    // lower case still give String, and DOUBLE PRECISION gives Float. An empty or unknown
    // declaration gives Unknown.
    for (const auto& c : cases)
        EXPECT_EQ(db::kindFromDeclaredType(c.declared), c.kind) << c.declared;
}

TEST_F(DataSetTest, FieldKindsFromDeclaredTypesAndValues)
{
    DataSet ds(conn);
    openWares(ds);
    const struct {
        const char* field;
        FieldKind kind;
    } declared[] = {
        {"ID", FieldKind::AutoInc},     {"Name", FieldKind::String},    {"Price", FieldKind::Currency},
        {"Qty", FieldKind::Integer},    {"Small", FieldKind::SmallInt}, {"Rate", FieldKind::Float},
        {"Amount", FieldKind::Bcd},     {"Active", FieldKind::Boolean}, {"Made", FieldKind::Date},
        {"Stamp", FieldKind::DateTime}, {"Memo", FieldKind::Memo},      {"Pic", FieldKind::Blob},
    };
    // For table columns the kind follows the declaration, so ID declared INTEGER PRIMARY KEY
    // AUTOINCREMENT is AutoInc and Pic declared BLOB is Blob.
    for (const auto& c : declared)
        EXPECT_EQ(ds.fieldByName(c.field).kind(), c.kind) << c.field;

    // Computed columns have no declaration, so their kind is judged from the values. Qty*2 is
    // Integer and Price/4 is Float. A text that parses as a date and time is DateTime, while one
    // with month 13 stays String. An all-null column is Unknown, and & joins text in this dialect,
    // since Loud comes out as String.
    ds.open("SELECT Qty * 2 AS Twice, Price / 4 AS Quarter, Name & '!' AS Loud, "
            "(SELECT Max(Made) FROM TestWare) AS Latest, Null AS Empty, ID + 0 AS N, "
            "IIf(ID = 1, '2024-01-05 08:30:00', '2024-02-01') AS Moment, "
            "IIf(ID = 1, '2024-01-05', '2024-13-01') AS NotDate FROM TestWare");
    const struct {
        const char* field;
        FieldKind kind;
    } derived[] = {{"Twice", FieldKind::Integer}, {"Quarter", FieldKind::Float}, {"Loud", FieldKind::String},
                   {"Latest", FieldKind::Date},   {"Empty", FieldKind::Unknown}, {"N", FieldKind::Integer},
                   {"Moment", FieldKind::DateTime}, {"NotDate", FieldKind::String}};
    for (const auto& c : derived)
        EXPECT_EQ(ds.fieldByName(c.field).kind(), c.kind) << c.field;
    EXPECT_TRUE(ds.fieldByName("Twice").originTable().isEmpty());
    // fieldByName throws for an unknown name, while findField returns nullptr, so findField is the
    // way to probe for a field without an exception.
    EXPECT_THROW(ds.fieldByName("Missing"), DbError);
    EXPECT_EQ(ds.findField("missing"), nullptr);
}

TEST_F(DataSetTest, NavigationEdges)
{
    DataSet ds(conn);
    // An empty result is bof and eof at once with recNo 0. Its fields read as null, and next and
    // last do nothing.
    openWares(ds, " WHERE ID < 0");
    EXPECT_TRUE(ds.bof() && ds.eof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.fieldByName("Name").isNull());
    ds.next();
    ds.last();
    EXPECT_TRUE(ds.bof() && ds.eof());

    openWares(ds);
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    QStringList walked;
    for (ds.first(); !ds.eof(); ds.next())
        walked << ds.fieldByName("Name").asString();
    EXPECT_EQ(walked, QStringList({"Pen", "Ink", "Paper"}));
    EXPECT_EQ(ds.recNo(), 3);  // Next past the end stays on the last row

    ds.prior();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_FALSE(ds.eof() || ds.bof());
    ds.first();
    // prior on the first row sets bof without moving, so recNo stays 1.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_FALSE(ds.bof());
    ds.setRecNo(2);
    EXPECT_EQ(ds.fieldByName("Name").asString(), "Ink");
    // setRecNo ignores numbers outside 1 to recordCount, both 9 and 0, so the row stays on 2.
    ds.setRecNo(9);
    ds.setRecNo(0);
    EXPECT_EQ(ds.recNo(), 2);

    int scrolls = 0;
    // afterScroll fires only when the row actually changes: from row 2 the first next moves to 3,
    // and the second hits eof and counts nothing.
    ds.afterScroll = [&](DataSet&) { ++scrolls; };
    ds.next();
    ds.next();  // already at the end: no scroll
    EXPECT_EQ(scrolls, 1);
}

TEST_F(DataSetTest, BookmarksAndLocate)
{
    DataSet ds(conn);
    openWares(ds);
    ds.setRecNo(2);
    // A bookmark follows its row across moves. While a filter hides that row the bookmark is
    // invalid and gotoBookmark throws; it becomes valid again once the filter is lifted.
    const db::Bookmark ink = ds.bookmark();
    ds.last();
    ds.gotoBookmark(ink);
    EXPECT_EQ(ds.fieldByName("Name").asString(), "Ink");
    ds.setFilter("Name <> 'Ink'");
    ds.setFiltered(true);
    EXPECT_FALSE(ds.bookmarkValid(ink));
    EXPECT_THROW(ds.gotoBookmark(ink), DbError);
    ds.setFiltered(false);
    EXPECT_TRUE(ds.bookmarkValid(ink));

    using db::LocateOption;
    // Each locate starts from Ink at row 2, and a miss must leave that row current. Without
    // options the match is whole and case sensitive, even though Name is NOCASE in the table. A
    // text "3" matches the number 3, a non-numeric text matches nothing, a null value finds
    // Paper's null Made, and several fields must all match.
    const struct {
        QStringList fields;
        QVariantList values;
        db::LocateOptions options;
        const char* found;  // nullptr: not found, the current row kept
    } cases[] = {
        {{"Name"}, {"Ink"}, {}, "Ink"},
        {{"Name"}, {"ink"}, {}, nullptr},
        {{"Name"}, {"ink"}, LocateOption::CaseInsensitive, "Ink"},
        {{"Name"}, {"Pa"}, LocateOption::PartialKey, "Paper"},
        {{"Name"}, {"pa"}, LocateOption::PartialKey | LocateOption::CaseInsensitive, "Paper"},
        {{"Qty"}, {"3"}, {}, "Ink"},  // a text value for a number field
        {{"Price"}, {12}, {}, "Ink"},
        {{"Made"}, {QDate(2024, 1, 5)}, {}, "Pen"},
        {{"Made"}, {QVariant()}, {}, "Paper"},  // NULL matches NULL
        {{"Qty"}, {"many"}, {}, nullptr},
        {{"Name", "Qty"}, {"Pen", 3}, {}, nullptr},
        {{"Name", "Qty"}, {"Paper", 0}, {}, "Paper"},
    };
    for (const auto& c : cases) {
        ds.setRecNo(2);
        const bool found = ds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr) << c.fields.join(",").toStdString();
        EXPECT_EQ(ds.fieldByName("Name").asString(), QString(c.found ? c.found : "Ink"))
            << c.fields.join(",").toStdString();
    }

    // Deleting the bookmarked row makes its bookmark invalid.
    ds.gotoBookmark(ink);
    ds.deleteRecord();
    EXPECT_FALSE(ds.bookmarkValid(ink));
}

TEST_F(DataSetTest, PostWritesAtOnceAndReadsTheNewRowBack)
{
    DataSet ds(conn);
    openWares(ds);
    // In the default lock type post writes to the table at once, and the state returns to Browse.
    ds.edit();
    ds.fieldByName("Name").setValue("Pencil");
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.post();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(stored("SELECT Name FROM TestWare WHERE ID = 1"), "Pencil");

    // The appended row becomes record 4. After post it holds the ID SQLite assigned and the
    // table's defaults, such as Qty 0, read back from the table rather than left null.
    ds.append();
    ds.fieldByName("Name").setValue("Glue");
    ds.post();
    EXPECT_EQ(ds.recNo(), 4);
    const qlonglong id = ds.fieldByName("ID").asInteger();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(ds.fieldByName("Qty").value(), QVariant(qlonglong(0)));  // the table's default
    EXPECT_EQ(stored("SELECT Name FROM TestWare WHERE ID = 4"), "Glue");

    // The new row can be edited and deleted by the ID it received.
    ds.edit();
    ds.fieldByName("Qty").setValue(7);
    ds.post();
    EXPECT_EQ(stored("SELECT Qty FROM TestWare WHERE ID = 4"), 7);
    ds.deleteRecord();
    EXPECT_EQ(stored("SELECT count(*) FROM TestWare"), 3);
    EXPECT_EQ(ds.recordCount(), 3);
    // Deleting the last row leaves record 3, the new last row, current.
    EXPECT_EQ(ds.recNo(), 3);

    // Insert goes before the current row; an AutoNumber is never handed out again.
    ds.setRecNo(2);
    // insert places the new row before the current one in the buffer, so Clip shows second
    // although its ID is 5. ID 4 went to Glue, which was then deleted, and AUTOINCREMENT does not
    // hand it out again.
    ds.insert();
    ds.fieldByName("Name").setValue("Clip");
    ds.post();
    EXPECT_EQ(names(ds), QStringList({"Pencil", "Clip", "Ink", "Paper"}));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 5);
    // An AutoInc field refuses setValue even while the row is being edited.
    EXPECT_THROW(ds.fieldByName("ID").setValue(9), DbError);
    EXPECT_THROW(ds.fieldByName("Name").setValue("x"), DbError);  // not editing
}

TEST_F(DataSetTest, TextsAndBlobsReadAsTheDatabaseHoldsThem)
{
    // Text that is not UTF-8 reads with replacement characters, a NUL stays in
    // the text, a blob of the same bytes stays bytes; a changed text reads
    // back, and the row it was copied from keeps its own.
    DataSet ds(conn);
    ds.open("SELECT CAST(x'61ff62' AS TEXT) AS Bad, CAST(x'610062' AS TEXT) AS Nul, x'610062' AS Raw, "
            "Name FROM TestWare ORDER BY ID",
            Dialect::Sqlite);
    // The expectations use QString::fromUtf8 on the same bytes, so the invalid byte must become
    // exactly the replacement character Qt's decoder produces.
    EXPECT_EQ(ds.valueAt(0, 0), QVariant(QString::fromUtf8("a\xff" "b")));
    EXPECT_EQ(ds.valueAt(0, 1), QVariant(QString::fromUtf8("a\0b", 3)));
    EXPECT_EQ(ds.valueAt(0, 1).toString().size(), 3);
    EXPECT_EQ(ds.valueAt(0, 2), QVariant(QByteArray("a\0b", 3)));
    EXPECT_EQ(ds.valueAt(0, 2).typeId(), QMetaType::QByteArray);

    openWares(ds);
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName("Name").setValue(QStringLiteral("墨水 Ink"));
    EXPECT_EQ(ds.fieldByName("Name").asString(), QStringLiteral("墨水 Ink"));
    ds.post();
    ds.setRecNo(3);
    ds.edit();
    ds.fieldByName("Name").setValue(QStringLiteral("墨水 Ink"));
    // cancel drops the unposted edit of row 3, while row 2 keeps its posted text both in the
    // buffer and in the table.
    ds.cancel();
    EXPECT_EQ(names(ds), QStringList({"Pen", QStringLiteral("墨水 Ink"), "Paper"}));
    EXPECT_EQ(stored("SELECT Name FROM TestWare WHERE ID = 2"), QStringLiteral("墨水 Ink"));
}

TEST_F(DataSetTest, ValuesAreConvertedForTheirColumns)
{
    DataSet ds(conn);
    openWares(ds);
    // Each case posts one value to Pen and checks both the table and the field. Dates are stored
    // as ISO text, and a midnight DATETIME shrinks to its date. Empty text becomes NULL except in
    // Name. Boolean stores -1, true or "True" as 1 and null as 0. Currency and Bcd round to four
    // decimals half away from zero, so -1.00005 becomes -1.0001, while Float keeps every digit.
    const struct {
        const char* field;
        QVariant value;
        QVariant stored;  // as the table holds it
    } cases[] = {
        {"Made", "2024/3/9", "2024-03-09"},
        {"Made", QDate(2024, 3, 9), "2024-03-09"},
        {"Made", QDateTime(QDate(2024, 3, 9), QTime(8, 5, 0)), "2024-03-09 08:05:00"},
        {"Stamp", "2024-03-09 00:00:00", "2024-03-09"},
        {"Made", "", QVariant()},
        {"Qty", "", QVariant()},
        {"Qty", " 12 ", qlonglong(12)},
        {"Price", "", QVariant()},
        {"Active", -1, qlonglong(1)},
        {"Active", 1, qlonglong(1)},
        {"Active", true, qlonglong(1)},
        {"Active", "True", qlonglong(1)},
        {"Active", "-1", qlonglong(1)},
        {"Active", "False", qlonglong(0)},
        {"Active", 0, qlonglong(0)},
        {"Active", QVariant(), qlonglong(0)},
        {"Price", 1.23456, 1.2346},
        {"Price", "2.00005", 2.0001},
        {"Amount", -1.00005, -1.0001},
        {"Rate", 1.23456, 1.23456},
        {"Name", "", ""},
    };
    for (const auto& c : cases) {
        ds.first();
        ds.edit();
        ds.fieldByName(c.field).setValue(c.value);
        ds.post();
        const QVariant value = stored(QString("SELECT %1 FROM TestWare WHERE ID = 1").arg(c.field));
        EXPECT_EQ(value, c.stored) << c.field << " <- " << c.value.toString().toStdString() << " stored "
                                   << value.toString().toStdString();
        EXPECT_EQ(ds.fieldByName(c.field).value(), c.stored) << c.field;
    }

    ds.edit();
    // Values that cannot convert throw at setValue, before any post: a word for Qty, 30 February
    // for Made and "perhaps" for Active.
    for (const auto& [field, bad] : {std::pair{"Qty", "many"}, {"Made", "2024-02-30"}, {"Active", "perhaps"}})
        EXPECT_THROW(ds.fieldByName(field).setValue(bad), DbError) << field;
    ds.cancel();

    // setRecNo counts from 1 while textAt counts rows from 0, so textAt(1, …) reads Ink while Pen
    // is current. Pen's last cases left Active null, which reads "False", and Price 2.0001.
    ds.setRecNo(1);
    EXPECT_FALSE(ds.fieldByName("Made").asDate().isValid());  // set to "" last
    EXPECT_EQ(ds.textAt(1, ds.fieldByName("Made").index()), "2024-02-01");
    EXPECT_EQ(ds.fieldByName("Active").asString(), "False");
    EXPECT_EQ(ds.fieldByName("Price").asString(), "2.0001");
    EXPECT_THROW(ds.fieldByName("Code").asFloat(), DbError);  // "P1" is no number
}

TEST_F(DataSetTest, JoinWritesOnlyTheUpdateTable)
{
    DataSet ds(conn);
    ds.open("SELECT S.ID, S.WareID, S.Number, W.Name FROM TestStock AS S "
            "INNER JOIN TestWare AS W ON W.ID = S.WareID ORDER BY S.ID");
    ds.edit();
    ds.fieldByName("Number").setValue(9);
    // The refused post leaves the data set in Edit, so the change can still be cancelled or
    // retried.
    EXPECT_THROW(ds.post(), DbError);  // two tables and none named
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.cancel();

    // With TestStock as the update table only its columns are written. Name from the joined table
    // changes in the buffer alone, so the row shows the edit while TestWare keeps Pen.
    ds.setUpdateTable("TestStock");
    ds.edit();
    ds.fieldByName("Number").setValue(9);
    ds.fieldByName("Name").setValue("Shown only");
    ds.post();
    EXPECT_EQ(stored("SELECT Number FROM TestStock WHERE ID = 1"), 9.0);
    EXPECT_EQ(stored("SELECT Name FROM TestWare WHERE ID = 1"), "Pen");
    EXPECT_EQ(ds.fieldByName("Name").asString(), "Shown only");

    ds.append();
    ds.fieldByName("WareID").setValue(3);
    ds.fieldByName("Name").setValue("Paper");
    ds.post();
    // The appended stock row gets ID 3 from TestStock's own sequence, after its two rows.
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);
    EXPECT_EQ(stored("SELECT WareID FROM TestStock WHERE ID = 3"), 3);

    // A grouped query written through its update table, as the batch picker does.
    ds.open("SELECT WS.ID, W.Name, WS.Number, Sum(WS.Number*W.Price) AS SumTotal FROM TestWare AS W "
            "INNER JOIN TestStock AS WS ON W.ID = WS.WareID GROUP BY WS.ID, W.Name, WS.Number ORDER BY WS.ID");
    ds.setUpdateTable("TestStock");
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName("Number").setValue(1.5);
    // SumTotal is computed, so setting it changes only the buffer, while Number reaches the
    // TestStock row with ID 2.
    ds.fieldByName("SumTotal").setValue(0);
    ds.post();
    EXPECT_EQ(stored("SELECT Number FROM TestStock WHERE ID = 2"), 1.5);
}

TEST_F(DataSetTest, TableWithoutIdIsKeyedByRowid)
{
    DataSet ds(conn);
    // TestIni has no ID column, so writes find their row by SQLite's rowid. Two posts in a row and
    // an edit right after an append reach the right rows, as the concatenated table shows.
    ds.open("SELECT sName, sValue FROM TestIni ORDER BY sName");
    ASSERT_TRUE(ds.locate("sName", "Period"));
    ds.edit();
    ds.fieldByName("sValue").setValue("4");
    ds.post();
    ds.edit();
    ds.fieldByName("sValue").setValue("5");
    ds.post();
    ds.append();
    ds.fieldByName("sName").setValue("New");
    ds.post();
    ds.edit();
    ds.fieldByName("sValue").setValue("x");
    ds.post();
    EXPECT_EQ(stored("SELECT group_concat(sName || '=' || ifnull(sValue, ''), ';') FROM "
                     "(SELECT * FROM TestIni ORDER BY sName)"),
              "New=x;OutOrder=1;Period=5");
    ds.first();
    ds.deleteRecord();
    EXPECT_EQ(stored("SELECT count(*) FROM TestIni"), 2);
}

TEST_F(DataSetTest, FailedPostThrowsAndKeepsTheRow)
{
    DataSet ds(conn);
    openWares(ds);
    ds.append();
    ds.fieldByName("Name").setValue("Tape");
    ds.fieldByName("Code").setValue(QVariant());  // NOT NULL
    // A refused insert keeps the Insert state and the typed values, so the caller can set Code and
    // post again, and only one Tape row results.
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds.fieldByName("Name").asString(), "Tape");
    ds.fieldByName("Code").setValue("T1");
    ds.post();
    EXPECT_EQ(stored("SELECT count(*) FROM TestWare WHERE Name = 'Tape'"), 1);

    // The row was deleted behind the data set's back.
    ds.first();
    // With Pen's row gone from the table, the update finds nothing and throws rather than passing
    // silently; the data set stays in Edit, and cancel restores the Qty of 10 that was read.
    conn.exec("DELETE FROM TestWare WHERE ID = 1", Dialect::Sqlite);
    ds.edit();
    ds.fieldByName("Qty").setValue(1);
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("Qty").asInteger(), 10);

    // beforePost can stop the post.
    ds.beforePost = [](DataSet& d) {
        if (d.fieldByName("Qty").asInteger() < 0)
            throw DbError("negative");
    };
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName("Qty").setValue(-1);
    // beforePost runs before anything is written; its exception aborts the post, keeps Edit and
    // leaves Qty at 3 in the table.
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(stored("SELECT Qty FROM TestWare WHERE ID = 2"), 3);

    // A failed open leaves the data set closed, and open refuses a statement that is not a query
    // without running it.
    EXPECT_THROW(ds.open("SELECT * FROM NoSuchTable"), DbError);
    EXPECT_FALSE(ds.isOpen());
    EXPECT_THROW(ds.open("SELECT Name FROM TestWare WHERE"), DbError);
    EXPECT_THROW(ds.open("DELETE FROM TestWare", Dialect::Sqlite), DbError);  // not a query: not run
    EXPECT_EQ(stored("SELECT count(*) FROM TestWare"), 3);
    EXPECT_FALSE(ds.isOpen());
}

TEST_F(DataSetTest, BatchHoldsChangesUntilApplied)
{
    DataSet ds(conn);
    // In Batch mode posts and deletes stay in the buffer until applyUpdates, and the table keeps
    // its old values meanwhile.
    ds.setLockType(LockType::Batch);
    openWares(ds);
    ds.edit();
    ds.fieldByName("Qty").setValue(11);
    ds.post();
    ds.next();
    ds.edit();
    ds.fieldByName("Qty").setValue(33);
    ds.post();
    ds.deleteRecord();  // Ink, edited before
    ds.append();
    ds.fieldByName("Name").setValue("Glue");
    ds.post();
    ds.append();
    ds.fieldByName("Name").setValue("Gone");
    ds.post();
    ds.deleteRecord();  // a held insert just disappears
    EXPECT_TRUE(ds.hasPendingUpdates());
    EXPECT_EQ(stored("SELECT group_concat(Name || Qty) FROM TestWare"), "Pen10,Ink3,Paper0");
    // the held deletion shows its values as read, not as edited before
    EXPECT_EQ(ds.heldDeletions("ID"), QVariantList{2});
    // Ink was edited to 33 before its deletion, yet heldDeletions reports 3, and the dropped held
    // insert is not listed at all.
    EXPECT_EQ(ds.heldDeletions("Qty").value(0).toInt(), 3);
    EXPECT_EQ(ds.heldDeletions("Qty").size(), 1);

    // cancelUpdates discards every held change and restores the rows as they were read.
    ds.cancelUpdates();
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_TRUE(ds.heldDeletions("ID").isEmpty());
    EXPECT_EQ(names(ds), QStringList({"Pen", "Ink", "Paper"}));
    EXPECT_EQ(names(ds, "Qty"), QStringList({"10", "3", "0"}));

    ds.first();
    ds.edit();
    ds.fieldByName("Qty").setValue(11);
    ds.next();
    ds.deleteRecord();
    ds.append();
    ds.fieldByName("Name").setValue("Glue");
    ds.applyUpdates();  // posts the pending insert first
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_EQ(stored("SELECT group_concat(Name || Qty) FROM TestWare"), "Pen11,Paper0,Glue0");
    // The data set ends on Glue, the applied insert, which received ID 4.
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 4);

    // All or nothing: one refused row leaves the table and the held changes as they were.
    ds.first();
    ds.edit();
    ds.fieldByName("Qty").setValue(12);
    ds.post();
    ds.last();
    ds.edit();
    ds.fieldByName("Code").setValue(QVariant());
    ds.post();
    EXPECT_THROW(ds.applyUpdates(), DbError);
    EXPECT_TRUE(ds.hasPendingUpdates());
    EXPECT_EQ(stored("SELECT Qty FROM TestWare WHERE ID = 1"), 11);
    ds.edit();
    ds.fieldByName("Code").setValue("G");
    ds.post();
    ds.applyUpdates();
    EXPECT_EQ(stored("SELECT Qty FROM TestWare WHERE ID = 1"), 12);
}

// A row differs from what was read by its values: exactly, or at the decimals
// a caller names per field, rounded half away from zero without the binary
// error (1.005 reckoned as 1.0050000000000001 rounds as 1.005 does).
TEST_F(DataSetTest, ARowDiffersExactlyOrAtTheDecimalsNamedPerField)
{
    // Each case edits Pen's Rate, read as 22.74, and asks rowDiffers with decimals named for Rate
    // only, where -1 means an exact comparison. 3*7.58 is not exactly the double 22.74, yet at two
    // decimals it rounds to 22.74. 22.744 stays 22.74, while 22.745 rounds away from zero to
    // 22.75.
    conn.exec("UPDATE TestWare SET Rate = 22.74, Qty = 3 WHERE ID = 1", Dialect::Sqlite);
    const struct {
        double rate;
        int decimals;
        bool differs;
    } cases[] = {
        {22.74, -1, false},   {3 * 7.58, -1, true},  {3 * 7.58, 2, false}, {22.744, 2, false},
        {22.745, 2, true},    {22.75, 2, true},      {22.74004, 4, false}, {22.7401, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " at " << c.decimals);
        DataSet ds(conn);
        openWares(ds);
        ds.edit();
        ds.fieldByName("Rate").setValue(c.rate);
        EXPECT_EQ(ds.rowDiffers(0, [&](const QString& field) { return field == "Rate" ? c.decimals : -1; }),
                  c.differs);
        // Without a decimals function every field is compared exactly, so any rate other than
        // 22.74 differs.
        EXPECT_EQ(ds.rowDiffers(0), c.rate != 22.74);  // none named: exactly
    }
    conn.exec("UPDATE TestWare SET Rate = 1.005 WHERE ID = 2", Dialect::Sqlite);
    DataSet ds(conn);
    openWares(ds);
    ds.next();
    ds.edit();
    ds.fieldByName("Rate").setValue(1.0050000000000001);
    // Even with two decimals named for every field, Rate still counts as unchanged; once Qty goes
    // from 3 to 4, the row differs.
    EXPECT_FALSE(ds.rowDiffers(1, [](const QString&) { return 2; }));
    ds.fieldByName("Qty").setValue(4);
    EXPECT_TRUE(ds.rowDiffers(1, [](const QString&) { return 2; }));
}

TEST_F(DataSetTest, ReadOnlyRefusesChanges)
{
    DataSet ds(conn);
    // ReadOnly refuses edit, append and delete by throwing, and the state stays Browse.
    ds.setLockType(LockType::ReadOnly);
    openWares(ds);
    EXPECT_THROW(ds.edit(), DbError);
    EXPECT_THROW(ds.append(), DbError);
    EXPECT_THROW(ds.deleteRecord(), DbError);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

TEST_F(DataSetTest, CalculatedFieldsAndEvents)
{
    DataSet ds(conn);
    // A calculated field must be added while the data set is closed. onCalcFields fills Total for
    // each row as it is read, so Pen shows 10*2.5 = 25, Ink 3*12 = 36 and Paper 0.
    ds.addCalculatedField("Total", FieldKind::Currency);
    ds.onCalcFields = [](DataSet& d) {
        d.fieldByName("Total").setValue(d.fieldByName("Qty").asFloat() * d.fieldByName("Price").asFloat());
    };
    ds.onNewRecord = [](DataSet& d) { d.fieldByName("Code").setValue("NEW"); };
    QStringList posted;
    ds.afterPost = [&](DataSet& d) { posted << d.fieldByName("Name").asString(); };
    openWares(ds);
    EXPECT_TRUE(ds.fieldByName("Total").isCalculated());
    EXPECT_EQ(names(ds, "Total"), QStringList({"25", "36", "0"}));
    ds.edit();
    ds.fieldByName("Qty").setValue(4);
    EXPECT_EQ(ds.fieldByName("Total").asFloat(), 10.0);  // recalculated as the value changes
    ds.post();
    ds.append();
    EXPECT_EQ(ds.fieldByName("Code").asString(), "NEW");
    // onNewRecord presets Code without marking the row modified, so leaving the untouched row
    // drops it and the count stays 3.
    EXPECT_FALSE(ds.isModified());
    ds.next();  // an untouched new row is dropped when leaving it
    EXPECT_EQ(ds.recordCount(), 3);
    ds.append();
    ds.fieldByName("Name").setValue("Glue");
    ds.post();
    EXPECT_EQ(stored("SELECT Code FROM TestWare WHERE Name = 'Glue'"), "NEW");
    // afterPost ran for the edit of Pen and the insert of Glue, not for the dropped row.
    EXPECT_EQ(posted, QStringList({"Pen", "Glue"}));

    // This handler writes Qty, which is no calculated field, so any change that triggers a
    // recalculation throws.
    ds.onCalcFields = [](DataSet& d) { d.fieldByName("Qty").setValue(1); };
    ds.edit();
    EXPECT_THROW(ds.fieldByName("Name").setValue("x"), DbError);  // only calculated fields in OnCalcFields
    ds.cancel();
    EXPECT_THROW(ds.addCalculatedField("Extra", FieldKind::String), DbError);  // only while closed
    ds.close();
    // A calculated field may not share its name with a query column; the clash is only detected
    // when the query opens.
    ds.addCalculatedField("Name", FieldKind::String);
    ds.onCalcFields = nullptr;
    EXPECT_THROW(openWares(ds), DbError);  // "Name" is now both a calculated and a query field
}

TEST_F(DataSetTest, FilterHidesRowsThatDoNotMatch)
{
    DataSet ds(conn);
    openWares(ds);
    // Filter text uses * as the Like wildcard and # around dates. and binds tighter than or, so
    // the third case reads Price > 5 or (Qty = 10 and Name = 'Paper'). Price>'5' compares the text
    // as a number, and Like on a number or a date compares its text.
    const struct {
        const char* filter;
        QStringList names;
    } cases[] = {
        {"Name Like '*p*'", {"Pen", "Paper"}},
        {"Name Like '*p*' and Price>'5'", {"Paper"}},
        {"Price > 5 or Qty = 10 and Name = 'Paper'", {"Ink", "Paper"}},
        {"(Price > 5 or Qty = 10) and Name = 'Paper'", {"Paper"}},
        {"Qty Like '3'", {"Ink"}},
        {"Made >= #2024-01-31#", {"Ink"}},
        {"Made Like '2024-01-05'", {"Pen"}},
        {"ID = 5", {}},
        {"", {"Pen", "Ink", "Paper"}},
    };
    ds.setFiltered(true);
    for (const auto& c : cases) {
        ds.setFilter(c.filter);
        EXPECT_EQ(names(ds), c.names) << c.filter;
        EXPECT_EQ(ds.recordCount(), c.names.size());
        // After each new filter the first visible row becomes current, or recNo is 0 when nothing
        // matches.
        EXPECT_EQ(ds.recNo(), c.names.isEmpty() ? 0 : 1);
    }

    ds.setFilter("Name Like '*p*'");
    // setFiltered switches the same filter text off and on without entering it again.
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 3);
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    // The refused texts are a text compared with a number, an unclosed pattern, an unknown field,
    // and wildcards in Like on a number field.
    for (const char* bad : {"Price > 'cheap'", "Name Like '*p", "Missing = 1", "Qty Like '*3*'"}) {
        // A refused text leaves the filter in force.
        EXPECT_THROW(ds.setFilter(bad), DbError) << bad;
        EXPECT_EQ(ds.filter(), "Name Like '*p*'");
        EXPECT_EQ(ds.recordCount(), 2) << bad;
    }

    // Set before opening, applied at open.
    ds.close();
    // A filter set while closed is applied at open and stays in force through requery.
    ds.setFilter("Qty > 0");
    openWares(ds);
    EXPECT_EQ(names(ds), QStringList({"Pen", "Ink"}));
    ds.requery();
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DataSetTest, NotifiesViewsUnlessDisabled)
{
    DataSet ds(conn);
    openWares(ds);
    QStringList seen;
    // Row signals carry indexes counted from 0, so next from the first row reports current 1. The
    // state numbers come out as Browse 1, Edit 2 and Insert 3. post reports its row changed both
    // before and after the return to Browse, and a cancelled append removes its row and moves back
    // to index 2.
    QObject::connect(&ds, &DataSet::rowInserted, [&](int row) { seen << QString("inserted %1").arg(row); });
    QObject::connect(&ds, &DataSet::rowRemoved, [&](int row) { seen << QString("removed %1").arg(row); });
    QObject::connect(&ds, &DataSet::rowChanged, [&](int row) { seen << QString("changed %1").arg(row); });
    QObject::connect(&ds, &DataSet::currentRowChanged, [&](int row) { seen << QString("current %1").arg(row); });
    QObject::connect(&ds, &DataSet::dataReset, [&] { seen << "reset"; });
    QObject::connect(&ds, &DataSet::stateChanged, [&](DataSetState s) { seen << QString("state %1").arg(int(s)); });

    ds.next();
    ds.edit();
    ds.fieldByName("Qty").setValue(1);
    ds.post();
    ds.append();
    ds.cancel();
    EXPECT_EQ(seen, QStringList({"current 1", "state 2", "changed 1", "state 1", "changed 1", "inserted 3",
                                 "current 3", "state 3", "removed 3", "current 2", "state 1"}));

    seen.clear();
    int scrolls = 0;
    ds.afterScroll = [&](DataSet&) { ++scrolls; };
    // disableControls nests, so two calls need two enableControls, and only the outer one emits:
    // everything done in between collapses into one dataReset. Events such as afterScroll still
    // run meanwhile.
    ds.disableControls();
    ds.disableControls();
    ds.first();
    ds.edit();
    ds.fieldByName("Qty").setValue(2);
    ds.post();
    ds.last();
    ds.deleteRecord();
    ds.requery();
    ds.enableControls();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_GE(scrolls, 2);  // events still run
    ds.enableControls();
    EXPECT_EQ(seen, QStringList({"reset"}));
    ds.enableControls();  // unbalanced: nothing
    EXPECT_EQ(seen, QStringList({"reset"}));
}

TEST_F(DataSetTest, RequeryShowsNewDataAndKeepsTheRow)
{
    DataSet ds(conn);
    openWares(ds);
    ds.setRecNo(2);
    const db::Bookmark ink = ds.bookmark();
    // A row with ID 0 sorts first and pushes Ink down to record 3, and the requery also has to
    // show Ink's new Qty.
    conn.exec("UPDATE TestWare SET Qty = 99 WHERE ID = 2; INSERT INTO TestWare (ID, Name) VALUES (0, 'Top')",
              Dialect::Sqlite);
    ds.requery();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.recNo(), 3);  // still on Ink, found by its ID
    EXPECT_EQ(ds.fieldByName("Qty").asInteger(), 99);

    // Opening the query again keeps the bookmarks of rows with the same ID.
    ds.first();
    // The bookmark taken before the new row arrived still finds Ink after the query is opened
    // again, because it is matched by ID.
    openWares(ds);
    ASSERT_TRUE(ds.bookmarkValid(ink));
    ds.gotoBookmark(ink);
    EXPECT_EQ(ds.fieldByName("Name").asString(), "Ink");

    // Without an ID the record number is kept.
    ds.open("SELECT Name FROM TestWare ORDER BY Name");
    ds.setRecNo(2);
    ds.requery();
    EXPECT_EQ(ds.recNo(), 2);
}

TEST_F(DataSetTest, RowValuesArePutBackIntoANewRowWithoutItsID)
{
    DataSet ds(conn);
    ds.setUpdateTable("TestWare");
    openWares(ds);
    ds.append();
    ds.fieldByName("Name").setValue("Clip");
    ds.fieldByName("Code").setValue("C1");
    ds.fieldByName("Price").setValue(0.5);
    ds.post();
    const qint64 stored = ds.fieldByName("ID").asInteger();
    ASSERT_GT(stored, 3);
    // rowValues copies each field's typed value in field order, so its size matches fieldCount.
    const QVariantList typed = db::rowValues(ds);
    ASSERT_EQ(typed.size(), ds.fieldCount());
    // the row went away (a rolled-back save): a new one takes the values, not the ID
    ds.append();
    // putRowValues fills the fresh appended row with those values but leaves ID to the new row, so
    // it cannot collide with the stored one.
    db::putRowValues(ds, typed);
    EXPECT_EQ(ds.fieldByName("Name").asString(), "Clip");
    EXPECT_EQ(ds.fieldByName("Code").asString(), "C1");
    EXPECT_EQ(ds.fieldByName("Price").asFloat(), 0.5);
    EXPECT_NE(ds.fieldByName("ID").asInteger(), stored);
    ds.cancel();
}
