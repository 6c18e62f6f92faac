// Draft copies and red reversals of posted bills: the reversal brings stock
// and balances back to where they were before the bill was posted.
#include "posting_fixture.h"

#include "trading/core/bill_copy.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <atomic>
#include <thread>

namespace {

// Stock and balances, rows that hold nothing left out.
const char* const kLedger =
    "SELECT * FROM ("
    " SELECT 'W', WareID, DepotID, round(sum(\"Number\"), 4) AS n, round(sum(Total), 4) AS t FROM WareStock"
    "  GROUP BY WareID, DepotID"
    " UNION ALL SELECT 'C', WareID, DepotID, round(sum(\"Number\"), 4), round(sum(Total), 4) FROM CheckWareStock"
    "  GROUP BY WareID, DepotID"
    " UNION ALL SELECT 'U', UnitID, \"Period\", round(sum(ARTotal), 4), round(sum(DoARTotal), 4) FROM UnitMoney"
    "  GROUP BY UnitID, \"Period\")"
    " WHERE n <> 0 OR t <> 0 ORDER BY 1, 2, 3";

}  // namespace

// Fixture for copying bills: each test starts on a fixed login date with the two seeded stock
// rows, and drives CopyBillData through the copy helper.
class BillCopyTest : public PostingTest {
protected:
    // Runs the base setup first, then seeds stock. With nothing else held, kLedger shows exactly
    // the two W rows: ware 1 at 10 for 50 and ware 9 at 4 for 120.
    void SetUp() override
    {
        PostingTest::SetUp();
        // Every date the tests expect, on copied headers, lines and UnitMoney, is this login date.
        login.date = QDate(2006, 8, 1);
        // 10 units of ware 1 at 5 in warehouse 1, 4 of ware 9 at 30 anywhere
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total) VALUES (1, 1, 10, 5, 50)");
        // Ware 9 is the assembled ware in the assembly cases and the second line in the failure
        // test; most tests only check that it stays at 4 for 120.
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total) VALUES (9, 1, 4, 30, 120)");
    }

    // Mode picks the bill kind, state picks what the new bill becomes (draft or reversing), and id
    // names the source. A positive return is the new bill's ID; refusals and failures come back as
    // exceptions.
    qint64 copy(int mode, int state, qint64 id) { return CopyBillData(connection, mode, state, id, login); }
};

TEST_F(BillCopyTest, DraftCopyKeepsNumberAndLinesAndMovesNothing)
{
    // A sale of 2 at 9 and 1 at 8, both at cost 5, to unit 8; the user code and memo set next must
    // show up on the copy.
    newBill(112, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}, {.number = 1, .price = 8, .constPrice = 5}});
    header->fieldByName("UserCode").setValue("XS-0001");
    header->fieldByName("Memo").setValue("note");
    const qint64 id = post(112, kBillPosted).billId;
    // Snapshot taken after posting, so the next comparison isolates whatever the draft copy itself
    // moves.
    const QStringList ledger = rows(kLedger);

    const qint64 draft = copy(112, kBillDraft, id);
    // The copy is a new header row with a higher ID than its source.
    ASSERT_GT(draft, id);
    EXPECT_EQ(rows(kLedger), ledger);
    // Mode 112 is kept, Type becomes 3 and the name takes the draft suffix; user code, date, unit
    // and memo come from the source.
    EXPECT_EQ(rows(QString("SELECT \"Mode\", \"Type\", Name, UserCode, BillDate, UnitID, Memo FROM BillIndex WHERE ID = %1")
                       .arg(draft)),
              QStringList{"112|3|销售单(草稿)|XS-0001|2006-08-01|8|note"});
    // Both lines are copied in order with their quantities, prices and costs unchanged, and each
    // takes Type 3.
    EXPECT_EQ(rows(QString("SELECT \"Mode\", \"Type\", BillDate, \"Number\", Price, ConstPrice FROM BillSale"
                           " WHERE IndexID = %1 ORDER BY ID")
                       .arg(draft)),
              (QStringList{"112|3|2006-08-01|2|9|5", "112|3|2006-08-01|1|8|5"}));
    // the source is untouched
    EXPECT_EQ(rows(QString("SELECT \"Type\", Name FROM BillIndex WHERE ID = %1").arg(id)), QStringList{"2|销售单"});

    // a copy of a draft or of a reversed bill keeps the name
    EXPECT_GT(copy(112, kBillDraft, draft), 0);
    // Reversing the source now turns its Type to 4, so the next copy starts from a reversed bill.
    ASSERT_GT(copy(112, kBillReversing, id), 0);
    // A draft copy of that reversed source.
    const qint64 ofReversed = copy(112, kBillDraft, id);
    // Rows in ID order: the reversed source, the first draft, the draft of that draft, the
    // reversal (Type 5), and the draft of the reversed source. That last draft has Type 3 but
    // keeps the source's reversed name as is.
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex ORDER BY ID"),
              (QStringList{"4|销售单(被红冲)", "3|销售单(草稿)", "3|销售单(草稿)", "5|销售单(红冲)", "3|销售单(被红冲)"}));
    // Its lines are set to Type 3 even though the source's lines now hold Type 4.
    EXPECT_EQ(rows(QString("SELECT \"Type\" FROM BillSale WHERE IndexID = %1").arg(ofReversed)),
              (QStringList{"3", "3"}));
}

