// Posting bills against the bare SQLite statements the same postings need:
// 10,000 purchase and sales bills of 20 lines each, under moving average and
// under batches, the rows each bill names checked to exist and the sales
// checked against the stock the set holds (the lines of a ware together),
// posted through the posting service (data sets filled as the
// editors fill them; only the posting is timed) and then through hand-written
// prepared statements on a fresh copy of the same set. Counters: bills per
// second of the service and of the floor, and "posting/floor", the ratio of
// the two times (each the fastest of three rounds).
// The sets live on a memory file system, so disk syncs do not hide the cost.

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "support/program_folder.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_posting.h"
#include "trading/core/stock_posting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// 10000 bills of 20 lines each make 200000 lines per posting run.
constexpr int kBills = 10000;
constexpr int kLines = 20;

// ware is 1..500, number 1..20, and price and constPrice are 50.0..52.0 in steps of 0.1.
struct BillLine {
    int ware;
    double number;
    double price;
    double constPrice;
};
struct Bill {
    int mode;  // 102 or 112
    // depot is 1..3 and unit is 1..50, the ranges MemorySet creates rows for.
    int depot;
    int unit;
    std::vector<BillLine> lines;
};

// A fixed seed gives the same bills to every round and to both costing modes. Bill b has mode 112
// when b%3 == 2, which is 3333 of the 10000.
std::vector<Bill> makeBills()
{
    std::mt19937 random(2006);
    // Bounds are inclusive, and a new distribution is made on every call.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Bill> bills;
    for (int b = 0; b < kBills; ++b) {
        // Braced initialisers evaluate left to right, so depot is drawn before unit and the random
        // sequence is stable.
        Bill bill{b % 3 == 2 ? 112 : 102, pick(1, 3), pick(1, 50), {}};
        for (int l = 0; l < kLines; ++l)
            bill.lines.push_back({pick(1, 500), double(pick(1, 20)), pick(500, 520) / 10.0, pick(500, 520) / 10.0});
        bills.push_back(std::move(bill));
    }
    return bills;
}

// A fresh account set on a memory file system.
class MemorySet {
public:
    // Uses /dev/shm when it exists, otherwise the system temp directory. QTemporaryDir fills in
    // the XXXXXX and removes the directory on destruction.
    MemorySet() : m_dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qv_bench_XXXXXX")
                                                                  : QDir::tempPath() + QStringLiteral("/qv_bench_XXXXXX"))
    {
        m_path = m_dir.path() + QStringLiteral("/Bench.RDB");
        // Copies the template database, then makes it owner read/write before the connection opens
        // it.
        QFile::copy(testsupport::ProgramFolder::templateDir() + QStringLiteral("/MainDB.mdb"), m_path);
        QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        connection.open(m_path);
        // every ware in stock in every warehouse, so that no sale is short
        connection.exec(QStringLiteral(
                            "WITH RECURSIVE w(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM w WHERE id < 500)"
                            " INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\", \"Initial\")"
                            " SELECT id, d, 1000000, 5, 5000000, 0, 1 FROM w,"
                            " (SELECT 1 AS d UNION ALL SELECT 2 UNION ALL SELECT 3)"),
                        db::Dialect::Sqlite);
        // the wares, units and warehouses the bills name
        connection.exec(QStringLiteral(
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                            " INSERT INTO Ware (ID, UserCode, Name) SELECT i, 'W' || i, 'W' || i FROM n;"
                            " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
                            " INSERT INTO Unit (ID, Name) SELECT i, 'U' || i FROM n;"
                            " INSERT INTO Depot (ID, Name) VALUES (1, 'D1'), (2, 'D2'), (3, 'D3')"),
                        db::Dialect::Sqlite);
    }
    db::Connection connection;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Each call starts from a fresh set, so rounds never see earlier postings. Data sets are filled
