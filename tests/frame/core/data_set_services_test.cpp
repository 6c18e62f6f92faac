// The services that open, walk, copy and save the program's data sets.
#include "account_set_fixture.h"
#include "frame/core/data_set_services.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"

#include <gtest/gtest.h>

using DataSetServices = AccountSetTest;

// Checks the data set helpers against the AccountSetTest fixture's account set, reached through
// data->ADOConnet, with results read back through the fixture's rows helper. Most helpers report
// failure by returning false and leave the data set in a known state, while CopyDataSet throws
// DbError on an unknown field. Several cases also check that the caller's current row and enabled
// controls come back after a helper walks the rows.
TEST_F(DataSetServices, OpenReportsOnlyByResult)
{
    db::DataSet ds(data->ADOConnet);
    EXPECT_TRUE(OpenQuery(ds, "SELECT * FROM Depot"));
    EXPECT_TRUE(ds.isOpen());
    // A failed open returns false and leaves the data set closed instead of throwing.
    EXPECT_FALSE(OpenQuery(ds, "SELECT * FROM NoSuchTable"));
    EXPECT_FALSE(ds.isOpen());
    EXPECT_TRUE(OpenConnQuery(data->ADOConnetLogin, ds, "SELECT * FROM Login"));
    // OpenConnQuery also moves the data set onto the given connection, here the login database.
    EXPECT_EQ(&ds.connection(), &data->ADOConnetLogin);
}

TEST_F(DataSetServices, SaveToTableInsertsUpdatesAndSkips)
{
    sqlite("INSERT INTO Depot (ID, Name, Memo) VALUES (1, 'A', 'old')");
    sqlite("INSERT INTO Depot (ID, Name, Memo) VALUES (2, 'B', 'old')");
    // An in-memory copy of the rows, edited without writing them.
    db::DataSet source(data->ADOConnet);
    // With batch locking the edits below stay in the data set; nothing here writes Depot before
    // SaveToTable.
    source.setLockType(db::LockType::Batch);
    source.open("SELECT ID, Name, Memo FROM Depot ORDER BY ID");
    source.edit();
    source.fieldByName("Memo").setValue("new");  // row 1: updated
    source.post();
    source.next();
    source.edit();
    // An empty Name, the field given last to SaveToTable, skips the whole row, so its memo stays
    // old.
    source.fieldByName("Name").setValue("");  // row 2: skipped, its memo stays
    source.fieldByName("Memo").setValue("lost");
    source.post();
    source.append();
    source.fieldByName("Name").setValue("C's");  // no key: inserted
    source.fieldByName("Memo").setValue("added");
    source.post();
    // The cursor is put on the second row so the save can be seen to bring it back there.
    source.first();
    source.next();

    EXPECT_TRUE(SaveToTable(source, "Depot", "ID", "Name"));
    EXPECT_EQ(rows("SELECT Name, Memo FROM Depot ORDER BY ID"), (QStringList{"A|new", "B|old", "C's|added"}));
    EXPECT_EQ(source.recNo(), 2);  // the caller's row is kept

    // An unknown table gives false.
    EXPECT_FALSE(SaveToTable(source, "NoSuchTable", "ID", ""));
}

TEST_F(DataSetServices, DeleteAllRecords)
{
    for (int i = 0; i < 5; ++i)
        sqlite("INSERT INTO Depot (Name) VALUES ('x')");
    db::DataSet ds(data->ADOConnet);
    // A closed data set gives false.
    EXPECT_FALSE(DeleteAllRecords(ds));
    ds.open("SELECT * FROM Depot");
    EXPECT_TRUE(DeleteAllRecords(ds));
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(rows("SELECT count(*) FROM Depot"), QStringList{"0"});
}

TEST_F(DataSetServices, AppendAndCopyRows)
{
    sqlite("INSERT INTO Depot (ID, TreeParent, Name, Memo) VALUES (7, 3, 'A', 'm')");
    sqlite("INSERT INTO Depot (ID, TreeParent, Name, Memo) VALUES (8, -1, 'B', NULL)");
    db::DataSet source(data->ADOConnet), target(data->ADOConnet);
    source.open("SELECT * FROM Depot ORDER BY ID");
    target.open("SELECT * FROM Depot WHERE ID < 0");
    // Each appended row gets a new ID above 8, while TreeParent, Name and a null Memo are copied
    // as they are.
    AppendDataSet(source, target);
    EXPECT_TRUE(source.eof());
    EXPECT_EQ(rows("SELECT ID > 8, TreeParent, Name, Memo FROM Depot WHERE ID > 8 ORDER BY ID"),
              (QStringList{"1|3|A|m", "1|-1|B|"}));

    db::DataSet kinds(data->ADOConnet);
    kinds.open("SELECT * FROM BaseInfo");
    // The lists are split on commas and trimmed; !CONST takes the value at the same place in the
    // third list, so Mode gets 12 for every row. Source was left at eof, yet both rows arrive.
    CopyDataSet(source, kinds, " Name , !CONST, Memo", "Name1,Mode, Name3", "x, 12 ,y");
    EXPECT_EQ(rows("SELECT Name1, Mode, Name3 FROM BaseInfo ORDER BY Name1"), (QStringList{"A|12|m", "B|12|"}));

    EXPECT_THROW(CopyDataSet(source, kinds, "Name", "NoSuchField", ""), db::DbError);
}