TEST_F(BillCopyTest, ReversalOfASaleReturnsStockAndBilledAmount)
{
    // Selling all 10 of ware 1 at 9 bills 10 × 9 = 90 and takes out the whole 50 of cost.
    const qint64 id = postNew(112, kBillPosted, {.unit = 8}, {{.number = 10, .price = 9, .constPrice = 5}});
    // Ware 1 nets to zero and drops out of kLedger; unit 8 shows 90 in ARTotal.
    EXPECT_EQ(rows(kLedger), (QStringList{"U|8|3|90|0", "W|9|1|4|120"}));
    const qint64 red = copy(112, kBillReversing, id);
    ASSERT_GT(red, 0);
    // The reversal puts back 10 for 50 and the unit's 90 nets to zero, so only the seed rows
    // remain.
    EXPECT_EQ(rows(kLedger), (QStringList{"W|1|1|10|50", "W|9|1|4|120"}));
    EXPECT_EQ(rows("SELECT ID, \"Type\", Name FROM BillIndex ORDER BY ID"),
              (QStringList{QString("%1|4|销售单(被红冲)").arg(id), QString("%1|5|销售单(红冲)").arg(red)}));
    // The source's lines share its Type 4, and the reversal's lines share its Type 5.
    EXPECT_EQ(rows("SELECT IndexID, \"Type\" FROM BillSale ORDER BY ID"),
              (QStringList{QString("%1|4").arg(id), QString("%1|5").arg(red)}));
    // UnitMoney still holds a single row, dated with the login date, after the reversal.
    EXPECT_EQ(rows("SELECT \"Date\" FROM UnitMoney"), QStringList{"2006-08-01"});
}

