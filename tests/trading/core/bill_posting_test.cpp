// Posting bills to stock and balances, driven through the header and line
// data sets as the editors fill them.
#include "posting_fixture.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "platform/db/db_error.h"
#include "trading/core/bill_copy.h"
#include "trading/core/bill_entry.h"
#include "trading/core/bill_list.h"
#include "trading/core/master_rules.h"
#include "trading/core/stock_adapters.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <cmath>
#include <limits>

namespace {

const char* const kStock = "SELECT DepotID, \"Number\", ifnull(Price, 'null'), Total, \"Order\", \"Initial\" "
                           "FROM WareStock ORDER BY ID";

}  // namespace

// With the costing the fixture leaves, each ware keeps one stock row per warehouse. Two 102 bills
// of 5@10 and 5@12 give 10 units worth 50 + 60 = 110 and leave Price null. The 104 bill of 2@11
// then takes 2 × 11 = 22 off, leaving 8 units worth 88, and the row shows price 11 (88 / 8).
TEST_F(PostingTest, MovingAverageKeepsOneRowWithoutPriceAndReturnsRecomputeIt)
{
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 10}});
    EXPECT_EQ(rows(kStock), QStringList{"1|5|null|50|0|0"});
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 12}});
    EXPECT_EQ(rows(kStock), QStringList{"1|10|null|110|0|0"});
    postNew(104, kBillPosted, {.unit = 7}, {{.number = 2, .price = 11}});
    EXPECT_EQ(rows(kStock), QStringList{"1|8|11|88|0|0"});
    // billed: 50 + 60 - 22
    EXPECT_EQ(rows("SELECT UnitID, \"Period\", \"Date\", ARTotal, DoARTotal FROM UnitMoney"),
              QStringList{"7|3|2006-07-06|88|0"});
}

TEST_F(PostingTest, ReturnThatEmptiesTheRowKeepsItsPrice)
{
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 4, .price = 10}});
    postNew(104, kBillPosted, {.unit = 7}, {{.number = 2, .price = 11}});
    postNew(104, kBillPosted, {.unit = 7}, {{.number = 2, .price = 9}});
    // 4@10 is worth 40, and the two 104 bills take 2 × 11 = 22 and 2 × 9 = 18 off it. The row
    // reaches 0 units and 0 total, yet it keeps the last bill's price 9.
    EXPECT_EQ(rows(kStock), QStringList{"1|0|9|0|0|0"});
    // fractions leave a residue of binary noise, which prices nothing either
    sqlite("DELETE FROM WareStock");
    for (int i = 0; i < 3; ++i)
        postNew(102, kBillPosted, {.unit = 7}, {{.number = 0.1, .price = 10}});
    postNew(104, kBillPosted, {.unit = 7}, {{.number = 0.3, .price = 11}});
    // In binary floating point, three lines of 0.1 add up to slightly more than 0.3, so a tiny
    // positive remainder stays in Number. Rounding to 9 places reads it as 0. Unlike the emptied
    // row above, this row gets no price.
    EXPECT_EQ(rows("SELECT round(\"Number\", 9), Price FROM WareStock"), QStringList{"0|null"});
}

TEST_F(PostingTest, BatchesKeepOneRowPerRoundedPrice)
{
    // Costing 1 keeps a separate row per purchase price. The rows are numbered 1, 2, 3 in Order
    // and have Price filled in.
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 12}});
    EXPECT_EQ(rows(kStock), (QStringList{"1|5|10|50|1|0", "1|5|12|60|2|0"}));

    // 10/3 is stored as 3.3333 and found again by the same price, by a return
    // (a sale is costed by the batch it leaves)
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 3, .price = 10.0 / 3, .total = 10}});
    // The return's 10/3 rounds to the same 3.3333 as the stored batch, so it takes the 3 units
    // from batch 3 instead of opening a fourth row. The row count stays 3.
    postNew(104, kBillPosted, {.unit = 7}, {{.number = 3, .price = 10.0 / 3}});
    EXPECT_EQ(rows("SELECT \"Number\", Price, \"Order\" FROM WareStock WHERE \"Order\" = 3"),
              QStringList{"0|3.3333|3"});
    EXPECT_EQ(rows("SELECT count(*) FROM WareStock"), QStringList{"3"});
}

