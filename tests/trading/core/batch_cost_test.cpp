// The cost of lines that take stock out of a warehouse under batches: the
// batch each line leaves from and its price, for every kind of bill that
// issues, and a long random run replayed against a model of the batches.
#include "posting_fixture.h"

#include "frame/core/account_start_data.h"
#include "frame/core/db_services.h"
#include "trading/core/bill_copy.h"
#include "trading/core/bill_entry.h"
#include "trading/core/master_rules.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

// Every line that takes stock out of a warehouse leaves from a batch of that
// warehouse at that batch's price, whichever goods list picked it, by the rule
// of IssuedLineCost.
class IssueCostTest : public PostingTest {
protected:
    int ware = 1;  // the ware the bills pick
    std::vector<PickedCost> picked;  // what the last pick gave each line
    qint64 lastBill = 0;
    int manualBatch = 0;  // under manual choice the batch chosen for a sale (0 = none)
    // Lines of the mode with the ware, one per quantity, each picked as the
    // editors pick it from the warehouse depot: the sales take the batch of
    // their goods list (the warehouse's goods for 112, all goods otherwise), or
    // under manual choice manualBatch; a stock bill's list takes none.
    std::vector<TestLine> pick(int mode, int depot, const std::vector<double>& quantities)
    {
        const PurchaseSaleEntry* sale = FindPurchaseSaleEntry(mode);
        std::vector<TestLine> lines;
        picked.clear();
        for (double number : quantities) {
            int batch = 0;
            if (sale && sale->useBatch)
                batch = login.costing == 3 ? manualBatch
                                           : ChooseStockBatch(connection, ware, login.costing, mode == 112 ? depot : 0, {})
                                                 .result.section(',', 1)
                                                 .toInt();
            const PickedCost cost = PickedLineCost(connection, mode, ware, depot, login.costing, batch);
            picked.push_back(cost);
            // 121 and 132 take the cost as their price too, 132 issues at it
            const bool atCost = mode == 121 || mode == 132;
            lines.push_back({.ware = ware,
                             .number = number,
                             .price = atCost ? cost.cost : 20,
                             .constPrice = cost.cost,
                             .batch = sale && sale->useBatch ? cost.batch : 0});
        }
        return lines;
    }
    // Posts the lines as a bill of the mode from the warehouse depot.
    void postLines(int mode, int depot, const std::vector<TestLine>& lines, int depot2 = 3, int type = kBillPosted,
                   bool assembly = true, double assembled = 1)
    {
        BillPostOptions options;
        options.changeDirection = QStringLiteral("出库类");
        options.assembly = assembly;
        // transfers receive into depot2; an assembly receives ware 2 (a disassembly issues it)
        lastBill = postNew(mode, type,
                           {.unit = 8, .depot = depot, .depot2 = depot2, .ware = 2, .number = assembled, .price = 1},
                           lines, options);
    }
    // A bill of the mode picked and posted from the warehouse depot; the picked costs, in line order.
    std::vector<PickedCost> issue(int mode, int depot, const std::vector<double>& quantities, int depot2 = 3)
    {
        postLines(mode, depot, pick(mode, depot, quantities), depot2);
        return picked;
    }
    // The stored lines of the last bill: "ConstPrice|PeiCi|Price|Total" (PeiCi 0 for stock bills).
    QStringList storedCosts(int mode)
    {
        const bool sale = QLatin1String(FindBillKind(mode)->lineTable) == QLatin1String("BillSale");
        return rows(QStringLiteral("SELECT ConstPrice, %1, Price, Total FROM %2 WHERE IndexID = %3 ORDER BY ID")
                        .arg(sale ? QStringLiteral("PeiCi") : QStringLiteral("0"),
                             QLatin1String(FindBillKind(mode)->lineTable))
                        .arg(lastBill));
    }
    QStringList stockOf(int wareId, const char* depots)
    {
        return rows(QStringLiteral("SELECT DepotID, ifnull(\"Order\", 0), \"Number\", Price, Total FROM WareStock"
                                   " WHERE WareID = %1 AND DepotID IN (%2) ORDER BY ID")
                        .arg(wareId)
                        .arg(QLatin1String(depots)));
    }
    // Warehouses where a batch of a ware is below zero while another holds stock.
    QStringList overdrawnBatches()
    {
        return rows("SELECT WareID, DepotID FROM WareStock GROUP BY WareID, DepotID"
                    " HAVING min(\"Number\") < 0 AND max(\"Number\") > 0");
    }
};

TEST_F(IssueCostTest, EveryIssueTakesItsBatchAndCostInTheBillsWarehouse)
{
    // batches are numbered per warehouse: 1号仓 has two, 2号仓 three
    struct Batch {
        int depot, order;
        double price;
    };
    const Batch stock[] = {{1, 1, 10}, {1, 2, 12}, {2, 1, 7}, {2, 2, 8}, {2, 3, 9}};
    struct Case {
        int costing, depot;
        double first, second;  // the prices of the batch the first bill empties and of the next
    };
    const Case cases[] = {{1, 1, 10, 12}, {2, 1, 12, 10}, {1, 2, 7, 8}, {2, 2, 9, 8}};
    auto batchOf = [&](int depot, double price) {
        for (const Batch& b : stock)
            if (b.depot == depot && b.price == price)
                return b.order;
        return -1;
    };
    for (int mode : {112, 114, 116, 121, 123, 130, 131, 132, 133}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mode << " OutOrder " << c.costing << " warehouse " << c.depot);
            sqlite("DELETE FROM WareStock");
            for (const Batch& b : stock)
                sqlite(QStringLiteral("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\")"
                                      " VALUES (1, %1, 5, %2, %3, %4)")
                           .arg(b.depot)
                           .arg(b.price)
                           .arg(5 * b.price)
                           .arg(b.order));
            login.costing = c.costing;
            // the first bill takes a whole batch, the next two lines of 1 from the following one
            const std::vector<PickedCost> first = issue(mode, c.depot, {5});
            const std::vector<PickedCost> next = issue(mode, c.depot, {1, 1});
            ASSERT_EQ(first.size(), 1u);
            ASSERT_EQ(next.size(), 2u);
            EXPECT_EQ(first[0].cost, c.first);
            EXPECT_EQ(first[0].batch, batchOf(c.depot, c.first));
            for (const PickedCost& line : next) {
                EXPECT_EQ(line.cost, c.second);
                EXPECT_EQ(line.batch, batchOf(c.depot, c.second));
            }
            // the bill's warehouse gave exactly those batches; no row is added, none goes below 0
            QStringList expected;
            for (const Batch& b : stock) {
                const int left = b.depot != c.depot ? 5 : b.price == c.first ? 0 : b.price == c.second ? 3 : 5;
                expected << QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(b.depot)
                                .arg(b.order)
                                .arg(left)
                                .arg(b.price)
                                .arg(left * b.price);
            }
            EXPECT_EQ(stockOf(1, "1, 2"), expected);
        }
    }
}

// What a pick read can be stale when the bill is posted: posting costs each
// issuing line again from the batch it leaves then, after the bill's earlier lines.
TEST_F(IssueCostTest, PostingCostsEachLineByTheBatchItLeavesThen)
{
    // 5 units in each batch: 1号仓 batches 1, 2 at 10, 12; 2号仓 batches 1-3 at 7, 8, 9
    const char* stock = "INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
                        " (1, 1, 5, 10, 50, 1), (1, 1, 5, 12, 60, 2),"
                        " (1, 2, 5, 7, 35, 1), (1, 2, 5, 8, 40, 2), (1, 2, 5, 9, 45, 3)";
    struct Case {
        const char* what;
        int mode;
        int pickedIn, postedIn;
        std::vector<double> quantities;
        bool soldBetween;        // another bill empties the batch the lines picked before they are posted
        QStringList costs[2];    // stored lines, first in and last in: ConstPrice|PeiCi|Price|Total
        QStringList left[2];     // the posting warehouse's batches after it
        QStringList received[2];  // 3号仓 (transfers receive there)
    };
    const Case cases[] = {
        {"warehouse changed after the pick", 112, 1, 2, {2}, false,
         {{"7|1|20|40"}, {"9|3|20|40"}},
         {{"2|1|3|7|21", "2|2|5|8|40", "2|3|5|9|45"}, {"2|1|5|7|35", "2|2|5|8|40", "2|3|3|9|27"}}},
        {"assembly from a warehouse changed after the pick", 132, 2, 1, {2}, false,
         {{"10|0|10|20"}, {"12|0|12|24"}},
         {{"1|1|3|10|30", "1|2|5|12|60"}, {"1|1|5|10|50", "1|2|3|12|36"}}},
        {"batch sold by another bill meanwhile", 114, 1, 1, {2}, true,
         {{"12|2|20|40"}, {"10|1|20|40"}},
         {{"1|1|0|10|0", "1|2|3|12|36"}, {"1|1|3|10|30", "1|2|0|12|0"}}},
        {"the first line of the ware empties the batch", 121, 2, 2, {5, 2}, false,
         {{"7|0|7|35", "8|0|8|16"}, {"9|0|9|45", "8|0|8|16"}},
         {{"2|1|0|7|0", "2|2|3|8|24", "2|3|5|9|45"}, {"2|1|5|7|35", "2|2|3|8|24", "2|3|0|9|0"}}},
        {"a transfer whose first line empties the batch", 130, 2, 2, {5, 2}, false,
         {{"7|0|20|100", "8|0|20|40"}, {"9|0|20|100", "8|0|20|40"}},
         {{"2|1|0|7|0", "2|2|3|8|24", "2|3|5|9|45"}, {"2|1|5|7|35", "2|2|3|8|24", "2|3|0|9|0"}},
         {{"3|1|5|7|35", "3|2|2|8|16"}, {"3|1|5|9|45", "3|2|2|8|16"}}},
    };
    for (const Case& c : cases) {
        for (int costing : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.what << " OutOrder " << costing);
            sqlite("DELETE FROM WareStock");
            sqlite(stock);
            login.costing = costing;
            const std::vector<TestLine> lines = pick(c.mode, c.pickedIn, c.quantities);
            if (c.soldBetween)
                issue(112, c.postedIn, {5});
            postLines(c.mode, c.postedIn, lines);
            EXPECT_EQ(storedCosts(c.mode), c.costs[costing - 1]);
            EXPECT_EQ(stockOf(1, c.postedIn == 1 ? "1" : "2"), c.left[costing - 1]);
            EXPECT_EQ(stockOf(1, "3"), c.received[costing - 1]);
            EXPECT_EQ(overdrawnBatches(), QStringList());
        }
    }
}