// outside the clock, and only PostBillData is timed and summed.
double postThroughService(const std::vector<Bill>& bills, int costing)
{
    MemorySet set;
    LoginContext login;
    login.date = QDate(2006, 7, 5);
    login.costing = costing;
    Clock::duration spent{};
    for (const Bill& bill : bills) {
        const BillKind* kind = FindBillKind(bill.mode);
        db::DataSet header(set.connection);
        // A query for ID 0 gives the data set the table's fields to append into.
        header.open(QStringLiteral("SELECT * FROM BillIndex WHERE ID = 0"));
        header.append();
        header.fieldByName("UnitID").setValue(bill.unit);
        header.fieldByName("DepotID").setValue(bill.depot);
        header.fieldByName("BillDate").setValue(QDate(2006, 7, 5));
        db::DataSet lines(set.connection);
        lines.setLockType(db::LockType::Batch);
        // The line table follows from the bill kind of the mode.
        lines.open(QStringLiteral("SELECT * FROM ") + kind->lineTable + QStringLiteral(" WHERE ID = 0"));
        for (const BillLine& l : bill.lines) {
            lines.append();
            lines.fieldByName("WareID").setValue(l.ware);
            lines.fieldByName("Number").setValue(l.number);
            lines.fieldByName("Price").setValue(l.price);
            lines.fieldByName("ConstPrice").setValue(l.constPrice);
            // The line total is number times price: 5 at 51.3 gives 256.5.
            lines.fieldByName("Total").setValue(l.number * l.price);
            lines.post();
        }
        const auto start = Clock::now();
        PostBillData(header, lines, bill.mode, kBillPosted, login);
        spent += Clock::now() - start;
    }
    return std::chrono::duration<double>(spent).count();
}

// The same postings as bare prepared statements: header, per line the stock
// row found and updated or inserted and the line inserted (a sale under
// batches: the batches it takes updated and one line per batch), the balance
// and the counter, one transaction per bill.
class Floor {
public:
    // Owns the statements it prepares and finalises them in its destructor; it does not own the
    // database handle. prepare throws with SQLite's message, so a schema mismatch stops the
    // benchmark.
    explicit Floor(sqlite3* db) : m_db(db) {}
    ~Floor()
    {
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
    }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_statements.push_back(s);
        return s;
    }
    // Steps once and resets so the statement can be bound again. The step result is not read, so
    // callers use run only where no row is needed.
    static void run(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }

private:
    sqlite3* m_db;
    std::vector<sqlite3_stmt*> m_statements;
};

