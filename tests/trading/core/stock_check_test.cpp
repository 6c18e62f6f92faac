// The stock check of the editors (CheckBillLines, StockIssueShortage) and of
// the posting: a bill that takes stock out of a warehouse is checked against
// that warehouse (every warehouse together when it names none) as it is
// posted, in the editors' words, unless the set allows negative stock; both
// add up the lines of a ware, as the till puts every scan on a line of its
// own; a refused bill writes nothing.
#include "posting_fixture.h"

#include "trading/core/bill_entry.h"
#include "trading/core/child/bill_outcome.h"
#include "trading/core/stock_check.h"

using testsupport::billOutcome;

namespace {

class StockCheckTest : public PostingTest {
protected:
    // What the editors' check says of the bill filled (newBill), as they call it.
    QString editorsCheck(int mode, const BillPostOptions& options = {})
    {
        return CheckBillLines(*lines, {.stock = true,
                                       .costing = login.costing,
                                       .issue = BillStockIssue(mode, *header, options.assembly,
                                                               options.changeDirection)});
    }
    // Nothing of a refused bill was written: no bill, line or balance, and the stock as it was.
    void expectNothingWritten(const QStringList& stock)
    {
        EXPECT_EQ(rows("SELECT (SELECT count(*) FROM BillIndex) + (SELECT count(*) FROM ExistIndex) +"
                       " (SELECT count(*) FROM BillStock) + (SELECT count(*) FROM BillSale) +"
                       " (SELECT count(*) FROM ExistList) + (SELECT count(*) FROM UnitMoney)"),
                  QStringList{"0"});
        EXPECT_EQ(rows("SELECT WareID, DepotID, printf('%g', \"Number\") FROM WareStock ORDER BY ID"), stock);
    }
    void clearBills()
    {
        sqlite("DELETE FROM WareStock; DELETE FROM BillIndex; DELETE FROM BillStock; DELETE FROM BillSale;"
               " DELETE FROM ExistIndex; DELETE FROM ExistList; DELETE FROM UnitMoney");
    }
};

// 商品1 holds 1 in 1号仓 and 4 in 2号仓: every bill that takes 2 of it out of
// 1号仓 is refused, whatever 2号仓 holds, under moving average and first in;
// the same from 2号仓 is posted. What a bill puts in, or puts back at once,
// is not checked.
TEST_F(StockCheckTest, EveryBillTakingStockOutOfAWarehouseIsCheckedAgainstThatWarehouse)
{
    struct Case {
        const char* what;
        int mode;
        TestHeader header;
        std::vector<TestLine> lines;
        QString refused;  // by the editors' check and the posting alike, '' for none
        BillPostOptions options = {};
    };
    const TestLine two{.number = 2, .price = 9, .constPrice = 5};
    const QString line1 = StockShortageMessage(1);
    const Case cases[] = {
        {"进货退货单", 104, {.unit = 7, .depot = 1}, {{.number = 2, .price = 5}}, line1},
        {"销售单", 112, {.unit = 7, .depot = 1}, {two}, line1},
        {"现款销售单", 114, {.unit = 7, .depot = 1}, {two}, line1},
        {"零售单", 116, {.unit = 7, .depot = 1}, {two}, line1},
        {"领料单", 121, {.depot = 1}, {two}, line1},
        {"报损单", 123, {.depot = 1}, {two}, line1},
        {"赠送单 saved with a warehouse", 125, {.depot = 1}, {two}, line1},
        {"同价调拨", 130, {.depot = 1, .depot2 = 2}, {two}, line1},
        {"变价调拨", 131, {.depot = 1, .depot2 = 2}, {two}, line1},
        {"组装: its parts leave", 132, {.depot = 1, .ware = 2, .number = 1, .price = 10},
         {{.number = 2, .price = 5}}, line1},
        {"拆卸: its ware leaves", 132, {.depot = 1, .ware = 1, .number = 2, .price = 5},
         {{.ware = 2, .number = 1, .price = 10}}, HeaderWareShortageMessage(), {.assembly = false}},
        {"库存变动 出库类", 133, {.depot = 1}, {two}, line1, {.changeDirection = "出库类"}},
        {"库存变动 without a direction", 133, {.depot = 1}, {two}, line1},
        {"the transfer's receiving warehouse does not count", 130, {.depot = 1, .depot2 = 2},
         {{.number = 1, .constPrice = 5}, {.number = 1, .constPrice = 5}}, StockShortageMessage(2)},
        {"a 销售单 from the warehouse that holds it", 112, {.unit = 7, .depot = 2}, {two}, {}},
        {"a 调拨 from the warehouse that holds it", 131, {.depot = 2, .depot2 = 1}, {two}, {}},
        {"拆卸: its parts are received", 132, {.depot = 2, .ware = 1, .number = 2, .price = 5},
         {{.ware = 2, .number = 1, .price = 10}}, {}, {.assembly = false}},
        {"库存变动 入库类", 133, {.depot = 1}, {two}, {}, {.changeDirection = "入库类"}},
        // (no more than its batch holds: a batch is never taken below zero)
        {"存货调价 puts back what it takes", 129, {.depot = 1}, {{.number = 1, .price = 5, .price1 = 6}}, {}},
    };
    const QStringList stock = {"1|1|1", "1|2|4"};
    for (int costing : {0, 1}) {
        login.costing = costing;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " costing " << costing);
            clearBills();
            sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
                   " (1, 1, 1, 5, 5, 1), (1, 2, 4, 5, 20, 1)");
            allowNegativeStock(false);
            newBill(c.mode, c.header, c.lines);
            EXPECT_EQ(editorsCheck(c.mode, c.options), c.refused);
            EXPECT_EQ(billOutcome([&] { post(c.mode, kBillPosted, c.options); }),
                      c.refused.isEmpty() ? QString("done") : "refused " + c.refused);
            if (!c.refused.isEmpty()) {
                expectNothingWritten(stock);
                // with negative stock allowed the same bill is posted
                allowNegativeStock(true);
                EXPECT_EQ(billOutcome([&] { post(c.mode, kBillPosted, c.options); }), "done");
            }
        }
    }
}

