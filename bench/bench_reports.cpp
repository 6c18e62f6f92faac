// Reports at scale, each against its floor in the same run:
// - the sales summary (331) and the stock movements (305) over 1,000,000 bill
//   lines, through the report window's query path (catalogue query, Jet
//   translation, data set), against a hand-written SQLite query over the same
//   rows whose every value is read ("report/floor");
// - opening a report window on a 100,000-row detail report (334: layout,
//   query, grid bound and painted) against opening the data set of its rows
//   alone ("grid/rows");
// - recalculating the wages (59) of 1,000 employees with 30 items, 15 of them
//   computed (milliseconds per recalculation).
// Each figure is the fastest of three rounds. The set lives on a memory file
// system when there is one.

#include "offscreen_main.h"

#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "reports/core/report_catalogue.h"
#include "reports/core/report_edits.h"
#include "reports/read_query.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// 50,000 bills of 20 lines: purchases (102) and sales (112, every tenth a
// return 115) over 300 days, 500 goods, 50 partners, 20 employees.
class BenchSet {
public:
    // Prefers /dev/shm, a memory file system, when that directory exists. QTemporaryDir replaces
    // the XXXXXX with a unique name and removes the directory and its files when the set is
    // destroyed.
    BenchSet()
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qv_bench_XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/qv_bench_XXXXXX"))
    {
        // Assigned in the body rather than the initialiser list because it needs m_dir, which is
        // declared after path and so is constructed after it.
        path = m_dir.path() + QStringLiteral("/Bench.RDB");
        // Starting from the program's template database means every table the statements below
        // fill already exists.
        QFile::copy(testsupport::ProgramFolder::templateDir() + QStringLiteral("/MainDB.mdb"), path);
        // Owner read and write make the copy writable for the connection, whatever permissions the
        // template had.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db::Connection c;
        c.open(path);
        const char* statements[] = {
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<500)"
            " INSERT INTO Ware (ID, TreeParent, UserCode, Name, ShortName, Unit, Unit2, Scale, Sort)"
            " SELECT x, 0, 'W'||x, '商品'||x, '品'||x, '箱', '个', 12, '类'||(x%10) FROM n",
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<50)"
            " INSERT INTO Unit (ID, Mode, UserCode, Name, AreaName) SELECT x, CASE WHEN x<=25 THEN 41 ELSE 42 END,"
            " 'U'||x, '单位'||x, '地区'||(x%5) FROM n",
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<20)"
            " INSERT INTO Employe (ID, UserCode, Name, Admin) SELECT x, 'E'||x, '职员'||x, 0 FROM n",
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<50000)"
            " INSERT INTO BillIndex (ID, Mode, Type, Name, UserCode, BillDate, UnitID, EmployeID, DepotID)"
            " SELECT x, CASE WHEN x%2=1 THEN 102 WHEN x%20=0 THEN 115 ELSE 112 END, 2, '单据', 'NO'||x,"
            " date('2006-01-01', '+'||(x%300)||' days'), CASE WHEN x%2=1 THEN 26+x%25 ELSE 1+x%25 END, 1+x%20, 1"
            " FROM n",
            "WITH RECURSIVE l(y) AS (SELECT 1 UNION ALL SELECT y+1 FROM l WHERE y<20)"
            " INSERT INTO BillStock (IndexID, Mode, Type, WareID, Number, Price, ConstPrice, Total)"
            " SELECT i.ID, i.Mode, 2, (i.ID*7+y*13)%500+1, 1+y%5, 5.5, 5, (1+y%5)*5.5 FROM BillIndex i, l"
            " WHERE i.Mode=102",
            "WITH RECURSIVE l(y) AS (SELECT 1 UNION ALL SELECT y+1 FROM l WHERE y<20)"
            " INSERT INTO BillSale (IndexID, Mode, Type, WareID, Number, Price, ConstPrice, Total)"
            " SELECT i.ID, i.Mode, 2, (i.ID*7+y*13)%500+1, 1+y%5, 8, 5, (1+y%5)*8 FROM BillIndex i, l"
            " WHERE i.Mode<>102",
        };
        // One transaction around all the inserts, so SQLite does not commit each statement on its
        // own.
        c.exec(QStringLiteral("BEGIN"), db::Dialect::Sqlite);
        for (const char* sql : statements)
            c.exec(QString::fromUtf8(sql), db::Dialect::Sqlite);
        c.exec(QStringLiteral("COMMIT"), db::Dialect::Sqlite);
    }
    QString path;

