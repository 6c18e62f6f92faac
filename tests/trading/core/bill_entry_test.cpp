// The per-mode rules of bill entry: queries, line checks, line values,
// allocation lines and the point-of-sale amounts.
#include "posting_fixture.h"
#include "frame/core/text_convert.h"
#include "platform/text/delphi_format.h"
#include "trading/core/bill_entry.h"
#include "trading/core/stock_posting.h"

#include <cmath>

class BillEntryTest : public PostingTest {};

TEST_F(BillEntryTest, EveryModeOfBothEditorsHasItsEntryAndQueriesThatRun)
{
    for (const BillKind& kind : BillKinds()) {
        SCOPED_TRACE(kind.mode);
        const bool purchaseSale = kind.editor == BillEditor::PurchaseSale;
        EXPECT_EQ(FindPurchaseSaleEntry(kind.mode) != nullptr, purchaseSale);
        EXPECT_EQ(FindStockMoneyEntry(kind.mode) != nullptr, !purchaseSale);
        QString table;
        const QString headers = purchaseSale ? BuildBillSQL(1, kind.mode, 0) : BuildExistBillSQL(1, kind.mode, 0);
        const QString lineSql = purchaseSale ? BuildBillSQL(2, kind.mode, 5, &table)
                                             : BuildExistBillSQL(2, kind.mode, 5, &table);
        EXPECT_EQ(table, kind.lineTable);
        db::DataSet set(connection);
        EXPECT_NO_THROW(set.open(headers));
        EXPECT_NO_THROW(set.open(lineSql));
    }
    EXPECT_EQ(BuildBillSQL(2, 121, 0), "");
    EXPECT_EQ(BuildExistBillSQL(1, 112, 0), "");
}