TEST_F(DataSetServices, SaveDataSetPostsAndAppliesBatches)
{
    db::DataSet ds(data->ADOConnet);
    ds.setLockType(db::LockType::Batch);
    ds.open("SELECT * FROM Depot");
    ds.append();
    ds.fieldByName("Name").setValue("held");
    // false only posts the pending row: the state returns to Browse while Depot stays empty; true
    // then applies the batch.
    EXPECT_TRUE(SaveDataSet(ds, false));
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    EXPECT_EQ(rows("SELECT count(*) FROM Depot"), QStringList{"0"});
    EXPECT_TRUE(SaveDataSet(ds, true));
    EXPECT_EQ(rows("SELECT Name FROM Depot"), QStringList{"held"});
}

TEST_F(DataSetServices, JoinFromTheCurrentRow)
{
    for (const char* name : {"a", " b ", "c"})
        sqlite("INSERT INTO Depot (Name, UserCode) VALUES (?, 'u')", {name});
    db::DataSet ds(data->ADOConnet);
    QString f1 = "Name", f2, f3 = "UserCode";
    // On a closed data set the names are kept and the result is true.
    EXPECT_TRUE(JoinDataSetFields(ds, f1, f2, f3, ","));  // closed: nothing changes
    EXPECT_EQ(f1, "Name");
    ds.open("SELECT * FROM Depot ORDER BY ID");
    ds.next();
    EXPECT_TRUE(JoinDataSetFields(ds, f1, f2, f3, ";"));
    // Joining starts at the current row, trims each value and ends each with the separator, so
    // rows 2 and 3 give b;c; and an empty name stays empty.
    EXPECT_EQ(f1, "b;c;");
    EXPECT_EQ(f2, "");
    EXPECT_EQ(f3, "u;u;");
    EXPECT_TRUE(ds.eof());
    ds.open("SELECT * FROM Depot WHERE ID < 0");
    f1 = "Name";
    // No rows gives false and clears all three strings.
    EXPECT_FALSE(JoinDataSetFields(ds, f1, f2, f3, ","));
    EXPECT_EQ(f1 + f2 + f3, "");
}

TEST_F(DataSetServices, FieldTypeNames)
{
    db::DataSet ds(data->ADOConnet);
    ds.open("SELECT Name, Mode, Pos_Price, Use, ID FROM Ware");
    EXPECT_EQ(GetFieldTypeName(ds.fieldByName("Name")), "Str");
    EXPECT_EQ(GetFieldTypeName(ds.fieldByName("Mode")), "Int");
    EXPECT_EQ(GetFieldTypeName(ds.fieldByName("Pos_Price")), "Int");
    EXPECT_EQ(GetFieldTypeName(ds.fieldByName("Use")), "Bool");
    ds.open("SELECT BillDate, Receive FROM BillIndex, Unit");
    EXPECT_EQ(GetFieldTypeName(ds.fieldByName("BillDate")), "Date");
    EXPECT_EQ(GetFieldTypeName(ds.fieldByName("Receive")), "Int");
}

TEST_F(DataSetServices, FindAndLocateRows)
{
    // Rows 1 to 4 hold x, null, Pen and pen.
    for (const QVariant& memo : {QVariant("x"), QVariant(), QVariant("Pen"), QVariant("pen")})
        sqlite("INSERT INTO Depot (Memo) VALUES (?)", {memo});
    db::DataSet ds(data->ADOConnet);
    EXPECT_EQ(FindRecNo(ds, "Memo", "Pen"), 0);
    ds.open("SELECT * FROM Depot ORDER BY ID");
    ds.last();
    // The result is not the record number: Pen sits at record 3 yet gives 2, and x at record 1
    // gives 1; the cursor goes back to record 4.
    EXPECT_EQ(FindRecNo(ds, "Memo", "Pen"), 2);  // the empty row comes first
    EXPECT_EQ(FindRecNo(ds, "Memo", "x"), 1);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_FALSE(ds.controlsDisabled());

    // Locating matches case exactly: pen finds record 4, Pen record 3, and a prefix finds nothing
    // and leaves the cursor where it was.
    EXPECT_TRUE(LocateRecord(ds, "Memo", "pen"));
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_TRUE(LocateRecord(ds, "Memo", "Pen"));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(LocateRecord(ds, "Memo", "Pe"));
    EXPECT_EQ(ds.recNo(), 3);

    sqlite("DELETE FROM Depot WHERE Memo IS NULL");
    ds.open("SELECT * FROM Depot ORDER BY ID");
    EXPECT_EQ(FindRecNo(ds, "Memo", "none"), 0);
}