// Under manual choice the line's own batch is taken in the warehouse the bill
// is posted from; a draft keeps what was picked until it is posted.
TEST_F(IssueCostTest, AManualBatchIsTakenInTheWarehouseTheBillIsPostedFrom)
{
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
           " (1, 1, 5, 10, 50, 1), (1, 1, 5, 12, 60, 2), (1, 2, 5, 7, 35, 1), (1, 2, 5, 8, 40, 2)");
    login.costing = 3;
    // batch 2 chosen while the bill named 2号仓
    const PickedCost picked = PickedLineCost(connection, 112, 1, 2, 3, 2);
    ASSERT_EQ(picked.cost, 8);
    postLines(112, 2, {{.number = 2, .price = 20, .constPrice = picked.cost, .batch = picked.batch}}, 3, kBillDraft);
    EXPECT_EQ(storedCosts(112), QStringList{"8|2|20|40"});
    // the draft is opened again, its warehouse changed to 1号仓, and posted
    loadBill(112, lastBill);
    header->fieldByName("DepotID").setValue(1);
    post(112, kBillPosted);
    EXPECT_EQ(storedCosts(112), QStringList{"12|2|20|40"});
    EXPECT_EQ(stockOf(1, "1, 2"), (QStringList{"1|1|5|10|50", "1|2|3|12|36", "2|1|5|7|35", "2|2|5|8|40"}));
}

TEST_F(IssueCostTest, OpeningStockIsABatchOfItsOwnWarehouse)
{
    struct Sale {
        double number, cost;
    };
    struct Case {
        int costing;
        std::vector<Sale> sales;  // from 2号仓, in turn
        QStringList after;        // 2号仓: the opening row, then the bought batch
    };
    const Case cases[] = {
        {1, {{4, 30}, {6, 30}, {2, 25}}, {"2|0|0|30|0", "2|1|3|25|75"}},
        {2, {{4, 25}, {1, 25}, {4, 30}}, {"2|0|6|30|180", "2|1|0|25|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costing);
        sqlite("DELETE FROM WareStock; DELETE FROM WareStock0");
        // opening stock 10 @ 20 in 1号仓 and 10 @ 30 in 2号仓, appended when the set is started
        sqlite("INSERT INTO WareStock0 (WareID, DepotID, \"Number\", Price, Total, \"Initial\") VALUES"
               " (1, 1, 10, 20, 200, 1), (1, 2, 10, 30, 300, 1)");
        StartAccountData(connection);
        login.costing = c.costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 5, .price = 25}});
        for (const Sale& sale : c.sales) {
            const std::vector<PickedCost> picked = issue(112, 2, {sale.number});
            EXPECT_EQ(picked.at(0).cost, sale.cost) << sale.number;
        }
        EXPECT_EQ(stockOf(1, "2"), c.after);
        EXPECT_EQ(stockOf(1, "1"), QStringList{"1|0|10|20|200"});
    }
}

TEST_F(IssueCostTest, ASaleFromAWarehouseWithoutTheWareIsCostedAsTheWare)
{
    // 10 @ 5 bought into 2号仓 only; the stock check adds up every warehouse, so 1号仓 may sell
    for (int costing : {0, 1, 2, 3}) {
        SCOPED_TRACE(costing);
        sqlite("DELETE FROM WareStock");
        login.costing = costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 10, .price = 5}});
        for (int mode : {112, 121}) {
            SCOPED_TRACE(mode);
            EXPECT_EQ(PickedLineCost(connection, mode, 1, 1, costing, 0).cost, 5);
        }
        EXPECT_EQ(issue(112, 1, {3}).at(0).cost, 5);
        EXPECT_EQ(rows("SELECT DepotID, \"Number\", Total FROM WareStock ORDER BY ID"),
                  (QStringList{"2|10|50", "1|-3|-15"}));
    }
}

TEST_F(IssueCostTest, ABatchThatIsUsedUpHoldsNoValue)
{
    struct Case {
        std::vector<double> bought;  // at 10/3 each, stored as 3.3333
        double sold;
    };
    const Case cases[] = {{{1000}, 1000}, {{0.1, 0.2}, 0.3}};
    login.costing = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sold);
        sqlite("DELETE FROM WareStock");
        for (double number : c.bought)
            postNew(102, kBillPosted, {.unit = 7}, {{.number = number, .price = 10.0 / 3}});
        issue(112, 1, {c.sold});
        EXPECT_EQ(stockOf(1, "1"), QStringList{"1|1|0|3.3333|0"});
    }
}

// Under first and last in a line larger than the batch it starts from takes
// the rest from the warehouse's next batches: one stored line per batch, the
// sale price kept, the amounts adding up to the line's (the last piece takes
// the rounding); only what no batch holds overdraws the last batch taken. The
// red reversal returns each piece to its own batch.
TEST_F(IssueCostTest, ALineLargerThanItsBatchTakesTheNextBatches)
{
    struct Case {
        int costing;
        double number, total;
        QStringList lines;    // ConstPrice|PeiCi|Number|Price|Total
        QStringList batches;  // 1号仓 after the sale: batch|Number|Total
    };
    const Case cases[] = {
        {1, 3, 60, {"10|1|2|20|40", "12|2|1|20|20"}, {"1|0|0", "2|9|108"}},
        {2, 11, 220, {"12|2|10|20|200", "10|1|1|20|20"}, {"1|1|10", "2|0|0"}},
        {1, 14, 280, {"10|1|2|20|40", "12|2|12|20|240"}, {"1|0|0", "2|-2|-24"}},  // 2 more than both hold
        {2, 14, 280, {"12|2|10|20|200", "10|1|4|20|80"}, {"1|-2|-20", "2|0|0"}},
        {1, 3, 10, {"10|1|2|20|6.67", "12|2|1|20|3.33"}, {"1|0|0", "2|9|108"}},  // an amount typed by hand
        {1, 2, 40, {"10|1|2|20|40"}, {"1|0|0", "2|10|120"}},                      // exactly the first batch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "OutOrder " << c.costing << " sale of " << c.number);
        sqlite("DELETE FROM WareStock; DELETE FROM UnitMoney");
        login.costing = c.costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 2, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 10, .price = 12}});
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES (1, 2, 5, 7, 35, 1)");
        const QStringList before = stockOf(1, "1, 2");
        const PickedCost cost = PickedLineCost(connection, 112, ware, 1, c.costing, 0);
        postLines(112, 1, {{.number = c.number, .price = 20, .constPrice = cost.cost, .total = c.total, .batch = cost.batch}});
        EXPECT_EQ(rows(QStringLiteral("SELECT ConstPrice, PeiCi, \"Number\", Price, Total, \"Type\" FROM BillSale"
                                      " WHERE IndexID = %1 ORDER BY ID")
                           .arg(lastBill))
                      .replaceInStrings(QRegularExpression("\\|2$"), QString()),
                  c.lines);
        EXPECT_EQ(rows("SELECT \"Order\", \"Number\", Total FROM WareStock WHERE DepotID = 1 ORDER BY ID"), c.batches);
        EXPECT_EQ(rows("SELECT DepotID, \"Number\" FROM WareStock WHERE DepotID = 2"), QStringList{"2|5"});
        // the customer owes what was typed
        EXPECT_EQ(rows("SELECT ARTotal FROM UnitMoney WHERE UnitID = 8"), QStringList{QString::number(c.total)});

        CopyBillData(connection, 112, kBillReversing, lastBill, login);
        EXPECT_EQ(stockOf(1, "1, 2"), before);
        EXPECT_EQ(rows("SELECT ARTotal FROM UnitMoney WHERE UnitID = 8"), QStringList{"0"});
    }
}

// A draft is stored as typed and split only when it is posted; the pieces of
// a line stay next to it, before the lines typed after it.
TEST_F(IssueCostTest, ADraftIsSplitWhenItIsPosted)
{
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 2, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 10, .price = 12}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 4, .price = 6}});
    postLines(112, 1,
              {{.number = 3, .price = 20, .constPrice = 10, .batch = 1},
               {.ware = 2, .number = 1, .price = 20, .constPrice = 6, .batch = 1},
               {.number = 1, .price = 30, .constPrice = 10, .batch = 1}},
              3, kBillDraft);
    EXPECT_EQ(storedCosts(112), (QStringList{"10|1|20|60", "6|1|20|20", "10|1|30|30"}));
    loadBill(112, lastBill);
    post(112, kBillPosted);
    EXPECT_EQ(rows(QStringLiteral("SELECT WareID, \"Number\", ConstPrice, PeiCi, Price, Total, \"Type\" FROM BillSale"
                                  " WHERE IndexID = %1 ORDER BY ID")
                       .arg(lastBill)),
              (QStringList{"1|2|10|1|20|40|2", "1|1|12|2|20|20|2", "2|1|6|1|20|20|2", "1|1|12|2|30|30|2"}));
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale"), QStringList{"4"});
    EXPECT_EQ(stockOf(1, "1"), (QStringList{"1|1|0|10|0", "1|2|8|12|96"}));
}