TEST_F(PostingTest, EachKindMovesItsStock)
{
    struct Case {
        const char* what;
        int mode;
        TestHeader header;
        TestLine line;
        BillPostOptions options;
        QStringList stock;  // DepotID|Number|Total of every row after 10 units @5 at warehouse 1
    };
    // Totals move by quantity times the price that applies. A sale at constPrice 0 lowers Number
    // by 2 but leaves Total at 50, while at constPrice 5 it takes 10 off. The sales return adds 2
    // × 5 back, giving 60. The revaluation re-prices all 10 units from 5 to 6, for a total of 60.
    // The transfer at a new price takes 3 × 5 = 15 from warehouse 1 and books 3 × 7 = 21 into
    // warehouse 2.
    const Case cases[] = {
        {"sale at cost 0", 112, {.unit = 8}, {.number = 2, .price = 9, .constPrice = 0}, {}, {"1|8|50"}},
        {"sale at cost", 112, {.unit = 8}, {.number = 2, .price = 9, .constPrice = 5}, {}, {"1|8|40"}},
        {"sales return", 115, {.unit = 8}, {.number = 2, .price = 9, .constPrice = 5}, {}, {"1|12|60"}},
        {"issue", 121, {}, {.number = 2, .constPrice = 5}, {}, {"1|8|40"}},
        {"product receipt", 127, {}, {.number = 2, .price = 6}, {}, {"1|12|62"}},
        {"revaluation 5 -> 6", 129, {}, {.number = 10, .price = 5, .price1 = 6}, {}, {"1|10|60"}},
        {"same-price transfer", 130, {.depot2 = 2}, {.number = 3, .constPrice = 5}, {}, {"1|7|35", "2|3|15"}},
        {"transfer at a new price", 131, {.depot2 = 2}, {.number = 3, .price = 7, .constPrice = 5}, {},
         {"1|7|35", "2|3|21"}},
        {"change inwards", 133, {}, {.number = 2, .constPrice = 5}, {.changeDirection = "入库类"}, {"1|12|60"}},
        {"change with no direction issues", 133, {}, {.number = 2, .constPrice = 5}, {}, {"1|8|40"}},
        {"stock count books elsewhere", 128, {}, {.number = 2, .price1 = 5}, {}, {"1|10|50"}},
        {"expense moves nothing", 140, {}, {.number = 2, .total = 30}, {}, {"1|10|50"}},
        {"order moves nothing", 101, {.unit = 7}, {.number = 2, .price = 5}, {}, {"1|10|50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are cleared for each case, so each result shows only that case's bill;
        // CheckWareStock is not cleared here.
        sqlite("DELETE FROM WareStock; DELETE FROM UnitMoney");
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Initial\") VALUES (1, 1, 10, 5, 50, 1)");
        // Kinds whose BillKind marks savedAsOrder are saved in the order state instead of as
        // posted bills.
        postNew(c.mode, FindBillKind(c.mode)->savedAsOrder ? kBillOrder : kBillPosted, c.header, {c.line}, c.options);
        EXPECT_EQ(rows("SELECT DepotID, \"Number\", Total FROM WareStock ORDER BY ID"), c.stock);
    }
    // CheckWareStock is never cleared in the loop, so it holds what the cases left there: the
    // stock-count case's 2 units at price1 5, total 10, with Price null.
    EXPECT_EQ(rows("SELECT DepotID, \"Number\", Price, Total FROM CheckWareStock"), QStringList{"1|2|null|10"});
}

TEST_F(PostingTest, AssemblyMovesTheHeaderWareInTheBillsWarehouse)
{
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 2, 10, 50)");
    // The assembly builds 2 of header ware 9 at 30 from 4 line units at 5. Ware 1 drops from 10/50
    // to 6/30 (4 × 5 = 20 out), and ware 9 gets a row of 2 worth 2 × 30 = 60, both in warehouse 2.
    postNew(132, kBillPosted, {.depot = 2, .ware = 9, .number = 2, .price = 30}, {{.number = 4, .price = 5}});
    EXPECT_EQ(rows("SELECT WareID, DepotID, \"Number\", Total FROM WareStock ORDER BY ID"),
              (QStringList{"1|2|6|30", "9|2|2|60"}));
    // With no options given, the bill is stored as an assembly: its header goes to ExistIndex with
    // isUnite 1.
    EXPECT_EQ(rows("SELECT isUnite, Name FROM ExistIndex"), QStringList{"1|组装与拆卸"});

    // disassembly takes the assembled ware out of the same warehouse
    postNew(132, kBillPosted, {.depot = 2, .ware = 9, .number = 1, .price = 30}, {{.number = 2, .price = 5}},
            {.assembly = false});
    // Disassembly reverses the directions: 1 of ware 9 leaves (2/60 becomes 1/30), and 2 of ware 1
    // come back at 5 (6/30 becomes 8/40).
    EXPECT_EQ(rows("SELECT WareID, DepotID, \"Number\", Total FROM WareStock ORDER BY ID"),
              (QStringList{"1|2|8|40", "9|2|1|30"}));
}