TEST_F(BillCopyTest, ReversalUndoesWhatEachKindPosted)
{
    // One bill kind per case; options carries the posting choices and changeType, when set, is
    // written into the header before posting.
    struct Case {
        const char* what;
        int mode;
        TestHeader header;
        std::vector<TestLine> lines;
        BillPostOptions options;
        const char* changeType = nullptr;
    };
    // Every case posts and then reverses against the same database. Because each one has to return
    // kLedger to the same snapshot, anything a case leaves behind makes the later cases fail.
    const std::vector<Case> cases = {
        {"purchase", 102, {.unit = 7}, {{.number = 5, .price = 12}}},
        {"purchase return", 104, {.unit = 7}, {{.number = 2, .price = 11}}},
        {"purchase payment", 103, {.unit = 7, .total = 40}, {}},
        {"sale payment", 113, {.unit = 8, .total = 100.50}, {}},
        {"cash sale", 114, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}, {.number = 1, .price = 8, .constPrice = 5}}},
        {"POS", 116, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}}},
        {"sales return", 115, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}}},
        {"issue", 121, {}, {{.number = 2, .constPrice = 5}}},
        {"gift received", 126, {}, {{.number = 2, .constPrice = 5}}},
        {"product receipt", 127, {}, {{.number = 2, .price = 6}}},
        {"stock count", 128, {}, {{.number = 2, .price1 = 5}}},
        {"revaluation", 129, {}, {{.number = 10, .price = 5, .price1 = 6}}},
        {"same-price transfer", 130, {.depot2 = 2}, {{.number = 3, .constPrice = 5}}},
        {"transfer at a new price", 131, {.depot2 = 2}, {{.number = 3, .price = 7, .constPrice = 5}}},
        {"assembly", 132, {.ware = 9, .number = 2, .price = 30}, {{.number = 4, .price = 5}}},
        {"disassembly", 132, {.ware = 9, .number = 1, .price = 30}, {{.number = 2, .price = 5}}, {.assembly = false}},
        {"change receipt", 133, {}, {{.number = 2, .constPrice = 5}}, {.changeDirection = "入库类"}, "入库类"},
        {"change issue", 133, {}, {{.number = 2, .constPrice = 5}}, {.changeDirection = "出库类"}, "出库类"},
        {"expense", 140, {.unit = 7, .total = 30}, {{.number = 1, .total = 30}}},
    };
    // Taken once, before any case runs.
    const QStringList before = rows(kLedger);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBill(c.mode, c.header, c.lines);
        // Change bills need ChangeType on the header as well as changeDirection in the posting
        // options.
        if (c.changeType)
            header->fieldByName("ChangeType").setValue(c.changeType);
        const qint64 id = post(c.mode, kBillPosted, c.options).billId;
        // The expense bill is not required to show in kLedger, so only the other kinds must move
        // something.
        if (c.mode != 140) {
            EXPECT_NE(rows(kLedger), before) << "the posting moved nothing";
        }
        const qint64 red = copy(c.mode, kBillReversing, id);
        ASSERT_GT(red, 0);
        EXPECT_EQ(rows(kLedger), before);
        // The header and line tables come from the bill kind, so the same checks work for
        // BillIndex bills and ExistIndex bills.
        const QString table = FindBillKind(c.mode)->headerTable;
        // Ordered by ID, the source (Type 4) comes before its reversal (Type 5).
        EXPECT_EQ(rows(QString("SELECT \"Type\" FROM %1 WHERE ID IN (%2, %3) ORDER BY ID").arg(table).arg(id).arg(red)),
                  (QStringList{"4", "5"}));
        // The reversal gets as many lines as the case posted; payment bills have none, so the
        // expected count is 0.
        EXPECT_EQ(rows(QString("SELECT count(*) FROM %1 WHERE IndexID = %2").arg(FindBillKind(c.mode)->lineTable).arg(red)),
                  QStringList{QString::number(c.lines.size())});
    }
}