TEST_F(StockCheckTest, TheLinesOfAWareAskingMoreThanItsWarehouseHoldsAreRefusedInTheEditorsWords)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<TestLine> lines;
        int shortRow;  // the line the editors' check names, 0 for none
        bool refused;  // whether the posting refuses it
        int depot = 1;
        int type = kBillPosted;
        bool negativeAllowed = false;
    };
    const TestLine scan{.number = 1, .price = 9};                   // ware 1 at the till
    const TestLine scan2{.ware = 2, .number = 1, .price = 9};       // ware 2, one unit in stock
    // ware 1: 2 units in warehouse 1 and 3 in warehouse 2; ware 2: 1 unit in
    // warehouse 1; ware 3: no stock row; the bills leave warehouse 1
    const Case cases[] = {
        {"a sale of more than the stock", 112, {{.number = 6, .price = 9}}, 1, true},
        {"another warehouse's stock does not count", 112, {{.number = 3, .price = 9}}, 1, true},
        {"the first short line is named", 112, {{.number = 1, .price = 9}, {.ware = 2, .number = 2, .price = 9}}, 2, true},
        {"a ware without a stock row", 112, {{.ware = 3, .number = 1, .price = 9}}, 1, true},
        {"a ware without a stock row in the warehouse", 112, {{.ware = 2, .number = 1, .price = 9}}, 1, true, 2},
        {"till scans within the stock", 116, {scan, scan}, 0, false},
        {"till scans over the stock", 116, {scan2, scan2, scan2}, 2, true},
        {"till scans of two wares", 116, {scan, scan2, scan, scan2}, 4, true},
        {"two lines of one ware over the stock", 112, {{.number = 2, .price = 9}, {.number = 1, .price = 9}}, 2, true},
        {"two lines of one ware up to the stock", 112, {{.number = 1, .price = 9}, {.number = 1, .price = 9}}, 0, false},
        {"fractions adding up to the stock", 112, {{.number = 1.9, .price = 9}, {.number = 0.1, .price = 9}}, 0, false},
        {"lines of different wares", 112, {{.number = 2, .price = 9}, {.ware = 2, .number = 1, .price = 9}}, 0, false},
        {"a ware again after another", 112,
         {{.number = 1, .price = 9}, {.ware = 2, .number = 1, .price = 9}, {.number = 2, .price = 9}}, 3, true},
        {"a returned unit is a number, not a comment", 112, {{.number = -1, .price = 9}, {.number = 3, .price = 9}}, 0, false},
        {"a cash sale", 114, {{.number = 6, .price = 9}}, 1, true},
        {"a 领料单", 121, {{.number = 1, .price = 9}, {.number = 2, .price = 9}}, 2, true},
        {"a 报损单", 123, {{.number = 3}}, 1, true},
        // a bill saved without a warehouse takes from every warehouse together
        {"a 赠送单 within all warehouses", 125, {{.number = 5}}, 0, false, 0},
        {"a 赠送单 over all warehouses", 125, {{.number = 2}, {.number = 4}}, 2, true, 0},
        {"a sale without a warehouse over all warehouses", 112, {{.number = 6, .price = 9}}, 1, true, 0},
        {"a draft moves nothing", 112, {{.number = 6, .price = 9}}, 1, false, 1, kBillDraft},
        {"negative stock allowed", 112, {{.number = 6, .price = 9}}, 1, false, 1, kBillPosted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBills();
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 10), (1, 2, 3, 15),"
               " (2, 1, 1, 5)");
        allowNegativeStock(c.negativeAllowed);
        newBill(c.mode, {.unit = 7, .depot = c.depot}, c.lines);
        EXPECT_EQ(StockIssueShortage(*lines, BillStockIssue(c.mode, *header, true, {}), 0),
                  c.shortRow ? StockShortageMessage(c.shortRow) : QString());
        EXPECT_EQ(billOutcome([&] { post(c.mode, c.type); }),
                  c.refused ? "refused " + StockShortageMessage(c.shortRow) : QString("done"));
        if (c.refused)
            expectNothingWritten({"1|1|2", "1|2|3", "2|1|1"});
    }
}

}  // namespace