// Manual batches: the chosen batch is one of the bill's warehouse; without a
// choice of that warehouse the line is taken as first in takes it, from a
// batch that holds stock, and stores no batch; a line larger than its chosen
// batch is refused while stock may not go negative.
TEST_F(IssueCostTest, AManualBatchIsAlwaysOneOfTheBillsWarehouse)
{
    login.costing = 3;
    // 1号仓: an emptied batch 1 @ 8 and 10 @ 10 as batch 2; 2号仓: 5 @ 5 and 5 @ 7
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
           " (1, 1, 0, 8, 0, 1), (1, 1, 10, 10, 100, 2), (1, 2, 5, 5, 25, 1), (1, 2, 5, 7, 35, 2)");
    struct Case {
        const char* what;
        int depot, chosen;
        double number;
        QStringList lines;  // ConstPrice|PeiCi|Price|Total
        QStringList stock;  // the bill's warehouse after it
    };
    const Case cases[] = {
        {"batch 2 of 1号仓, not of 2号仓", 1, 2, 3, {"10|2|20|60"}, {"1|1|0|8|0", "1|2|7|10|70"}},
        {"no choice: the batch that holds stock", 1, 0, 3, {"10|0|20|60"}, {"1|1|0|8|0", "1|2|7|10|70"}},
        {"a batch the warehouse lacks: as first in", 1, 3, 3, {"10|0|20|60"}, {"1|1|0|8|0", "1|2|7|10|70"}},
        {"no choice, larger than the batch: split", 2, 0, 7, {"5|0|20|100", "7|0|20|40"},
         {"2|1|0|5|0", "2|2|3|7|21"}},
        {"chosen and within the batch", 2, 2, 5, {"7|2|20|100"}, {"2|1|5|5|25", "2|2|0|7|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList all = stockOf(1, "1, 2");
        const PickedCost picked = PickedLineCost(connection, 112, ware, c.depot, 3, c.chosen);
        EXPECT_EQ(QString::number(picked.cost), c.lines.front().section('|', 0, 0));
        postLines(112, c.depot, {{.number = c.number, .price = 20, .constPrice = picked.cost, .batch = c.chosen}});
        EXPECT_EQ(storedCosts(112), c.lines);
        EXPECT_EQ(stockOf(1, c.depot == 1 ? "1" : "2"), c.stock);
        EXPECT_EQ(stockOf(1, c.depot == 1 ? "2" : "1"), all.filter(QRegularExpression(c.depot == 1 ? "^2" : "^1")));
        sqlite("DELETE FROM WareStock; INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
               " (1, 1, 0, 8, 0, 1), (1, 1, 10, 10, 100, 2), (1, 2, 5, 5, 25, 1), (1, 2, 5, 7, 35, 2)");
    }
}

TEST_F(IssueCostTest, ALineLargerThanItsChosenBatchIsRefusedUnlessStockMayGoNegative)
{
    login.costing = 3;
    allowNegativeStock(false);
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
           " (1, 1, 5, 5, 25, 1), (1, 1, 5, 7, 35, 2)");
    const QString refused = QStringLiteral("表格第2行商品数量大于所选批次的库存数量5！");
    // the second line of batch 2 takes more than the 5 it holds after the first
    const std::vector<TestLine> lines = {{.number = 3, .price = 20, .constPrice = 7, .batch = 2},
                                         {.number = 3, .price = 20, .constPrice = 7, .batch = 1},
                                         {.number = 3, .price = 20, .constPrice = 7, .batch = 2}};
    // the editors' check names the line before the save question
    newBill(112, {.unit = 8, .depot = 1}, {lines[0], {.number = 6, .price = 20, .constPrice = 5, .batch = 1}});
    const auto checks = [&](int costing) {
        return LineChecks{.stock = true, .costing = costing, .issue = BillStockIssue(112, *header, true, {})};
    };
    EXPECT_EQ(CheckBillLines(*this->lines, checks(3)), refused);
    EXPECT_EQ(CheckBillLines(*this->lines, checks(1)), QString());
    newBill(112, {.unit = 8, .depot = 1}, lines);
    EXPECT_EQ(CheckBillLines(*this->lines, checks(3)),
              QStringLiteral("表格第3行商品数量大于所选批次的库存数量2！"));
    // the posting refuses as well, and writes nothing
    try {
        post(112, kBillPosted);
        ADD_FAILURE() << "posted";
    } catch (const PostingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("表格第3行商品数量大于所选批次的库存数量2！"));
    }
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"0"});
    EXPECT_EQ(stockOf(1, "1"), (QStringList{"1|1|5|5|25", "1|2|5|7|35"}));

    // with negative stock allowed the batch is overdrawn
    allowNegativeStock(true);
    postLines(112, 1, lines);
    EXPECT_EQ(storedCosts(112), (QStringList{"7|2|20|60", "5|1|20|60", "7|2|20|60"}));
    EXPECT_EQ(stockOf(1, "1"), (QStringList{"1|1|2|5|10", "1|2|-1|7|-7"}));
}

// Under manual choice the editors' check takes stock as the posting does: a
// line without a chosen batch takes first in, also from a batch another line
// chose; a piece taken as first in stores no batch, so a copy of the bill
// carries no choice nobody made.
TEST_F(IssueCostTest, ManualBatchesAreCheckedAsTheyArePosted)
{
    login.costing = 3;
    allowNegativeStock(false);
    const auto checks = [&] {
        return LineChecks{.stock = true, .costing = 3, .issue = BillStockIssue(112, *header, true, {})};
    };
    struct Case {
        const char* what;
        std::vector<TestLine> lines;
        QString refused;      // by the check and by the posting alike
        QStringList stored;   // ConstPrice|PeiCi|Price|Total
    };
    const Case cases[] = {
        {"first in, then the batch it took from chosen",
         {{.number = 5, .price = 20}, {.number = 5, .price = 20, .batch = 1}},
         QStringLiteral("表格第2行商品数量大于所选批次的库存数量3！"),
         {}},
        {"the chosen batch, then first in from what it left",
         {{.number = 5, .price = 20, .batch = 1}, {.number = 5, .price = 20}},
         {},
         {"5|1|20|100", "5|0|20|60", "7|0|20|40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM WareStock; INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
               " (1, 1, 8, 5, 40, 1), (1, 1, 10, 7, 70, 2)");
        newBill(112, {.unit = 8, .depot = 1}, c.lines);
        EXPECT_EQ(CheckBillLines(*lines, checks()), c.refused);
        try {
            lastBill = post(112, kBillPosted).billId;
            EXPECT_TRUE(c.refused.isEmpty());
            EXPECT_EQ(storedCosts(112), c.stored);
        } catch (const StockShortageError& error) {
            EXPECT_EQ(error.message(), c.refused);
        }
    }
    // the copy of a bill whose line chose no batch is not refused for the batch it emptied
    sqlite("DELETE FROM WareStock; INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
           " (1, 1, 5, 5, 25, 1), (1, 1, 10, 7, 70, 2)");
    postLines(112, 1, {{.number = 5, .price = 20}});
    EXPECT_EQ(storedCosts(112), QStringList{"5|0|20|100"});
    lastBill = CopyBillData(connection, 112, kBillDraft, lastBill, login);
    loadBill(112, lastBill);
    EXPECT_EQ(CheckBillLines(*lines, checks()), QString());
    post(112, kBillPosted);
    EXPECT_EQ(storedCosts(112), QStringList{"7|0|20|100"});
    EXPECT_EQ(stockOf(1, "1"), (QStringList{"1|1|0|5|0", "1|2|5|7|35"}));
}

// A batch that holds no more than the quantity that is none is empty: the
// costing, the stock move and the stored row agree, and no piece is stored for it.
TEST_F(IssueCostTest, AnEmptiedBatchKeepsNoResidue)
{
    struct Case {
        int costing;
        double prices[2];       // of the two batches: 0.1 + 0.2 units, then 5
        std::vector<double> sold;
        QStringList lines;      // ConstPrice|PeiCi|Price|Total
        QStringList batches;    // batch|Number|Total
    };
    const Case cases[] = {
        {1, {10, 12}, {0.3, 1}, {"10|1|20|6", "12|2|20|20"}, {"1|0|0", "2|4|48"}},
        // last in, stock allowed to go negative: the second line overdraws batch 2, not the emptied batch 1
        {2, {11.58, 60.25}, {5.3, 2}, {"60.25|2|20|100", "11.58|1|20|6", "60.25|2|20|40"}, {"1|0|0", "2|-2|-120.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costing);
        sqlite("DELETE FROM WareStock");
        login.costing = c.costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 0.1, .price = c.prices[0]}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 0.2, .price = c.prices[0]}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = c.prices[1]}});
        issue(112, 1, c.sold);
        EXPECT_EQ(storedCosts(112), c.lines);
        EXPECT_EQ(rows("SELECT \"Order\", \"Number\", Total FROM WareStock ORDER BY ID"), c.batches);
    }
}

// A bill without a warehouse (a 赠送单, or any bill saved without one) takes
// the batches of every warehouse and moves exactly the rows it costed.
TEST_F(IssueCostTest, ABillWithoutAWarehouseMovesTheRowsItCosts)
{
    struct Case {
        int costing;
        QStringList lines;  // ConstPrice|PeiCi|Price|Total
        QStringList stock;  // DepotID|batch|Number|Price|Total
    };
    const Case cases[] = {
        {1, {"10|0|20|100", "12|0|20|40"}, {"2|1|0|10|0", "1|1|0|10|0", "1|2|3|12|36"}},
        {2, {"12|0|20|100", "10|0|20|40"}, {"2|1|0|10|0", "1|1|3|10|30", "1|2|0|12|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costing);
        sqlite("DELETE FROM WareStock");
        login.costing = c.costing;
        // 5 @ 10 into 2号仓 and sold; 5 @ 10 and 5 @ 12 into 1号仓
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 5, .price = 10}});
        issue(112, 2, {5});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 12}});
        issue(125, 0, {7});
        EXPECT_EQ(storedCosts(125), c.lines);
        EXPECT_EQ(stockOf(1, "0, 1, 2"), c.stock);
    }
    // a 获赠单 without a warehouse lands in the warehouse of the ware's first stock row, as a batch of its own
    postNew(126, kBillPosted, {.depot = 0}, {{.number = 2, .price = 15, .constPrice = 15}});
    EXPECT_EQ(stockOf(1, "0"), QStringList());
    EXPECT_EQ(stockOf(1, "2").last(), "2|2|2|15|30");
}