// With negative stock not allowed, a reversal that would take out of a stock
// row more than it holds is refused in words naming the line, and writes
// nothing; allowed, it goes through. Ware 1 holds 10 in 1号仓.
TEST_F(BillCopyTest, AReversalTakingOutMoreThanItsWarehouseHoldsIsRefused)
{
    // costing goes into login.costing (0 or 1 below). ware, sold and depot describe the sale
    // posted after the bill, which uses up stock that the reversal would have to take back out.
    struct Case {
        const char* what;
        int costing, mode;
        TestHeader header;
        std::vector<TestLine> lines;
        BillPostOptions options;
        // what leaves 1号仓 (or 2号仓: depot) afterwards, from the same ware
        int ware;
        double sold;
        int depot;
        const char* refusal;  // nullptr: the reversal goes through
    };
    const Case cases[] = {
        {"purchase sold", 0, 102, {.unit = 7}, {{.ware = 2, .number = 5, .price = 10}}, {}, 2, 5, 1,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        {"second line sold", 0, 102, {.unit = 7}, {{.ware = 3, .number = 1, .price = 10}, {.ware = 2, .number = 5, .price = 10}},
         {}, 2, 1, 1, "红冲后表格第2行商品的库存数量将小于零，不能红冲！"},
        {"purchase, what is left covers it", 0, 102, {.unit = 7}, {{.number = 5, .price = 10}}, {}, 1, 10, 1, nullptr},
        {"purchase, one unit more sold", 0, 102, {.unit = 7}, {{.number = 5, .price = 10}}, {}, 1, 11, 1,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        {"sales return", 0, 115, {.unit = 8}, {{.ware = 2, .number = 2, .price = 9, .constPrice = 5}}, {}, 2, 1, 1,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        {"product receipt", 0, 127, {}, {{.ware = 2, .number = 2, .price = 6}}, {}, 2, 1, 1,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        {"transfer sold in its target", 0, 130, {.depot2 = 2}, {{.number = 3, .constPrice = 5}}, {}, 1, 1, 2,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        {"assembly sold", 0, 132, {.ware = 2, .number = 1, .price = 30}, {{.number = 4, .price = 5}}, {}, 2, 1, 1,
         "红冲后组装商品的库存数量将小于零，不能红冲！"},
        {"disassembly's parts used", 0, 132, {.ware = 1, .number = 1, .price = 5}, {{.ware = 3, .number = 2, .price = 2}},
         {.assembly = false}, 3, 1, 1, "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        {"change receipt", 0, 133, {}, {{.ware = 2, .number = 2, .constPrice = 5}}, {.changeDirection = "入库类"}, 2, 2, 1,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
        // under batches the purchase's own batch was sold first in: the warehouse's other batch gives it
        {"batch sold first in", 1, 102, {.unit = 7}, {{.ware = 2, .number = 5, .price = 12}}, {}, 2, 5, 1, nullptr},
        {"batch sold first in, one unit more", 1, 102, {.unit = 7}, {{.ware = 2, .number = 5, .price = 12}}, {}, 2, 6, 1,
         "红冲后表格第1行商品的库存数量将小于零，不能红冲！"},
    };
    // Row counts for headers, lines and balances, to show a refused reversal inserts nothing
    // anywhere.
    const char* const bills = "SELECT (SELECT count(*) FROM BillIndex), (SELECT count(*) FROM ExistIndex),"
                              " (SELECT count(*) FROM BillSale), (SELECT count(*) FROM UnitMoney)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Costing 1 is the batch case: the purchase's own batch goes out first in.
        login.costing = c.costing;
        // Negative stock is allowed while the case builds its state, so that only the reversal is
        // judged with it off.
        allowNegativeStock(true);
        // Stock is reset for each case (ware 9 goes too), but bills and balances pile up, so they
        // are snapshotted per case and not compared with the start.
        sqlite("DELETE FROM WareStock; INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total) VALUES (1, 1, 10, 5, 50)");
        newBill(c.mode, c.header, c.lines);
        // Only the change-receipt case needs this header field.
        if (c.options.changeDirection == "入库类")
            header->fieldByName("ChangeType").setValue("入库类");
        const qint64 id = post(c.mode, kBillPosted, c.options).billId;
        // under batches a later batch of 5 @ 10 comes in; the sale takes the bill's, first in
        if (c.costing == 1)
            postNew(102, kBillPosted, {.unit = 7}, {{.ware = 2, .number = 5, .price = 10}});
        // The sale draws from c.depot, which is depot 2 for the transfer, where the moved stock
        // ended up.
        postNew(112, kBillPosted, {.unit = 8, .depot = c.depot},
                {{.ware = c.ware, .number = c.sold, .price = 9, .constPrice = 5}});
        // From here on, a reversal that would drive a stock row below zero is refused.
        allowNegativeStock(false);
        const QStringList ledger = rows(kLedger), stored = rows(bills);
        const QString table = FindBillKind(c.mode)->headerTable;
        if (c.refusal) {
            // A refusal has to arrive as StockShortageError carrying the exact text; a normal
            // return counts as a failure.
            try {
                copy(c.mode, kBillReversing, id);
                ADD_FAILURE() << "not refused";
            } catch (const StockShortageError& refused) {
                EXPECT_EQ(refused.message(), QString::fromUtf8(c.refusal));
            }
            // The refused reversal left stock, balances and row counts as they were, and the
            // source is still posted (Type 2).
            EXPECT_EQ(rows(kLedger), ledger);
            EXPECT_EQ(rows(bills), stored);
            EXPECT_EQ(rows(QString("SELECT \"Type\" FROM %1 WHERE ID = %2").arg(table).arg(id)), QStringList{"2"});
            // Turning negative stock back on lets the reversal below go through for refused cases
            // too. Cases without a refusal have to go through with it off.
            allowNegativeStock(true);
        }
        EXPECT_GT(copy(c.mode, kBillReversing, id), 0);
        // A completed reversal marks the source Type 4.
        EXPECT_EQ(rows(QString("SELECT \"Type\" FROM %1 WHERE ID = %2").arg(table).arg(id)), QStringList{"4"});
    }
}

TEST_F(BillCopyTest, SpecificMovementsOfAReversal)
{
    // 100.50 received comes off the settled amount exactly
    const qint64 payment = postNew(113, kBillPosted, {.unit = 8, .total = 100.50}, {});
    // Balances are cleared after posting, so the table holds only what the reversal writes.
    sqlite("DELETE FROM UnitMoney");
    ASSERT_GT(copy(113, kBillReversing, payment), 0);
    // The 100.50 comes off DoARTotal exactly, as -100.5, and ARTotal is left at 0.
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney"), QStringList{"0|-100.5"});

    // a cash sale takes the bill total off both amounts
    sqlite("DELETE FROM UnitMoney");
    const qint64 cash = postNew(114, kBillPosted, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}});
    // 2 × 9 = 18 was billed; clearing again leaves only the reversal's movement.
    sqlite("DELETE FROM UnitMoney");
    ASSERT_GT(copy(114, kBillReversing, cash), 0);
    // For a cash sale both ARTotal and DoARTotal go down by the full 18.
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney"), QStringList{"-18|-18"});

    // a transfer moves back from the receiving warehouse; a receipt leaves other warehouses alone
    sqlite("DELETE FROM WareStock");
    // Posted only as a draft, so nothing moves; the next line marks it posted, so the reversal's
    // movement is the only one in WareStock.
    const qint64 transfer = postNew(130, kBillDraft, {.depot2 = 2}, {{.number = 3, .constPrice = 5}});
    sqlite(QString("UPDATE ExistIndex SET \"Type\" = 2 WHERE ID = %1").arg(transfer));
    ASSERT_GT(copy(130, kBillReversing, transfer), 0);
    // 3 at cost 5 = 15 goes back into depot 1 and comes out of depot 2, the receiving depot.
    EXPECT_EQ(rows("SELECT DepotID, \"Number\", Total FROM WareStock ORDER BY DepotID"),
              (QStringList{"1|3|15", "2|-3|-15"}));
    sqlite("DELETE FROM WareStock");
    const qint64 receipt = postNew(127, kBillDraft, {.depot = 2}, {{.number = 2, .price = 6}});
    sqlite(QString("UPDATE ExistIndex SET \"Type\" = 2 WHERE ID = %1").arg(receipt));
    ASSERT_GT(copy(127, kBillReversing, receipt), 0);
    // The 2 at 6 = 12 come out of depot 2 alone, and no other depot's row is created.
    EXPECT_EQ(rows("SELECT DepotID, \"Number\", Total FROM WareStock"), QStringList{"2|-2|-12"});
}

TEST_F(BillCopyTest, CopiesKeepPricesAssemblyAndStockDirection)
{
    const qint64 revalue = postNew(129, kBillDraft, {}, {{.number = 10, .price = 5, .price1 = 6}});
    const qint64 copy129 = copy(129, kBillDraft, revalue);
    // The revaluation's old and new prices (Price and Price1) carry over onto the copied list
    // line.
    EXPECT_EQ(rows(QString("SELECT Price, Price1 FROM ExistList WHERE IndexID = %1").arg(copy129)), QStringList{"5|6"});

    // A disassembly draft (assembly = false) of ware 9.
    const qint64 assembly = postNew(132, kBillDraft, {.ware = 9, .number = 2, .price = 30}, {{.number = 4, .price = 5}},
                                    {.assembly = false});
    const qint64 copy132 = copy(132, kBillDraft, assembly);
    // The header's ware, quantity and price are copied, and isUnite stays 0.
    EXPECT_EQ(rows(QString("SELECT WareID, \"Number\", Price, isUnite FROM ExistIndex WHERE ID = %1").arg(copy132)),
              QStringList{"9|2|30|0"});

    newBill(133, {}, {{.number = 2, .constPrice = 5}});
    header->fieldByName("ChangeType").setValue("入库类");
    header->fieldByName("BatchNo").setValue("B7");
    header->fieldByName("DepotID2").setValue(4);
    const qint64 change = post(133, kBillDraft).billId;
    const qint64 copy133 = copy(133, kBillDraft, change);
    // ChangeType and BatchNo carry over to the copy, while DepotID2 comes back as 0 although it
    // was set to 4.
    EXPECT_EQ(rows(QString("SELECT ChangeType, BatchNo, DepotID2 FROM ExistIndex WHERE ID = %1").arg(copy133)),
              QStringList{"入库类|B7|0"});

    // money bills are copied with their lines
    const qint64 expense = postNew(140, kBillPosted, {.unit = 7, .total = 30}, {{.number = 1, .total = 30}, {.number = 2, .total = 0}});
    const qint64 copy140 = copy(140, kBillDraft, expense);
    // The header total of 30 is kept and the name takes the draft suffix.
    EXPECT_EQ(rows(QString("SELECT Total, Name FROM BillIndex WHERE ID = %1").arg(copy140)), QStringList{"30|其它费用单(草稿)"});
    // Both money lines are copied as Type 3, including the one whose total is zero.
    EXPECT_EQ(rows(QString("SELECT \"Type\", Total FROM BillMoney WHERE IndexID = %1 ORDER BY ID").arg(copy140)),
              (QStringList{"3|30", "3|0"}));
}

TEST_F(BillCopyTest, BatchedSaleReturnsToTheBatchOfItsCost)
{
    // the second batch chosen by hand, so that first in would take another
    login.costing = 3;
    // Clearing the seed leaves only the two batches bought below.
    sqlite("DELETE FROM WareStock");
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7}, {{.number = 5, .price = 12}});
    // The sale picks batch 2 (the one at 12) explicitly, where first in would have drawn from the
    // batch at 10.
    const qint64 sale =
        postNew(112, kBillPosted, {.unit = 8}, {{.number = 3, .price = 20, .constPrice = 12, .batch = 2}});
    // The 3 came out of the second batch, leaving 5 at 10 and 2 at 12.
    EXPECT_EQ(rows("SELECT \"Number\", Price FROM WareStock ORDER BY ID"), (QStringList{"5|10", "2|12"}));
    ASSERT_GT(copy(112, kBillReversing, sale), 0);
    // The reversal returns all 3 to the batch at 12 and leaves the batch at 10 alone.
    EXPECT_EQ(rows("SELECT \"Number\", Price FROM WareStock ORDER BY ID"), (QStringList{"5|10", "5|12"}));
}

TEST_F(BillCopyTest, AFailureAtAnyStepLeavesNothing)
{
    // Two lines, ware 1 then ware 9, so a fault on ware 9 hits after the first line's stock has
    // already moved.
    const qint64 id = postNew(112, kBillPosted, {.unit = 8},
                              {{.number = 2, .price = 9, .constPrice = 5}, {.ware = 9, .number = 1, .price = 8, .constPrice = 5}});
    struct Case {
        const char* what;
        const char* fault;  // SQL that makes one step fail
        int state;
    };
    // Each trigger aborts one step of the copy. In the last case RAISE(IGNORE) skips the update
    // that marks the source without raising an error, yet the copy still has to throw and store
    // nothing.
    const Case cases[] = {
        {"header", "CREATE TRIGGER f BEFORE INSERT ON BillIndex BEGIN SELECT RAISE(ABORT, 'no'); END", kBillDraft},
        {"lines", "CREATE TRIGGER f BEFORE INSERT ON BillSale BEGIN SELECT RAISE(ABORT, 'no'); END", kBillDraft},
        {"second line's stock", "CREATE TRIGGER f BEFORE UPDATE ON WareStock WHEN NEW.WareID = 9 BEGIN SELECT RAISE(ABORT, 'no'); END",
         kBillReversing},
        {"balance", "CREATE TRIGGER f BEFORE UPDATE ON UnitMoney BEGIN SELECT RAISE(ABORT, 'no'); END", kBillReversing},
        {"marking the source",
         "CREATE TRIGGER f BEFORE UPDATE OF \"Type\" ON BillIndex BEGIN SELECT RAISE(ABORT, 'no'); END", kBillReversing},
        {"marking the source's lines",
         "CREATE TRIGGER f BEFORE UPDATE OF \"Type\" ON BillSale BEGIN SELECT RAISE(ABORT, 'no'); END", kBillReversing},
        {"source gone unnoticed", "CREATE TRIGGER f BEFORE UPDATE OF \"Type\" ON BillIndex BEGIN SELECT RAISE(IGNORE); END",
         kBillReversing},
    };
    // Headers and lines together, so a rolled-back copy cannot leave a stray row in either.
    const char* const bills = "SELECT ID, \"Type\", Name FROM BillIndex UNION ALL SELECT IndexID, \"Type\", WareID FROM BillSale";
    const QStringList stored = rows(bills);
    const QStringList ledger = rows(kLedger);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case names its trigger f so that one DROP removes it before the next case.
        sqlite(c.fault);
        EXPECT_THROW(copy(112, c.state, id), std::exception);
        sqlite("DROP TRIGGER f");
        // After each failure, bills and stock match the state from before the first case.
        EXPECT_EQ(rows(bills), stored);
        EXPECT_EQ(rows(kLedger), ledger);
    }
    // a bill that is not there
    EXPECT_THROW(copy(112, kBillDraft, id + 100), std::exception);
    EXPECT_EQ(rows(bills), stored);
}

