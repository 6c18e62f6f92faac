// With negative stock not allowed, what a warehouse holds is given: a
// purchase return, a receipt's negative line, a revaluation and a red
// reversal take the goods out of the rows that hold them, and whatever a
// posting puts into stock lands in a warehouse of the set.
#include "posting_fixture.h"

#include "trading/core/bill_copy.h"
#include "trading/core/child/bill_outcome.h"
#include "trading/core/stock_check.h"

class WarehouseOutflowTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        allowNegativeStock(false);
    }
    // A ware's stock rows: "warehouse|batch|quantity|price|value" in row order.
    QStringList stockOf(int ware)
    {
        return rows(QStringLiteral("SELECT DepotID, ifnull(\"Order\", 0), round(\"Number\", 6), ifnull(round(Price, 4), 'null'),"
                                   " round(Total, 4) FROM WareStock WHERE WareID = %1 ORDER BY ID")
                        .arg(ware));
    }
    // Stock rows outside the set's warehouses, and rows below zero.
    QStringList strayRows()
    {
        return rows("SELECT ID, DepotID, \"Number\" FROM WareStock"
                    " WHERE DepotID NOT IN (SELECT ID FROM Depot) OR \"Number\" < -1e-9");
    }
    // The editors' check of the bill on the data sets, as the posting makes it.
    QString editorsCheck(int mode, const BillPostOptions& options = {})
    {
        return StockIssueShortage(*lines, BillStockIssue(mode, *header, options.assembly, options.changeDirection),
                                  login.costing);
    }
    // Posts the bill on the data sets after the editors' check, which must agree.
    qint64 checkedPost(int mode, const BillPostOptions& options = {})
    {
        EXPECT_EQ(editorsCheck(mode, options), QString());
        return post(mode, kBillPosted, options).billId;
    }
    qint64 reverse(int mode, qint64 id) { return CopyBillData(connection, mode, kBillReversing, id, login); }
};

// Under every batch costing: a return at a batch's price, at a price no batch
// has, larger than its batch, and a purchase with a negative line post
// without taking a batch below zero, each piece kept with its batch, the
// supplier billed what was typed; the reversal puts every piece back.
TEST_F(WarehouseOutflowTest, ReturnsAndNegativeLinesTakeWhatTheirWarehouseHolds)
{
    struct Case {
        const char* what;
        int mode;
        TestLine line;
        // ware 1 in 1号仓 afterwards (batch 1 @10, batch 2 @12) under first in, last in
        QStringList afterFirstIn, afterLastIn;
    };
    const Case cases[] = {
        {"a return at its batch's price", 104, {.number = 2, .price = 10}, {"1|1|3|10|30", "1|2|5|12|60"},
         {"1|1|3|10|30", "1|2|5|12|60"}},
        {"a return at a price no batch has", 104, {.number = 2, .price = 9}, {"1|1|3|10|30", "1|2|5|12|60"},
         {"1|1|5|10|50", "1|2|3|12|36"}},
        {"a return larger than its batch", 104, {.number = 8, .price = 10}, {"1|1|0|10|0", "1|2|2|12|24"},
         {"1|1|0|10|0", "1|2|2|12|24"}},
        {"a purchase's negative line", 102, {.number = -2, .price = 12}, {"1|1|5|10|50", "1|2|3|12|36"},
         {"1|1|5|10|50", "1|2|3|12|36"}},
    };
    for (int costing : {1, 2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", costing " << costing);
            sqlite("DELETE FROM WareStock; DELETE FROM UnitMoney");
            login.costing = costing;
            allowNegativeStock(true);
            postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 5, .price = 10}, {.number = 5, .price = 12}});
            postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 5, .price = 10}});
            allowNegativeStock(false);
            const QStringList before = stockOf(1);
            const QStringList billedBefore = rows("SELECT round(ARTotal, 4) FROM UnitMoney");

            newBill(c.mode, {.unit = 7, .depot = 1}, {c.line});
            const qint64 id = checkedPost(c.mode);
            QStringList after = stockOf(1);
            after.removeLast();  // 2号仓's batch, untouched
            EXPECT_EQ(after, costing == 2 ? c.afterLastIn : c.afterFirstIn);
            EXPECT_EQ(stockOf(1).last(), "2|1|5|10|50");
            EXPECT_EQ(strayRows(), QStringList());
            // the pieces add up to the line, the amount is what was typed
            EXPECT_EQ(rows(QStringLiteral("SELECT round(sum(\"Number\"), 6), round(sum(Total), 4), count(*) = count(StockID)"
                                          " FROM BillStock WHERE IndexID = %1")
                               .arg(id)),
                      QStringList{QStringLiteral("%1|%2|1").arg(c.line.number).arg(c.line.number * c.line.price)});
            const double billed = (c.mode == 104 ? -1 : 1) * c.line.number * c.line.price;
            EXPECT_EQ(rows("SELECT round(ARTotal, 4) FROM UnitMoney"),
                      QStringList{QString::number(billedBefore.value(0).toDouble() + billed)});

            reverse(c.mode, id);
            EXPECT_EQ(stockOf(1), before);
        }
    }
    // more than the warehouse holds is refused, by the editors and the posting alike
    newBill(104, {.unit = 7, .depot = 2}, {{.number = 6, .price = 10}});
    EXPECT_EQ(editorsCheck(104), StockShortageMessage(1));
    EXPECT_THROW(post(104, kBillPosted), StockShortageError);
}