TEST_F(PostingTest, DraftsMoveNothingAndPostingThemLaterMovesOnce)
{
    const qint64 assembly = postNew(132, kBillDraft, {.ware = 9, .number = 2, .price = 30}, {{.number = 4, .price = 5}});
    const qint64 id = postNew(102, kBillDraft, {.unit = 7}, {{.number = 5, .price = 10}, {.ware = 2, .number = 1, .price = 3}});
    EXPECT_GT(assembly, 0);
    // Neither draft touches stock or balances. The 102 draft's header gets Type 3 and the draft
    // name, and both of its lines are stored in BillStock with Type 3.
    EXPECT_EQ(rows("SELECT count(*) FROM WareStock"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM UnitMoney"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex"), QStringList{"3|进货单(草稿)"});
    EXPECT_EQ(rows("SELECT IndexID, \"Mode\", \"Type\", WareID FROM BillStock ORDER BY ID"),
              (QStringList{QString("%1|102|3|1").arg(id), QString("%1|102|3|2").arg(id)}));

    // opened again, its second line deleted, posted
    loadBill(102, id);
    // The last loaded line is ware 2's, so only ware 1's line is left to post.
    lines->last();
    lines->deleteRecord();
    // Posting the reopened draft keeps its id rather than creating another bill. The header and
    // the remaining line become Type 2, the deleted line is dropped, and stock and balance move
    // once, by 5 × 10 = 50.
    EXPECT_EQ(post(102, kBillPosted).billId, id);
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex"), QStringList{"2|进货单"});
    EXPECT_EQ(rows("SELECT IndexID, \"Type\", WareID FROM BillStock"), QStringList{QString("%1|2|1").arg(id)});
    EXPECT_EQ(rows(kStock), QStringList{"1|5|null|50|0|0"});
    EXPECT_EQ(rows("SELECT ARTotal FROM UnitMoney"), QStringList{"50"});
    // every save advances the counter, the draft's too
    EXPECT_EQ(rows("SELECT \"Mode\", \"Number\" FROM SysDef ORDER BY \"Mode\""), (QStringList{"102|2", "132|1"}));
}

TEST_F(PostingTest, BalancesFollowBilledAndSettledAmounts)
{
    struct Case {
        const char* what;
        int mode;
        double headerTotal;
        double lineTotal;
        QStringList money;  // ARTotal|DoARTotal
    };
    // Line totals count as billed (ARTotal) and header totals as settled (DoARTotal). A cash sale
    // or POS bill adds its 100 to both sides. Payments and receipts add the header total to the
    // settled side only. A sales return subtracts its 40 from the billed side.
    const Case cases[] = {
        {"cash sale: billed and settled", 114, 0, 100, {"100|100"}},
        {"POS: billed and settled", 116, 0, 100, {"100|100"}},
        {"payment: settled only", 103, 60, 0, {"0|60"}},
        {"receipt: settled only", 113, 100.5, 0, {"0|100.5"}},
        {"sales return: billed back", 115, 0, 40, {"-40|0"}},
        {"nothing to add: no row", 102, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is cleared for each case, so the last case's empty result means a 102 bill
        // with nothing to add writes no row at all.
        sqlite("DELETE FROM UnitMoney");
        postNew(c.mode, kBillPosted, {.unit = 7, .total = c.headerTotal}, {{.number = 1, .total = c.lineTotal}});
        EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney WHERE UnitID = 7 AND \"Period\" = 3"), c.money);
    }
    // a second bill adds to the period's row
    postNew(114, kBillPosted, {.unit = 7}, {{.number = 1, .total = 5}});
    postNew(103, kBillPosted, {.unit = 7, .total = 2}, {});
    // The table is empty after the last case. The 114 bill therefore creates the row at 5|5, and
    // the 103 bill adds its 2 to the settled side only, giving 5|7.
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney"), QStringList{"5|7"});
}

TEST_F(PostingTest, PurchaseFilledFromAnOrderCompletesItOnce)
{
    // The order is inserted directly with Type 1, the state an open order has in these tests.
    sqlite("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name) VALUES (37, 101, 1, '进货订单')");
    newBill(102, {.unit = 7}, {{.number = 1, .price = 1}, {.number = 2, .price = 1}, {.number = 3, .price = 1}});
    // The order id travels as a string in the post options. Posting marks the order Type 5 and
    // appends (完成) to its name.
    post(102, kBillPosted, {.orderId = "37"});
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex WHERE ID = 37"), QStringList{"5|进货订单(完成)"});

    // a draft completes nothing
    newBill(102, {.unit = 7}, {{.number = 1, .price = 1}});
    sqlite("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name) VALUES (60, 101, 1, '进货订单')");
    post(102, kBillDraft, {.orderId = "60"});
    // A draft save with the same option leaves the order at Type 1.
    EXPECT_EQ(rows("SELECT \"Type\" FROM BillIndex WHERE ID = 60"), QStringList{"1"});
}