// A bill saved without a warehouse takes stock from whichever warehouse holds
// it; its red reversal gives every piece back to the stock row it left, not to
// the first row of its price: each warehouse holds again what it held.
TEST_F(IssueCostTest, ABillWithoutAWarehouseIsReversedIntoTheRowsItLeft)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<double> quantities;
        bool assembly = true;
    };
    const Case cases[] = {
        {"gift", 125, {2}},
        {"gift larger than the stock", 125, {7}},
        {"issue of materials", 121, {2, 1}},
        {"same-price transfer without its source", 130, {2}},
        {"transfer at a new price without its source", 131, {2}},
        {"disassembly", 132, {2}, false},
    };
    const char* const held = "SELECT DepotID, WareID, \"Order\", \"Number\", Price, Total FROM WareStock"
                             " WHERE \"Number\" <> 0 OR Total <> 0 ORDER BY ID";
    for (int costing : {0, 1, 2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", costing " << costing);
            sqlite("DELETE FROM WareStock");
            login.costing = costing;
            // 5 @ 10 into 2号仓 and sold; 5 @ 10 into 1号仓 (of ware 2 for a disassembly)
            ware = c.assembly ? 1 : 2;
            postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.ware = ware, .number = 5, .price = 10}});
            issue(112, 2, {5});
            postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = ware, .number = 5, .price = 10}});
            const QStringList before = rows(held);
            // a disassembly issues its header ware 2 and receives the parts
            ware = 1;
            postLines(c.mode, 0, pick(c.mode, 0, c.quantities), 3, kBillPosted, c.assembly, 2);
            ASSERT_NE(rows(held), before);
            CopyBillData(connection, c.mode, kBillReversing, lastBill, login);
            EXPECT_EQ(rows(held), before);
        }
    }
}

// Under moving average a bill saved without a warehouse takes each line from
// the ware's rows of every warehouse in row order, each as far as it holds:
// one stored line per row, at the line's own cost, the amount shared by
// quantity, each keeping its row; its reversal gives every piece back to its
// row. A bill with a warehouse moves that warehouse's row whole.
TEST_F(IssueCostTest, UnderMovingAverageABillWithoutAWarehouseTakesEveryWarehousesRows)
{
    struct Case {
        const char* what;
        int mode, depot;
        QStringList lines;  // Number|ConstPrice|Total|DepotID of its StockID
        QStringList stock;  // DepotID|Number|Total of ware 1
    };
    const QStringList taken = {"1|0|-1", "2|2|26"};
    const Case cases[] = {
        {"gift", 125, 0, {"1|11|20|1", "2|11|40|2"}, taken},
        {"sale without a warehouse", 112, 0, {"1|11|20|1", "2|11|40|2"}, taken},
        {"issue of materials at its cost", 121, 0, {"1|11|11|1", "2|11|22|2"}, taken},
        {"loss", 123, 0, {"1|11|20|1", "2|11|40|2"}, taken},
        {"transfer without its source", 130, 0, {"1|11|20|1", "2|11|40|2"}, {"1|0|-1", "2|2|26", "3|3|33"}},
        {"sale from 1号仓 overdraws its row", 112, 1, {"3|11|60|1"}, {"1|-2|-23", "2|4|48"}},
    };
    const char* const held = "SELECT DepotID, \"Number\", Total FROM WareStock WHERE WareID = 1"
                             " AND (\"Number\" <> 0 OR Total <> 0) ORDER BY ID";
    login.costing = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM WareStock");
        allowNegativeStock(true);
        // 1 @ 10 in 1号仓, 4 @ 12 in 2号仓; the line's cost is the ware's average, 11
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 1, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 4, .price = 12}});
        const QStringList before = rows(held);
        allowNegativeStock(c.depot != 0);
        postLines(c.mode, c.depot, {{.number = 3, .price = 20, .constPrice = 11}});
        EXPECT_EQ(rows(QStringLiteral("SELECT l.\"Number\", l.ConstPrice, l.Total, w.DepotID FROM %1 l"
                                      " LEFT JOIN WareStock w ON w.ID = l.StockID WHERE l.IndexID = %2 ORDER BY l.ID")
                           .arg(QLatin1String(FindBillKind(c.mode)->lineTable))
                           .arg(lastBill)),
                  c.lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT DepotID, \"Number\", Total FROM WareStock WHERE WareID = 1 ORDER BY ID")),
                  c.stock);
        allowNegativeStock(true);
        CopyBillData(connection, c.mode, kBillReversing, lastBill, login);
        EXPECT_EQ(rows(held), before);
    }

    // a disassembly without a warehouse takes its header ware the same way, at the header's price
    SCOPED_TRACE("disassembly");
    sqlite("DELETE FROM WareStock");
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 1, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.ware = 2, .number = 4, .price = 12}});
    allowNegativeStock(false);
    const qint64 bill = postNew(132, kBillPosted, {.depot = 0, .ware = 2, .number = 3, .price = 11},
                                {{.ware = 1, .number = 6, .price = 5}}, {.assembly = false});
    EXPECT_EQ(rows("SELECT DepotID, \"Number\", Total FROM WareStock WHERE WareID = 2 ORDER BY ID"),
              (QStringList{"1|0|-1", "2|2|26"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Price, ifnull(StockID, 'null') FROM ExistIndex WHERE ID = %1").arg(bill)),
              QStringList{"11|null"});
}

// With negative stock not allowed, a line that leaves a stock row found by its
// price (a purchase return, a revaluation) may not take it below zero, though
// its warehouse, or every warehouse together, holds enough; nothing is written.
TEST_F(IssueCostTest, NoStockRowIsTakenBelowZeroWhenNegativeStockIsNotAllowed)
{
    struct Case {
        const char* what;
        int costing, mode, depot;
        TestLine line;
        const char* refusal;  // nullptr: posted
    };
    const char* const shortOfStock = "表格第1行商品数量大于库存数量或已经没有库存！";
    const Case cases[] = {
        // a return leaves its price's rows as far as they hold, then the warehouse's others
        {"return without a warehouse, beyond its first row", 0, 104, 0, {.number = 3, .price = 10}, nullptr},
        {"return without a warehouse, its first row enough", 0, 104, 0, {.number = 1, .price = 10}, nullptr},
        {"return without a warehouse, beyond every warehouse", 0, 104, 0, {.number = 6, .price = 10}, shortOfStock},
        {"return at a price no batch has", 1, 104, 1, {.number = 1, .price = 13}, nullptr},
        {"return beyond its warehouse", 1, 104, 1, {.number = 2, .price = 10}, shortOfStock},
        {"return without a warehouse, beyond its batch", 1, 104, 0, {.number = 3, .price = 10}, nullptr},
        {"revaluation of more than its batch holds", 1, 129, 0, {.number = 3, .price = 10, .price1 = 14}, shortOfStock},
        {"revaluation of its batch", 1, 129, 0, {.number = 1, .price = 10, .price1 = 14}, nullptr},
        {"revaluation of more than its warehouse's row holds, put back at once", 0, 129, 1,
         {.number = 3, .price = 10, .price1 = 14}, nullptr},
    };
    const char* const stock = "SELECT DepotID, \"Number\", Total FROM WareStock ORDER BY ID";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        login.costing = c.costing;
        allowNegativeStock(true);
        sqlite("DELETE FROM WareStock");
        // 1 @ 10 in 1号仓, 4 @ 12 in 2号仓
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 1, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 4, .price = 12}});
        allowNegativeStock(false);
        const QStringList before = rows(stock);
        const QStringList bills = rows("SELECT count(*) FROM BillIndex UNION ALL SELECT count(*) FROM ExistIndex");
        try {
            newBill(c.mode, {.unit = 7, .depot = c.depot}, {c.line});
            // the editors' check says what the posting says
            EXPECT_EQ(StockIssueShortage(*lines, BillStockIssue(c.mode, *header, true, {}), c.costing),
                      QString::fromUtf8(c.refusal ? c.refusal : ""));
            post(c.mode, kBillPosted);
            EXPECT_EQ(c.refusal, nullptr) << "not refused";
            EXPECT_NE(rows(stock), before);
            EXPECT_TRUE(rows("SELECT 1 FROM WareStock WHERE \"Number\" < 0").isEmpty());
        } catch (const StockShortageError& refused) {
            EXPECT_EQ(refused.message(), QString::fromUtf8(c.refusal ? c.refusal : "(posted)"));
            EXPECT_EQ(rows(stock), before);
            EXPECT_EQ(rows("SELECT count(*) FROM BillIndex UNION ALL SELECT count(*) FROM ExistIndex"), bills);
        }
    }
}