// A reversal is judged after the whole bill: a gift of +7 and -5 received
// where 3 were and 2 then sold can be reversed, 1 remaining; a purchase whose
// own batch was sold takes the warehouse's other batch.
TEST_F(WarehouseOutflowTest, AReversalIsRefusedOnlyWhenAWarehouseWouldGoBelowZero)
{
    for (int costing : {0, 1}) {
        SCOPED_TRACE(costing);
        sqlite("DELETE FROM WareStock");
        login.costing = costing;
        newBill(102, {.unit = 7, .depot = 1}, {{.number = 3, .price = 10}});
        checkedPost(102);
        // a gift has no warehouse: it lands in 1号仓, the ware's
        newBill(126, {.unit = 7, .depot = 0},
                {{.number = 7, .price = 10, .constPrice = 10}, {.number = -5, .price = 10, .constPrice = 10}});
        const qint64 gift = checkedPost(126);
        newBill(112, {.unit = 8, .depot = 1}, {{.number = 2, .price = 15, .constPrice = 10}});
        checkedPost(112);
        EXPECT_GT(reverse(126, gift), 0);
        EXPECT_EQ(rows("SELECT DepotID, round(sum(\"Number\"), 6) FROM WareStock GROUP BY DepotID"),
                  QStringList{"1|1"});
        EXPECT_EQ(strayRows(), QStringList());

        // 5 @10 (A) and 5 @12 into 1号仓, 4 sold first in: A's batch holds 1, 1号仓 6
        const qint64 a = postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 5, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 5, .price = 12}});
        newBill(112, {.unit = 8, .depot = 1}, {{.ware = 2, .number = 4, .price = 15, .constPrice = 10}});
        checkedPost(112);
        EXPECT_GT(reverse(102, a), 0);
        EXPECT_EQ(rows("SELECT round(sum(\"Number\"), 6) FROM WareStock WHERE WareID = 2"), QStringList{"1"});
        EXPECT_EQ(strayRows(), QStringList());
    }
}