TEST_F(BillEntryTest, LineChecksReportTheFirstFailureInOrder)
{
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\") VALUES (1, 1, 6)");
    struct Case {
        const char* what;
        std::vector<TestLine> lines;
        LineChecks checks;
        const char* message;
    };
    const Case cases[] = {
        {"all fine", {{.number = 3, .price = 2}}, {true, true}, ""},
        {"no quantity before no price", {{.number = 1, .price = 0}, {.number = 0, .price = 1}}, {true, true},
         "表格第2行数量不能为0！"},
        {"no price on the second line", {{.number = 1, .price = 1}, {.number = 1, .price = 0}}, {true, false},
         "表格第2行单价不能为0！"},
        {"a price of 0 allowed", {{.number = 1, .price = 0}}, {false, false}, ""},
        {"short of stock", {{.number = 10, .price = 1}}, {true, true}, "表格第1行商品数量大于库存数量或已经没有库存！"},
        {"minus stock allowed", {{.number = 10, .price = 1}}, {true, false}, ""},
        // values a bill cannot store, before any other check
        {"1e300 × 1e300", {{.number = 1, .price = 1}, {.number = 1e300, .price = 1e300}}, {false, false},
         "表格第2行数量超出范围！"},
        {"an amount beyond money", {{.number = 0, .price = 0}, {.number = 1e8, .price = 1e8}}, {true, true},
         "表格第2行金额超出范围！"},
        {"a price beyond money", {{.number = 1, .price = 1e15}}, {false, false}, "表格第1行单价超出范围！"},
        {"a cost beyond money", {{.number = 1, .price = 1, .constPrice = -1e16}}, {false, false},
         "表格第1行成本价超出范围！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBill(112, {}, c.lines);
        LineChecks checks = c.checks;
        checks.issue = BillStockIssue(112, *header, true, {});  // out of warehouse 1
        EXPECT_EQ(CheckBillLines(*lines, checks), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(RequiredFieldMessage("客    户："), "客    户不能为空！");
    EXPECT_EQ(RequiredFieldMessage("供 货 商:"), "供 货 商不能为空！");
}

TEST_F(BillEntryTest, LineValuesFollowTheCalculationOfTheMode)
{
    newBill(112, {}, {{.number = 3, .price = 2.5, .total = 1}});
    CalcLineValue(*lines, ExistLineCalc::Total);
    EXPECT_DOUBLE_EQ(lines->fieldByName("Total").asFloat(), 7.5);

    newBill(128, {}, {{.number = 10}});
    lines->edit();
    lines->fieldByName("ToNumber").setValue(8);
    CalcLineValue(*lines, ExistLineCalc::StockCount);
    EXPECT_DOUBLE_EQ(lines->fieldByName("UnNumber").asFloat(), -2);

    newBill(129, {}, {{.number = 10, .price = 5, .price1 = 6}});
    CalcLineValue(*lines, ExistLineCalc::Revaluation);
    EXPECT_DOUBLE_EQ(lines->fieldByName("Total").asFloat(), 10);

    // a money line keeps its typed amount; a line without ware is not valued
    newBill(140, {}, {{.number = 2, .price = 3, .total = 50}});
    CalcLineValue(*lines, ExistLineCalc::TypedAmount);
    EXPECT_DOUBLE_EQ(lines->fieldByName("Total").asFloat(), 50);
    newBill(112, {}, {{.ware = 0, .number = 2, .price = 3, .total = 1}});
    CalcLineValue(*lines, ExistLineCalc::Total);
    EXPECT_DOUBLE_EQ(lines->fieldByName("Total").asFloat(), 1);
}

// A bill's header or line is changed only where a value differs at the
// precision it is stored and shown with: an amount to the cent; a price, a
// quantity and an allocation line's amount to four decimals.
TEST_F(BillEntryTest, ABillRowIsChangedOnlyAtThePrecisionItsValuesAreShownWith)
{
    struct Case {
        const char* what;
        int mode;
        bool line;
        const char* field;
        double stored;
        double now;
        bool changed;
    };
    const Case cases[] = {
        {"the assembly's amount reckoned again", 132, false, "Total", 22.74, 3 * 7.58, false},
        {"the assembly's amount a cent off", 132, false, "Total", 22.74, 22.73, true},
        {"an amount under half a cent off", 112, true, "Total", 10, 10.004, false},
        {"an amount a cent off", 112, true, "Total", 10, 10.01, true},
        {"a tax amount a cent off", 112, true, "TaxTotal", 1.5, 1.51, true},
        {"a price within four decimals", 112, true, "Price", 2.5, 2.50004, false},
        {"a price at the fourth decimal", 112, true, "Price", 2.5, 2.5001, true},
        {"the assembly's cost at the fourth decimal", 132, false, "Price", 7.58, 7.5801, true},
        {"a quantity within four decimals", 102, true, "Number", 3, 3.00004, false},
        {"a quantity at the fourth decimal", 102, true, "Number", 3, 2.9999, true},
        {"an allocation amount at the fourth decimal", 113, true, "Total", 14.32, 14.3201, true},
        {"another ware", 112, true, "WareID", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BillKind* kind = FindBillKind(c.mode);
        const QString table = QString::fromLatin1(c.line ? kind->lineTable : kind->headerTable);
        sqlite("DELETE FROM " + table);
        sqlite(QString("INSERT INTO %1 (ID, \"Mode\", \"%2\") VALUES (1, %3, %4)")
                   .arg(table, c.field)
                   .arg(c.mode)
                   .arg(c.stored, 0, 'g', 17));
        db::DataSet set(connection);
        set.open("SELECT * FROM " + table);
        set.edit();
        set.fieldByName(c.field).setValue(c.now);
        EXPECT_EQ(BillRowDiffers(set, 0, c.mode, c.line), c.changed);
    }
}

TEST_F(BillEntryTest, PaymentsCompareToTheCentAndPointOfSaleAmountsRoundAsTheTillCharges)
{
    EXPECT_TRUE(PaymentMatchesLines(100.00, 100));
    EXPECT_TRUE(PaymentMatchesLines(0.1 + 0.2, 0.3));
    EXPECT_FALSE(PaymentMatchesLines(100, 99.5));
    EXPECT_DOUBLE_EQ(PosAmountDue(100, "0.9"), 90);
    EXPECT_DOUBLE_EQ(PosAmountDue(100, "  "), 100);
    EXPECT_DOUBLE_EQ(PosAmountDue(33.33333, " "), 33.3333);
    // what a discounted till charges is whole cents
    EXPECT_DOUBLE_EQ(PosAmountDue(33.33333, "1"), 33.33);
    EXPECT_DOUBLE_EQ(PosAmountDue(18.9, "0.85"), 16.07);
    EXPECT_DOUBLE_EQ(PosAmountDue(-18.9, "0.85"), -16.07);
    EXPECT_DOUBLE_EQ(PosChange(100, 90), 10);
}

// The till's discount goes into the lines when the bill is saved: whole cents
// adding up to the amount due as the panel shows it, shared by amount with the
// last line of the bill's sign taking the rest, each line keeping the sign of
// its quantity; without a discount the total in whole cents is what it charges.
TEST_F(BillEntryTest, TheTillsDiscountIsSharedOverTheLinesInWholeCents)
{
    struct Case {
        const char* discount;
        std::vector<TestLine> lines;
        const char* due;                 // 应收金额 as the panel shows it
        QStringList stored;              // each line's "Price|Total" after
    };
    // 9.999 + 7.91 + 0.99: the panel shows 18.90
    const std::vector<TestLine> awkward = {{.number = 3, .price = 3.333}, {.number = 7, .price = 1.13},
                                           {.number = 1, .price = 0.99}};
    const TestLine cent7 = {.number = 1, .price = 0.07};
    const TestLine returned = {.number = -1, .price = 0.01};
    const Case cases[] = {
        {"0.9", awkward, "17.01", {"3|9", "1.0171|7.12", "0.89|0.89"}},
        // 16.065 charged as 16.07
        {"0.85", awkward, "16.07", {"2.8333|8.5", "0.9614|6.73", "0.84|0.84"}},
        // no discount: 18.90 charged, not 18.899
        {" ", awkward, "18.9", {"3.3333|10", "1.13|7.91", "0.99|0.99"}},
        {"1", awkward, "18.9", {"3.3333|10", "1.13|7.91", "0.99|0.99"}},
        // lines in whole cents already charge the total: as typed
        {"", {{.number = 7, .price = 3.33}, {.number = 3, .price = 0.07}}, "23.52", {"3.33|23.31", "0.07|0.21"}},
        // a returned ware among the sold ones keeps its sign
        {"0.9", {{.number = 10, .price = 2}, {.number = -1, .price = 5}, {.number = 1, .price = 0.99}}, "14.39",
         {"1.8|18", "4.5|-4.5", "0.89|0.89"}},
        // ... first or last: the rest goes to the last line sold
        {"0.9", {cent7, cent7, cent7, cent7, cent7, returned}, "0.31",
         {"0.06|0.06", "0.06|0.06", "0.06|0.06", "0.06|0.06", "0.08|0.08", "0.01|-0.01"}},
        {"0.9", {returned, cent7, cent7, cent7, cent7, cent7}, "0.31",
         {"0.01|-0.01", "0.06|0.06", "0.06|0.06", "0.06|0.06", "0.06|0.06", "0.08|0.08"}},
        // nothing to charge: nothing to share
        {"0.5", {{.number = 1, .price = 5}, {.number = -1, .price = 5}}, "0", {"5|5", "5|-5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("discount '") + c.discount + "', " + std::to_string(c.lines.size()) + " lines");
        newBill(116, {}, c.lines);
        const QString shownDue = RoundFloat("0.0000", PosAmountDue(TextToFloat(PosTotalText(*lines)), c.discount));
        EXPECT_EQ(shownDue, c.due);
        const QString typedTotal = PosTotalText(*lines);
        lines->setRecNo(2);
        const std::vector<PosLineAmount> before = ApplyPosDiscount(*lines, c.discount);
        EXPECT_EQ(lines->recNo(), 2);
        QStringList stored;
        qint64 sum = 0;
        for (int row = 0; row < lines->recordCount(); ++row) {
            const double total = lines->valueAt(row, lines->fieldByName("Total").index()).toDouble();
            stored << lines->valueAt(row, lines->fieldByName("Price").index()).toString() + "|" +
                          QString::number(total);
            EXPECT_GE(total * c.lines[size_t(row)].number, 0) << "line " << row + 1;
            sum += std::llround(total * 10000);
        }
        EXPECT_EQ(stored, c.stored);
        // whole cents adding up to what the panel asks, to the cent
        EXPECT_EQ(sum % 100, 0);
        EXPECT_EQ(sum / 100, std::llround(TextToFloat(c.due) * 100));
        if (!before.empty()) {
            RestorePosLines(*lines, before);
            EXPECT_EQ(PosTotalText(*lines), typedTotal);
        }
    }
}

// The till charges its lines as they show: 总金额 is the sum of the lines in
// whole cents as their cells round them (half a cent away from zero), 应收金额
// that sum with the discount taken off, and the bill stores lines of whole
// cents adding up to it, billed and settled alike; without a discount each
// line is stored as it shows.
TEST_F(BillEntryTest, TheTillChargesTheSumOfItsLinesAsTheyShow)
{
    struct Case {
        const char* discount;
        std::vector<double> prices;  // one of each
        const char* total;           // 总金额
        const char* due;             // 应收金额
        QStringList stored;          // each line's Total
    };
    const Case cases[] = {
        {"", {1.005}, "1.01", "1.01", {"1.01"}},
        {"0.9", {1.005}, "1.01", "0.91", {"0.91"}},
        {"", {2.675}, "2.68", "2.68", {"2.68"}},
        {"0.9", {2.675}, "2.68", "2.41", {"2.41"}},
        {"", {4.015}, "4.02", "4.02", {"4.02"}},
        {"0.9", {4.015}, "4.02", "3.62", {"3.62"}},
        // three lines of 0.33 are 0.99, not 1.00
        {"", {0.333, 0.333, 0.333}, "0.99", "0.99", {"0.33", "0.33", "0.33"}},
        {"0.9", {0.333, 0.333, 0.333}, "0.99", "0.89", {"0.3", "0.3", "0.29"}},
    };
    int unit = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("discount '") + c.discount + "', " + std::to_string(c.prices.size()) + " lines of " +
                     std::to_string(c.prices.front()));
        std::vector<TestLine> typed;
        for (double price : c.prices)
            typed.push_back({.number = 1, .price = price});
        newBill(116, {.unit = ++unit}, typed);
        const QString total = PosTotalText(*lines);
        EXPECT_EQ(total.toStdString(), c.total);
        EXPECT_EQ(RoundFloat("0.0000", PosAmountDue(TextToFloat(total), c.discount)).toStdString(), c.due);
        ApplyPosDiscount(*lines, c.discount);
        const qint64 id = post(116, kBillPosted).billId;
        ASSERT_GT(id, 0);
        QStringList stored;
        qint64 cents = 0;
        for (const QString& line : rows(QStringLiteral("SELECT Price, Total FROM BillSale WHERE IndexID = %1 ORDER BY ID").arg(id))) {
            const QString price = line.section('|', 0, 0), amount = line.section('|', 1);
            EXPECT_EQ(price, amount);  // one of each
            stored << amount;
            EXPECT_EQ(std::llround(amount.toDouble() * 10000) % 100, 0) << amount.toStdString();
            cents += std::llround(amount.toDouble() * 100);
        }
        EXPECT_EQ(stored.join(' ').toStdString(), c.stored.join(' ').toStdString());
        const qint64 due = std::llround(TextToFloat(c.due) * 100);
        EXPECT_EQ(cents, due);
        // billed and settled what was charged, to the cent
        EXPECT_EQ(rows(QStringLiteral("SELECT round(ARTotal * 100), round(DoARTotal * 100) FROM UnitMoney"
                                      " WHERE UnitID = %1")
                           .arg(unit))
                      .join(' ')
                      .toStdString(),
                  QStringLiteral("%1|%1").arg(due).toStdString());
    }
}

// A discounted line that leaves two batches is stored in pieces that add up to
// the discounted amount, and the customer is billed and settled that amount.
TEST_F(BillEntryTest, ADiscountedTillLineSplitIntoBatchesKeepsTheDiscountedAmount)
{
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 1, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 100, .price = 12}});
    newBill(116, {.unit = 8, .depot = 1}, {{.number = 6, .price = 5}});
    ApplyPosDiscount(*lines, "0.9");
    const qint64 id = post(116, kBillPosted).billId;
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Number\", Price, ConstPrice, Total FROM BillSale WHERE IndexID = %1"
                                  " ORDER BY ID")
                       .arg(id)),
              (QStringList{"1|4.5|10|4.5", "5|4.5|12|22.5"}));
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney WHERE UnitID = 8"), QStringList{"27|27"});
}

