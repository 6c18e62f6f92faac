// Another program working on the bills of an account set, for the tests of two
// programs on one set:
//
//   qv_bill_child SET     opens the set, writes "ready"; then for each line read:
//
//   load MODE ID          reads the stored bill as an editor loads it: "loaded"
//   post TYPE             saves the loaded bill with the state TYPE
//   reverse MODE ID       red-reverses the bill
//   delete MODE ID        deletes the bill
//   quit                  ends the program
//
// post, reverse and delete answer with testsupport::billOutcome: "done",
// "refused …", "busy …" or "failed …".
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/bill_copy.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_list.h"
#include "trading/core/bill_posting.h"
#include "trading/core/child/bill_outcome.h"

#include <QCoreApplication>
#include <QTextStream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTextStream out(stdout);
    db::Connection connection;
    try {
        connection.open(QString::fromLocal8Bit(argv[1]));
    } catch (const db::DbError& e) {
        out << "failed " << e.message() << Qt::endl;
        return 1;
    }
    LoginContext login;
    login.date = QDate(2006, 7, 5);
    login.period = 3;
    std::unique_ptr<db::DataSet> header, lines;
    int loadedMode = 0;
    out << "ready" << Qt::endl;

    std::string text;
    while (std::getline(std::cin, text) && text != "quit") {
        std::istringstream words(text);
        std::string command;
        int mode = 0;
        qint64 id = 0;
        words >> command >> mode >> id;
        const BillKind* kind = FindBillKind(mode);
        if (command == "load" && kind) {
            header = std::make_unique<db::DataSet>(connection);
            header->open(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(QLatin1String(kind->headerTable)).arg(id));
            header->edit();
            lines = std::make_unique<db::DataSet>(connection);
            lines->setLockType(db::LockType::Batch);
            lines->open(QStringLiteral("SELECT * FROM %1 WHERE IndexID = %2").arg(QLatin1String(kind->lineTable)).arg(id));
            loadedMode = mode;
            out << "loaded" << Qt::endl;
        } else if (command == "post" && header) {
            const int type = mode;  // "post TYPE"
            out << testsupport::billOutcome([&] { PostBillData(*header, *lines, loadedMode, type, login); })
                << Qt::endl;
        } else if (command == "reverse") {
            out << testsupport::billOutcome([&] { CopyBillData(connection, mode, kBillReversing, id, login); })
                << Qt::endl;
        } else if (command == "delete") {
            out << testsupport::billOutcome([&] { DeleteBill(connection, mode, id); }) << Qt::endl;
        } else {
            out << "failed unknown command" << Qt::endl;
        }
    }
    return 0;
}