private:
    QTemporaryDir m_dir;
};

// The function-local static is built on the first call only and then shared by every benchmark.
// That first call comes before any timed loop, so building the set is never timed.
BenchSet& Set()
{
    static BenchSet set;
    return set;
}

// 2006-01-01 to 2006-12-31 covers every bill, since the latest date is 299 days after 1 January.
TReportParams YearParams()
{
    TReportParams p;
    p.startDate = QDate(2006, 1, 1);
    p.endDate = QDate(2006, 12, 31);
    p.kind = 1;
    return p;
}

// Times the whole report path: the catalogue entry for the code, its SQL built for the parameters,
// and that SQL opened into a data set. The row count is returned through rows.
double ThroughReport(db::Connection& c, int code, const TReportParams& p, int& rows)
{
    const auto start = Clock::now();
    db::DataSet set(c);
    OpenConnQuery(c, set, FindReportEntry(code)->query(p).sql);
    rows = set.recordCount();
    return seconds(start);
}

// The floor is the same rows read straight through SQLite. Every column of every row is touched,
// text by its byte length and anything else as a double, so the work matches a data set that holds
// every value. The volatile sink keeps those reads from being dropped.
double ThroughSqlite(db::Connection& c, const char* sql, int& rows)
{
    const auto start = Clock::now();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(c.handle(), sql, -1, &s, nullptr);
    rows = 0;
    volatile double sink = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int col = 0; col < sqlite3_column_count(s); ++col) {
            if (sqlite3_column_type(s, col) == SQLITE_TEXT)
                sink = sink + double(sqlite3_column_bytes(s, col));
            else
                sink = sink + sqlite3_column_double(s, col);
        }
        ++rows;
    }
    sqlite3_finalize(s);
    return seconds(start);
}

// Groups the 2006 sale lines by ware, with returns (115) subtracted. A return line with Number 3
// and Total 24 adds -3 and -24 to its ware.
const char* const kSalesSummaryFloor =
    "SELECT W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName, W.Unit, W.Unit2, W.Scale,"
    " SUM(CASE WHEN i.Mode=115 THEN -s.Number ELSE s.Number END),"
    " SUM(CASE WHEN i.Mode=115 THEN -s.Total ELSE s.Total END)"
    " FROM BillIndex i JOIN BillSale s ON i.ID = s.IndexID JOIN Ware W ON s.WareID = W.ID"
    " WHERE i.Type=2 AND s.Type=2 AND i.Mode IN (112,114,115,116) AND i.BillDate >= '2006-01-01'"
    " AND i.BillDate <= '2006-12-31' GROUP BY W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName, W.Unit, W.Unit2,"
    " W.Scale";

// One row per line and no date filter. Purchase lines (102) count positive and 104 lines negative;
// sale lines count negative and returns (115) positive. UNION ALL keeps all 500,000 + 500,000
// rows.
const char* const kStockDetailFloor =
    "SELECT W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName, i.ID, i.UserCode, i.Name, i.Mode, W.Unit, W.Unit2,"
    " W.Scale, u.Name, i.BillDate, s.Price, CASE WHEN i.Mode=104 THEN -s.Number ELSE s.Number END,"
    " CASE WHEN i.Mode=104 THEN -s.Total ELSE s.Total END"
    " FROM BillIndex i JOIN BillStock s ON i.ID = s.IndexID JOIN Ware W ON s.WareID = W.ID"
    " LEFT JOIN Unit u ON i.UnitID = u.ID WHERE i.Type=2 AND s.Type=2 AND i.Mode IN (102,104)"
    " UNION ALL "
    "SELECT W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName, i.ID, i.UserCode, i.Name, i.Mode, W.Unit, W.Unit2,"
    " W.Scale, u.Name, i.BillDate, s.Price, CASE WHEN i.Mode=115 THEN s.Number ELSE -s.Number END,"
    " CASE WHEN i.Mode=115 THEN s.Total ELSE -s.Total END"
    " FROM BillIndex i JOIN BillSale s ON i.ID = s.IndexID JOIN Ware W ON s.WareID = W.ID"
    " LEFT JOIN Unit u ON i.UnitID = u.ID WHERE i.Type=2 AND s.Type=2 AND i.Mode IN (112,114,115,116)";

