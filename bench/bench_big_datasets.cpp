// Data sets, grids, tree lists and the Excel export at 100,000 rows (or
// --rows=N, for example --rows=1000000), each against the least work that
// gives the same result, measured in the same run: the 15-column query of a
// sales-line list (bill lines joined with bill headers and goods; 10,000 goods).
// Prints the ratios and the memory a data set takes when the run finishes.
#include "fastest_runs.h"
#include "frame/base/find_public.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_view_support.h"
#include "platform/ui/xls_writer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Set from --rows= in main before createDatabase runs. It is both the number of BillLines rows
// written and the divisor for the bytes-a-row figure printed at the end.
int gRows = 100000;
constexpr int kGoods = 10000;
// Chain row i gets TreeParent i - 1, so the table is one path 20000 nodes deep whose last node is
// named 节点20000. Row 1 points at parent 0, which has no row, so it is the root.
constexpr int kChain = 20000;
// The first 10 Forest rows have TreeParent -1 and are roots. Every later row hangs under an
// earlier row, so the table is ten trees of mixed depth.
constexpr int kForest = 100000;
// Written into the Memo of the last bill line only. Every other memo is '加急' or empty, so a search
// that starts at the first row has to walk the whole set to find it.
const char* const kLastMemo = "最后一行的备注";

// Fifteen columns. By position, 6 is G.Name, 9 is Number, 11 is Total and 12 is Memo; the grid
// code and the sort floor use these indices.
const QString kQuery = QStringLiteral(
    "SELECT L.ID, H.BillCode, H.BillDate, H.UnitName, H.Operator, G.UserCode, G.Name, G.Unit, G.Spec, "
    "L.Number, L.Price, L.Total, L.Memo, L.BillID, L.WareID "
    "FROM BillLines L JOIN BillHeads H ON H.ID = L.BillID JOIN Goods G ON G.ID = L.WareID");

QTemporaryDir& folder()
{
    // Created on the first call and kept until exit. The database and the exported sheets all live
    // in it, and it is removed when the static is destroyed.
    static QTemporaryDir dir;
    return dir;
}

QString databasePath() { return folder().filePath(QStringLiteral("big.db")); }

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    // Any failing statement prints SQLite's message and ends the process, since nothing can be
    // measured without the fixture.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(1);
    }
}

// Five lines a bill, 200 bills a day; a goods tree of one chain and one forest.
void createDatabase()
{
    sqlite3* db = nullptr;
    sqlite3_open(databasePath().toUtf8().constData(), &db);
    // Journaling and syncing are off so the bulk build stays quick. The recursive CTE counts
    // 1..10000, and AUTOINCREMENT on a new table makes each ID equal its i. The names mix upper-
    // and lower-case letters, which the NOCASE collation folds when sorting.
    exec(db, R"(
        PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;
        CREATE TABLE Goods (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserCode TEXT COLLATE NOCASE,
          Name TEXT COLLATE NOCASE, Unit TEXT COLLATE NOCASE, Spec TEXT COLLATE NOCASE);
        CREATE TABLE BillHeads (ID INTEGER PRIMARY KEY AUTOINCREMENT, BillCode TEXT COLLATE NOCASE, BillDate DATE,
          UnitName TEXT COLLATE NOCASE, Operator TEXT COLLATE NOCASE);
        CREATE TABLE BillLines (ID INTEGER PRIMARY KEY AUTOINCREMENT, BillID INTEGER, WareID INTEGER,
          Number DOUBLE, Price MONEY REAL, Total MONEY REAL, Memo TEXT COLLATE NOCASE);
        CREATE TABLE Chain (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeParent INTEGER, Name TEXT COLLATE NOCASE);
        CREATE TABLE Forest (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeParent INTEGER, Name TEXT COLLATE NOCASE);
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
          INSERT INTO Goods (UserCode, Name, Unit, Spec)
          SELECT printf('G%05d', i), printf('商品%d号 %s', i, substr('AbCdEfGhIj', 1 + i % 10, 3)),
                 CASE i % 3 WHEN 0 THEN '个' WHEN 1 THEN '箱' ELSE '斤' END, printf('规格%d', i % 50) FROM n;
        COMMIT;)");
    // The arguments fill the SQL placeholders. %1 is the head count rounded up, for example 100000
    // lines give 20000 heads and 100001 give 20001. BillID 1 + (i - 1) / 5 puts five lines under
    // each head. WareID 1 + (i * 7919) % 10000 spreads lines over goods 1..10000. BillDate moves
    // one day every 200 heads. The Forest parent formula yields a value in 1..i-1, so each parent
    // precedes its child; for i = 11 it gives 2.
    const QByteArray lines = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO BillHeads (BillCode, BillDate, UnitName, Operator)
          SELECT printf('XS-%08d', i), date('2020-01-01', '+' || (i / 200) || ' days'),
                 printf('客户%d', i % 800), printf('操作员%d', i % 7) FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
          INSERT INTO BillLines (BillID, WareID, Number, Price, Total, Memo)
          SELECT 1 + (i - 1) / 5, 1 + (i * 7919) % 10000, i % 13 + 1, (i % 997) / 4.0,
                 (i % 13 + 1) * ((i % 997) / 4.0), CASE WHEN i % 9 = 0 THEN '加急' ELSE '' END FROM n;
        UPDATE BillLines SET Memo = '%3' WHERE ID = %2;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %4)
          INSERT INTO Chain (TreeParent, Name) SELECT i - 1, printf('节点%d', i) FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %5)
          INSERT INTO Forest (TreeParent, Name)
          SELECT CASE WHEN i <= 10 THEN -1 ELSE 1 + (i * 2654435761) % (i - 1) END, printf('类%d', i) FROM n;
        COMMIT;)")
                                 .arg((gRows + 4) / 5)
                                 .arg(gRows)
                                 .arg(QString::fromUtf8(kLastMemo))
                                 .arg(kChain)
                                 .arg(kForest)
                                 .toUtf8();
    // sqlite3_exec runs every statement in the string in turn, so the whole build commits as one
    // transaction.
    exec(db, lines.constData());
    sqlite3_close(db);
}

