// A process that posts bills is killed (SIGKILL) at random moments, 200 times;
// after each kill the set opens whole and its stock and balances are what the
// stored bills add up to.
#include "platform/db/connection.h"
#include "support/program_folder.h"
#include "trading/core/bill_kinds.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using Key = std::tuple<QString, int, int>;  // table, ware, warehouse
// In the stock map, these are a quantity and its value. In the money map, number is the billed sum
// compared with ARTotal, and total is the settled sum compared with DoARTotal.
struct Amounts {
    double number = 0;
    double total = 0;
};

// Returns the first row's columns, or an empty list when there is no row; value(0) on it then
// gives an invalid QVariant.
QVariantList firstRow(db::Connection& c, const QString& sql)
{
    db::Statement s = c.prepare(sql, db::Dialect::Sqlite);
    QVariantList row;
    if (s.step())
        for (int i = 0; i < s.columnCount(); ++i)
            row << s.value(i);
    return row;
}

// What the posted bills add up to, by the moves of their kinds.
void expectedFromBills(db::Connection& c, QMap<Key, Amounts>& stock, QMap<int, Amounts>& money)
{
    for (const char* headerTable : {"BillIndex", "ExistIndex"}) {
        const bool exist = QLatin1String(headerTable) == QLatin1String("ExistIndex");
        // BillIndex has no ware columns, so constants stand in for them, keeping columns 7 to 10
        // at the same places for both tables.
        db::Statement h = c.prepare(
            QStringLiteral("SELECT ID, \"Mode\", UnitID, DepotID, DepotID2, Total, isUnite, ") +
                (exist ? QStringLiteral("WareID, \"Number\", Price, ChangeType") : QStringLiteral("0, 0, 0, ''")) +
                QStringLiteral(" FROM ") + headerTable + QStringLiteral(" WHERE \"Type\" = 2"),
            db::Dialect::Sqlite);
        while (h.step()) {
            const BillKind* kind = FindBillKind(h.value(1).toInt());
            ASSERT_NE(kind, nullptr);
            const bool assembly = h.value(6).toInt() == 1;
            const bool inwards = h.value(10).toString() == QStringLiteral("入库类");
            // The header's own ware moves in its DepotID warehouse at the header price: in when
            // assembled, out otherwise. For example, 3 at 20 not assembled gives -3 and -60.
            if (kind->movesHeaderWare) {
                Amounts& a = stock[{QStringLiteral("WareStock"), h.value(7).toInt(), h.value(3).toInt()}];
                const double n = (assembly ? 1 : -1) * h.value(8).toDouble();
                a.number += n;
                a.total += n * h.value(9).toDouble();
            }
            double billed = 0;
            // Column 4 is Price1 for ExistList lines and 0 for the others; ?1 is bound to the
            // header ID.
            db::Statement l = c.prepare(QStringLiteral("SELECT WareID, \"Number\", Price, ConstPrice, ") +
                                            (exist ? QStringLiteral("Price1") : QStringLiteral("0")) +
                                            QStringLiteral(", Total FROM ") + kind->lineTable +
                                            QStringLiteral(" WHERE IndexID = ?1"),
                                        db::Dialect::Sqlite, {h.value(0)});
            while (l.step()) {
                // Every move of the kind applies to every line. An Assembly move flips its sign
                // when the bill is not assembled, and a ChangeType move flips it unless the
                // direction is "入库类".
                for (const StockMove& move : kind->moves) {
                    int sign = move.sign;
                    if ((move.direction == MoveDirection::Assembly && !assembly) ||
                        (move.direction == MoveDirection::ChangeType && !inwards))
                        sign = -sign;
                    const int depot = move.depot == MoveDepot::HeaderTarget ? h.value(4).toInt() : h.value(3).toInt();
                    // Picks the line's Price, ConstPrice or Price1 column (0 outside ExistList).
                    const double price = l.value(move.price == MovePrice::Price        ? 2
                                                 : move.price == MovePrice::ConstPrice ? 3
                                                                                       : 4)
                                             .toDouble();
                    Amounts& a = stock[{move.checkTable ? QStringLiteral("CheckWareStock") : QStringLiteral("WareStock"),
                                        l.value(0).toInt(), depot}];
                    a.number += sign * l.value(1).toDouble();
                    a.total += sign * l.value(1).toDouble() * price;
                }
                // The billed sum adds each line's Total, signed by the kind.
                billed += kind->billedSign * l.value(5).toDouble();
            }
            // Per unit, the settled amount is the header Total, the signed line sum or nothing, as
            // the kind's settled rule chooses.
            Amounts& m = money[h.value(2).toInt()];
            m.number += billed;
            m.total += kind->settled == Settled::HeaderTotal ? h.value(5).toDouble()
                       : kind->settled == Settled::LineSum   ? billed
                                                             : 0.0;
        }
    }
}

// A relative tolerance of 1e-6 that becomes absolute below 1: near(x, 500) allows 0.0005, and
// near(x, 0) allows 1e-6.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