// A sales bill filled from a sales order completes it as a purchase bill
// completes its order: it leaves the open orders (the list 选择订单 shows,
// and the order statistics, which read open orders only), once.
TEST_F(PostingTest, SaleFilledFromAnOrderCompletesItAndItLeavesTheOpenOrders)
{
    sqlite("INSERT OR REPLACE INTO Unit (ID, Name) VALUES (7, '甲公司')");
    sqlite("INSERT INTO Employe (ID, Name) VALUES (3, '李四')");
    sqlite("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID, EmployeID) VALUES"
           " (37, 111, 1, '销售订单', 7, 3), (38, 111, 1, '销售订单', 7, 3)");
    sqlite("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
           " (37, 111, 1, 1, 2, 9, 18), (38, 111, 1, 1, 1, 9, 9)");
    // Collects the ids returned by the open sales-order list query, so the checks below can see an
    // order leave that list.
    auto openOrders = [&] {
        db::DataSet list(connection);
        list.open(BillListSql(kOpenSalesOrderList));
        QStringList ids;
        for (list.first(); !list.eof(); list.next())
            ids << list.fieldByName("ID").asString();
        return ids;
    };
    ASSERT_EQ(openOrders(), (QStringList{"37", "38"}));

    newBill(112, {.unit = 7}, {{.number = 2, .price = 9, .constPrice = 5}, {.number = 1, .price = 9, .constPrice = 5}});
    post(112, kBillPosted, {.orderId = "37"});
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex WHERE ID = 37"), QStringList{"5|销售订单(完成)"});
    // After completion, order 37 has Type 5 and no longer appears in the list, while 38 stays.
    EXPECT_EQ(openOrders(), QStringList{"38"});
    // a second bill from the same order completes nothing more
    newBill(112, {.unit = 7}, {{.number = 2, .price = 9, .constPrice = 5}});
    post(112, kBillPosted, {.orderId = "37"});
    // The name still carries a single (完成), not a second one.
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex WHERE ID = 37"), QStringList{"5|销售订单(完成)"});
    // a draft completes nothing
    newBill(112, {.unit = 7}, {{.number = 1, .price = 9, .constPrice = 5}});
    post(112, kBillDraft, {.orderId = "38"});
    EXPECT_EQ(openOrders(), QStringList{"38"});
}

// Every order can be copied as a draft, which the open-order lists show: a
// bill filled from the copy completes the copy. A completed order, or a copy
// of one that carries "(完成)" in its name already, gets it once.
TEST_F(PostingTest, AnOrderOrItsDraftCopyIsCompletedOnce)
{
    struct Case {
        const char* what;
        int type;          // of the order the bill is filled from
        const char* name;  // its name
        bool copied;       // the bill is filled from a draft copy of it
        const char* completed;  // the order filled from, after the bill: Type|Name
    };
    const Case cases[] = {
        {"an order", 1, "订单", false, "5|订单(完成)"},
        {"a draft copy of an order", 1, "订单", true, "5|订单(草稿)(完成)"},
        {"a draft copy of a completed order", 5, "订单(完成)", true, "5|订单(完成)"},
        {"a completed order", 5, "订单(完成)", false, "5|订单(完成)"},
    };
    // Each pair is a bill kind and the kind of order it is filled from, one purchase and one
    // sales; the same four cases run for both.
    for (const auto& [bill, order] : {std::pair{102, 101}, std::pair{112, 111}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bill << ": " << c.what);
            // Orders of both kinds are removed before each case, so id 37 can be inserted again.
            sqlite("DELETE FROM BillIndex WHERE \"Mode\" IN (101, 111)");
            sqlite(QStringLiteral("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID) VALUES (37, %1, %2, '%3', 7)")
                       .arg(order)
                       .arg(c.type)
                       .arg(QString::fromUtf8(c.name)));
            // A copied case saves a draft copy of order 37 and fills the bill from the copy's new
            // id; otherwise the bill is filled from 37 itself.
            const qint64 filledFrom = c.copied ? CopyBillData(connection, order, kBillDraft, 37, login) : 37;
            const QString orderId = QString::number(filledFrom);
            // posted twice from the same order: the second bill changes nothing more
            for (int i = 0; i < 2; ++i) {
                newBill(bill, {.unit = 7}, {{.number = 1, .price = 9, .constPrice = 5}, {.number = 2, .price = 9}});
                post(bill, kBillPosted, {.orderId = orderId});
                // Both passes expect the same Type and name, so the second posting from the same
                // order changes neither.
                EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex WHERE ID = " + orderId),
                          QStringList{QString::fromUtf8(c.completed)});
            }
            // the order copied stays as it was
            EXPECT_EQ(rows("SELECT \"Type\" FROM BillIndex WHERE ID = 37"),
                      QStringList{QString::number(c.copied ? c.type : 5)});
        }
    }
}