long vmRssKb()
{
    // Linux reports resident memory in /proc/self/status. Where the file or the VmRSS line is
    // missing, the function returns 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

db::Connection& connection()
{
    // Opened on the first call, against the file createDatabase wrote. The database therefore has
    // to exist before any data set or statement asks for the connection.
    static db::Connection c;
    if (!c.isOpen()) c.open(databasePath());
    return c;
}

// The shared sales lines, opened once; a grid over them with two footer sums.
struct Lines {
    // Declaration order matters. The source points at set and the grid uses the source, so they
    // are built in this order and destroyed in reverse, grid first.
    db::DataSet set{connection()};
    ui::DataSetSource source{&set};
    ui::DataGrid grid;
    // Column indices into kQuery: G.Name for sorting and editing, L.Memo for the memo.
    int nameColumn = 6;
    int memoColumn = 12;

    long rssBefore = 0, rssAfter = 0;  // around the open, in kB

    Lines()
    {
        // The readings bracket only the open. Their difference is roughly the memory the loaded
        // rows take.
        rssBefore = vmRssKb();
        set.open(kQuery, db::Dialect::Sqlite);
        rssAfter = vmRssKb();
        build(grid);
        grid.setSource(&source);
        // Shown so that the repaints in the edit and find benchmarks actually paint on the
        // offscreen platform.
        grid.show();
    }
    // Shared with BM_GridFirstPaint so its fresh grid gets the same columns and footer. The sums
    // sit on Number and Total, the same two columns BM_FooterFloor sums.
    void build(ui::DataGrid& g) const
    {
        for (int i = 0; i < set.fieldCount(); ++i) g.columns()->add(set.field(i).name())->setCaption(set.field(i).name());
        for (int c : {9, 11}) {
            g.columns()->at(c)->setSummaryType(ui::SummaryType::Sum);
            g.columns()->at(c)->setSummaryFormat(QStringLiteral("0.00"));
        }
        g.setFooterVisible(true);
        g.resize(1200, 700);
    }
};

std::unique_ptr<Lines> gLines;

Lines& lines()
{
    // Created lazily. main calls it before any benchmark runs, so the 100,000-row open is never
    // inside a timing.
    if (!gLines) gLines = std::make_unique<Lines>();
    return *gLines;
}

// ---- open ----

void BM_OpenFloor(benchmark::State& state)
{
    // The floor reads every cell straight from SQLite. It adds integers, truncated doubles and
    // text lengths into one total so no read can be optimised away. NULL and blob cells add
    // nothing.
    for (auto _ : state) {
        db::Statement s = connection().prepare(kQuery, db::Dialect::Sqlite);
        sqlite3_stmt* raw = s.handle();
        const int columns = s.columnCount();
        qint64 seen = 0;
        while (s.step()) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(raw, c)) {
                case SQLITE_INTEGER: seen += sqlite3_column_int64(raw, c); break;
                case SQLITE_FLOAT: seen += qint64(sqlite3_column_double(raw, c)); break;
                case SQLITE_TEXT: seen += sqlite3_column_bytes(raw, c) + (sqlite3_column_text(raw, c) != nullptr); break;
                default: break;
                }
            }
        }
        benchmark::DoNotOptimize(seen);
    }
}