// Each round times three things on one connection: the floor, the floor's own SQL opened into a
// data set, and the report. Each figure keeps its minimum over the three rounds.
void ReportAgainstFloor(benchmark::State& state, int code, const char* floorSql)
{
    db::Connection c;
    c.open(Set().path);
    // Starting at 1e9 seconds makes the first measurement always win std::min.
    double report = 1e9, floor = 1e9, dataSet = 1e9;
    int reportRows = 0, floorRows = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            floor = std::min(floor, ThroughSqlite(c, floorSql, floorRows));
            const auto start = Clock::now();
            db::DataSet rows(c);
            rows.open(QString::fromUtf8(floorSql), db::Dialect::Sqlite);
            dataSet = std::min(dataSet, seconds(start));
            report = std::min(report, ThroughReport(c, code, YearParams(), reportRows));
        }
        // With UseManualTime the reported time is the report's fastest round, not the wall time of
        // all nine timings.
        state.SetIterationTime(report);
    }
    // The counts come from the last round. If they differ, the two queries read different rows and
    // the ratio would mean nothing.
    if (reportRows != floorRows)
        state.SkipWithError("the report and the floor read different rows");
    state.counters["rows"] = reportRows;
    // Above 1 means slower than the floor: 0.6 s against 0.4 s gives 1.5.
    state.counters["report/floor"] = report / floor;
    // The share of the data set: the floor's own query read into one.
    state.counters["floor in data set/floor"] = dataSet / floor;
}