// Whole bills, integrity, counters and the stock and balances they add up to.
void checkSet(const QString& file, int& bills)
{
    // A fresh connection to the file the killed child left; opening it must succeed.
    db::Connection c;
    c.open(file);
    ASSERT_EQ(firstRow(c, "PRAGMA integrity_check").value(0).toString(), "ok");
    // Every header must have at least one line in some line table.
    ASSERT_EQ(firstRow(c, "SELECT count(*) FROM BillIndex i WHERE NOT EXISTS (SELECT 1 FROM BillStock WHERE IndexID = i.ID"
                          " UNION ALL SELECT 1 FROM BillSale WHERE IndexID = i.ID UNION ALL SELECT 1 FROM BillMoney"
                          " WHERE IndexID = i.ID)")
                  .value(0)
                  .toInt(),
              0)
        << "header without lines";
    ASSERT_EQ(firstRow(c, "SELECT count(*) FROM ExistIndex i WHERE NOT EXISTS (SELECT 1 FROM ExistList WHERE IndexID = i.ID)")
                  .value(0)
                  .toInt(),
              0)
        << "header without lines";
    for (const char* lines : {"BillStock", "BillSale", "BillMoney", "ExistList"}) {
        const QString header = QLatin1String(lines) == QLatin1String("ExistList") ? "ExistIndex" : "BillIndex";
        ASSERT_EQ(firstRow(c, QString("SELECT count(*) FROM %1 WHERE IndexID NOT IN (SELECT ID FROM %2)").arg(lines, header))
                      .value(0)
                      .toInt(),
                  0)
            << "lines without header in " << lines;
    }
    // Each mode's counter must equal its header count over both tables, drafts and orders
    // included.
    ASSERT_EQ(firstRow(c, "SELECT count(*) FROM SysDef d WHERE d.\"Number\" <> (SELECT count(*) FROM BillIndex WHERE "
                          "\"Mode\" = d.\"Mode\") + (SELECT count(*) FROM ExistIndex WHERE \"Mode\" = d.\"Mode\")")
                  .value(0)
                  .toInt(),
              0)
        << "counter and bills differ";
    // All headers, of every type, are counted for the final check of the test.
    bills = firstRow(c, "SELECT (SELECT count(*) FROM BillIndex) + (SELECT count(*) FROM ExistIndex)").value(0).toInt();

    QMap<Key, Amounts> stock;
    QMap<int, Amounts> money;
    expectedFromBills(c, stock, money);
    for (const char* table : {"WareStock", "CheckWareStock"}) {
        db::Statement s = c.prepare(QStringLiteral("SELECT WareID, DepotID, sum(\"Number\"), sum(Total) FROM ") + table +
                                        QStringLiteral(" GROUP BY WareID, DepotID"),
                                    db::Dialect::Sqlite);
        while (s.step()) {
            // take removes each matched key so the leftovers can be checked below. A stored group
            // that no bill explains meets a zero Amounts and fails unless it is itself zero.
            const Amounts expected = stock.take({QLatin1String(table), s.value(0).toInt(), s.value(1).toInt()});
            ASSERT_TRUE(near(s.value(2).toDouble(), expected.number) && near(s.value(3).toDouble(), expected.total))
                << table << " ware " << s.value(0).toInt() << " warehouse " << s.value(1).toInt();
        }
    }
    // Expected stock with no stored row passes only when it nets to zero, such as a ware moved in
    // and out again.
    for (const Amounts& rest : stock)
        ASSERT_TRUE(near(rest.number, 0) && near(rest.total, 0)) << "stock of a bill is missing";
    db::Statement m = c.prepare("SELECT UnitID, sum(ARTotal), sum(DoARTotal) FROM UnitMoney GROUP BY UnitID",
                                db::Dialect::Sqlite);
    while (m.step()) {
        const Amounts expected = money.take(m.value(0).toInt());
        ASSERT_TRUE(near(m.value(1).toDouble(), expected.number) && near(m.value(2).toDouble(), expected.total))
            << "unit " << m.value(0).toInt();
    }
    for (const Amounts& rest : money)
        ASSERT_TRUE(near(rest.number, 0) && near(rest.total, 0)) << "balance of a bill is missing";
}

}  // namespace

TEST(PostingKill, KilledPostingsLeaveWholeBillsAndMatchingStock)
{
    testsupport::ProgramFolder folder;
    const QString set = folder.newAccountSet();
    // The child program is looked up in the test program's own folder.
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/qv_posting_child");
    // The fixed seed repeats the kill delays, and each round passes its number as the child's
    // seed.
    std::mt19937 random(20060705);
    int bills = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QProcess process;
        // All 200 rounds post into the same set, so each check covers every bill of the earlier
        // rounds too.
        process.start(child, {set, QString::number(round)});
        ASSERT_TRUE(process.waitForStarted(5000));
        ASSERT_TRUE(process.waitForReadyRead(5000)) << "the child did not open the set";
        // The kill lands 0 to 60 ms after the child reported ready.
        QThread::msleep(std::uniform_int_distribution<int>(0, 60)(random));
        process.kill();  // SIGKILL
        ASSERT_TRUE(process.waitForFinished(5000));
        // A normal exit means the child stopped by itself, for example at its argument check; its
        // error output is shown.
        ASSERT_EQ(process.exitStatus(), QProcess::CrashExit) << process.readAllStandardError().toStdString();
        checkSet(set, bills);
        // An ASSERT inside checkSet returns only from checkSet, so the loop stops here instead.
        if (HasFatalFailure())
            return;
    }
    // More than 200 headers over 200 rounds means the kills fell, on average, after at least one
    // bill was saved.
    EXPECT_GT(bills, 200);  // the kills met a process that was posting
}