TEST_F(PostingTest, FailureAtAnyStepStoresNothing)
{
    struct Case {
        const char* what;
        const char* trigger;  // makes the database refuse a step; empty: the data fail
        TestHeader header;
        TestLine second;
    };
    const Case cases[] = {
        {"header store", "BEFORE INSERT ON BillIndex", {.unit = 7}, {.number = 1, .price = 1}},
        {"stock line: no ware", "", {.unit = 7}, {.ware = 0, .number = 1, .price = 1}},
        {"stock row: refused", "BEFORE INSERT ON WareStock", {.unit = 7}, {.number = 1, .price = 1}},
        {"line store", "BEFORE INSERT ON BillStock", {.unit = 7}, {.number = 1, .price = 1}},
        {"balance: no unit", "", {.unit = 0}, {.number = 1, .price = 1}},
        {"balance: refused", "BEFORE INSERT ON UnitMoney", {.unit = 7}, {.number = 1, .price = 1}},
        {"counter", "BEFORE INSERT ON SysDef", {.unit = 7}, {.number = 1, .price = 1}},
    };
    // Counts rows in the five tables a save writes and joins them with slashes, so one string
    // shows whether any table gained a row.
    const char* const snapshot = "SELECT (SELECT count(*) FROM BillIndex) || '/' || (SELECT count(*) FROM BillStock)"
                                 " || '/' || (SELECT count(*) FROM WareStock) || '/' || (SELECT count(*) FROM UnitMoney)"
                                 " || '/' || (SELECT count(*) FROM SysDef)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case with a trigger clause gets a trigger that aborts that insert; the other cases
        // fail on their data alone.
        if (*c.trigger)
            sqlite(QString("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(c.trigger));
        // The first line is well formed; the case's fault, where the data carry it, is in the
        // second line or the header.
        newBill(102, c.header, {{.number = 1, .price = 1}, c.second});
        // Whichever step refused, no transaction may stay open and all five tables must stay
        // empty.
        EXPECT_ANY_THROW(post(102, kBillPosted));
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(rows(snapshot), QStringList{"0/0/0/0/0"});
        // The trigger is dropped so the next case, and the final posting, run without it.
        if (*c.trigger)
            sqlite("DROP TRIGGER refuse");
    }
    // the same bill posts once nothing refuses
    newBill(102, {.unit = 7}, {{.number = 1, .price = 1}});
    // With no trigger left, the same shape of bill writes one row to each of the five tables.
    post(102, kBillPosted);
    EXPECT_EQ(rows(snapshot), QStringList{"1/1/1/1/1"});
}

TEST_F(PostingTest, ErrorsOfAnEnclosingTransactionStayWithIt)
{
    // A save inside an open transaction runs in a savepoint: its failure undoes
    // only its own writes.
    connection.beginTransaction();
    // This row is the caller's own write inside its transaction.
    sqlite("INSERT INTO WareStock (WareID, \"Number\") VALUES (5, 1)");
    newBill(102, {.unit = 0}, {{.number = 1, .price = 1}});
    // Unit 0 makes the balance step fail, as in the no-unit case above.
    EXPECT_THROW(post(102, kBillPosted), PostingError);
    // Only the savepoint is undone. The caller's transaction is still open, and its commit keeps
    // the WareStock row while no bill header remains.
    EXPECT_TRUE(connection.inTransaction());
    connection.commit();
    EXPECT_EQ(rows("SELECT WareID FROM WareStock"), QStringList{"5"});
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"0"});
}

