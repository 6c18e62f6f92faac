// Till bills read back through the sales reports: each line shows what it
// stored, to the cent, and a bill adds up to the amount due its panel showed
// in its lines, the reports, the profit and the customer's balance.
#include "report_fixture.h"

#include "trading/core/bill_entry.h"

#include <map>

namespace {

enum { Plum = 5 };  // bought in two batches for the bill under first in

using TillReports = ReportFixture;

}  // namespace

TEST_F(TillReports, EverySalesReportShowsWhatTheTillCharged)
{
    sql("INSERT INTO Ware (ID, TreeParent, UserCode, Name, ShortName, Unit, Sort, SeedCount)"
        " VALUES (5, 1, 'W004', '李', '李', '箱', '水果', 0);"
        " INSERT INTO SystemIni (sName, sValue) VALUES ('CanMinusWare', '-1')");
    data.costing = 1;
    data.bill(102, 2, "2006-07-20", Supplier, Zhang, {{Plum, 50, 10, 10}});
    data.bill(102, 2, "2006-07-21", Supplier, Zhang, {{Plum, 100, 12, 12}});

    const FixtureLine one{Apple, 1, 12.345, 5}, many{Apple, 109, 12.345, 5}, pears{Pear, 7, 3.33, 3},
        peaches{Peach, 3, 0.07, 0.05}, peach{Peach, 1, 0.07, 0.05};
    const std::vector<FixtureLine> allLines{{Apple, -1, 12.345, 5}, one, many, pears, peaches};  // a return first
    const std::vector<FixtureLine> returnLast{peach, peach, peach, peach, peach, {Peach, -1, 0.01, 0.05}};
    struct Case {
        const char* discount;
        std::vector<FixtureLine> lines;
        double due;  // 应收金额 as the panel shows it
        int costing = 0;
    };
    const Case cases[] = {
        {"", {one}, 12.35},         {"1", {one}, 12.35},         {"0.9", {one}, 11.12},          {"0.85", {one}, 10.5},
        {"", {many}, 1345.61},      {"1", {many}, 1345.61},      {"0.9", {many}, 1211.05},       {"0.85", {many}, 1143.77},
        {"", allLines, 1369.13},    {"1", allLines, 1369.13},    {"0.9", allLines, 1232.22},     {"0.85", allLines, 1163.76},
        {"", returnLast, 0.34},     {"1", returnLast, 0.34},     {"0.9", returnLast, 0.31},      {"0.85", returnLast, 0.29},
        // first in: the line leaves two batches, stored in two pieces
        {"0.9", {{Plum, 109, 12.345}}, 1211.05, 1},
    };
    qint64 charged = 0;
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        const QDate date = QDate(2006, 8, 1).addDays(int(n));
        SCOPED_TRACE(QStringLiteral("bill %1, discount '%2'").arg(n + 1).arg(c.discount).toStdString());
        data.beforePosting = [&](db::DataSet& lines) { ApplyPosDiscount(lines, QString::fromUtf8(c.discount)); };
        data.costing = c.costing;
        const qint64 id = data.bill(116, 2, date.toString(Qt::ISODate), CustomerC, Wang, c.lines);
        charged += cents(c.due);

        // the stored lines: whole cents of their quantity's sign adding up to what was charged
        std::vector<qint64> stored;
        std::map<qint64, qint64> storedOfWare;      // cents
        std::map<qint64, double> amountOfWare, costOfWare;
        db::Statement s = account.prepare(
            QStringLiteral("SELECT WareID, \"Number\", Total, ConstPrice FROM BillSale WHERE IndexID = %1").arg(id),
            db::Dialect::Sqlite);
        while (s.step()) {
            const qint64 ware = s.value(0).toLongLong();
            const double number = s.value(1).toDouble(), total = s.value(2).toDouble();
            EXPECT_EQ(std::llround(total * 10000) % 100, 0) << total;
            EXPECT_GE(total * number, 0) << number << " for " << total;
            stored.push_back(cents(total));
            storedOfWare[ware] += cents(total);
            amountOfWare[ware] += total;
            costOfWare[ware] += number * s.value(3).toDouble();
        }
        qint64 sum = 0;
        for (qint64 line : stored)
            sum += line;
        EXPECT_EQ(sum, cents(c.due));

        TReportParams p = params();
        p.startDate = p.endDate = date;
        // each line as stored, in the line reports
        for (int code : {334, 336}) {
            SCOPED_TRACE(code);
            auto set = open(code, p);
            EXPECT_EQ(sorted(centsOf(*set, "Total")), sorted(stored));
        }
        // each ware as its lines add up, in the summary and the profit; profit
        // is the charged amount less the stored cost
        for (int code : {331, 341}) {
            SCOPED_TRACE(code);
            auto set = open(code, p);
            ASSERT_EQ(set->recordCount(), int(storedOfWare.size()));
            for (const auto& [ware, total] : storedOfWare) {
                EXPECT_EQ(centsOf(*set, "Total", "ID", ware), std::vector<qint64>{total}) << "ware " << ware;
                if (code != 341)
                    continue;
                set->locate("ID", ware);
                EXPECT_NEAR(set->fieldByName("CBTotal").asFloat(), costOfWare[ware], 0.00005);
                EXPECT_NEAR(set->fieldByName("LRTotal").asFloat(), amountOfWare[ware] - costOfWare[ware], 0.00005);
            }
        }
        // the customer billed and settled what was charged
        auto details = open(347, p);
        EXPECT_EQ(centsOf(*details, "SumTotal", "BillID", id), std::vector<qint64>{cents(c.due)});
        EXPECT_EQ(centsOf(*details, "DoTotal", "BillID", id), std::vector<qint64>{cents(c.due)});
        // the stock movements: the lines as stored, going out
        auto movements = open(305, p);
        std::vector<qint64> out;
        for (qint64 line : centsOf(*movements, "Total", "BillID", id))
            out.push_back(-line);
        EXPECT_EQ(sorted(out), sorted(stored));
    }
    auto balances = open(345, params());
    EXPECT_EQ(centsOf(*balances, "ARTotal", "ID", CustomerC), std::vector<qint64>{charged});
    EXPECT_EQ(centsOf(*balances, "DoARTotal", "ID", CustomerC), std::vector<qint64>{charged});
}