// A purchase return can price its batch anew; the purchase's reversal then
// takes its goods out of the row they went into, not out of a new batch of
// the purchase's price. A bill posted before rows were kept (StockID NULL),
// or whose row is gone, is reversed by the prices of its lines, as before.
TEST_F(IssueCostTest, AReversalMovesTheRowItsPostingKeptWhileItIsThere)
{
    login.costing = 1;
    const qint64 purchase = postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 7, .price = 10}});
    // 5 returned at a price that finds the batch (10.00004 rounds to 10): 2 left at its price
    postNew(104, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 10.00004}});
    ASSERT_EQ(stockOf(1, "1"), QStringList{"1|1|2|10|20"});
    // with negative stock allowed, what the warehouse does not hold leaves the row the purchase kept
    CopyBillData(connection, 102, kBillReversing, purchase, login);
    EXPECT_EQ(stockOf(1, "1"), QStringList{"1|1|-5|10|-50"});

    struct Case {
        const char* what;
        const char* kept;  // StockID of the gift's line
        QStringList after;
    };
    const Case cases[] = {
        {"a line kept none", "NULL", {"2|1|2|10|20", "1|1|3|10|30"}},
        {"its row is gone", "9999", {"2|1|2|10|20", "1|1|3|10|30"}},
        {"its row is another ware's", "(SELECT min(ID) FROM WareStock WHERE WareID = 2)",
         {"2|1|2|10|20", "1|1|3|10|30"}},
        {"its row is kept", "StockID", {"2|1|0|10|0", "1|1|5|10|50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM WareStock");
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 5, .price = 10}});
        issue(112, 2, {5});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 1, .price = 10}});
        issue(125, 0, {2});
        sqlite(QStringLiteral("UPDATE ExistList SET StockID = %1 WHERE IndexID = %2").arg(QLatin1String(c.kept)).arg(lastBill));
        CopyBillData(connection, 125, kBillReversing, lastBill, login);
        EXPECT_EQ(stockOf(1, "1, 2"), c.after);
    }
}

// What a posting moved is its own: a draft copy of a posted bill keeps no
// stock row, nor does the reversing copy; posting the draft keeps the rows its
// own posting moved.
TEST_F(IssueCostTest, OnlyAPostingKeepsTheStockRowsItMoved)
{
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 5, .price = 10}});
    const QStringList ids = rows("SELECT ID FROM WareStock ORDER BY ID");
    const qint64 transfer = postNew(130, kBillPosted, {.depot = 1, .depot2 = 2}, {{.number = 2, .constPrice = 10}});
    const char* const kept = "SELECT \"Type\", ifnull(StockID, 'null'), ifnull(StockID2, 'null') FROM ExistList"
                             " WHERE IndexID = %1";
    EXPECT_EQ(rows(QString(kept).arg(transfer)), QStringList{QStringLiteral("2|%1|%2").arg(ids[0], ids[1])});
    const qint64 draft = CopyBillData(connection, 130, kBillDraft, transfer, login);
    const qint64 red = CopyBillData(connection, 130, kBillReversing, transfer, login);
    EXPECT_EQ(rows(QString(kept).arg(draft)), QStringList{"3|null|null"});
    EXPECT_EQ(rows(QString(kept).arg(red)), QStringList{"5|null|null"});

    // posted the other way round, the draft keeps the rows it moved
    loadBill(130, draft);
    header->fieldByName("DepotID").setValue(2);
    header->fieldByName("DepotID2").setValue(1);
    post(130, kBillPosted);
    EXPECT_EQ(rows(QString(kept).arg(draft)), QStringList{QStringLiteral("2|%1|%2").arg(ids[1], ids[0])});
}

// Two batches of one price in the same warehouse (a set priced them so
// before returns kept their batch's price) stay two batches, and a sale
// leaves the one it was costed from.
TEST_F(IssueCostTest, ABatchRepricedByAReturnStaysItsOwnBatch)
{
    struct Case {
        int costing;
        QStringList lines;    // ConstPrice|PeiCi|Price|Total
        QStringList batches;  // batch|Number|Price
    };
    const Case cases[] = {
        {1, {"2|1|20|5", "2|2|20|15"}, {"1|0|2", "2|4.25|2"}},
        {2, {"2|2|20|20"}, {"1|0.25|2", "2|4|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costing);
        sqlite("DELETE FROM WareStock");
        login.costing = c.costing;
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\", \"Initial\") VALUES"
               " (1, 1, 0.25, 2, 0.5, 1, 0), (1, 1, 5, 2, 10, 2, 0)");
        ASSERT_EQ(rows("SELECT \"Order\", \"Number\", Price FROM WareStock ORDER BY ID"),
                  (QStringList{"1|0.25|2", "2|5|2"}));
        issue(112, 1, {1});
        EXPECT_EQ(storedCosts(112), c.lines);
        EXPECT_EQ(rows("SELECT \"Order\", \"Number\", Price FROM WareStock ORDER BY ID"), c.batches);
        // reversed, each piece goes back to the batch it left, not to the first of that price
        CopyBillData(connection, 112, kBillReversing, lastBill, login);
        EXPECT_EQ(rows("SELECT \"Order\", \"Number\", Price FROM WareStock ORDER BY ID"),
                  (QStringList{"1|0.25|2", "2|5|2"}));
    }
}

// A transfer saved without its source warehouse takes from every warehouse,
// the target's too: a line leaves all its batches before it is received, and
// a later line sees what the earlier ones received.
TEST_F(IssueCostTest, ATransferWithoutASourceWarehouseSeesWhatItMoves)
{
    struct Case {
        const char* what;
        int costing;
        const char* stock;  // WareID, DepotID, Order, Number, Price, Total
        std::vector<TestLine> lines;
        QStringList after;  // DepotID|Order|Number|Price|Total
    };
    const Case cases[] = {
        // a batch of 2号仓 is emptied by the line whose other piece fills it again:
        // emptied, it keeps no value, whatever rounding its price had left
        {"emptied before it is received", 1, "(1, 3, 1, 2.8, 20, 56), (1, 1, 1, 0.44, 20, 8.7998896)",
         {{.number = 3.24, .price = 20, .constPrice = 20}},
         {"3|1|0|20|0", "1|1|3.24|20|64.8"}},
        // last in: the batch the first line received into 1号仓 is the last in for the second
        {"received by an earlier line", 2, "(1, 1, 1, 1, 10, 10), (1, 2, 1, 5, 12, 60)",
         {{.number = 1, .price = 20, .constPrice = 10}, {.number = 1, .price = 20, .constPrice = 20}},
         {"1|1|0|10|0", "2|1|5|12|60", "1|2|1|20|20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        login.costing = c.costing;
        sqlite("DELETE FROM WareStock");
        sqlite(QStringLiteral("INSERT INTO WareStock (WareID, DepotID, \"Order\", \"Number\", Price, Total) VALUES %1")
                   .arg(QLatin1String(c.stock)));
        postNew(131, kBillPosted, {.depot = 0, .depot2 = 1}, c.lines);
        EXPECT_EQ(rows("SELECT DepotID, \"Order\", round(\"Number\", 9), Price, round(Total, 9) FROM WareStock ORDER BY ID"),
                  c.after);
    }
}

// The header ware of 132 enters and leaves the bill's warehouse; a
// disassembly takes it from the batch that holds it, at that batch's cost.
TEST_F(IssueCostTest, AnAssemblyMovesItsHeaderWareInItsWarehouse)
{
    for (int costing : {1, 2}) {
        SCOPED_TRACE(costing);
        sqlite("DELETE FROM WareStock; DELETE FROM ExistIndex");
        login.costing = costing;
        // 商品2 bought 1 @ 50 into 2号仓, sold, bought 1 @ 60
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.ware = 2, .number = 1, .price = 50}});
        postNew(112, kBillPosted, {.unit = 8, .depot = 2}, {{.ware = 2, .number = 1, .price = 80, .constPrice = 50}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.ware = 2, .number = 1, .price = 60}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.ware = 1, .number = 4, .price = 5}});
        // disassembly of 1 (picked at 50) into 2 parts of ware 1 at 5
        const qint64 bill = postNew(132, kBillPosted, {.depot = 2, .ware = 2, .number = 1, .price = 50},
                                    {{.ware = 1, .number = 2, .price = 5}}, {.assembly = false});
        EXPECT_EQ(stockOf(2, "0, 1, 2, 3"), (QStringList{"2|1|0|50|0", "2|2|0|60|0"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT Price, Total FROM ExistIndex WHERE ID = %1").arg(bill)),
                  QStringList{"60|60"});
        // reversed, it returns to its batch
        CopyBillData(connection, 132, kBillReversing, bill, login);
        EXPECT_EQ(stockOf(2, "0, 1, 2, 3"), (QStringList{"2|1|0|50|0", "2|2|1|60|60"}));

        // an assembly of a ware never stocked makes its row in the bill's warehouse
        postNew(132, kBillPosted, {.depot = 2, .ware = 3, .number = 1, .price = 10}, {{.ware = 1, .number = 2, .price = 5}});
        EXPECT_EQ(stockOf(3, "0, 1, 2, 3"), QStringList{"2|1|1|10|10"});
    }
}

// The stock bills whose line price is the cost store what left as their price and amount.
TEST_F(IssueCostTest, AnIssueOfMaterialsStoresWhatLeftStock)
{
    for (int costing : {1, 2}) {
        SCOPED_TRACE(costing);
        sqlite("DELETE FROM WareStock; DELETE FROM ExistList");
        login.costing = costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 12}});
        // two lines of one ware, as picked (both at the batch the pick saw), and one handed cost 0
        postLines(121, 1, {{.number = 5, .price = 10, .constPrice = 10}, {.number = 2, .price = 10, .constPrice = 10}});
        const QStringList first[] = {{"10|0|10|50", "12|0|12|24"}, {"12|0|12|60", "10|0|10|20"}};
        EXPECT_EQ(storedCosts(121), first[costing - 1]);
        postLines(121, 1, {{.number = 1, .price = 0, .constPrice = 0}});
        const QStringList second[] = {{"12|0|12|12"}, {"10|0|10|10"}};
        EXPECT_EQ(storedCosts(121), second[costing - 1]);
        // the bills' amounts are what stock lost: 110 − 74 − 12 (last in 110 − 80 − 10)
        const char* left[] = {"24", "20"};
        const char* issued[] = {"86", "90"};
        EXPECT_EQ(rows("SELECT sum(Total) FROM WareStock"), QStringList{left[costing - 1]});
        EXPECT_EQ(rows("SELECT sum(Total) FROM ExistList WHERE \"Mode\" = 121"), QStringList{issued[costing - 1]});
    }
}

