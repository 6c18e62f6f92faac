// The purchase and sales editor at 500 lines: opening a posted bill (grid from
// the layout, headers, lines joined to their goods, first paint) against reading
// the same rows (the bill's header and the editor's line query, every column)
// with prepared statements, and saving a new bill of 500 lines through the
// editor against inserting the header, the lines and the stock rows with bare
// prepared statements. Counters: "open/floor" (a new editor up to its first
// paint), "load/floor" (the bill loaded into an editor already on screen and
// repainted, as 前单/后单 do), "save/floor" and the milliseconds to the first
// paint of the opened bill and of a bill of one line (the window's own cost).

#include "offscreen_main.h"

#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "platform/db/data_set.h"
#include "support/program_folder.h"
#include "trading/bill_edit.h"
#include "trading/core/bill_entry.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 500;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Fixture {
    testsupport::ProgramFolder folder;
    TfrmData data;
    qint64 posted = 0;  // 500 lines
    qint64 small = 2;   // one line: what opening costs without the lines
    Fixture()
    {
        data.ADOConnet.open(folder.newAccountSet());
        LoginDate = QDate(2006, 7, 5);
        db::Connection& c = data.ADOConnet;
        c.exec("BEGIN", db::Dialect::Sqlite);
        c.exec("INSERT INTO Unit (ID, Name) VALUES (7, '甲公司')", db::Dialect::Sqlite);
        c.exec("INSERT INTO Depot (ID, Name) VALUES (1, '主仓')", db::Dialect::Sqlite);
        for (int w = 1; w <= kLines; ++w)
            c.exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Purch) VALUES (?1, 'W' || ?1, '商品' || ?1, '个', 2)",
                   db::Dialect::Sqlite, {w});
        c.exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, DepotID, BillDate, Name) VALUES"
               " (1, 102, 2, 7, 1, '2006-07-05', '进货单')",
               db::Dialect::Sqlite);
        for (int w = 1; w <= kLines; ++w)
            c.exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total)"
                   " VALUES (1, 102, 2, ?1, 3, 2, 6)",
                   db::Dialect::Sqlite, {w});
        c.exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, DepotID, BillDate, Name) VALUES"
               " (2, 102, 2, 7, 1, '2006-07-05', '进货单')",
               db::Dialect::Sqlite);
        c.exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total)"
               " VALUES (2, 102, 2, 1, 3, 2, 6)",
               db::Dialect::Sqlite);
        c.exec("COMMIT", db::Dialect::Sqlite);
        posted = 1;
    }
};

// A new editor on a bill, up to its first paint, in seconds.
double openEditor(qint64 bill)
{
    const auto start = Clock::now();
    TfrmBillEdit form(102, bill);
    form.InitBillEdit();
    form.SetupBillHeader();
    form.LoadBill();
    form.show();
    QCoreApplication::processEvents();  // the window exposed and painted
    const double spent = seconds(Clock::now() - start);
    form.hide();
    return spent;
}

void BM_OpenAndSave(benchmark::State& state)
{
    Fixture f;
    double open = 1e9, openFloor = 1e9, save = 1e9, saveFloor = 1e9, paint = 1e9, paintSmall = 1e9, load = 1e9;
    TfrmBillEdit stepping(102, f.posted);  // an editor already on screen, as 前单/后单 use it
    stepping.InitBillEdit();
    stepping.SetupBillHeader();
    stepping.show();
    QCoreApplication::processEvents();  // exposed, so a repaint paints
    db::Connection& c = f.data.ADOConnet;
    const QString headerSql = QStringLiteral("SELECT * FROM BillIndex WHERE ID = ?1");
    const QString linesSql = c.translate(BuildBillSQL(2, 102, f.posted));
    for (auto _ : state) {
        // load: the posted bill read into the open editor and repainted
        auto loadStart = Clock::now();
        stepping.LoadBill();
        stepping.repaint();
        load = std::min(load, seconds(Clock::now() - loadStart));

        // open: the editor up to its first paint
        const double spent = openEditor(f.posted);
        open = std::min(open, spent);
        paint = std::min(paint, spent);
        paintSmall = std::min(paintSmall, openEditor(f.small));
        auto start = Clock::now();
        {
            QList<QVariantList> rows;
            for (const QString& sql : {headerSql, linesSql}) {
                db::Statement s = c.prepare(sql, db::Dialect::Sqlite);
                if (sql == headerSql)
                    s.bind(1, f.posted);
                while (s.step()) {
                    QVariantList row;
                    for (int i = 0; i < s.columnCount(); ++i)
                        row << s.value(i);
                    rows << row;
                }
            }
            benchmark::DoNotOptimize(rows.size());
        }
        openFloor = std::min(openFloor, seconds(Clock::now() - start));

        // save: a new bill of 500 lines typed into the editor, then saved
        {
            TfrmBillEdit form(102, 0);
            form.InitBillEdit();
            form.SetupBillHeader();
            form.LoadBill();
            form.ADOSetMaster->fieldByName("UnitID").setValue(7);
            form.ADOSetMaster->fieldByName("DepotID").setValue(1);
            form.ADOSetList->cancel();
            for (int w = 1; w <= kLines; ++w) {
                form.ADOSetList->append();
                form.ADOSetList->fieldByName("WareID").setValue(w);
                form.ADOSetList->fieldByName("Number").setValue(3);
                form.ADOSetList->fieldByName("Price").setValue(2);
                form.ADOSetList->post();
            }
            start = Clock::now();
            form.PostBill(2);
            save = std::min(save, seconds(Clock::now() - start));
        }
        start = Clock::now();
        {
            c.exec("BEGIN", db::Dialect::Sqlite);
            c.exec("INSERT INTO BillIndex (\"Mode\", \"Type\", UnitID, DepotID, BillDate) VALUES (102, 2, 7, 1, '2006-07-05')",
                   db::Dialect::Sqlite);
            const qint64 id = c.lastInsertId();
            db::Statement line = c.prepare("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price,"
                                           " Total) VALUES (?1, 102, 2, ?2, 3, 2, 6)",
                                           db::Dialect::Sqlite);
            db::Statement stock = c.prepare("UPDATE WareStock SET \"Number\" = \"Number\" + 3, Total = Total + 6"
                                            " WHERE WareID = ?1 AND DepotID = 1",
                                            db::Dialect::Sqlite);
            for (int w = 1; w <= kLines; ++w) {
                line.bind(1, id);
                line.bind(2, w);
                line.step();
                line.reset();
                stock.bind(1, w);
                stock.step();
                stock.reset();
            }
            c.exec("COMMIT", db::Dialect::Sqlite);
        }
        saveFloor = std::min(saveFloor, seconds(Clock::now() - start));
    }
    state.counters["open/floor"] = open / openFloor;
    state.counters["load/floor"] = load / openFloor;
    state.counters["save/floor"] = save / saveFloor;
    state.counters["first paint ms"] = paint * 1000;
    state.counters["1-line paint ms"] = paintSmall * 1000;
    state.counters["lines/floor"] = (open - paintSmall) / openFloor;  // what the 500 lines add to the open
}
BENCHMARK(BM_OpenAndSave)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