// A discount the till can charge is blank or a number above 0.
TEST_F(BillEntryTest, TheTillRefusesADiscountThatIsNoNumberAboveZero)
{
    for (const char* fine : {"", "  ", "0.9", "1", "1.2"})
        EXPECT_EQ(CheckPosDiscount(fine), "") << fine;
    for (const char* refused : {"abc", "0", "-0.5", ".", "0.9折"})
        EXPECT_EQ(CheckPosDiscount(refused), "打折必须是大于0的数字！") << refused;
    // half typed, the panel reads 0 and goes on
    EXPECT_EQ(PosAmountDue(100, "."), 0);
    EXPECT_EQ(PosTypedNumber("-"), 0);
}

TEST_F(BillEntryTest, OpenBillsOfASupplierCountPaymentsDraftsButNotReversals)
{
    // purchase bills of supplier 7: 100 (30 paid), 50 (unpaid), 80 (paid in full), 0 (always listed)
    sqlite("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, UserCode) VALUES"
           " (1, 102, 2, 7, 'JH1'), (2, 102, 2, 7, 'JH2'), (3, 102, 2, 7, 'JH3'), (4, 102, 2, 7, 'JH4'),"
           " (5, 102, 2, 8, 'other unit')");
    sqlite("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, Total) VALUES"
           " (1, 102, 2, 1, 60), (1, 102, 2, 1, 40), (2, 102, 2, 1, 50), (3, 102, 2, 1, 80), (4, 102, 2, 1, 0),"
           " (5, 102, 2, 1, 10)");
    // allocation lines: posted 20 and draft 10 on bill 1, 80 on bill 3, a reversed 50 on bill 2
    sqlite("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", OtherID, Total) VALUES"
           " (9, 103, 2, 1, 20), (10, 103, 3, 1, 10), (11, 103, 2, 3, 80), (12, 103, 4, 2, 50)");
    EXPECT_EQ(PaidBillMode(103), 102);
    EXPECT_EQ(PaidBillMode(113), 112);
    EXPECT_EQ(OpenBillsSQL(7, 102), "");
    db::DataSet open(connection);
    open.open(OpenBillsSQL(7, 103));
    QStringList got;
    for (open.first(); !open.eof(); open.next())
        got << open.fieldByName("UserCode").asString() + ":" + open.fieldByName("AllTotal").asString() + "/" +
                   open.fieldByName("YFTotal").asString() + "/" + open.fieldByName("WFTotal").asString();
    EXPECT_EQ(got, (QStringList{"JH1:100/30/70", "JH2:50/0/50", "JH4:0/0/0"}));
}