namespace {

// Longer random runs, and other ones, outside the suite: QV_RANDOM_STEPS
// steps from the seed QV_RANDOM_SEED.
int runSteps(int steps)
{
    const int asked = qEnvironmentVariableIntValue("QV_RANDOM_STEPS");
    return asked > 0 ? asked : steps;
}
unsigned runSeed() { return unsigned(qEnvironmentVariableIntValue("QV_RANDOM_SEED")); }

// Whether two lists of "a|b|c" rows agree: texts exactly, numbers to within
// binary noise (the database and the model add the same pieces in their own
// order), but a 0 of the model exactly: an emptied batch keeps no residue.
// Differing rows are told.
::testing::AssertionResult SameRows(const QStringList& stored, const QStringList& model)
{
    auto same = [](const QString& a, const QString& b) {
        bool numberA = false, numberB = false;
        const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
        return numberA && numberB ? (y == 0 ? x == 0 : std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y))) : a == b;
    };
    QStringList told;
    for (qsizetype i = 0; i < std::max(stored.size(), model.size()); ++i) {
        const QString a = i < stored.size() ? stored[i] : QStringLiteral("(none)");
        const QString b = i < model.size() ? model[i] : QStringLiteral("(none)");
        const QStringList fa = a.split(u'|'), fb = b.split(u'|');
        bool equal = fa.size() == fb.size();
        for (qsizetype k = 0; equal && k < fa.size(); ++k)
            equal = same(fa[k], fb[k]);
        if (!equal)
            told << QStringLiteral("row %1: stored %2, model %3").arg(i + 1).arg(a, b);
    }
    if (told.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << told.join(u'\n').toStdString();
}

}  // namespace

namespace {

// The batches as a model apart from the database: the rows of every ware and
// warehouse in the order they were made. A row holding no more than 1e-9
// units holds none, and one brought within 1e-9 of 0 is kept at 0, worth 0.
// A bill without a warehouse (0) sees the rows of every warehouse.
struct BatchModel {
    struct Row {
        int ware, depot, order;
        double number, price, total;
    };
    struct Piece {
        double number, price;
        int order;
        bool chosen;  // the batch chosen for the line by hand
        int row;      // the index of the row it left
    };
    static constexpr double kNone = 1e-9;
    int costing = 1;
    std::vector<Row> rows;

    static bool seen(const Row& row, int ware, int depot) { return row.ware == ware && (depot == 0 || row.depot == depot); }
    bool issuedBefore(const Row& a, const Row& b) const { return costing == 2 ? a.order > b.order : a.order < b.order; }

    // qty at price added to a row; no batch changes its price
    static void add(Row& row, double qty, double price)
    {
        row.number += qty;
        row.total += qty * price;
        if (std::fabs(row.number) <= kNone)
            row.number = row.total = 0;
    }
    // The row a line leaves when no row it sees holds stock: of the rows it
    // sees those holding stock, else any, else every warehouse's rows alike
    // (those holding stock first); the lowest batch under first in, the
    // highest under last in, the earliest of equal ones. -1: the ware has none.
    int issuedFrom(int ware, int depot) const
    {
        for (int pass = 0; pass < 4; ++pass) {
            int best = -1;
            for (size_t i = 0; i < rows.size(); ++i) {
                const Row& row = rows[i];
                if (!seen(row, ware, pass < 2 ? depot : 0) || (pass % 2 == 0 && row.number <= kNone))
                    continue;
                if (best < 0 || issuedBefore(row, rows[best]))
                    best = int(i);
            }
            if (best >= 0)
                return best;
        }
        return -1;
    }
    // What a line of number units takes out of the warehouse: under manual
    // choice the chosen batch it sees; else the batches it sees that hold
    // stock, in batch order (first in for manual choice), each as far as it
    // goes, the last one taken also what none holds (the quantity less the
    // other pieces); without stock there, all of it from the row issuedFrom
    // gives, where a warehouse without a row of the ware gets a new one at
    // that row's price (0 without one). The rows are left as taken.
    std::vector<Piece> issue(int ware, int depot, double number, int chosen = 0)
    {
        if (costing == 3 && chosen > 0)
            for (Row& row : rows)
                if (seen(row, ware, depot) && row.order == chosen) {
                    add(row, -number, row.price);
                    return {{number, row.price, row.order, true, int(&row - rows.data())}};
                }
        std::vector<size_t> holding;
        for (size_t i = 0; i < rows.size(); ++i)
            if (seen(rows[i], ware, depot) && rows[i].number > kNone)
                holding.push_back(i);
        std::stable_sort(holding.begin(), holding.end(),
                         [&](size_t a, size_t b) { return issuedBefore(rows[a], rows[b]); });
        std::vector<Piece> pieces;
        std::vector<size_t> from;
        double left = number;
        for (size_t i : holding) {
            if (left <= kNone)
                break;
            pieces.push_back({std::min(left, rows[i].number), rows[i].price, rows[i].order, false, int(i)});
            from.push_back(i);
            left -= pieces.back().number;
        }
        if (!pieces.empty()) {
            double others = 0;
            for (size_t k = 0; k + 1 < pieces.size(); ++k)
                others += pieces[k].number;
            pieces.back().number = number - others;
            for (size_t k = 0; k < pieces.size(); ++k)
                add(rows[from[k]], -pieces[k].number, pieces[k].price);
            return pieces;
        }
        const int at = issuedFrom(ware, depot);
        Piece piece{number, at >= 0 ? rows[at].price : 0, at >= 0 ? rows[at].order : 0, false, at};
        if (at >= 0 && seen(rows[at], ware, depot))
            add(rows[at], -number, piece.price);
        else
            piece.row = move(ware, depot, -number, piece.price);
        return {piece};
    }
    // The warehouse goods without one land in: that of the ware's first row,
    // else the set's first (1).
    int receivingDepot(int ware) const
    {
        for (const Row& row : rows)
            if (row.ware == ware && row.depot >= 1)
                return row.depot;
        return 1;
    }
    // Qty units at price into the first batch of that price the warehouse
    // sees, or a new batch after the last one it sees; what enters without a
    // warehouse, and a new batch, lands in the receiving warehouse. The
    // index of the row moved.
    int move(int ware, int depot, double qty, double price)
    {
        if (depot == 0 && qty > 0)
            depot = receivingDepot(ware);
        const double batchPrice = RoundBatchPrice(price);
        for (Row& row : rows) {
            if (!seen(row, ware, depot) || RoundBatchPrice(row.price) != batchPrice)
                continue;
            row.price = batchPrice;
            add(row, qty, price);
            return int(&row - rows.data());
        }
        if (depot == 0)
            depot = receivingDepot(ware);
        int last = 0;
        for (const Row& row : rows)
            if (seen(row, ware, depot))
                last = std::max(last, row.order);
        rows.push_back({ware, depot, last + 1, qty, batchPrice, price * qty});
        return int(rows.size()) - 1;
    }
    // What a return or a reversal takes out of the warehouse: the row kept
    // (else the batches of its price) as far as they hold, then the others
    // holding stock in batch order, each at its own price. False, and
    // nothing taken, when they hold less.
    bool outflow(int ware, int depot, double number, double price, int kept = -1)
    {
        if (kept >= 0)
            depot = rows[size_t(kept)].depot;
        std::vector<size_t> order;
        double holds = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (seen(rows[i], ware, depot) && rows[i].number > kNone) {
                order.push_back(i);
                holds += rows[i].number;
            }
        if (holds + kNone < number)
            return false;
        auto preferred = [&](size_t i) {
            return kept >= 0 ? int(i) == kept : RoundBatchPrice(rows[i].price) == RoundBatchPrice(price);
        };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (preferred(a) != preferred(b))
                return preferred(a);
            return !preferred(a) && issuedBefore(rows[a], rows[b]);
        });
        double left = number, taken = 0;
        for (size_t k = 0; k < order.size() && left > kNone; ++k) {
            Row& row = rows[order[k]];
            double part = std::min(left, row.number);
            left -= part;
            if (left <= kNone)
                part = number - taken;  // the pieces add up to the whole
            taken += part;
            add(row, -part, row.price);
        }
        return true;
    }
    QStringList text() const
    {
        QStringList out;
        for (const Row& r : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r.ware)
                       .arg(r.depot)
                       .arg(r.order)
                       .arg(QVariant(r.number).toString(), QVariant(r.price).toString(), QVariant(r.total).toString());
        return out;
    }
};

}  // namespace