// A disassembly takes its ware from two batches in two warehouses (without a
// warehouse) or in one; its parts land in a warehouse, and the reversal puts
// each piece of the ware back into the row it left.
TEST_F(WarehouseOutflowTest, AReversedDisassemblyPutsItsWareBackWhereItWas)
{
    struct Case {
        int costing, depot;
        QStringList ware2;  // after the reversal
    };
    const Case cases[] = {
        {1, 0, {"1|1|1|50|50", "2|1|1|60|60"}},
        {0, 0, {"1|0|1|null|50", "2|0|1|null|60"}},
        {1, 1, {"1|1|1|50|50", "1|2|1|60|60"}},
    };
    BillPostOptions disassembly;
    disassembly.assembly = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "costing " << c.costing << ", warehouse " << c.depot);
        sqlite("DELETE FROM WareStock");
        login.costing = c.costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 1, .price = 50}});
        postNew(102, kBillPosted, {.unit = 7, .depot = c.depot ? c.depot : 2}, {{.ware = 2, .number = 1, .price = 60}});
        const QStringList before = stockOf(2);
        newBill(132, {.depot = c.depot, .ware = 2, .number = 2, .price = 55}, {{.ware = 1, .number = 2, .price = 55}});
        const qint64 id = checkedPost(132, disassembly);
        EXPECT_EQ(rows("SELECT round(sum(\"Number\"), 6) FROM WareStock WHERE WareID = 2"), QStringList{"0"});
        EXPECT_EQ(stockOf(1), QStringList{c.costing ? "1|1|2|55|110" : "1|0|2|null|110"});
        EXPECT_EQ(strayRows(), QStringList());
        reverse(132, id);
        EXPECT_EQ(stockOf(2), before);
        EXPECT_EQ(stockOf(2), c.ware2);
        EXPECT_EQ(rows("SELECT round(sum(\"Number\"), 6) FROM WareStock WHERE WareID = 1"), QStringList{"0"});
        EXPECT_EQ(strayRows(), QStringList());
    }
}

// A revaluation without a warehouse takes its old price from the rows of that
// price wherever they are, and leaves the new price in the warehouse each
// piece left; under moving average it revalues the ware's first row, whose
// quantity stays.
TEST_F(WarehouseOutflowTest, ARevaluationKeepsTheGoodsInTheirWarehouse)
{
    struct Case {
        int costing;
        QStringList after;  // ware 1's rows after 4 of 5 were revalued from 10 to 12
    };
    const Case cases[] = {
        {1, {"1|1|0|10|0", "2|1|1|10|10", "1|2|2|12|24", "2|2|2|12|24"}},
        {0, {"1|0|2|null|28", "2|0|3|null|30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costing);
        sqlite("DELETE FROM WareStock");
        login.costing = c.costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 2, .price = 10}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 3, .price = 10}});
        const QStringList before = stockOf(1);
        newBill(129, {.depot = 0}, {{.number = 4, .price = 10, .price1 = 12}});
        const qint64 id = checkedPost(129);
        EXPECT_EQ(stockOf(1), c.after);
        EXPECT_EQ(strayRows(), QStringList());
        reverse(129, id);
        QStringList back = stockOf(1);
        if (c.costing)
            back = back.mid(0, 2);  // the batches of the new price are empty again
        EXPECT_EQ(back, before);
    }
    // under batches more than the rows of its old price hold is refused before the question
    login.costing = 1;
    newBill(129, {.depot = 0}, {{.number = 2, .price = 10, .price1 = 12}});
    EXPECT_EQ(editorsCheck(129), StockShortageMessage(1));
    EXPECT_THROW(post(129, kBillPosted), StockShortageError);
}

// Goods received without a warehouse land in the warehouse of the ware's first
// stock row, a ware never stocked in the set's first warehouse: never in none.
TEST_F(WarehouseOutflowTest, GoodsReceivedWithoutAWarehouseLandInOne)
{
    for (int costing : {0, 1}) {
        SCOPED_TRACE(costing);
        sqlite("DELETE FROM WareStock");
        login.costing = costing;
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 1, .price = 10}});
        for (int mode : {126, 122}) {
            newBill(mode, {.unit = 7, .depot = 0},
                    {{.ware = 1, .number = 2, .price = 11, .constPrice = 11}, {.ware = 3, .number = 1, .price = 4, .constPrice = 4}});
            checkedPost(mode);
        }
        EXPECT_EQ(rows("SELECT WareID, DepotID, round(sum(\"Number\"), 6) FROM WareStock GROUP BY WareID, DepotID"),
                  (QStringList{"1|2|5", "3|1|2"}));
        EXPECT_EQ(strayRows(), QStringList());
    }
}