double postThroughStatements(const std::vector<Bill>& bills, int costing)
{
    MemorySet set;
    // f is declared after set, so its statements are finalised before the set and its connection
    // go away.
    sqlite3* db = set.connection.handle();
    Floor f(db);
    sqlite3_stmt* begin = f.prepare("BEGIN");
    sqlite3_stmt* commit = f.prepare("COMMIT");
    sqlite3_stmt* header = f.prepare(
        "INSERT INTO BillIndex (\"Mode\", \"Type\", Name, UnitID, DepotID, BillDate) VALUES (?1, 2, ?2, ?3, ?4, '2006-07-05')");
    // Under batches (costing 1) the stock row is matched by ware, warehouse and price rounded to 4
    // places, so each price keeps its own row. Under moving average there is one row per ware and
    // warehouse. ORDER BY ID LIMIT 1 takes the oldest match.
    sqlite3_stmt* find = f.prepare(costing ? "SELECT ID, \"Number\", Total FROM WareStock WHERE WareID = ?1 AND DepotID = ?2"
                                             " AND round(Price, 4) = round(?3, 4) ORDER BY ID LIMIT 1"
                                           : "SELECT ID, \"Number\", Total FROM WareStock WHERE WareID = ?1 AND DepotID = ?2"
                                             " ORDER BY ID LIMIT 1");
    // The maximum Order plus one places a new batch last. For a ware holding only its seeded row
    // (Order 0), that gives order 1.
    sqlite3_stmt* lastOrder = f.prepare("SELECT max(\"Order\") FROM WareStock WHERE WareID = ?1 AND DepotID = ?2");
    sqlite3_stmt* insertStock = f.prepare(
        "INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\", \"Initial\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)");
    sqlite3_stmt* updateStock = f.prepare("UPDATE WareStock SET \"Number\" = ?1, Price = ?2, Total = ?3 WHERE ID = ?4");
    sqlite3_stmt* insertStockLine = f.prepare(
        "INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, ConstPrice, Total) VALUES (?1, ?2, 2, ?3, ?4, ?5, ?6, ?7)");
    sqlite3_stmt* insertSaleLine = f.prepare(
        "INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, ConstPrice, Total) VALUES (?1, ?2, 2, ?3, ?4, ?5, ?6, ?7)");
    sqlite3_stmt* findMoney = f.prepare("SELECT rowid FROM UnitMoney WHERE UnitID = ?1 AND \"Period\" = 0");
    sqlite3_stmt* insertMoney = f.prepare(
        "INSERT INTO UnitMoney (UnitID, \"Period\", \"Date\", ARTotal, DoARTotal) VALUES (?1, 0, '2006-07-05', ?2, 0)");
    sqlite3_stmt* updateMoney = f.prepare("UPDATE UnitMoney SET ARTotal = ARTotal + ?1 WHERE rowid = ?2");
    sqlite3_stmt* minusAllowed = f.prepare("SELECT sValue FROM SystemIni WHERE sName = 'CanMinusWare'");
    sqlite3_stmt* named = f.prepare("SELECT EXISTS (SELECT 1 FROM Unit WHERE ID = ?1), EXISTS (SELECT 1 FROM Depot WHERE ID = ?2)");
    // Returns a row only when the ware exists.
    sqlite3_stmt* wareNamed = f.prepare("SELECT NULL FROM Ware WHERE ID = ?1");
    // Sums stock across all warehouses of the ware. It yields no row for a missing ware because
    // the outer query selects from Ware.
    sqlite3_stmt* onHand = f.prepare("SELECT (SELECT sum(\"Number\") FROM WareStock WHERE WareID = ?1) FROM Ware WHERE ID = ?1");
    sqlite3_stmt* findCounter = f.prepare("SELECT rowid FROM SysDef WHERE \"Mode\" = ?1");
    sqlite3_stmt* insertCounter = f.prepare("INSERT INTO SysDef (\"Mode\", \"Number\") VALUES (?1, 1)");
    sqlite3_stmt* updateCounter = f.prepare("UPDATE SysDef SET \"Number\" = \"Number\" + 1 WHERE rowid = ?1");

    // A sale under batches: the warehouse's batches of the ware read in batch
    // order, each that holds stock taken as far as the line goes (the last
    // one taken also the rest), one line stored per batch; false when none
    // holds stock (the line then leaves its own price's row as a purchase enters).
    sqlite3_stmt* batches = f.prepare("SELECT ID, \"Number\", Price, Total, ifnull(\"Order\", 0) FROM WareStock"
                                      " WHERE WareID = ?1 AND DepotID = ?2");
    // row is the stock row ID, number what this line takes, left the stock before the take, and
    // order the batch position.
    struct Taken {
        sqlite3_int64 row;
        double number, price, left, total;
        int order;
    };
    std::vector<Taken> rows, taken;
    auto issueFromBatches = [&](const BillLine& l, int depot, sqlite3_int64 id, sqlite3_stmt* line) {
        rows.clear();
        taken.clear();
        sqlite3_bind_int(batches, 1, l.ware);
        sqlite3_bind_int(batches, 2, depot);
        while (sqlite3_step(batches) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(batches, 0), 0, sqlite3_column_double(batches, 2),
                            sqlite3_column_double(batches, 1), sqlite3_column_double(batches, 3),
                            sqlite3_column_int(batches, 4)});
        sqlite3_reset(batches);
        // stable_sort keeps read order among batches with equal Order.
        std::stable_sort(rows.begin(), rows.end(), [](const Taken& a, const Taken& b) { return a.order < b.order; });
        double rest = l.number;
        // Takes min(rest, left) from each batch that holds stock. A line of 15 against batches of
        // 10 and 8 takes 10, then 5.
        for (Taken& row : rows) {
            if (rest <= 0)
                break;
            if (row.left <= 0)
                continue;
            row.number = std::min(rest, row.left);
            rest -= row.number;
            taken.push_back(row);
        }
        if (taken.empty())
            return false;
        // Any remainder goes to the last batch taken: a line of 15 against 10 and 3 takes 10, then
        // 5, leaving that batch at -2.
        taken.back().number += rest;
        for (const Taken& t : taken) {
            const double number = t.left - t.number;
            sqlite3_bind_double(updateStock, 1, number);
            sqlite3_bind_double(updateStock, 2, t.price);
            // An emptied batch gets total 0; otherwise the total drops by the amount taken times
            // the batch price.
            sqlite3_bind_double(updateStock, 3, number == 0 ? 0 : t.total - t.number * t.price);
            sqlite3_bind_int64(updateStock, 4, t.row);
            Floor::run(updateStock);
            sqlite3_bind_int64(line, 1, id);
            // Always 112, because the caller only reaches this lambda for mode-112 bills.
            sqlite3_bind_int(line, 2, 112);
            sqlite3_bind_int(line, 3, l.ware);
            sqlite3_bind_double(line, 4, t.number);
            // Price is the sale price, ConstPrice the batch price, and Total the amount taken
            // times the sale price.
            sqlite3_bind_double(line, 5, l.price);
            sqlite3_bind_double(line, 6, t.price);
            sqlite3_bind_double(line, 7, t.number * l.price);
            Floor::run(line);
        }
        return true;
    };

    // The clock covers validation and posting, with one transaction per bill. Set creation and
    // every prepare happen before it starts.
    const auto start = Clock::now();
    for (const Bill& bill : bills) {
        Floor::run(begin);
        sqlite3_bind_int(header, 1, bill.mode);
        sqlite3_bind_text(header, 2, bill.mode == 102 ? "进货单" : "销售单", -1, SQLITE_STATIC);
        sqlite3_bind_int(header, 3, bill.unit);
        sqlite3_bind_int(header, 4, bill.depot);
        Floor::run(header);
        // The header's row ID becomes IndexID on every line of the bill.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        // the rows the bill names exist: its unit and warehouse, then each
        // ware once, read with its stock for a sale, whose lines of a ware
        // together must not ask more than its stock (the option read first)
        sqlite3_bind_int(named, 1, bill.unit);
        sqlite3_bind_int(named, 2, bill.depot);
        // Always returns one row holding two 0/1 existence flags.
        sqlite3_step(named);
        if (!sqlite3_column_int(named, 0) || !sqlite3_column_int(named, 1))
            throw std::runtime_error("a named row is gone");
        sqlite3_reset(named);
        const bool sale = bill.mode == 112;
        if (sale)
            Floor::run(minusAllowed);
        sqlite3_stmt* ware = sale ? onHand : wareNamed;
        std::vector<std::pair<int, double>> asked;  // by ware: stock left after the lines so far
        for (const BillLine& l : bill.lines) {
            auto known = std::find_if(asked.begin(), asked.end(), [&](const auto& a) { return a.first == l.ware; });
            if (known == asked.end()) {
                sqlite3_bind_int(ware, 1, l.ware);
                if (sqlite3_step(ware) != SQLITE_ROW)
                    throw std::runtime_error("a ware is gone");
                asked.emplace_back(l.ware, sqlite3_column_double(ware, 0));
                sqlite3_reset(ware);
                known = asked.end() - 1;
            }
            // Only for a sale: each line of a ware is subtracted from that ware's running stock.
            // The 1e-9 margin absorbs floating-point residue.
            if (sale && (known->second -= l.number) < -1e-9)
                throw std::runtime_error("short of stock");
        }
        double billed = 0;
        for (const BillLine& l : bill.lines) {
            sqlite3_stmt* line = bill.mode == 102 ? insertStockLine : insertSaleLine;
            // Under batches a sale first tries the batches. If any were taken, the lambda has
            // already stored the lines, so only the billed sum is added here.
            if (costing && bill.mode == 112 && issueFromBatches(l, bill.depot, id, line)) {
                billed += l.number * l.price;
                continue;
            }
            // A purchase adds its number at its own price. A sale subtracts at constPrice.
            const double qty = bill.mode == 102 ? l.number : -l.number;
            const double price = bill.mode == 102 ? l.price : l.constPrice;
            // Rounded to four places to match the round(Price, 4) lookup in find.
            const double stored = std::round(price * 10000.0) / 10000.0;
            sqlite3_bind_int(find, 1, l.ware);
            sqlite3_bind_int(find, 2, bill.depot);
            // Only the batches form of find has a third parameter.
            if (costing)
                sqlite3_bind_double(find, 3, price);
            if (sqlite3_step(find) == SQLITE_ROW) {
                const sqlite3_int64 row = sqlite3_column_int64(find, 0);
                const double number = sqlite3_column_double(find, 1) + qty;
                // For a sale of 4 at constPrice 50.5, Number drops by 4 and Total by 202.
                const double total = sqlite3_column_double(find, 2) + qty * price;
                sqlite3_reset(find);
                sqlite3_bind_double(updateStock, 1, number);
                if (costing)
                    sqlite3_bind_double(updateStock, 2, stored);
                else
                    sqlite3_bind_null(updateStock, 2);
                sqlite3_bind_double(updateStock, 3, total);
                sqlite3_bind_int64(updateStock, 4, row);
                Floor::run(updateStock);
            } else {
                sqlite3_reset(find);
                int order = 0;
                // A new batch goes after the highest existing order. Moving average always uses
                // order 0.
                if (costing) {
                    sqlite3_bind_int(lastOrder, 1, l.ware);
                    sqlite3_bind_int(lastOrder, 2, bill.depot);
                    sqlite3_step(lastOrder);
                    order = sqlite3_column_int(lastOrder, 0) + 1;
                    sqlite3_reset(lastOrder);
                }
                sqlite3_bind_int(insertStock, 1, l.ware);
                sqlite3_bind_int(insertStock, 2, bill.depot);
                sqlite3_bind_double(insertStock, 3, qty);
                if (costing)
                    sqlite3_bind_double(insertStock, 4, stored);
                else
                    sqlite3_bind_null(insertStock, 4);
                sqlite3_bind_double(insertStock, 5, qty * price);
                sqlite3_bind_int(insertStock, 6, order);
                Floor::run(insertStock);
            }
            // The ordinary path stores a single line with the full number and both prices.
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int(line, 2, bill.mode);
            sqlite3_bind_int(line, 3, l.ware);
            sqlite3_bind_double(line, 4, l.number);
            sqlite3_bind_double(line, 5, l.price);
            sqlite3_bind_double(line, 6, l.constPrice);
            sqlite3_bind_double(line, 7, l.number * l.price);
            Floor::run(line);
            billed += l.number * l.price;
        }
        // Adds the bill's sum to the unit's period-0 balance row, creating the row on the first
        // bill for that unit. Purchases and sales both add.
        sqlite3_bind_int(findMoney, 1, bill.unit);
        if (sqlite3_step(findMoney) == SQLITE_ROW) {
            const sqlite3_int64 row = sqlite3_column_int64(findMoney, 0);
            sqlite3_reset(findMoney);
            sqlite3_bind_double(updateMoney, 1, billed);
            sqlite3_bind_int64(updateMoney, 2, row);
            Floor::run(updateMoney);
        } else {
            sqlite3_reset(findMoney);
            sqlite3_bind_int(insertMoney, 1, bill.unit);
            sqlite3_bind_double(insertMoney, 2, billed);
            Floor::run(insertMoney);
        }
        // Counter per mode: incremented when present, inserted at 1 otherwise.
        sqlite3_bind_int(findCounter, 1, bill.mode);
        if (sqlite3_step(findCounter) == SQLITE_ROW) {
            const sqlite3_int64 row = sqlite3_column_int64(findCounter, 0);
            sqlite3_reset(findCounter);
            sqlite3_bind_int64(updateCounter, 1, row);
            Floor::run(updateCounter);
        } else {
            sqlite3_reset(findCounter);
            sqlite3_bind_int(insertCounter, 1, bill.mode);
            Floor::run(insertCounter);
        }
        // One commit per bill, so each run makes 10000 transactions.
        Floor::run(commit);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PostBills_VsStatements(benchmark::State& state)
{
    // Generated once and shared by both benchmark arguments.
    static const std::vector<Bill> bills = makeBills();
    const int costing = int(state.range(0));
    // the fastest of three rounds of each, the least disturbed by other work
    double service = 1e9;
    double floor = 1e9;
    for (auto _ : state) {
        // Three rounds in the single iteration, each on a fresh set, alternating floor and
        // service. Each side keeps its fastest round.
        for (int round = 0; round < 3; ++round) {
            floor = std::min(floor, postThroughStatements(bills, costing));
            service = std::min(service, postThroughService(bills, costing));
        }
        // With UseManualTime, the reported time is the service's best round.
        state.SetIterationTime(service);
    }
    state.counters["bills/s"] = kBills / service;
    state.counters["floor bills/s"] = kBills / floor;
    // A service best of 4 s and a floor of 2 s give 2500 bills/s, 5000 floor bills/s and
    // posting/floor 2.00.
    state.counters["posting/floor"] = service / floor;
}
// 0: moving average; 1: batches (first in, first out)
BENCHMARK(BM_PostBills_VsStatements)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