TEST_F(BillEntryTest, AllocationAmountsReadInCents)
{
    // a bill's total, what was paid on it, and the three amounts a line shows
    const struct {
        double total, paid;
        const char* shown;
    } cases[] = {
        {39, 38.99, "39/38.99/0.01"},                // 0.00999999999999801 unrounded
        {14.3332, 14.32, "14.33/14.32/0.01"},        // 0.013199999999999434
        {15.370368, 0, "15.37/0/15.37"},             // 3 @5.123456
        {15.370368, 15.37, "15.37/15.37/0"},         // open below half a cent: paid
        {2.675, 0, "2.68/0/2.68"},                   // half a cent away from zero, as written
        {15.3749, 15.3651, "15.37/15.36/0.01"},      // what is open decides; the line adds up
        {0.1 + 0.2, 0, "0.3/0/0.3"},                 // a sum of lines carries noise too
        {100, 100.00004, "100/100/0"},               // noise below the ten-thousandth
        {-5.55, -2.2, "-5.55/-2.2/-3.35"},           // a returned amount
    };
    for (const auto& c : cases) {
        const AllocationAmounts a = OpenBillAmounts(c.total, c.paid);
        EXPECT_EQ(text::FloatToStr(a.total) + "/" + text::FloatToStr(a.paid) + "/" + text::FloatToStr(a.open),
                  QString::fromUtf8(c.shown));
    }
}