void BM_SalesSummary331(benchmark::State& state) { ReportAgainstFloor(state, 331, kSalesSummaryFloor); }
void BM_StockDetail305(benchmark::State& state) { ReportAgainstFloor(state, 305, kStockDetailFloor); }
// One iteration, because the three rounds inside it already act as the repetitions.
BENCHMARK(BM_SalesSummary331)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockDetail305)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sales lines of 66 days: about 100,000 rows of report 334.
void BM_OpenReportGrid334(benchmark::State& state)
{
    testsupport::ProgramFolder folder;
    TfrmData data;
    // The report is opened on this data module's connection, and ThroughReport below uses the same
    // connection.
    data.ADOConnet.open(Set().path);
    TReportParams p = YearParams();
    // From 1 January to 7 March is 31+28+7 = 66 days, day offsets 0 to 65. Sale lines sit on even
    // bills, and 33 of every 150 even offsets fall in range, so 500,000 × 33/150 = 110,000 sale
    // lines are dated in the window.
    p.endDate = QDate(2006, 3, 7);
    double grid = 1e9, rows = 1e9;
    int count = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            // The report's data set on its own; its count is what the window must match.
            rows = std::min(rows, ThroughReport(data.ADOConnet, 334, p, count));
            // A new window in each round, so every round pays for layout, query and painting. It
            // is destroyed at the end of the round.
            TfrmReadQuery form;
            form.Mode = 334;
            form.Kind = 1;
            form.StartDate = p.startDate;
            form.EndDate = p.endDate;
            // Shown before the clock starts, so creating and showing the window stays out of the
            // figure.
            form.show();
            const auto start = Clock::now();
            form.InitReportLayout();
            form.OpenReportQuery();
            // Handles the pending layout and paint events, so painting the bound grid falls inside
            // the timed span.
            QApplication::processEvents();
            grid = std::min(grid, seconds(start));
            if (form.DataSetQuery->recordCount() != count)
                state.SkipWithError("the window and the data set read different rows");
        }
        state.SetIterationTime(grid);
    }
    state.counters["rows"] = count;
    // Window time over data-set time, e.g. 0.9 s against 0.3 s gives 3.
    state.counters["grid/rows"] = grid / rows;
}
BENCHMARK(BM_OpenReportGrid334)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 employees, 30 items in use: 15 plain, 15 computed from them.
void BM_WageRecalculation59(benchmark::State& state)
{
    // A separate database in the system temp directory, holding 1,000 employees with wages instead
    // of the shared set's 20; it is removed on return.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Wage.RDB"));
    QFile::copy(testsupport::ProgramFolder::templateDir() + QStringLiteral("/MainDB.mdb"), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    db::Connection c;
    c.open(path);
    c.exec(QStringLiteral("BEGIN"), db::Dialect::Sqlite);
    // Items 0 to 14 are plain and 15 to 29 are computed. The modulo keeps every reference among
    // the plain items: n=15 gives 项目0*2+项目1-项目2/4, and n=29 gives 项目14*2+项目0-项目1/4.
    for (int n = 0; n < 30; ++n) {
        const bool computed = n >= 15;
        const QString expression =
            computed ? QStringLiteral("项目%1*2+项目%2-项目%3/4").arg(n - 15).arg((n - 14) % 15).arg((n - 13) % 15)
                     : QString();
        c.exec(QStringLiteral("INSERT INTO WageItem (Name, state, CanExp, Expression, \"Order\") VALUES (?, '使用', ?, ?, ?)"),
               db::Dialect::Sqlite,
               {QStringLiteral("项目%1").arg(n), computed ? QStringLiteral("使用") : QString(), expression, n});
    }
    c.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<1000)"
                          " INSERT INTO Employe (ID, UserCode, Name, Admin, Wage) SELECT x, 'E'||x, '职员'||x, 0, 1000 FROM n"),
           db::Dialect::Sqlite);
    QString columns, values;
    // Plain item An is x%(n+7)+n; for employee 10, A0 = 10%7+0 = 3 and A1 = 10%8+1 = 3. In "%%1"
    // the first arg() fills %1 and leaves the literal % before the modulus.
    for (int n = 0; n < 15; ++n) {
        columns += QStringLiteral(", A%1").arg(n);
        values += QStringLiteral(", x%%1 + %2").arg(n + 7).arg(n);
    }
    // The two-argument arg() fills %1 with the A columns and %2 with their values in one pass, so
    // Period gets 1 in every row.
    c.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<1000)"
                          " INSERT INTO WageTable (EmployeID, Period%1) SELECT x, 1%2 FROM n")
               .arg(columns, values),
           db::Dialect::Sqlite);
    c.exec(QStringLiteral("COMMIT"), db::Dialect::Sqlite);

    // The layout is resolved and the query opened once, before timing, so only the calculation is
    // measured.
    const TReportEntry& entry = *FindReportEntry(59);
    const TReportLayout layout = ResolveReportLayout(entry, YearParams(), c);
    db::DataSet set(c);
    set.setLockType(db::LockType::Batch);
    set.open(entry.query(YearParams()).sql);
    double best = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            // The set uses batch locking, and dropping the previous round's unapplied edits lets
            // each round recalculate from the rows as read.
            set.cancelUpdates();
            const auto start = Clock::now();
            // The calculator is built inside the timed span, so its setup counts toward each
            // recalculation.
            TWageCalculator wages(layout.wage);
            for (set.first(); !set.eof(); set.next())
                wages.calcRow(set);
            best = std::min(best, seconds(start));
        }
        state.SetIterationTime(best);
    }
    state.counters["employees"] = set.recordCount();
    // The best time in seconds times 1000, e.g. 0.0125 s gives 12.5.
    state.counters["ms"] = best * 1000;
}
BENCHMARK(BM_WageRecalculation59)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The windows of the grid benchmark need a QApplication; the offscreen one needs no display.
int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