void BM_DataSetOpen(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh data set each iteration, so every open starts empty; the destruction of the
        // previous set is timed too.
        db::DataSet set(connection());
        set.open(kQuery, db::Dialect::Sqlite);
        benchmark::DoNotOptimize(set.recordCount());
    }
}

// ---- first paint with two footer sums ----

void BM_FooterFloor(benchmark::State& state)
{
    // The floor for the first paint: one aggregate query for the row count and both footer sums,
    // plus the first 40 rows read cell by cell.
    const QString sums = QStringLiteral("SELECT count(*), sum(Number), sum(Total) FROM (%1)").arg(kQuery);
    const QString page = kQuery + QStringLiteral(" LIMIT 40");
    for (auto _ : state) {
        db::Statement s = connection().prepare(sums, db::Dialect::Sqlite);
        s.step();
        benchmark::DoNotOptimize(s.value(1));
        db::Statement p = connection().prepare(page, db::Dialect::Sqlite);
        while (p.step())
            for (int c = 0; c < p.columnCount(); ++c) benchmark::DoNotOptimize(p.value(c));
    }
}

void BM_GridFirstPaint(benchmark::State& state)
{
    Lines& l = lines();
    for (auto _ : state) {
        // A new grid over the already-open shared source. grab renders the widget into a pixmap,
        // so the timing covers the grid's setup and one paint, not the open.
        ui::DataGrid grid;
        l.build(grid);
        grid.setSource(&l.source);
        const QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}

// ---- sort by a text column ----

void BM_SortFloor(benchmark::State& state)
{
    // SQLite sorts the joined rows itself by name, ignoring case. Each row then only has its
    // name's byte length read.
    const QString sorted = kQuery + QStringLiteral(" ORDER BY G.Name COLLATE NOCASE");
    for (auto _ : state) {
        db::Statement s = connection().prepare(sorted, db::Dialect::Sqlite);
        sqlite3_stmt* raw = s.handle();
        qint64 seen = 0;
        while (s.step()) seen += sqlite3_column_bytes(raw, 6);
        benchmark::DoNotOptimize(seen);
    }
}

void BM_SortTextColumn(benchmark::State& state)
{
    Lines& l = lines();
    for (auto _ : state) {
        l.grid.dataModel()->sort(l.nameColumn, Qt::AscendingOrder);
        // The unsort back to load order is excluded, so each timed sort starts from the unsorted
        // rows.
        state.PauseTiming();
        l.grid.dataModel()->sort(-1);
        state.ResumeTiming();
    }
}

// ---- one edit on a sorted grid, repainted ----

void BM_EditSortedGrid(benchmark::State& state)
{
    Lines& l = lines();
    l.set.setLockType(db::LockType::Batch);  // the edit held in memory: the grid's work alone
    // Sorted once before the loop, so every edit lands on a sorted grid.
    l.grid.dataModel()->sort(l.nameColumn, Qt::AscendingOrder);
    quint32 seed = 7;
    for (auto _ : state) {
        // A linear congruential step gives a repeatable spread of rows. From seed 7 the first
        // value is 3429651764; with 100000 rows it picks record 51765 and the name 改名51764.
        seed = seed * 1103515245u + 12345u;
        l.set.setRecNo(1 + int(seed % quint32(l.set.recordCount())));
        l.set.edit();
        // Field 6 is the sort column, so each post can move the edited row within the sorted
        // order.
        l.set.field(6).setValue(QStringLiteral("改名%1").arg(seed % 100000));
        l.set.post();
        l.grid.viewport()->repaint();
        l.grid.footer()->repaint();
    }
    // Undoes the setup so later benchmarks see the original unsorted, unedited rows with the usual
    // lock type.
    l.grid.dataModel()->sort(-1);
    l.set.cancelUpdates();
    l.set.setLockType(db::LockType::Optimistic);
}

// ---- find the last row ----

void BM_FindFloor(benchmark::State& state)
{
    // The floor for the find: SQLite scans the memos for the bound text with instr.
    const QString scan = QStringLiteral("SELECT L.ID FROM (%1) L WHERE instr(L.Memo, ?) > 0").arg(kQuery);
    for (auto _ : state) {
        db::Statement s = connection().prepare(scan, db::Dialect::Sqlite, {QString::fromUtf8(kLastMemo)});
        while (s.step()) benchmark::DoNotOptimize(s.value(0));
    }
}

// Runs the find dialog's search over a column from the first row.
bool findLast(const ui::GridColumns& columns, db::DataSet& set, const QString& field, const QString& text,
              const ui::DataSetModel* shown)
{
    TfrmFindPublic form;
    form.Setup(columns, &set, text, 0, shown);
    // The field is picked by looking up its name in one combo and setting that index on the other.
    form.edtCaption->setCurrentIndex(form.edtField->findText(field));
    form.edtName->setText(text);
    return form.Search(false);
}

void findInGrid(benchmark::State& state, bool sorted)
{
    Lines& l = lines();
    // The sort is set once outside the loop. Each iteration starts from the first row so the
    // search always walks to the last line.
    l.grid.dataModel()->sort(sorted ? l.nameColumn : -1);
    for (auto _ : state) {
        l.set.first();
        if (!findLast(*l.grid.columns(), l.set, QStringLiteral("Memo"), QString::fromUtf8(kLastMemo),
                      l.grid.dataModel()))
            state.SkipWithError("not found");
    }
    l.grid.dataModel()->sort(-1);
}

void BM_FindLastInGrid(benchmark::State& state) { findInGrid(state, false); }
void BM_FindLastInSortedGrid(benchmark::State& state) { findInGrid(state, true); }

// ---- tree lists ----

struct Tree {
    db::DataSet set{connection()};
    ui::DataSetSource source{&set};
    ui::DataTreeList tree;
    explicit Tree(const char* table)
    {
        // Ordered by ID, so in both tables every row's parent comes before it.
        set.open(QStringLiteral("SELECT ID, TreeParent, Name FROM %1 ORDER BY ID").arg(QLatin1String(table)),
                 db::Dialect::Sqlite);
        for (const char* f : {"ID", "Name"}) tree.columns()->add(QLatin1String(f))->setCaption(QLatin1String(f));
        // Column 0 is ID, hidden; only the names are shown.
        tree.columns()->at(0)->setVisible(false);
        tree.resize(600, 400);
        tree.setSource(&source);
        tree.show();
    }
};

// The least work a tree needs: each row's parent found by its key.
void treeFloor(benchmark::State& state, const char* table)
{
    Tree t(table);
    for (auto _ : state) {
        const int n = t.set.recordCount();
        QHash<qlonglong, int> byKey;
        byKey.reserve(n);
        // Key to row index, then each row's parent key mapped to a row, or -1 when no row has that
        // key. In Chain, row 0 (ID 1, parent 0) gets -1 and row 1 (ID 2, parent 1) gets 0.
        for (int r = 0; r < n; ++r) byKey.insert(t.set.valueAt(r, 0).toLongLong(), r);
        std::vector<int> parent(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) parent[size_t(r)] = byKey.value(t.set.valueAt(r, 1).toLongLong(), -1);
        benchmark::DoNotOptimize(parent.data());
    }
}

void treeRebuild(benchmark::State& state, const char* table)
{
    Tree t(table);
    // Only the tree model's refresh is timed, over a set already open and shown.
    for (auto _ : state) t.tree.treeModel()->refresh();
}

void BM_TreeFloorChain(benchmark::State& state) { treeFloor(state, "Chain"); }
void BM_TreeRebuildChain(benchmark::State& state) { treeRebuild(state, "Chain"); }
void BM_TreeFloorForest(benchmark::State& state) { treeFloor(state, "Forest"); }
void BM_TreeRebuildForest(benchmark::State& state) { treeRebuild(state, "Forest"); }

void BM_FindTreeFloor(benchmark::State& state)
{
    const QString last = QStringLiteral("节点%1").arg(kChain);
    for (auto _ : state) {
        db::Statement s = connection().prepare(QStringLiteral("SELECT ID FROM Chain WHERE instr(Name, ?) > 0"),
                                               db::Dialect::Sqlite, {last});
        while (s.step()) benchmark::DoNotOptimize(s.value(0));
    }
}

// The deepest node of the chain: found, made current with its path opened and
// the view laid out (scrolling to the node lays it out). The paint that
// follows, of one screenful of rows at any size, is left out as in the grids'.
void BM_FindLastInTree(benchmark::State& state)
{
    Tree t("Chain");
    const QString last = QStringLiteral("节点%1").arg(kChain);
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, so each search starts with the chain's path closed and the layout settled.
        t.tree.collapseAll();
        QCoreApplication::processEvents();
        t.set.first();
        state.ResumeTiming();
        if (!findLast(*t.tree.columns(), t.set, QStringLiteral("Name"), last, nullptr))
            state.SkipWithError("not found");
        state.PauseTiming();
        // Row kChain - 1 (19999) is the zero-based position of 节点20000. The check runs outside the
        // timing.
        if (t.tree.focusedRow() != kChain - 1) state.SkipWithError("not shown");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// ---- Excel export ----

struct Sheet {
    db::DataSet set{connection()};
    ui::DataSetSource source{&set};
    ui::DataGrid grid;
    QString path = folder().filePath(QStringLiteral("sheet.xls"));
    Sheet()
    {
        // The sheet is capped at 65535 rows, which the export accepts. BM_ExportRefused instead
        // hands it the full shared set, which it expects to be refused. With --rows at 65535 or
        // below the full set is written and that benchmark reports "written".
        set.open(kQuery + QStringLiteral(" LIMIT 65535"), db::Dialect::Sqlite);
        for (int i = 0; i < set.fieldCount(); ++i)
            grid.columns()->add(set.field(i).name())->setCaption(set.field(i).name());
        grid.setSource(&source);
    }
};

std::unique_ptr<Sheet> gSheet;

Sheet& sheet()
{
    if (!gSheet) gSheet = std::make_unique<Sheet>();
    return *gSheet;
}

// The same cells written as they come: numbers as 8 bytes, texts as UTF-16.
void BM_ExportRaw(benchmark::State& state)
{
    Sheet& s = sheet();
    for (auto _ : state) {
        QFile file(s.path);
        // WriteOnly truncates the file, so each iteration writes a fresh file.
        file.open(QIODevice::WriteOnly);
        QByteArray buffer;
        for (int r = 0; r < s.set.recordCount(); ++r) {
            for (int c = 0; c < s.set.fieldCount(); ++c) {
                const QVariant v = s.set.valueAt(r, c);
                // Strings go out as their raw UTF-16 units, two bytes each. Every other value,
                // integers and NULLs included, goes out as an 8-byte double.
                if (v.typeId() == QMetaType::QString) {
                    const QString t = v.toString();
                    buffer.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
                } else {
                    const double d = v.toDouble();
                    buffer.append(reinterpret_cast<const char*>(&d), sizeof d);
                }
            }
            // The buffer is flushed once it passes 64 KiB, so the file is written in chunks of
            // about that size plus a final remainder.
            if (buffer.size() > 65536) {
                file.write(buffer);
                buffer.resize(0);
            }
        }
        file.write(buffer);
    }
}

// As the grid's export command writes it.
bool exportGrid(const ui::DataGrid& grid, const QString& path)
{
    return ui::exportToXls(*grid.columns(), grid.source(), path);
}

void BM_ExportExcel(benchmark::State& state)
{
    Sheet& s = sheet();
    for (auto _ : state)
        if (!exportGrid(s.grid, s.path)) state.SkipWithError("refused");
}

// Every sales line: above the sheet's limit.
void BM_ExportRefused(benchmark::State& state)
{
    Lines& l = lines();
    for (auto _ : state)
        if (exportGrid(l.grid, folder().filePath(QStringLiteral("refused.xls")))) state.SkipWithError("written");
}

// One iteration per repetition and three repetitions, each reported on its own; the reporter keeps
// the fastest.
#define HEAVY(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false)
HEAVY(BM_OpenFloor);
HEAVY(BM_DataSetOpen);
HEAVY(BM_FooterFloor);
HEAVY(BM_GridFirstPaint);
HEAVY(BM_SortFloor);
HEAVY(BM_SortTextColumn);
BENCHMARK(BM_EditSortedGrid)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
HEAVY(BM_FindFloor);
HEAVY(BM_FindLastInGrid);
HEAVY(BM_FindLastInSortedGrid);
HEAVY(BM_TreeFloorChain);
HEAVY(BM_TreeRebuildChain);
HEAVY(BM_TreeFloorForest);
HEAVY(BM_TreeRebuildForest);
HEAVY(BM_FindTreeFloor);
HEAVY(BM_FindLastInTree);
HEAVY(BM_ExportRaw);
HEAVY(BM_ExportExcel);
BENCHMARK(BM_ExportRefused)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

class RatioReporter : public FastestRunReporter {
public:
    long rssBefore = 0, rssAfter = 0;
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%d sales lines; ratios of the fastest repetitions\n", gRows);
        const struct {
            const char* name;
            const char* floor;
            double goal;
        } ratios[] = {
            {"BM_DataSetOpen", "BM_OpenFloor", 1.2},
            {"BM_GridFirstPaint", "BM_FooterFloor", 1.5},
            {"BM_SortTextColumn", "BM_SortFloor", 1.5},
            {"BM_FindLastInGrid", "BM_FindFloor", 3},
            {"BM_FindLastInSortedGrid", "BM_FindFloor", 3},
            {"BM_FindLastInTree", "BM_FindTreeFloor", 3},
            {"BM_TreeRebuildChain", "BM_TreeFloorChain", 5},
            {"BM_TreeRebuildForest", "BM_TreeFloorForest", 5},
            {"BM_ExportExcel", "BM_ExportRaw", 3},
        };
        for (const auto& r : ratios) {
            const double a = fastest(r.name), b = fastest(r.floor);
            // A ratio is printed only when both runs were found, so a filtered-out benchmark just
            // drops its line.
            if (a > 0 && b > 0)
                std::printf("  %-26s / %-20s %7.2fx  (goal %.1fx)\n", r.name, r.floor, a / b, r.goal);
        }
        // Divided by 1e6 to print milliseconds.
        std::printf("  %-26s %9.2f ms a cell edit (goal 50 ms)\n", "BM_EditSortedGrid", fastest("BM_EditSortedGrid") / 1e6);
        std::printf("  %-26s %9.3f ms (goal 10 ms)\n", "BM_ExportRefused", fastest("BM_ExportRefused") / 1e6);
        // Bytes a row is the RSS growth in kB times 1024 over the line count; for example 50000 kB
        // over 100000 rows prints 512.
        std::printf("  VmRSS before open %ld kB, after %ld kB: %.0f bytes a row\n", rssBefore, rssAfter,
                    double(rssAfter - rssBefore) * 1024.0 / gRows);
    }

private:
    double fastest(const std::string& name)
    {
        // Matches the exact name or the name followed by "/", since repetitions carry suffixes
        // after a slash. The first match wins, and 0 means none was found.
        for (const auto& [full, time] : times_)
            if (full.rfind(name + "/", 0) == 0 || full == name) return time;
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Removes each --rows=N argument by shifting the later ones down. The index steps back so
        // the shifted-in argument is checked too, and neither Qt nor the benchmark library ever
        // sees the option.
        if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            gRows = std::atoi(argv[i] + 7);
            for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
            --argc;
            --i;
        }
    }
    // Must be set before QApplication is built, so widgets show and paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The database has to exist before lines() opens the shared connection and data set just
    // below.
    createDatabase();
    RatioReporter reporter;
    // Calling lines() here does the big open before any timing and records its memory readings.
    reporter.rssBefore = lines().rssBefore;  // the shared data set and its grid
    reporter.rssAfter = lines().rssAfter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gSheet.reset();  // widgets go before the application
    gLines.reset();
    return 0;
}
