// The posting's own stock check: the bills whose editors check stock are
// checked again as they are posted, in the editors' words, unless the set
// allows negative stock; a refused bill writes nothing.
#include "posting_fixture.h"

#include "trading/core/child/bill_outcome.h"
#include "trading/core/stock_check.h"

using testsupport::billOutcome;

namespace {

TEST_F(PostingTest, PostedBillsThatIssueMoreThanTheStockAreRefusedInTheEditorsWords)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<TestLine> lines;
        const char* outcome;
        int type = kBillPosted;
        bool negativeAllowed = false;
    };
    const char* const row1 = "refused 表格第1行商品数量大于库存数量或已经没有库存！";
    // ware 1: 2 units in warehouse 1 and 3 in warehouse 2; ware 2: 1 unit; ware 3: no stock row
    const Case cases[] = {
        {"a sale of more than the stock", 112, {{.number = 6, .price = 9}}, row1},
        {"the stock of every warehouse counts", 112, {{.number = 5, .price = 9}}, "done"},
        {"the first short line is named", 112, {{.number = 1, .price = 9}, {.ware = 2, .number = 2, .price = 9}},
         "refused 表格第2行商品数量大于库存数量或已经没有库存！"},
        {"a ware without a stock row", 112, {{.ware = 3, .number = 1, .price = 9}}, row1},
        {"each line is compared alone", 112, {{.number = 4, .price = 9}, {.number = 4, .price = 9}}, "done"},
        {"a cash sale", 114, {{.number = 6, .price = 9}}, row1},
        {"a retail bill", 116, {{.number = 6, .price = 9}}, row1},
        {"a 领料单", 121, {{.number = 6, .price = 9}}, row1},
        {"a 赠送单", 125, {{.number = 6}}, row1},
        {"a 报损单 is not checked", 123, {{.number = 6}}, "done"},
        {"a draft moves nothing", 112, {{.number = 6, .price = 9}}, "done", kBillDraft},
        {"negative stock allowed", 112, {{.number = 6, .price = 9}}, "done", kBillPosted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM WareStock; DELETE FROM BillIndex; DELETE FROM BillSale; DELETE FROM ExistIndex;"
               " DELETE FROM ExistList; DELETE FROM UnitMoney");
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 10), (1, 2, 3, 15),"
               " (2, 1, 1, 5)");
        allowNegativeStock(c.negativeAllowed);
        newBill(c.mode, {.unit = 7}, c.lines);
        EXPECT_EQ(billOutcome([&] { post(c.mode, c.type); }), c.outcome);
        if (QString(c.outcome) != "done") {
            EXPECT_EQ(rows("SELECT printf('%g', sum(\"Number\")) FROM WareStock"), QStringList{"6"});
            EXPECT_EQ(rows("SELECT (SELECT count(*) FROM BillIndex) + (SELECT count(*) FROM ExistIndex) +"
                           " (SELECT count(*) FROM BillSale) + (SELECT count(*) FROM ExistList) +"
                           " (SELECT count(*) FROM UnitMoney)"),
                      QStringList{"0"});
        }
    }
}

}  // namespace