// Two copies of the program may reverse the same bill from lists that both
// show it as posted: the state is read again inside the reversal's
// transaction, so only one reversal is stored.
TEST_F(BillCopyTest, ABillReversedFromTwoConnectionsIsReversedOnce)
{
    const qint64 id = postNew(112, kBillPosted, {.unit = 8}, {{.number = 10, .price = 9, .constPrice = 5}});
    // A second connection to the same database file stands for a second copy of the program.
    db::Connection other;
    other.open(connection.path());

    // Atomic because both threads may increment it.
    std::atomic<int> stored{0};
    // Any exception means that side was refused or found the database busy; it only counts as
    // stored when CopyBillData returns a positive ID.
    const auto reverse = [&](db::Connection* c) {
        try {
            if (CopyBillData(*c, 112, kBillReversing, id, login) > 0)
                ++stored;
        } catch (const std::exception&) {
            // the loser is refused or finds the file busy; nothing of it is stored
        }
    };
    std::thread first(reverse, &connection);
    std::thread second(reverse, &other);
    first.join();
    second.join();
    // Exactly one reversal was stored, whichever thread won.
    EXPECT_EQ(stored.load(), 1);

    // and one that looks again later, after the other copy committed
    EXPECT_THROW(CopyBillData(other, 112, kBillReversing, id, login), PostingError);
    // One reversed source and one reversal, with no second reversal row.
    EXPECT_EQ(rows("SELECT \"Type\" FROM BillIndex ORDER BY ID"), (QStringList{"4", "5"}));
    // Stock is back to the seed and the unit's balance has netted out, as after a single reversal.
    EXPECT_EQ(rows(kLedger), (QStringList{"W|1|1|10|50", "W|9|1|4|120"}));
}

