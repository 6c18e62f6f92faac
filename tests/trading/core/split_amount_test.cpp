// The amounts of a line stored in pieces, one per batch it leaves: whole cents
// of the line's sign that add up to what was typed, and a bill so stored that
// is paid in full leaves the list of open bills.
#include "posting_fixture.h"

#include "trading/core/bill_entry.h"
#include "trading/core/issue_cost.h"

#include <cmath>

namespace {

qint64 tenThousandths(double amount) { return std::llround(amount * 10000.0); }
bool wholeCents(double amount) { return std::round(amount * 100.0) / 100.0 == amount; }

}  // namespace

TEST(SplitAmount, PiecesAreWholeCentsOfTheAmountsSignAndAddUpToIt)
{
    struct Case {
        const char* what;
        double number, total;
        std::vector<double> pieces;    // the quantity of each piece
        std::vector<double> expected;  // the amounts, exactly
    };
    const Case cases[] = {
        {"6 x 0.47", 6, 6 * 0.47, {1, 5}, {0.47, 2.35}},
        {"6 x -0.47", 6, 6 * -0.47, {1, 5}, {-0.47, -2.35}},
        {"typed by hand: thirds", 3, 10, {2, 1}, {6.67, 3.33}},
        {"three pieces", 7, 7 * 1.13, {3, 2, 2}, {3.39, 2.26, 2.26}},
        // thirds of 2 cents rounded up would give more than the amount, and the last piece the other sign
        {"a last piece of almost nothing", 3.0000001, 0.02, {1, 1, 1, 0.0000001}, {0.01, 0.01, 0, 0}},
        {"less than a cent stays on the last piece", 0.0001, -0.0019, {0.00004, 0.00006}, {0, -0.0019}},
        {"lines added with binary noise", 2, 0.1 + 0.2, {1, 1}, {0.15, 0.15}},
        {"one piece keeps the amount as typed", 1, 2.3456, {1}, {2.3456}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IssuedPiece> pieces;
        for (double number : c.pieces)
            pieces.push_back({number, 1, 10});
        const std::vector<double> amounts = SplitAmount(c.total, c.number, pieces);
        EXPECT_EQ(amounts, c.expected);
        ASSERT_EQ(amounts.size(), pieces.size());
        qint64 sum = 0;
        for (size_t i = 0; i < amounts.size(); ++i) {
            EXPECT_GE(amounts[i] * c.total, 0) << "piece " << i;
            if (i + 1 < amounts.size() || wholeCents(c.total)) {
                EXPECT_TRUE(wholeCents(amounts[i])) << "piece " << i << ": " << amounts[i];
            }
            sum += tenThousandths(amounts[i]);
        }
        EXPECT_EQ(sum, tenThousandths(c.total));
    }
}

// Parts of both signs, as the till shares its amount due over sold and
// returned lines: the rest goes to the last part of the whole's sign, and no
// part gets the other sign than its weight, nor a part of no weight anything.
TEST(ShareAmount, NoPartGetsTheOtherSignThanItsWeight)
{
    struct Case {
        const char* what;
        double total, whole;
        std::vector<double> weights;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // rounded up, the first three leave the last -1 cent: one gives it back
        {"the rest less than nothing", 0.01, 1, {0.6, 0.6, 0.6, -0.85, 0.05}, {0.01, 0.01, 0, -0.01, 0}},
        {"a free line last", 0.1, 0.099, {0.033, 0.033, 0.033, 0}, {0.03, 0.03, 0.04, 0}},
        {"a return with a sold line last", -0.12, -0.13, {-0.07, -0.07, 0.01}, {-0.06, -0.07, 0.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> amounts = ShareAmount(c.total, c.whole, c.weights);
        EXPECT_EQ(amounts, c.expected);
        ASSERT_EQ(amounts.size(), c.weights.size());
        qint64 sum = 0;
        for (size_t i = 0; i < amounts.size(); ++i) {
            EXPECT_GE(amounts[i] * c.total * c.weights[i] / c.whole, 0) << "part " << i;
            if (c.weights[i] == 0) {
                EXPECT_EQ(amounts[i], 0) << "part " << i;
            }
            sum += tenThousandths(amounts[i]);
        }
        EXPECT_EQ(sum, tenThousandths(c.total));
    }
}

// A sale of 6 x 0.47 over two batches is stored as 0.47 + 2.35; a receipt of
// 2.82 pays it in full, as 0.30 pays a bill of 0.1 + 0.2: both leave the list
// a receipt allocates from, while a bill a cent short of paid stays.
TEST_F(PostingTest, ABillPaidInFullLeavesTheOpenBillsToTheCent)
{
    login.costing = 1;
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 1, .price = 10}});
    postNew(102, kBillPosted, {.unit = 7, .depot = 1}, {{.number = 100, .price = 12}});
    const qint64 split = postNew(112, kBillPosted, {.unit = 8, .depot = 1},
                                 {{.number = 6, .price = 0.47, .constPrice = 10, .batch = 1}});
    ASSERT_EQ(rows(QStringLiteral("SELECT \"Number\", Total FROM BillSale WHERE IndexID = %1 ORDER BY ID").arg(split)),
              (QStringList{"1|0.47", "5|2.35"}));
    const qint64 noisy = postNew(112, kBillPosted, {.unit = 8, .depot = 1},
                                 {{.number = 1, .price = 0.1, .constPrice = 12, .batch = 2},
                                  {.number = 1, .price = 0.2, .constPrice = 12, .batch = 2}});
    const qint64 short1 = postNew(112, kBillPosted, {.unit = 8, .depot = 1},
                                  {{.number = 6, .price = 0.47, .constPrice = 12, .batch = 2}});
    sqlite(QStringLiteral("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", OtherID, Total) VALUES"
                          " (900, 113, 2, %1, 2.82), (901, 113, 2, %2, 0.3), (902, 113, 2, %3, 2.81)")
               .arg(split)
               .arg(noisy)
               .arg(short1));
    db::DataSet open(connection);
    open.open(OpenBillsSQL(8, 113));
    QStringList listed;
    for (open.first(); !open.eof(); open.next())
        listed << open.fieldByName("ID").asString() + ":" +
                      QString::number(open.fieldByName("WFTotal").asFloat(), 'f', 2);
    EXPECT_EQ(listed, QStringList{QString::number(short1) + ":0.01"});
}