// The editors' check and the posting are one computation: a revaluation's
// negative line, one line revaluing what an earlier one made, a return's
// negative line, an overdrawn revaluation and a warehouse holding a ware in
// two rows are refused by both or by neither, and what posts leaves every
// batch at its price and every piece in its warehouse.
TEST_F(WarehouseOutflowTest, WhatTheCheckLetsThroughPostsAndWhatItRefusesThePostingRefuses)
{
    struct Case {
        const char* what;
        int costing;
        bool negativeStock;
        std::vector<std::pair<int, TestLine>> stock;  // posted first: warehouse and a 102 line
        double sold;                                  // then sold out of 1号仓
        int mode;
        int depot;
        std::vector<TestLine> lines;
        QString refused;     // by the check and the posting alike
        QStringList after;   // ware 1's rows: warehouse|batch|quantity|price|value
    };
    const Case cases[] = {
        {"a revaluation of -2 from 10 to 12 finds nothing at 12", 1, false, {{1, {.number = 5, .price = 10}}}, 0,
         129, 0, {{.number = -2, .price = 10, .price1 = 12}}, StockShortageMessage(1), {"1|1|5|10|50"}},
        {"a revaluation of -2 from 10 to 12 takes back what 12 holds", 1, false,
         {{1, {.number = 5, .price = 10}}, {1, {.number = 3, .price = 12}}}, 0, 129, 0,
         {{.number = -2, .price = 10, .price1 = 12}}, {}, {"1|1|7|10|70", "1|2|1|12|12"}},
        {"a second line revalues what the first made", 1, false, {{1, {.number = 5, .price = 10}}}, 0, 129, 0,
         {{.number = 5, .price = 10, .price1 = 12}, {.number = 5, .price = 12, .price1 = 14}}, {},
         {"1|1|0|10|0", "1|2|0|12|0", "1|3|5|14|70"}},
        {"a return's negative line keeps its batch's price", 1, false, {{1, {.number = 100, .price = 3.33334999}}}, 99,
         104, 1, {{.number = -1, .price = 3.33334}}, {}, {"1|1|2|3.3333|6.6716"}},
        {"with negative stock the new price lands where the old left", 1, true,
         {{1, {.number = 5, .price = 10}}, {2, {.number = 5, .price = 20}}}, 0, 129, 0,
         {{.number = 8, .price = 20, .price1 = 25}}, {}, {"1|1|5|10|50", "2|1|-3|20|-60", "2|2|8|25|200"}},
        {"two rows of one warehouse under moving average", 0, false, {}, 0, 112, 1,
         {{.number = 3, .price = 70, .constPrice = 50}}, {}, {"1|0|0|null|0", "1|0|1|null|70"}},
        {"two rows of one warehouse hold no more than both", 0, false, {}, 0, 112, 1,
         {{.number = 5, .price = 70, .constPrice = 50}},
         StockShortageMessage(1), {"1|0|2|null|100", "1|0|2|null|120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM WareStock");
        login.costing = c.costing;
        allowNegativeStock(true);
        for (const auto& [depot, line] : c.stock)
            postNew(102, kBillPosted, {.unit = 7, .depot = depot}, {line});
        if (c.sold > 0)
            postNew(112, kBillPosted, {.unit = 8, .depot = 1}, {{.number = c.sold, .price = 5}});
        // an older set keeps a ware in two rows of one warehouse
        if (c.stock.empty())
            sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 100), (1, 1, 2, 120)");
        allowNegativeStock(c.negativeStock);
        newBill(c.mode, {.unit = 7, .depot = c.depot}, c.lines);
        EXPECT_EQ(c.negativeStock ? QString() : editorsCheck(c.mode), c.refused);
        EXPECT_EQ(testsupport::billOutcome([&] { post(c.mode, kBillPosted); }),
                  c.refused.isEmpty() ? QString("done") : "refused " + c.refused);
        EXPECT_EQ(stockOf(1), c.after);
        if (!c.negativeStock) {
            EXPECT_EQ(strayRows(), QStringList());
        }
    }
}

