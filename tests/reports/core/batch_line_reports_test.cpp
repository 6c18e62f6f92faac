// Lines posted under batch costing read back through the purchase and sales
// reports: a line taken from several batches is stored as one line per batch
// with its amount shared in cents, and every report row shows what its line
// stored, so the rows of a bill add up to the bill.
#include "report_fixture.h"

namespace {

using BatchLineReports = ReportFixture;

}  // namespace

TEST_F(BatchLineReports, EachRowShowsTheAmountItsLineStored)
{
    sql("INSERT INTO Ware (ID, TreeParent, UserCode, Name, ShortName, Unit, Sort, SeedCount) VALUES"
        " (5, 1, 'W005', '李', '李', '箱', '水果', 0), (6, 1, 'W006', '杏', '杏', '箱', '水果', 0),"
        " (7, 1, 'W007', '枣', '枣', '箱', '水果', 0), (8, 1, 'W008', '橙', '橙', '箱', '水果', 0)");
    data.costing = 1;  // first in

    struct Case {
        const char* what;
        int mode;
        FixtureLine line;
        std::vector<FixtureLine> batches;  // bought before the bill
        std::vector<double> stored;        // the line's amount as stored, one per batch it took
    };
    const Case cases[] = {
        {"a sale over two batches", 112, {5, 7, 3.333, 3}, {{5, 5, 3, 3}, {5, 10, 4, 4}}, {16.67, 6.661}},
        {"a purchase return over two batches", 104, {6, 7, 3.333, 3.333}, {{6, 5, 3, 3}, {6, 10, 4, 4}},
         {16.67, 6.661}},
        {"half cents over two batches", 112, {7, 2, 0.005, 1}, {{7, 1, 1, 1}, {7, 1, 2, 2}}, {0.01, 0}},
        // a line from one batch is stored whole and unrounded: it reads as before
        {"a whole line", 112, {8, 3, 2.335, 2}, {{8, 10, 2, 2}}, {3 * 2.335}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.what);
        for (const FixtureLine& batch : c.batches)
            data.bill(102, 2, "2006-08-01", Supplier, Zhang, {batch});
        const QDate date = QDate(2006, 8, 10).addDays(int(n));
        const bool sale = c.mode == 112;
        const qint64 id = data.bill(c.mode, 2, date.toString(Qt::ISODate), sale ? CustomerA : Supplier, Li, {c.line});

        // the stored lines, one per batch taken, their amounts shared in cents
        std::vector<qint64> stored, expected;
        db::Statement s = account.prepare(QStringLiteral("SELECT Total FROM %1 WHERE IndexID = %2 ORDER BY ID")
                                              .arg(sale ? QStringLiteral("BillSale") : QStringLiteral("BillStock"))
                                              .arg(id),
                                          db::Dialect::Sqlite);
        double billTotal = 0;
        while (s.step()) {
            stored.push_back(cents(s.value(0).toDouble()));
            billTotal += s.value(0).toDouble();
        }
        for (double amount : c.stored)
            expected.push_back(cents(amount));
        ASSERT_EQ(stored, expected);

        // returns show negative in the purchase reports; every sale and return
        // leaves stock, so both show negative among the stock movements
        const qint64 sign = c.mode == 104 ? -1 : 1;
        std::vector<qint64> shown;
        for (qint64 line : stored)
            shown.push_back(sign * line);
        TReportParams p = params();
        p.startDate = p.endDate = date;
        const std::vector<int> lineReports = sale ? std::vector<int>{334, 335, 336} : std::vector<int>{324, 325, 326};
        for (int code : lineReports) {
            SCOPED_TRACE(code);
            auto set = open(code, p);
            const std::vector<qint64> rows = centsOf(*set, "Total", "BillID", id);
            EXPECT_EQ(sorted(rows), sorted(shown));
            qint64 sum = 0;
            for (qint64 row : rows)
                sum += row;
            EXPECT_EQ(sum, sign * cents(billTotal));
        }
        // the summary of the ware agrees with its lines
        auto summary = open(sale ? 331 : 322, p);
        EXPECT_EQ(centsOf(*summary, "Total", "ID", c.line.ware), std::vector<qint64>{sign * cents(billTotal)});
        auto movements = open(305, p);
        std::vector<qint64> out;
        for (qint64 row : centsOf(*movements, "Total", "BillID", id))
            out.push_back(-row);
        EXPECT_EQ(sorted(out), sorted(stored));
    }
}