TEST_F(PostingTest, StockShortageComparesTheLinesOfAWareWithTheWarehouseTheyLeave)
{
    // Ware 1 has 3 in warehouse 1 and 2 in warehouse 2, 5 in all; ware 2 has an empty row in
    // warehouse 1; ware 3 has no row.
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\") VALUES (1, 1, 3), (1, 2, 2), (2, 1, 0)");
    struct Case {
        const char* what;
        int depot;  // 0: all warehouses
        std::vector<TestLine> lines;
        int shortage;
    };
    const Case cases[] = {
        {"all there", 1, {{.ware = 1, .number = 3}}, 0},
        {"another warehouse's stock does not count", 2, {{.ware = 1, .number = 3}}, 1},
        {"every warehouse for a bill without one", 0, {{.ware = 1, .number = 5}}, 0},
        {"one too many", 0, {{.ware = 1, .number = 1}, {.ware = 1, .number = 6}}, 2},
        {"lines of one ware are added up", 1, {{.ware = 1, .number = 2}, {.ware = 1, .number = 2}}, 2},
        {"no stock row", 1, {{.ware = 1, .number = 1}, {.ware = 3, .number = 1}}, 2},
        {"no stock row in the warehouse", 2, {{.ware = 2, .number = 1}}, 1},
        {"empty stock", 1, {{.ware = 2, .number = 1}}, 1},
        {"a negative quantity is a number, not a comment", 1, {{.ware = 1, .number = -1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBill(112, {.depot = c.depot}, c.lines);
        // The check starts from the first line and must leave the cursor there, as the check after
        // it shows.
        lines->first();
        // An empty string means no line is short; otherwise the result is StockShortageMessage of
        // the short line.
        EXPECT_EQ(StockIssueShortage(*lines, BillStockIssue(112, *header, true, {}), 0),
                  c.shortage ? StockShortageMessage(c.shortage) : QString());
        EXPECT_EQ(lines->recNo(), 1);
    }
    db::DataSet closed(connection);
    // A data set that was never opened has no lines, so nothing is short.
    EXPECT_EQ(StockIssueShortage(closed, BillStockIssue(112, *header, true, {}), 0), QString());
}

TEST(StockPostingAdapters, FailureRollsBackTheCallersLevelWhenAsked)
{
    // Uses a fresh account set and the data module's connection directly instead of the fixture,
    // with OutOrder set to 1 before any call.
    testsupport::ProgramFolder folder;
    TfrmData data;
    data.ADOConnet.open(folder.newAccountSet());
    SetSysIni(data.ADOConnet, "OutOrder", "1");
    // Runs one query and returns the first column of its first row as an integer.
    auto count = [&](const char* sql) {
        db::Statement s = data.ADOConnet.prepare(sql, db::Dialect::Sqlite);
        s.step();
        return s.value(0).toInt();
    };

    BeginTrans();
    EXPECT_TRUE(UpdateWareStock(1, 4, 1, 2, 10, 20, "WareStock", -1));
    // The two calls differ in two of their values, and committing leaves two rows.
    EXPECT_TRUE(UpdateWareStock(1, 4, 1, 2, 12, 24, "WareStock", -1));  // a second batch
    EXPECT_TRUE(UpdateUnitMoney(1, 7, 0, QDate(2006, 7, 5), 44, 0));
    CommitTrans();
    EXPECT_EQ(count("SELECT count(*) FROM WareStock"), 2);

    BeginTrans();
    EXPECT_TRUE(UpdateWareStock(1, 4, 1, 1, 10, 10, "WareStock", -1));
    // This failing call makes the service roll the whole transaction back, taking the stock row
    // added just before with it, so the sum of Number stays at the committed 4.
    EXPECT_FALSE(UpdateUnitMoney(1, 0, 0, QDate(2006, 7, 5), 1, 0));
    EXPECT_FALSE(data.ADOConnet.inTransaction());  // rolled back by the service, once
    EXPECT_EQ(count("SELECT sum(\"Number\") FROM WareStock"), 4);

    BeginTrans();
    // These failing stock updates return false but leave the transaction open, so the test ends it
    // itself.
    EXPECT_FALSE(UpdateWareStock(0, 0, 1, 1, 10, 10, "WareStock", -1));
    EXPECT_FALSE(UpdateWareStock(0, 4, 1, 1, 10, 10, "Ware", -1));
    EXPECT_TRUE(data.ADOConnet.inTransaction());  // Rollback 0 leaves the level to the caller
    RollbackTrans();
}

TEST_F(PostingTest, LinesReadThroughTheEditorsJoinStoreOnlyTheirOwnColumns)
{
    // The ware's own Price1 of 99 shows through the join as WarePrice but must not reach the bill
    // line.
    sqlite("INSERT OR REPLACE INTO Ware (ID, UserCode, Name, Price1) VALUES (1, 'W1', '螺丝', 99)");
    const qint64 id = postNew(127, kBillDraft, {}, {{.number = 2, .price = 5, .price1 = 7}});
    loadBill(127, id);
    // The fixture's line set is replaced by one that reads through the join but writes back to
    // ExistList only.
    lines = std::make_unique<db::DataSet>(connection);
    lines->setLockType(db::LockType::Batch);
    lines->setUpdateTable("ExistList");
    lines->open(QString("SELECT bs.ID, w.UserCode AS WareCode, w.Name AS WareName, w.Price1 AS WarePrice, bs.WareID,"
                        " bs.Number, bs.Price, bs.Price1, bs.ConstPrice, bs.Total, bs.IndexID, bs.Type"
                        " FROM ExistList bs, Ware w WHERE w.ID = bs.WareID AND bs.IndexID = %1")
                    .arg(id));
    lines->edit();
    lines->fieldByName("Number").setValue(3);
    lines->fieldByName("Total").setValue(15);
    // Posting saves the line with its own prices, 5 and 7, along with the edited quantity and
    // total. It moves 3 units worth 15 into stock.
    EXPECT_EQ(post(127, kBillPosted).billId, id);
    EXPECT_EQ(rows("SELECT IndexID, \"Type\", \"Number\", Price, Price1, Total FROM ExistList"),
              QStringList{QString("%1|2|3|5|7|15").arg(id)});
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock"), QStringList{"3|15"});
}

TEST_F(PostingTest, ValuesThatCannotBeStoredAreRefusedBeforeAnythingIsWritten)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int mode;
        TestHeader header;
        TestLine second;
        const char* message;
    };
    // Each case has a good first line plus a bad second line or a bad header. The refusal names
    // the field, and grid row 2 for line faults. Example: 1e300 × 1e300 overflows to infinity and
    // is reported against the quantity, while 1e8 × 1e8 = 1e16 exceeds the money range.
    const Case cases[] = {
        {"1e300 × 1e300", 112, {.unit = 7}, {.number = 1e300, .price = 1e300}, "表格第2行数量超出范围！"},
        {"an amount beyond money", 102, {.unit = 7}, {.number = 1e8, .price = 1e8}, "表格第2行金额超出范围！"},
        {"a price that is no number", 102, {.unit = 7}, {.number = 1, .price = std::nan(""), .total = 1},
         "表格第2行单价超出范围！"},
        {"quantity × cost beyond money", 112, {.unit = 7}, {.number = 1e10, .price = 0, .constPrice = 1e10, .total = 1},
         "表格第2行金额超出范围！"},
        {"a new price beyond money", 129, {}, {.number = 1, .price1 = -inf}, "表格第2行新单价超出范围！"},
        {"a payment beyond money", 113, {.unit = 7, .total = 1e300}, {.number = 0, .total = 0}, "单据金额超出范围！"},
        {"an assembled ware beyond money", 132, {.ware = 9, .number = 1e10, .price = 1e10}, {.number = 1},
         "单据金额超出范围！"},
    };
    // Counts header rows in both header tables, stock rows and balance rows; every case must leave
    // 0/0/0.
    const char* const snapshot = "SELECT ((SELECT count(*) FROM BillIndex) + (SELECT count(*) FROM ExistIndex)) || '/' ||"
                                 " (SELECT count(*) FROM WareStock) || '/' || (SELECT count(*) FROM UnitMoney)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBill(c.mode, c.header, {{.number = 1, .price = 1}, c.second});
        try {
            post(c.mode, kBillPosted);
            // Reaching this line means the bill was stored, which fails the case.
            ADD_FAILURE() << "posted";
        } catch (const PostingError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(rows(snapshot), QStringList{"0/0/0"});
    }
    // the largest amount a money column holds is stored
    newBill(102, {.unit = 7}, {{.number = 1, .price = kLargestBillValue}});
    // kLargestBillValue at quantity 1 sits at the boundary and posts.
    EXPECT_NO_THROW(post(102, kBillPosted));
}