// A reversal trusts the stock rows a posting kept only when they are sound:
// a disassembly's StockRows changed in the file, with quantities below zero,
// too many or too few, not a number, endless or absurd, and a line's StockID
// that is no whole row ID, are reversed as a bill that kept none is, the ware
// holding what it held before and no row below zero.
TEST_F(WarehouseOutflowTest, AReversalTrustsNoDamagedKeptRow)
{
    login.costing = 1;
    BillPostOptions disassembly;
    disassembly.assembly = false;
    const QStringList damaged = {"%1:-5,%2:8", "%1:5,%2:5", "%1:1", "%1:nan,%2:3", "%1:inf", "%1:1e300", "%1:2,%2:x",
                                 "%1:2,%2"};
    for (const QString& kept : damaged) {
        SCOPED_TRACE(kept.toStdString());
        sqlite("DELETE FROM WareStock");
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 2, .price = 50}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.ware = 2, .number = 2, .price = 60}});
        const QStringList rowIds = rows("SELECT ID FROM WareStock WHERE WareID = 2 ORDER BY ID");
        newBill(132, {.depot = 1, .ware = 2, .number = 3, .price = 55}, {{.ware = 1, .number = 3, .price = 55}});
        const qint64 id = checkedPost(132, disassembly);
        ASSERT_EQ(rows(QStringLiteral("SELECT StockRows FROM ExistIndex WHERE ID = %1").arg(id)),
                  QStringList{QStringLiteral("%1:2,%2:1").arg(rowIds[0], rowIds[1])});
        sqlite(QStringLiteral("UPDATE ExistIndex SET StockRows = '%1' WHERE ID = %2")
                   .arg(QString(kept).arg(rowIds[0], rowIds[1]))
                   .arg(id));
        reverse(132, id);
        EXPECT_EQ(rows("SELECT round(sum(\"Number\"), 6) FROM WareStock WHERE WareID = 2"), QStringList{"4"});
        EXPECT_EQ(rows("SELECT count(*) FROM WareStock WHERE \"Number\" < 0 OR \"Number\" IS NULL"
                       " OR abs(\"Number\") > 1e9"),
                  QStringList{"0"});
    }
    // a sale's StockID that is no whole ID of one of its ware's rows: the line
    // goes back into the batch it left, not into the row the number rounds to
    for (const QString& kept : {QStringLiteral("%1 - 0.5"), QStringLiteral("'%1x'")}) {
        SCOPED_TRACE(kept.toStdString());
        sqlite("DELETE FROM WareStock");
        postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 2, .price = 50}});
        postNew(102, kBillPosted, {.unit = 7, .depot = 2}, {{.number = 2, .price = 60}});
        const QString other = rows("SELECT ID FROM WareStock WHERE DepotID = 2").value(0);
        newBill(112, {.unit = 8, .depot = 1}, {{.number = 1, .price = 70, .constPrice = 50, .batch = 1}});
        const qint64 sale = checkedPost(112);
        sqlite(QStringLiteral("UPDATE BillSale SET StockID = %1 WHERE IndexID = %2").arg(QString(kept).arg(other)).arg(sale));
        reverse(112, sale);
        EXPECT_EQ(stockOf(1), (QStringList{"1|1|2|50|100", "2|1|2|60|120"}));
    }
}