// Purchases, purchase returns that price a batch anew, gifts received without
// a warehouse, every bill that issues, also saved without a warehouse, red
// reversals of purchases, sales, issues and same-price transfers posted any
// number of steps before (also saved without a warehouse: each piece goes back
// to the row it left), and batches renumbered by hand in between, with whole
// and fractional quantities in three warehouses.
TEST_F(IssueCostTest, ARandomRunOfPurchasesIssuesAndReversalsInThreeWarehousesAgreesWithAModel)
{
    const int issuing[] = {112, 114, 116, 121, 123, 125, 130, 131, 133, 132};
    // a posted bill a reversal may undo: its warehouse and its stored lines as the model made them
    struct StoredLine {
        double number, price;
        int row;        // the model's row its first move moved
        int row2 = -1;  // a transfer's row it received into
    };
    struct Posted {
        int mode;
        qint64 id;
        int depot;
        std::vector<StoredLine> lines;
    };
    const double prices[] = {4, 4.0001, 5, 6.5, 10.0 / 3};
    // manual choice with negative stock allowed: a chosen batch gives all the line
    for (int costing : {1, 2, 3}) {
        SCOPED_TRACE(costing);
        if (costing == 3)
            allowNegativeStock(true);
        sqlite("DELETE FROM WareStock; DELETE FROM WareStock0");
        sqlite("INSERT INTO WareStock0 (WareID, DepotID, \"Number\", Price, Total, \"Initial\") VALUES"
               " (1, 1, 6, 20, 120, 1), (1, 2, 4, 30, 120, 1), (2, 2, 3, 6.5, 19.5, 1)");
        StartAccountData(connection);
        BatchModel model{costing, {{1, 1, 0, 6, 20, 120}, {1, 2, 0, 4, 30, 120}, {2, 2, 0, 3, 6.5, 19.5}}};
        login.costing = costing;
        std::vector<Posted> reversible;  // still posted (Type 2)
        std::mt19937 random(20061213 + costing + runSeed());
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        // one quantity in three is tenths, whose sums leave binary residue
        auto quantity = [&](int low, int high) { return pick(0, 2) == 0 ? pick(1, 10 * high) / 10.0 : pick(low, high); };
        for (int step = 0; step < runSteps(500); ++step) {
            SCOPED_TRACE(step);
            ware = pick(1, 3);
            int depot = pick(1, 3);
            const int what = pick(0, 114);
            if (what >= 112) {
                // in the batch picker two batches of the warehouse take each other's numbers
                std::vector<size_t> batches;
                for (size_t i = 0; i < model.rows.size(); ++i)
                    if (model.rows[i].ware == ware && model.rows[i].depot == depot && model.rows[i].order > 0)
                        batches.push_back(i);
                if (batches.size() < 2)
                    continue;
                const size_t a = batches[size_t(pick(0, int(batches.size()) - 2))], b = batches.back();
                const QStringList ids = rows("SELECT ID FROM WareStock ORDER BY ID");
                sqlite(QStringLiteral("UPDATE WareStock SET \"Order\" = CASE ID WHEN %1 THEN %3 ELSE %4 END"
                                      " WHERE ID IN (%1, %2)")
                           .arg(ids.at(qsizetype(a)), ids.at(qsizetype(b)))
                           .arg(model.rows[b].order)
                           .arg(model.rows[a].order));
                std::swap(model.rows[a].order, model.rows[b].order);
            } else if (what >= 100) {
                // a red reversal of a bill still posted: each stored line moves back out
                // of the row it went into, into the row it left
                if (reversible.empty())
                    continue;
                const size_t at = size_t(pick(0, int(reversible.size()) - 1));
                const Posted bill = reversible[at];
                reversible.erase(reversible.begin() + qsizetype(at));
                SCOPED_TRACE(testing::Message() << "reversal of " << bill.mode << " in warehouse " << bill.depot);
                const BillKind* kind = FindBillKind(bill.mode);
                ASSERT_EQ(rows(QStringLiteral("SELECT \"Type\" FROM %1 WHERE ID = %2")
                                   .arg(QLatin1String(kind->headerTable))
                                   .arg(bill.id)),
                          QStringList{"2"});
                CopyBillData(connection, bill.mode, kBillReversing, bill.id, login);
                // what goes back first, into the rows kept, at their prices; then what
                // leaves, out of the row kept as far as it holds, then its warehouse's others
                for (const StoredLine& line : bill.lines)
                    if (bill.mode != 102) {
                        BatchModel::Row& row = model.rows[size_t(line.row)];
                        BatchModel::add(row, line.number, row.price);
                    }
                for (const StoredLine& line : bill.lines) {
                    const int out = bill.mode == 102 ? line.row : line.row2;
                    if (out < 0)
                        continue;
                    BatchModel::Row& row = model.rows[size_t(out)];
                    if (!model.outflow(row.ware, row.depot, line.number, row.price, out))
                        BatchModel::add(row, -line.number, row.price);
                }
            } else if (what < 30) {
                const double price = prices[pick(0, 4)];
                const double number = quantity(1, 8);
                const qint64 id = postNew(102, kBillPosted, {.unit = 7, .depot = depot},
                                          {{.ware = ware, .number = number, .price = price}});
                reversible.push_back({102, id, depot, {{number, price, model.move(ware, depot, number, price)}}});
            } else if (what < 38) {
                // a return of part of a batch that holds stock, at a price that finds it
                // (within half a unit of its fourth decimal)
                double price = prices[pick(0, 4)], number = quantity(1, 3);
                for (const BatchModel::Row& row : model.rows)
                    if (row.ware == ware && row.depot == depot && row.number > 0.1 && pick(0, 1) == 0) {
                        price = row.price + (pick(0, 2) - 1) * 0.00004;
                        number = row.number * pick(1, 9) / 10;
                        break;
                    }
                postNew(104, kBillPosted, {.unit = 7, .depot = depot},
                        {{.ware = ware, .number = number, .price = price}});
                // the batches of its price, then the warehouse's others; what the
                // warehouse does not hold moves by its price, the batch keeping its price
                if (!model.outflow(ware, depot, number, price))
                    model.move(ware, depot, -number, price);
            } else if (what < 43) {
                // a gift received has no warehouse
                const double price = prices[pick(0, 4)];
                const double number = quantity(1, 5);
                postNew(126, kBillPosted, {.unit = 7, .depot = 0},
                        {{.ware = ware, .number = number, .price = price, .constPrice = price}});
                model.move(ware, 0, number, price);
            } else {
                const int mode = issuing[pick(0, 9)];
                // a gift has no warehouse; one other bill in eight is saved without one
                if (mode == 125 || pick(0, 7) == 0)
                    depot = 0;
                // 132: an assembly of 1-4 units of ware 2 at 1, or a disassembly of them
                const bool assembly = mode != 132 || pick(0, 1) == 0;
                const double assembled = mode == 132 ? quantity(1, 4) : 1;
                const int depot2 = depot % 3 + 1;
                // one bill in four changes its warehouse after the goods were picked
                const int pickedIn = pick(0, 3) == 0 ? pick(0, 3) : depot;
                manualBatch = costing == 3 ? pick(0, 3) : 0;
                // one line in three is larger than any single batch
                std::vector<double> quantities;
                for (int i = pick(1, 2); i > 0; --i)
                    quantities.push_back(pick(0, 2) == 0 ? quantity(7, 14) : quantity(1, 6));
                postLines(mode, depot, this->pick(mode, pickedIn, quantities), depot2, kBillPosted, assembly, assembled);
                const bool sale = FindPurchaseSaleEntry(mode) != nullptr;
                const bool atCost = mode == 121 || mode == 132;  // their amounts are what left stock
                QStringList costs;
                struct Typed {
                    size_t pieces;
                    double number, amount;
                };
                std::vector<Typed> typed;
                // the sales, the issues of 121, 123 and 125 and the same-price transfers may be reversed later
                const bool mayReverse = sale || mode == 121 || mode == 123 || mode == 125 || mode == 130;
                Posted posted{mode, lastBill, depot, {}};
                // the header ware moves first: an assembly receives it at its price, a
                // disassembly issues it as a line and the header keeps the cost that left
                if (mode == 132 && assembly)
                    model.move(2, depot, assembled, 1);
                if (!assembly) {
                    double value = 0;
                    for (const BatchModel::Piece& piece : model.issue(2, depot, assembled))
                        value += piece.number * piece.price;
                    EXPECT_TRUE(SameRows(rows(QStringLiteral("SELECT Price, Total FROM ExistIndex WHERE ID = %1").arg(lastBill)),
                                         QStringList{QStringLiteral("%1|%2").arg(QVariant(value / assembled).toString(),
                                                                                  QVariant(value).toString())}));
                    // its parts are received at the price they were picked at
                    for (size_t i = 0; i < quantities.size(); ++i) {
                        model.move(ware, depot, quantities[i], picked[i].cost);
                        costs << QStringLiteral("%1|0|%2")
                                     .arg(QVariant(picked[i].cost).toString(), QVariant(quantities[i]).toString());
                        typed.push_back({1, quantities[i], quantities[i] * picked[i].cost});
                    }
                }
                // each line leaves the model's batches as the earlier lines left the
                // stock: one stored line per batch taken, with its quantity
                for (size_t i = 0; assembly && i < quantities.size(); ++i) {
                    const double number = quantities[i];
                    // the batch the pick chose, where the warehouse picked in has it
                    const int chosen = sale ? picked[i].batch : 0;
                    const std::vector<BatchModel::Piece> pieces = model.issue(ware, depot, number, chosen);
                    for (const BatchModel::Piece& piece : pieces) {
                        // a sale stores the batch it took, under manual choice only one chosen
                        const int batch = sale && (costing != 3 || piece.chosen) ? piece.order : 0;
                        posted.lines.push_back({piece.number, piece.price, piece.row});
                        costs << QStringLiteral("%1|%2|%3")
                                     .arg(QVariant(piece.price).toString())
                                     .arg(batch)
                                     .arg(QVariant(piece.number).toString());
                        if (mode == 130 || mode == 131)
                            posted.lines.back().row2 = model.move(ware, depot2, piece.number, mode == 130 ? piece.price : 20);
                    }
                    typed.push_back({pieces.size(), number, number * 20});
                }
                const QString lineTable = QLatin1String(FindBillKind(mode)->lineTable);
                EXPECT_TRUE(SameRows(rows(QStringLiteral("SELECT ConstPrice, %1, \"Number\" FROM %2 WHERE IndexID = %3 ORDER BY ID")
                                              .arg(sale ? QStringLiteral("PeiCi") : QStringLiteral("0"), lineTable)
                                              .arg(lastBill)),
                                     costs))
                    << mode;
                // each line's pieces share its amount by quantity and add up to it; a
                // 领料单's and an assembly's parts are worth their quantity at their cost
                const QStringList amounts =
                    rows(QStringLiteral("SELECT Total, \"Number\", ConstPrice FROM %1 WHERE IndexID = %2 ORDER BY ID")
                             .arg(lineTable)
                             .arg(lastBill));
                int at = 0;
                for (const Typed& line : typed) {
                    double sum = 0;
                    for (size_t k = 0; k < line.pieces && at < amounts.size(); ++k, ++at) {
                        const QStringList v = amounts[at].split('|');
                        const double total = v[0].toDouble(), number = v[1].toDouble(), cost = v[2].toDouble();
                        if (atCost && assembly)
                            EXPECT_NEAR(total, number * cost, 1e-4) << mode;
                        else
                            EXPECT_NEAR(total, line.amount * number / line.number, 0.01 * line.pieces) << mode;
                        sum += total;
                    }
                    if (!(atCost && assembly)) {
                        EXPECT_NEAR(sum, line.amount, 1e-6) << mode;
                    }
                }
                EXPECT_EQ(at, amounts.size()) << mode;
                if (mayReverse)
                    reversible.push_back(posted);
            }
            ASSERT_TRUE(SameRows(rows("SELECT WareID, DepotID, ifnull(\"Order\", 0), \"Number\", Price, Total FROM WareStock"
                                      " ORDER BY ID"),
                                 model.text()));
        }
    }
}