TEST_F(PostingTest, ResavedDraftPaymentKeepsTheRowsItsLinesDoNotShow)
{
    // purchase bills 1 and 2; a draft payment allocates to both; bill 1 is reversed since
    sqlite("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID) VALUES (1, 102, 2, 7), (2, 102, 2, 7)");
    // The draft payment is saved without lines. Its three allocation rows are written straight
    // into BillStock afterwards, two of them against bill 2.
    const qint64 draft = postNew(103, kBillDraft, {.unit = 7, .total = 30}, {});
    sqlite(QString("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", OtherID, Total) VALUES"
                   " (%1, 103, 3, 1, 10), (%1, 103, 3, 2, 20), (%1, 103, 3, 2, 5)")
               .arg(draft));
    // Bill 1 gets Type 4 after the allocations, and the editor's query then leaves its row out.
    sqlite("UPDATE BillIndex SET \"Type\" = 4 WHERE ID = 1");

    // opened with the editor's line query, which hides the row for bill 1; one line deleted
    loadBill(103, draft);
    lines = std::make_unique<db::DataSet>(connection);
    lines->setLockType(db::LockType::Batch);
    lines->setUpdateTable("BillStock");
    lines->open(BuildBillSQL(2, 103, draft));
    // Only the two rows for bill 2 come back from the editor's line query.
    ASSERT_EQ(lines->recordCount(), 2);
    lines->last();
    // Deleting the last row shown removes the allocation of 5. The resave must keep both the
    // hidden row for bill 1 and the remaining row for bill 2, still at Type 3.
    lines->deleteRecord();
    post(103, kBillDraft);
    EXPECT_EQ(rows(QString("SELECT OtherID, Total, \"Type\" FROM BillStock WHERE IndexID = %1 ORDER BY ID").arg(draft)),
              (QStringList{"1|10|3", "2|20|3"}));
}

