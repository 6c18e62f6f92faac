// Posts random bills into an account set until it is killed: the child of the
// test that kills a posting process and checks what is left.
//
//   qv_posting_child SET SEED
//
// Stock and money kinds, posted and drafts, one to eight lines each; wares 1-5
// in warehouses 1-2, the assembled ware 9, units 1-3. Writes "ready" once the
// set is open.
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_posting.h"

#include <QCoreApplication>
#include <QTextStream>
#include <random>

// Opens the set named by the first argument, then posts random bills built from the second
// argument's seed in a loop that never ends on its own.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With fewer than two arguments it exits with code 2 before touching any set.
    if (argc < 3)
        return 2;
    db::Connection connection;
    connection.open(QString::fromLocal8Bit(argv[1]));
    // the random issues need no stock: negative stock is allowed
    connection.exec(QStringLiteral("DELETE FROM SystemIni WHERE sName = 'CanMinusWare';"
                                   " INSERT INTO SystemIni (sName, sValue) VALUES ('CanMinusWare', '-1')"),
                    db::Dialect::Sqlite);
    // the rows its bills name
    connection.exec(QStringLiteral("INSERT OR IGNORE INTO Ware (ID) VALUES (1), (2), (3), (4), (5), (9);"
                                   " INSERT OR IGNORE INTO Unit (ID) VALUES (1), (2), (3);"
                                   " INSERT OR IGNORE INTO Depot (ID) VALUES (1), (2)"),
                    db::Dialect::Sqlite);
    // std::stoul throws on a seed that is not a number. The same seed always repeats the same
    // sequence of choices.
    std::mt19937 random(std::stoul(argv[2]));
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Repeated entries weight the draw: 102 appears 3 times in 21, so it is picked with
    // probability 1/7.
    const int modes[] = {102, 102, 102, 103, 104, 112, 112, 113, 114, 115, 116, 121, 122, 127,
                         128, 129, 130, 131, 132, 133, 140};
    LoginContext login;
    login.date = QDate(2006, 7, 5);
    login.period = 1;
    // Qt::endl flushes, so the parent's waitForReadyRead returns only after the settings and rows
    // above are written.
    QTextStream(stdout) << "ready" << Qt::endl;

    for (;;) {
        const int mode = modes[pick(0, int(std::size(modes)) - 1)];
        const BillKind* kind = FindBillKind(mode);
        db::DataSet header(connection);
        // This query is used only for its columns; append adds the new header row.
        header.open(QStringLiteral("SELECT * FROM ") + kind->headerTable + QStringLiteral(" WHERE ID = 0"));
        header.append();
        header.fieldByName("UnitID").setValue(pick(1, 3));
        header.fieldByName("DepotID").setValue(1);
        header.fieldByName("DepotID2").setValue(2);
        header.fieldByName("Total").setValue(pick(1, 500));
        // Days run from 1 to 28, so every date is valid in July.
        header.fieldByName("BillDate").setValue(QDate(2006, 7, pick(1, 28)));
        BillPostOptions options;
        options.assembly = pick(0, 1) == 1;
        // pick(0, 2) == 0 leaves the direction empty one time in three; the other two draws give
        // "入库类".
        options.changeDirection = pick(0, 2) == 0 ? QString() : QStringLiteral("入库类");
        // Headers of ExistIndex carry a ware of their own: ware 9, 1 to 3 units at a price of 10
        // to 40.
        if (QLatin1String(kind->headerTable) == QLatin1String("ExistIndex")) {
            header.fieldByName("WareID").setValue(9);
            header.fieldByName("Number").setValue(pick(1, 3));
            header.fieldByName("Price").setValue(pick(10, 40));
            header.fieldByName("ChangeType").setValue(options.changeDirection);
        }
        db::DataSet lines(connection);
        lines.setLockType(db::LockType::Batch);
        lines.open(QStringLiteral("SELECT * FROM ") + kind->lineTable + QStringLiteral(" WHERE IndexID = 0"));
        for (int n = pick(1, 8); n > 0; --n) {
            lines.append();
            const double number = pick(1, 20);
            // Prices are whole cents from 1.00 to 20.00.
            const double price = pick(100, 2000) / 100.0;
            lines.fieldByName("WareID").setValue(pick(1, 5));
            lines.fieldByName("Number").setValue(number);
            lines.fieldByName("Price").setValue(price);
            lines.fieldByName("ConstPrice").setValue(pick(100, 2000) / 100.0);
            // For example, 7 × 12.34 = 86.38.
            lines.fieldByName("Total").setValue(number * price);
            // Only line tables with a Price1 column get one.
            if (db::Field* price1 = lines.findField("Price1"))
                price1->setValue(pick(100, 2000) / 100.0);
            lines.post();
        }
        // Kinds saved as orders are always orders. Any other kind is a draft one time in five and
        // posted otherwise.
        const int type = kind->savedAsOrder ? kBillOrder : pick(0, 4) == 0 ? kBillDraft : kBillPosted;
        // The result is not read; an exception from posting is not caught here.
        PostBillData(header, lines, mode, type, login, options);
    }
}
