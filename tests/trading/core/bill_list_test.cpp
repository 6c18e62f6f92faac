// What each bill list shows, its kind chooser and the delete it makes itself.
#include "posting_fixture.h"

#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "trading/core/bill_list.h"

// Fixture for the bill-list tests: it seeds employee 1 and unit 7, which the bill() helper uses as
// defaults. It also gives a way to read back what a list code shows.
class BillListTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The listed rows are joined to employee 1 and unit 7 by ID. INSERT OR REPLACE lets the
        // unit row go in even if a row with ID 7 is already there.
        sqlite("INSERT INTO Employe (ID, Name) VALUES (1, '张三')");
        sqlite("INSERT OR REPLACE INTO Unit (ID, Name) VALUES (7, '客户甲')");
    }

    // Inserts a bare header with only mode, type, employee, unit and a fixed name. Passing 0 as
    // employe or unit stores 0, which the cases use for a bill without employee or unit.
    qint64 bill(const char* table, int mode, int type, int employe = 1, int unit = 7)
    {
        sqlite(QString("INSERT INTO %1 (\"Mode\", \"Type\", EmployeID, UnitID, Name) VALUES (%2, %3, %4, %5, 'b')")
                   .arg(table)
                   .arg(mode)
                   .arg(type)
                   .arg(employe)
                   .arg(unit));
        // The returned ID is the one SQLite assigned, so each call yields a new header.
        return connection.lastInsertId();
    }

    // "Mode:Type" of every row the list shows.
    QStringList listed(int code)
    {
        // The rows come back in the order BillListSql's query returns them. The expected lists
        // therefore check order as well as membership.
        db::DataSet set(connection);
        set.open(BillListSql(code));
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.fieldByName("Mode").asString() + ':' + set.fieldByName("Type").asString();
        return out;
    }
};

