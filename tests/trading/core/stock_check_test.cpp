// The stock check of the editors (FindStockShortage) and of the posting: the
// bills whose editors check stock are checked again as they are posted, in
// the editors' words, unless the set allows negative stock; both add up the
// lines of a ware, as the till puts every scan on a line of its own; a
// refused bill writes nothing.
#include "posting_fixture.h"

#include "trading/core/child/bill_outcome.h"
#include "trading/core/stock_check.h"

using testsupport::billOutcome;

namespace {

TEST_F(PostingTest, TheLinesOfAWareAskingMoreThanItsStockAreRefusedInTheEditorsWords)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<TestLine> lines;
        int shortRow;  // the line the editors' check names, 0 for none
        bool refused;  // whether the posting refuses it
        int type = kBillPosted;
        bool negativeAllowed = false;
    };
    const TestLine scan{.number = 1, .price = 9};                   // ware 1 at the till
    const TestLine scan2{.ware = 2, .number = 1, .price = 9};       // ware 2, one unit in stock
    // ware 1: 2 units in warehouse 1 and 3 in warehouse 2; ware 2: 1 unit; ware 3: no stock row
    const Case cases[] = {
        {"a sale of more than the stock", 112, {{.number = 6, .price = 9}}, 1, true},
        {"the stock of every warehouse counts", 112, {{.number = 5, .price = 9}}, 0, false},
        {"the first short line is named", 112, {{.number = 1, .price = 9}, {.ware = 2, .number = 2, .price = 9}}, 2, true},
        {"a ware without a stock row", 112, {{.ware = 3, .number = 1, .price = 9}}, 1, true},
        {"till scans within the stock", 116, {scan, scan, scan, scan, scan}, 0, false},
        {"till scans over the stock", 116, {scan2, scan2, scan2}, 2, true},
        {"till scans of two wares", 116, {scan, scan2, scan, scan2}, 4, true},
        {"two lines of one ware over the stock", 112, {{.number = 3, .price = 9}, {.number = 3, .price = 9}}, 2, true},
        {"two lines of one ware up to the stock", 112, {{.number = 2, .price = 9}, {.number = 3, .price = 9}}, 0, false},
        {"fractions adding up to the stock", 112, {{.number = 4.9, .price = 9}, {.number = 0.1, .price = 9}}, 0, false},
        {"lines of different wares", 112, {{.number = 5, .price = 9}, {.ware = 2, .number = 1, .price = 9}}, 0, false},
        {"a ware again after another", 112,
         {{.number = 4, .price = 9}, {.ware = 2, .number = 1, .price = 9}, {.number = 2, .price = 9}}, 3, true},
        {"a returned unit is a number, not a comment", 112, {{.number = -1, .price = 9}, {.number = 6, .price = 9}}, 0, false},
        {"a cash sale", 114, {{.number = 6, .price = 9}}, 1, true},
        {"a 领料单", 121, {{.number = 3, .price = 9}, {.number = 3, .price = 9}}, 2, true},
        {"a 赠送单", 125, {{.number = 6}}, 1, true},
        {"a 报损单 is not checked", 123, {{.number = 6}}, 1, false},
        {"a draft moves nothing", 112, {{.number = 6, .price = 9}}, 1, false, kBillDraft},
        {"negative stock allowed", 112, {{.number = 6, .price = 9}}, 1, false, kBillPosted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM WareStock; DELETE FROM BillIndex; DELETE FROM BillSale; DELETE FROM ExistIndex;"
               " DELETE FROM ExistList; DELETE FROM UnitMoney");
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 10), (1, 2, 3, 15),"
               " (2, 1, 1, 5)");
        allowNegativeStock(c.negativeAllowed);
        newBill(c.mode, {.unit = 7}, c.lines);
        EXPECT_EQ(FindStockShortage(*lines, "WareID"), c.shortRow);
        EXPECT_EQ(billOutcome([&] { post(c.mode, c.type); }),
                  c.refused ? "refused " + StockShortageMessage(c.shortRow) : QString("done"));
        if (c.refused) {
            EXPECT_EQ(rows("SELECT printf('%g', sum(\"Number\")) FROM WareStock"), QStringList{"6"});
            EXPECT_EQ(rows("SELECT (SELECT count(*) FROM BillIndex) + (SELECT count(*) FROM ExistIndex) +"
                           " (SELECT count(*) FROM BillSale) + (SELECT count(*) FROM ExistList) +"
                           " (SELECT count(*) FROM UnitMoney)"),
                      QStringList{"0"});
        }
    }
}

}  // namespace