// With negative stock not allowed, under every costing: purchases and returns,
// sales, issues, gifts and transfers, saved with a warehouse or (商品3) without
// one, revaluations, and red reversals of any of them, each checked first as
// the editors check it and then posted or reversed. What the editors' check
// lets through posts, and a reversal is refused only when a warehouse would go
// below zero. A refused step writes nothing; after every step no stock row is
// below zero or outside the set's warehouses, every ware's stock agrees with a
// model of quantities, and so does every warehouse's stock of the wares only
// bills with a warehouse move (商品1, 商品2).
TEST_F(IssueCostTest, ARandomRunWithNegativeStockNotAllowedTakesNoRowBelowZero)
{
    struct Move {
        int ware, depot;
        double number;
    };
    struct Posted {
        int mode;
        qint64 id;
        std::vector<Move> moves;  // what it moved, for its reversal
    };
    const double prices[] = {4, 4.0001, 5, 6.5, 10.0 / 3};
    const char* const snapshot = "SELECT ID, WareID, DepotID, \"Number\", Total FROM WareStock ORDER BY ID";
    const char* const bills = "SELECT (SELECT count(*) FROM BillIndex), (SELECT count(*) FROM ExistIndex),"
                              " (SELECT count(*) FROM BillSale), (SELECT count(*) FROM ExistList),"
                              " (SELECT group_concat(\"Type\") FROM ExistIndex), (SELECT group_concat(\"Type\") FROM BillIndex)";
    for (int costing : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "costing " << costing);
        sqlite("DELETE FROM WareStock; DELETE FROM BillIndex; DELETE FROM ExistIndex; DELETE FROM BillSale;"
               " DELETE FROM BillStock; DELETE FROM ExistList");
        allowNegativeStock(false);
        login.costing = costing;
        std::map<std::pair<int, int>, double> model;  // by (ware, warehouse)
        std::vector<Posted> reversible;
        std::mt19937 random(19970701 + costing + runSeed());
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        auto quantity = [&](int high) { return pick(0, 2) == 0 ? pick(1, 10 * high) / 10.0 : double(pick(1, high)); };
        auto modelOf = [&](int ware) {
            auto fixed = [](double v) { return QString::number(std::fabs(v) < 5e-7 ? 0.0 : v, 'f', 6); };
            QStringList out;
            double all = 0;
            for (const auto& [key, number] : model)
                if (key.first == ware)
                    all += number;
            out << fixed(all);
            if (ware != 3)
                for (int depot = 1; depot <= 3; ++depot)
                    out << fixed(model[{ware, depot}]);
            return out.join(u'|');
        };
        auto storedOf = [&](int ware) {
            QString sql = QStringLiteral("SELECT printf('%.6f', ifnull(sum(\"Number\"), 0))");
            if (ware != 3)
                for (int depot = 1; depot <= 3; ++depot)
                    sql += QStringLiteral(", printf('%.6f', ifnull(sum(CASE DepotID WHEN %1 THEN \"Number\" END), 0))").arg(depot);
            return rows(sql + QStringLiteral(" FROM WareStock WHERE WareID = %1").arg(ware)).value(0).replace("-0.000000", "0.000000");
        };
        int refusals = 0, steps = 0;
        int lastMode = 0;  // told when the stock parts from the model (a reversal's negative)
        for (int step = 0; step < runSteps(300); ++step) {
            SCOPED_TRACE(step);
            const QStringList stockBefore = rows(snapshot), billsBefore = rows(bills);
            const int what = pick(0, 99);
            bool refused = false;
            try {
                if (what >= 88) {
                    // a red reversal of a bill still posted
                    if (reversible.empty())
                        continue;
                    const size_t at = size_t(pick(0, int(reversible.size()) - 1));
                    const Posted bill = reversible[at];
                    lastMode = -bill.mode;
                    // refused when it takes more out of a warehouse the model knows than it holds
                    bool short_ = false;
                    std::map<std::pair<int, int>, double> after = model;
                    for (const Move& m : bill.moves)
                        after[{m.ware, m.depot}] -= m.number;
                    for (const Move& m : bill.moves)
                        if (m.ware != 3 && m.number > 0 && after[{m.ware, m.depot}] < -kNoQuantity)
                            short_ = true;
                    try {
                        CopyBillData(connection, bill.mode, kBillReversing, bill.id, login);
                    } catch (const StockShortageError&) {
                        // refused only when a warehouse would go below zero (商品3's
                        // warehouse is the one its goods landed in, which the model does not know)
                        EXPECT_TRUE(short_ || bill.moves.front().ware == 3)
                            << "a reversal its warehouse covers was refused, mode " << bill.mode;
                        reversible.erase(reversible.begin() + qsizetype(at));
                        throw;
                    }
                    EXPECT_FALSE(short_) << "a reversal taking a warehouse below zero went through";
                    reversible.erase(reversible.begin() + qsizetype(at));
                    model = after;
                } else {
                    // 商品3 is moved without a warehouse (but bought into one), 商品1 and 商品2 with one
                    const int ware = pick(1, 3);
                    const int depot = pick(1, 3), depot2 = depot % 3 + 1;
                    const bool noDepot = ware == 3;
                    int mode = 0;
                    std::vector<TestLine> typed;
                    std::vector<Move> moves;
                    TestHeader header{.unit = 7, .depot = noDepot ? 0 : depot, .depot2 = depot2};
                    BillPostOptions options;
                    options.changeDirection = QStringLiteral("出库类");
                    if (what < 30) {
                        mode = 102;
                        header.depot = depot;
                        const double number = quantity(6);
                        typed.push_back({.ware = ware, .number = number, .price = prices[pick(0, 4)]});
                        moves.push_back({ware, depot, number});
                    } else if (what < 36) {
                        // a return, one in four a negative line: goods coming back
                        mode = 104;
                        const double number = (pick(0, 3) == 0 ? -1 : 1) * quantity(3);
                        typed.push_back({.ware = ware, .number = number, .price = prices[pick(0, 4)]});
                        moves.push_back({ware, header.depot, -number});
                    } else if (what < 40) {
                        mode = 126;
                        const double number = quantity(3);
                        header.depot = 0;
                        typed.push_back({.ware = 3, .number = number, .price = 5, .constPrice = 5});
                        moves.push_back({3, 0, number});
                    } else if (what < 44) {
                        // a revaluation names no warehouse: 商品3 at one of its batch prices, one
                        // line in three of a negative quantity, a second line revaluing what the
                        // first made
                        mode = 129;
                        header.depot = 0;
                        double price = prices[pick(0, 4)];
                        for (int i = pick(1, 2); i > 0; --i) {
                            const double price1 = pick(0, 1) == 0 ? 7 : prices[pick(0, 4)];
                            typed.push_back({.ware = 3, .number = (pick(0, 2) == 0 ? -1 : 1) * quantity(3), .price = price,
                                             .price1 = price1});
                            price = price1;
                        }
                    } else {
                        const int issuing[] = {112, 114, 121, 123, 125, 130, 131, 133};
                        mode = issuing[pick(0, 7)];
                        if (mode == 125)
                            header.depot = 0;
                        const int from = header.depot;
                        const int lineWare = mode == 125 ? 3 : ware;
                        for (int i = pick(1, 2); i > 0; --i) {
                            const double number = quantity(pick(0, 2) == 0 ? 12 : 4);
                            this->ware = lineWare;
                            TestLine line = this->pick(mode, from, {number}).front();
                            typed.push_back(line);
                            moves.push_back({lineWare, from, -number});
                            if (mode == 130 || mode == 131)
                                moves.push_back({lineWare, depot2, number});
                        }
                    }
                    lastMode = mode;
                    newBill(mode, header, typed);
                    // the editors' check first: the window refuses before it saves
                    const StockIssue issue = BillStockIssue(mode, *this->header, options.assembly, options.changeDirection);
                    if (!StockIssueShortage(*lines, issue, costing).isEmpty())
                        continue;
                    BillPostResult posted;
                    try {
                        posted = post(mode, kBillPosted, options);
                    } catch (const StockShortageError& refused) {
                        ADD_FAILURE() << "refused after the editors' check: " << refused.message().toStdString();
                        throw;
                    }
                    for (const Move& m : moves)
                        model[{m.ware, m.depot}] += m.number;
                    if (mode != 129)
                        reversible.push_back({mode, posted.billId, moves});
                }
                ++steps;
            } catch (const StockShortageError&) {
                refused = true;
                ++refusals;
            }
            if (refused) {
                EXPECT_EQ(rows(snapshot), stockBefore) << "a refused step moved stock";
                EXPECT_EQ(rows(bills), billsBefore) << "a refused step wrote a bill";
            }
            ASSERT_EQ(rows("SELECT ID, \"Number\" FROM WareStock WHERE \"Number\" < -1e-9"), QStringList()) << "mode " << lastMode;
            ASSERT_EQ(rows("SELECT ID, DepotID FROM WareStock WHERE DepotID NOT IN (SELECT ID FROM Depot)"), QStringList())
                << "mode " << lastMode;
            for (int w = 1; w <= 3; ++w)
                ASSERT_EQ(storedOf(w).toStdString(), modelOf(w).toStdString()) << "ware " << w << ", mode " << lastMode;
        }
        // the run did both
        EXPECT_GT(steps, 50);
        EXPECT_GT(refusals, 0);
    }
}