TEST_F(BillListTest, EachCodeListsItsBills)
{
    // One posted (type 2) header per mode is inserted before the extra types. This is why, for
    // example, code 151 expects 101:2 ahead of 101:5 and 101:3.
    for (int mode : {101, 102, 103, 104, 111, 112, 113, 114, 115, 116, 140, 141, 142})
        bill("BillIndex", mode, 2);
    bill("BillIndex", 101, 5);
    bill("BillIndex", 101, 3);
    bill("BillIndex", 111, 1);
    // Three 112:2 headers exist, yet code 168 expects a single 112:2. A sales bill lacking either
    // its employee or its unit is therefore left out of that list.
    bill("BillIndex", 112, 2, 0);       // no employee
    bill("BillIndex", 112, 2, 1, 0);    // no unit
    // Unlike the sales bills, this money bill without a unit still shows under 183 and 186.
    bill("BillIndex", 140, 3, 1, 0);    // a money bill without unit
    bill("ExistIndex", 121, 2);
    bill("ExistIndex", 133, 3);
    bill("ExistIndex", 121, 3, 0);      // a stock bill without employee

    struct Case {
        int code;
        QStringList rows;
    };
    // Group codes such as 156, 168, 182 and 186 gather several modes. Code 155 drops type 5, while
    // 151 keeps it.
    const Case cases[] = {
        {152, {"102:2"}},
        {151, {"101:2", "101:5", "101:3"}},
        {155, {"101:2", "101:3"}},
        {156, {"101:2", "102:2", "103:2", "104:2", "101:5", "101:3"}},
        {167, {"111:2", "111:1"}},
        {168, {"111:2", "112:2", "113:2", "114:2", "115:2", "111:1"}},
        {166, {"116:2"}},
        {169, {"121:2"}},  // the stock bill without employee is under 全部库存单 only
        {181, {"133:3"}},
        {182, {"121:2", "133:3", "121:3"}},  // also without employee
        {183, {"140:2", "140:3"}},
        {185, {"142:2"}},
        {186, {"140:2", "141:2", "142:2", "140:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(listed(c.code), c.rows);
    }
}

// Both the posted and the draft retail bill show under 166 even though neither has an employee.
// The all-sales list 168 and code 162 show neither.
TEST_F(BillListTest, RetailBillsSavedWithoutAnEmployeeAreListed)
{
    // saved as the retail editor saves them: the retail customer and warehouse, no employee
    const qint64 posted = postNew(116, kBillPosted, {.unit = 7}, {{.number = 1, .price = 3}});
    const qint64 draft = postNew(116, kBillDraft, {.unit = 7}, {{.number = 2, .price = 3}});
    // This is the precondition for the cases below: every stored header has a null or 0 employee.
    EXPECT_EQ(rows("SELECT DISTINCT ifnull(EmployeID, 0) FROM BillIndex"), QStringList{"0"});
    struct Case {
        int code;
        QStringList ids;
    };
    const Case cases[] = {
        {166, {QString::number(posted), QString::number(draft)}},
        {168, {}},  // the list of all sales bills leaves retail bills out
        {162, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        db::DataSet set(connection);
        set.open(BillListSql(c.code));
        QStringList ids;
        for (set.first(); !set.eof(); set.next()) {
            ids << set.fieldByName("ID").asString();
            EXPECT_EQ(set.fieldByName("UName").asString(), "客户甲");
            // A null EName on a listed row shows the employee is joined without requiring a match,
            // while the unit's name still comes through.
            EXPECT_TRUE(set.fieldByName("EName").isNull());
        }
        EXPECT_EQ(ids, c.ids);
    }
}

// BillListChosenCode maps a group code and a chooser index to a list code. It gives 0 for an index
// out of range (156 with 5, 186 with -1) or for a group without a chooser (152).
TEST_F(BillListTest, CaptionsAndChooser)
{
    const std::pair<int, const char*> captions[] = {
        {151, "单据查询-进货订单查询"}, {155, "单据查询-进货订单查询"}, {156, "单据查询-所有进货单据"},
        {161, "单据查询-销售订单查询"}, {167, "单据查询-销售订单查询"}, {168, "单据查询-所有销售单据"},
        {182, "单据查询-库存单据查询"}, {152, "单据查询-所有单据"},     {186, "单据查询-所有单据"},
    };
    for (const auto& [code, caption] : captions)
        EXPECT_EQ(BillListCaption(code), caption) << code;

    const std::tuple<int, int, int> chosen[] = {
        {156, 0, 156}, {156, 1, 151}, {156, 4, 154}, {156, 5, 0},   {168, 6, 166}, {168, 7, 0},
        {182, 1, 169}, {182, 13, 181}, {186, 1, 183}, {186, 3, 185}, {186, -1, 0}, {152, 0, 0},
    };
    for (const auto& [group, index, code] : chosen)
        EXPECT_EQ(BillListChosenCode(group, index), code) << group << ' ' << index;
    // Chooser items are separated by '\r', so these counts are the numbers of entries.
    EXPECT_EQ(BillListChooserItems(186).split('\r').size(), 4);
    EXPECT_EQ(BillListChooserItems(182).split('\r').size(), 14);
    EXPECT_TRUE(BillListChooserItems(152).isEmpty());
    // Each single-kind code maps to a mode that FindBillKind knows; group codes such as 156 give
    // mode 0.
    for (int code : {151, 155, 161, 167, 169, 181, 183, 185})
        EXPECT_EQ(BillListMode(code), FindBillKind(BillListMode(code))->mode) << code;
    EXPECT_EQ(BillListMode(155), 101);
    EXPECT_EQ(BillListMode(181), 133);
    EXPECT_EQ(BillListMode(156), 0);
}

TEST_F(BillListTest, DeleteRemovesHeaderAndLinesTogether)
{
    const qint64 stock = postNew(121, kBillDraft, {}, {{.number = 1}, {.number = 2}});
    // A BillIndex row sharing the stock bill's ID checks that deleting mode 121 touches only
    // ExistIndex and ExistList.
    sqlite(QString("INSERT INTO BillIndex (ID, \"Mode\") VALUES (%1, 102)").arg(stock));  // same ID, other table
    const qint64 order = postNew(101, kBillOrder, {.unit = 7}, {{.number = 1}});
    DeleteBill(connection, 121, stock);
    EXPECT_EQ(rows("SELECT count(*) FROM ExistIndex"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM ExistList"), QStringList{"0"});
    EXPECT_EQ(rows(QString("SELECT count(*) FROM BillIndex WHERE ID = %1").arg(stock)), QStringList{"1"});

    // a failing line delete keeps the header
    sqlite("CREATE TRIGGER f BEFORE DELETE ON BillStock BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_ANY_THROW(DeleteBill(connection, 101, order));
    EXPECT_EQ(rows(QString("SELECT count(*) FROM BillIndex WHERE ID = %1").arg(order)), QStringList{"1"});
    sqlite("DROP TRIGGER f");
    // Once the trigger is dropped, the same delete succeeds, so the failed attempt left the bill
    // intact.
    DeleteBill(connection, 101, order);
    EXPECT_EQ(rows("SELECT count(*) FROM BillStock"), QStringList{"0"});

    // The list may show a state another connection has since changed: the
    // deletion reads it again and refuses what may no longer be deleted.
    for (int type : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        const qint64 draft = postNew(112, kBillDraft, {.unit = 7}, {{.number = 1}});
        // The type is changed straight in the table, as another connection could. DeleteBill must
        // read the stored type itself, throw DbError for a type that may not be deleted, and keep
        // both header and lines.
        sqlite(QString("UPDATE BillIndex SET \"Type\" = %1 WHERE ID = %2").arg(type).arg(draft));
        if (BillMayBeDeleted(type)) {
            DeleteBill(connection, 112, draft);
        } else {
            EXPECT_THROW(DeleteBill(connection, 112, draft), db::DbError);
        }
        EXPECT_EQ(rows(QString("SELECT count(*) FROM BillIndex WHERE ID = %1").arg(draft)),
                  QStringList{BillMayBeDeleted(type) ? "0" : "1"});
        EXPECT_EQ(rows(QString("SELECT count(*) FROM BillSale WHERE IndexID = %1").arg(draft)),
                  QStringList{BillMayBeDeleted(type) ? "0" : "1"});
    }

    // Only types 1 and 3 may be deleted, and only type 2 may be reversed.
    for (int type : {1, 3})
        EXPECT_TRUE(BillMayBeDeleted(type));
    for (int type : {2, 4, 5})
        EXPECT_FALSE(BillMayBeDeleted(type));
    EXPECT_TRUE(BillMayBeReversed(2));
    for (int type : {1, 3, 4, 5})
        EXPECT_FALSE(BillMayBeReversed(type));
}