TEST_F(BillEntryTest, CostOfAWareByCostingMethod)
{
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total, Price, \"Order\") VALUES"
           " (1, 1, 4, 20, 5, 1), (1, 2, 6, 40, 7, 2), (2, 1, 0, 5, 3, 1)");
    EXPECT_DOUBLE_EQ(WareCost(connection, 1, 0), 6);   // 60 / 10
    EXPECT_DOUBLE_EQ(WareCost(connection, 1, 1), 5);   // the first row's price
    EXPECT_DOUBLE_EQ(WareCost(connection, 2, 0), 5);   // no quantity: divided by 1
    EXPECT_DOUBLE_EQ(WareCost(connection, 3, 0), 0);   // no stock at all
    EXPECT_DOUBLE_EQ(IssuedLineCost(connection, 1, 0, 3, 2).cost, 7);  // batch 2 chosen, any warehouse
    // the cost on the latest sale bill of the ware, whatever order its lines came in
    sqlite("INSERT INTO BillSale (IndexID, WareID, ConstPrice) VALUES (8, 1, 4.5), (3, 1, 9), (8, 2, 1)");
    EXPECT_DOUBLE_EQ(LastSaleCost(connection, 1).toDouble(), 4.5);
    EXPECT_FALSE(LastSaleCost(connection, 3).isValid());
}
