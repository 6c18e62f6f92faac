// The Jet translator against plain SQLite: a report query translated and run
// against the same query written by hand for SQLite, and translation alone
// (uncached and cached) against sqlite3_prepare_v2 of the translated text,
// also for a long chain of select-list aliases.
// Counters are ratios: "jet/sqlite" near 1 means the translation costs nothing.

#include "platform/db/connection.h"
#include "platform/db/jet_translator.h"
#include "support/program_folder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

// Converts a duration to seconds as a double, for the ratio counters.
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// An account set with goods, warehouses, stock and a year of sales bills.
struct Data {
    // Declared before connection, so it is constructed before it and destroyed after it.
    testsupport::ProgramFolder folder;
    db::Connection connection;

    // Opens a new account set, recreates five tables, then fills them inside one transaction.
    Data()
    {
        connection.open(folder.newAccountSet());
        const char* const tables[] = {
            "Ware (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeParent INTEGER DEFAULT 0, UserCode TEXT COLLATE NOCASE,"
            " Name TEXT COLLATE NOCASE, Unit TEXT COLLATE NOCASE, Sort TEXT COLLATE NOCASE)",
            "Depot (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE)",
            "WareStock (ID INTEGER PRIMARY KEY AUTOINCREMENT, WareID INTEGER DEFAULT 0, DepotID INTEGER DEFAULT 0,"
            " Number REAL DEFAULT 0, Price REAL DEFAULT 0, Total REAL DEFAULT 0)",
            "BillIndex (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserCode TEXT COLLATE NOCASE, BillDate DATE,"
            " Mode INTEGER DEFAULT 0, \"Type\" INTEGER DEFAULT 0)",
            "BillSale (ID INTEGER PRIMARY KEY AUTOINCREMENT, IndexID INTEGER DEFAULT 0, WareID INTEGER DEFAULT 0,"
            " Number REAL DEFAULT 0, Price REAL DEFAULT 0, \"Type\" INTEGER DEFAULT 0)",
        };
        for (const char* t : tables) {
            const QString definition = QString::fromUtf8(t);
            // The table name is the text before the first space, so "Ware (ID ..." drops Ware
            // before recreating it with this definition.
            connection.exec("DROP TABLE IF EXISTS " + definition.left(definition.indexOf(u' ')), db::Dialect::Sqlite);
            connection.exec("CREATE TABLE " + definition, db::Dialect::Sqlite);
        }
        connection.beginTransaction();
        // 5 warehouses, 200 wares each with one stock row, and 400 bills of 5 sale lines each,
        // making 2000 sale lines.
        for (int d = 1; d <= 5; ++d)
            connection.exec("INSERT INTO Depot (Name) VALUES (?)", db::Dialect::Sqlite, {QStringLiteral("仓库%1").arg(d)});
        for (int w = 1; w <= 200; ++w) {
            connection.exec("INSERT INTO Ware (UserCode, Name, Unit, Sort) VALUES (?, ?, '个', '类')", db::Dialect::Sqlite,
                            {QStringLiteral("W%1").arg(w), QStringLiteral("商品%1").arg(w)});
            connection.exec("INSERT INTO WareStock (WareID, DepotID, Number, Price, Total) VALUES (?, ?, 10, 2, 20)",
                            db::Dialect::Sqlite, {w, w % 5 + 1});
        }
        for (int b = 1; b <= 400; ++b) {
            // Month b%12+1 and day b%28+1, both zero-padded, all within one year so the report's
            // range covers every bill. For example b=13 gives month 02, day 14.
            const QString date = QStringLiteral("2006-%1-%2").arg(b % 12 + 1, 2, 10, QLatin1Char('0')).arg(b % 28 + 1, 2, 10, QLatin1Char('0'));
            connection.exec("INSERT INTO BillIndex (UserCode, BillDate, Mode, \"Type\") VALUES (?, ?, ?, 2)",
                            db::Dialect::Sqlite, {QStringLiteral("B%1").arg(b), date, b % 7 == 0 ? 115 : 112});
            for (int l = 0; l < 5; ++l)
                connection.exec("INSERT INTO BillSale (IndexID, WareID, Number, Price, \"Type\") VALUES (?, ?, ?, 3.5, 2)",
                                db::Dialect::Sqlite, {b, (b * 7 + l * 13) % 200 + 1, l + 1});
        }
        connection.commit();
    }
};