// Posted, reversed and reversing bills are final: saving one through the
// posting service, whatever calls it, is refused and writes nothing. A
// completed order stays an order that may be saved again.
TEST_F(BillCopyTest, PostBillDataOnAFinalBillIsRefusedWithNothingWritten)
{
    const qint64 gain = postNew(124, kBillPosted, {.depot = 1}, {{.number = 3, .constPrice = 5}});  // 报溢单
    // After this, gain is reversed (Type 4) and red is its reversing bill (Type 5).
    const qint64 red = copy(124, kBillReversing, gain);
    ASSERT_GT(red, 0);
    const qint64 sale = postNew(112, kBillPosted, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}});
    // Covers headers and lines of both table families, plus the Number stored per Mode in SysDef,
    // so a refused save must not change any of them.
    const QString bills = "SELECT 'E', ID, \"Type\", Name FROM ExistIndex UNION ALL SELECT 'B', ID, \"Type\", Name"
                          " FROM BillIndex UNION ALL SELECT 'L', IndexID, \"Type\", ID FROM ExistList UNION ALL"
                          " SELECT 'S', IndexID, \"Type\", ID FROM BillSale UNION ALL SELECT 'N', \"Mode\", \"Number\", ''"
                          " FROM SysDef ORDER BY 1, 2, 4";
    const QStringList stored = rows(bills);
    const QStringList ledger = rows(kLedger);
    // One reversed, one reversing and one posted bill.
    const struct {
        int mode;
        qint64 id;
    } finals[] = {{124, gain}, {124, red}, {112, sale}};
    for (const auto& bill : finals) {
        SCOPED_TRACE(bill.id);
        // Each bill is refused both when saved as posted and when saved as a draft.
        for (const int type : {kBillPosted, kBillDraft}) {
            // Reloaded before every attempt, so each one starts from the stored bill.
            loadBill(bill.mode, bill.id);
            try {
                post(bill.mode, type);
                ADD_FAILURE() << "a final bill was saved";
            } catch (const PostingError& e) {
                EXPECT_EQ(e.message(), "单据状态已改变，不能保存，请重新打开单据后重试！");
            }
        }
    }
    EXPECT_EQ(rows(bills), stored);
    EXPECT_EQ(rows(kLedger), ledger);

    // A completed order inserted directly with Type 5.
    sqlite("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name) VALUES (37, 101, 5, '进货订单(完成)')");
    loadBill(101, 37);
    // Saving it as an order writes back to the same ID, 37, instead of creating a new bill.
    EXPECT_EQ(post(101, kBillOrder).billId, 37);
    // Type returns to 1 and the name drops its suffix.
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex WHERE ID = 37"), QStringList{"1|进货订单"});
}