// Batches under first or last in: a sale takes the batch AutomaticStockBatch
// chooses in the bill's warehouse, at that batch's price, as a pick does.
class BatchPostingTest : public PostingTest {
protected:
    // Sets the costing, asks CopiedLineCost what a 112 line costs in that warehouse, and posts a
    // 112 sale at price 20 costed at that amount.
    void sell(int outOrder, int depot, double number)
    {
        login.costing = outOrder;
        const PickedCost picked = CopiedLineCost(connection, 112, 1, depot, outOrder);
        postNew(112, kBillPosted, {.unit = 8, .depot = depot},
                {{.number = number, .price = 20, .constPrice = picked.cost}});
    }
    QStringList batches() { return rows("SELECT DepotID, \"Order\", \"Number\", Price FROM WareStock ORDER BY ID"); }
};

TEST_F(BatchPostingTest, FirstInTakesTheLowestBatchThatStillHoldsStock)
{
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 12}});
    // Starting from batches 5@10 and 5@12, sales of 3, 2 and 2 first leave 2 in batch 1, then 0,
    // then take 2 from batch 2, which holds 3 afterwards.
    const QStringList after[] = {
        {"1|1|2|10", "1|2|5|12"},
        {"1|1|0|10", "1|2|5|12"},
        {"1|1|0|10", "1|2|3|12"},  // the empty first batch is passed over
    };
    const double sold[] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        sell(1, 1, sold[i]);
        EXPECT_EQ(batches(), after[i]);
    }
    // last in takes the highest batch holding stock; once no batch holds any,
    // first in names the ware's lowest batch and last in its highest
    sell(2, 1, 3);
    // Last in takes the remaining 3 from batch 2.
    EXPECT_EQ(batches(), (QStringList{"1|1|0|10", "1|2|0|12"}));
    EXPECT_EQ(AutomaticStockBatch(connection, 1, 1, 1), 1);
    EXPECT_EQ(AutomaticStockBatch(connection, 1, 2, 1), 2);
}

TEST_F(BatchPostingTest, ABatchIsCostedAndFoundInTheBillsWarehouse)
{
    // batch numbers count per warehouse: batch 1 is 8 in the first, 5 in the second
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 10, .price = 8}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 10, .price = 5}});
    EXPECT_DOUBLE_EQ(IssuedLineCost(connection, 1, 2, 3, 1).cost, 5);
    EXPECT_DOUBLE_EQ(IssuedLineCost(connection, 1, 1, 3, 1).cost, 8);
    // no such batch there: the ware is issued as first in issues it
    EXPECT_DOUBLE_EQ(IssuedLineCost(connection, 1, 3, 3, 1).cost, 8);
    // The first-in sale in warehouse 2 takes 3 from that warehouse's batch at 5 and leaves
    // warehouse 1's batch untouched.
    sell(1, 2, 3);
    EXPECT_EQ(batches(), (QStringList{"1|1|10|8", "2|1|7|5"}));
}

TEST_F(BatchPostingTest, AHalfwayBatchPriceIsFoundAgainAfterAReturn)
{
    login.costing = 2;
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 11, .price = 2.00005}});
    postNew(104, kBillPosted, {.unit = 7}, {{.number = 1, .price = 2.00005}});
    // 2.00005 is stored rounded as 2.0001. The return at 2.00005 rounds the same way, so it takes
    // 1 from that batch (11 becomes 10) rather than opening another.
    EXPECT_EQ(batches(), QStringList{"1|1|10|2.0001"});
    sell(2, 1, 5);
    // The last-in sale of 5 leaves 5 in the batch.
    EXPECT_EQ(batches(), QStringList{"1|1|5|2.0001"});
    // a stored price that was never rounded is still the batch of its rounded price
    sqlite("UPDATE WareStock SET Price = 2.0000499999999994");
    postNew(112, kBillPosted, {.unit = 8}, {{.number = 1, .price = 3, .constPrice = 2.0000499999999994}});
    // The sale's cost is the same unrounded value, yet it finds batch 1 and takes 1 to leave 4.
    // Afterwards the row reads the rounded 2.0001.
    EXPECT_EQ(batches(), QStringList{"1|1|4|2.0001"});
}