// Built on first call and shared by every benchmark in this file.
Data& data()
{
    static Data d;
    return d;
}

// The same report as kReportSqlite, written in Jet form: iif instead of CASE, #...# date literals
// and a parenthesised join. Both must return the same rows for the ratio to be fair.
const QString kReportJet = QStringLiteral(
    "SELECT w.ID, w.TreeParent, w.UserCode, w.Name, w.Unit, Sum(iif(i.Mode=115,-s.Number,s.Number)) AS SumNumber,"
    " Sum(iif(i.Mode=115,-s.Number,s.Number)*s.Price) AS Total FROM (BillIndex AS i INNER JOIN BillSale AS s"
    " ON i.ID = s.IndexID) INNER JOIN Ware AS w ON s.WareID = w.ID WHERE i.Type=2 AND s.Type=2 AND i.BillDate"
    " Between #2006/01/01# And #2006/12/31# GROUP BY w.ID, w.TreeParent, w.UserCode, w.Name, w.Unit");

const QString kReportSqlite = QStringLiteral(
    "SELECT w.ID, w.TreeParent, w.UserCode, w.Name, w.Unit, Sum(CASE WHEN i.Mode=115 THEN -s.Number ELSE s.Number END)"
    " AS SumNumber, Sum((CASE WHEN i.Mode=115 THEN -s.Number ELSE s.Number END)*s.Price) AS Total FROM BillIndex AS i"
    " INNER JOIN BillSale AS s ON i.ID = s.IndexID INNER JOIN Ware AS w ON s.WareID = w.ID WHERE i.Type=2 AND"
    " s.Type=2 AND i.BillDate BETWEEN '2006-01-01' AND '2006-12-31' GROUP BY w.ID, w.TreeParent, w.UserCode, w.Name,"
    " w.Unit");

const QString kCrosstabJet = QStringLiteral(
    " TRANSFORM Sum(K.Number) SELECT W.ID,W.UserCode,W.Name,W.Sort,W.Unit FROM WareStock AS K,Ware AS W,Depot AS D"
    " WHERE K.WareID=W.ID and K.DepotID=D.ID GROUP BY W.ID,W.UserCode,W.Name,W.Sort,W.Unit PIVOT D.Name");

// One Sum(CASE) column per warehouse, with names built exactly as the Data constructor inserts
// them, so the columns match the pivot over the five warehouses.
QString crosstabSqlite()
{
    QString sql = QStringLiteral("SELECT W.ID,W.UserCode,W.Name,W.Sort,W.Unit");
    for (int d = 1; d <= 5; ++d)
        sql += QStringLiteral(", Sum(CASE WHEN D.Name = '仓库%1' THEN K.Number END) AS [仓库%1]").arg(d);
    return sql + QStringLiteral(" FROM WareStock AS K, Ware AS W, Depot AS D WHERE K.WareID=W.ID and K.DepotID=D.ID"
                                " GROUP BY W.ID,W.UserCode,W.Name,W.Sort,W.Unit");
}

// Prepares in the given dialect and steps through every row. The row count gives DoNotOptimize a
// value that depends on the whole result.
int runAll(const QString& sql, db::Dialect dialect)
{
    db::Statement st = data().connection.prepare(sql, dialect);
    int rows = 0;
    while (st.step())
        ++rows;
    return rows;
}

// Translate-and-run against the hand-written query, alternating in one loop.
void compareRun(benchmark::State& state, const QString& jet, const QString& sqlite)
{
    // Builds the data before the loop so setup does not fall into the first timed iteration.
    data();
    Clock::duration jetTime{};
    Clock::duration sqliteTime{};
    // Both queries run in every iteration, so drift during the run affects both sides alike.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(runAll(jet, db::Dialect::Jet));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(runAll(sqlite, db::Dialect::Sqlite));
        const auto t2 = Clock::now();
        jetTime += t1 - t0;
        sqliteTime += t2 - t1;
    }
    // Ratio of total times: 1.1 ms of Jet against 1.0 ms of SQLite gives 1.10.
    state.counters["jet/sqlite"] = seconds(jetTime) / seconds(sqliteTime);
}

void BM_ReportQuery_JetVsSqlite(benchmark::State& state) { compareRun(state, kReportJet, kReportSqlite); }
BENCHMARK(BM_ReportQuery_JetVsSqlite)->Unit(benchmark::kMicrosecond);

// A crosstab is never cached: each run asks for the pivot values first.
void BM_Crosstab_JetVsSqlite(benchmark::State& state) { compareRun(state, kCrosstabJet, crosstabSqlite()); }
BENCHMARK(BM_Crosstab_JetVsSqlite)->Unit(benchmark::kMicrosecond);

// Translation alone, fresh (a text not seen before) and cached, against
// sqlite3_prepare_v2 of the translated text.
void BM_Translate_VsPrepare(benchmark::State& state)
{
    db::Connection& c = data().connection;
    db::JetTranslator translator(c);
    // Translated once before the loop. This fixes the text the prepare timing uses and puts
    // kReportJet into the translator's cache.
    const QByteArray translated = translator.translate(kReportJet).toUtf8();
    Clock::duration fresh{};
    Clock::duration cached{};
    Clock::duration prepare{};
    qint64 n = 0;
    for (auto _ : state) {
        // a new text each time: the same query with another constant
        const QString text = kReportJet + QStringLiteral(" HAVING Sum(s.Number) > -%1").arg(++n);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(translator.translate(text));
        const auto t1 = Clock::now();
        // kReportJet was already translated before the loop, so this call measures a cache hit.
        benchmark::DoNotOptimize(translator.translate(kReportJet));
        const auto t2 = Clock::now();
        sqlite3_stmt* stmt = nullptr;
        // Prepares the translation of kReportJet, not of the HAVING variant, passing its UTF-8
        // byte length.
        sqlite3_prepare_v2(c.handle(), translated.constData(), int(translated.size()), &stmt, nullptr);
        sqlite3_finalize(stmt);
        const auto t3 = Clock::now();
        fresh += t1 - t0;
        cached += t2 - t1;
        prepare += t3 - t2;
    }
    // Below 1 means translation costs less than SQLite's own prepare of the result.
    state.counters["uncached/prepare"] = seconds(fresh) / seconds(prepare);
    state.counters["cached/prepare"] = seconds(cached) / seconds(prepare);
}
BENCHMARK(BM_Translate_VsPrepare)->Unit(benchmark::kMicrosecond);

// A wide select list, each item naming the alias of the one before, against
// sqlite3_prepare_v2 of its translation: the ratio stays flat as the list
// grows when aliases cost the same as columns.
void BM_AliasChain_VsPrepare(benchmark::State& state)
{
    db::Connection& c = data().connection;
    db::JetTranslator translator(c);
    // Item i is "A(i-1) AS Ai", so with 250 items the list runs from A0 = Price + 1 through A249.
    QString jet = QStringLiteral("SELECT Price + 1 AS A0");
    for (int i = 1; i < state.range(0); ++i)
        jet += QStringLiteral(", A%1 AS A%2").arg(i - 1).arg(i);
    jet += QStringLiteral(" FROM WareStock WHERE ID > ");
    // The baseline translation uses constant 0, while the loop appends 1, 2, 3 and so on, so no
    // loop text matches it.
    const QByteArray translated = translator.translate(jet + u'0').toUtf8();
    Clock::duration translate{};
    Clock::duration prepare{};
    qint64 n = 0;
    for (auto _ : state) {
        const QString text = jet + QString::number(++n);  // never cached
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(translator.translate(text));
        const auto t1 = Clock::now();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(c.handle(), translated.constData(), int(translated.size()), &stmt, nullptr);
        sqlite3_finalize(stmt);
        const auto t2 = Clock::now();
        translate += t1 - t0;
        prepare += t2 - t1;
    }
    state.counters["translate/prepare"] = seconds(translate) / seconds(prepare);
}
// With 250 and 2000 items, a flat ratio between the two sizes means alias cost grows linearly with
// the list.
BENCHMARK(BM_AliasChain_VsPrepare)->Arg(250)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main with the library's default reporter.
BENCHMARK_MAIN();
