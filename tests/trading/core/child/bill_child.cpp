// Another program working on the bills of an account set, for the tests of two
// programs on one set:
//
//   qv_bill_child SET     opens the set, writes "ready"; then for each line read:
//
//   load MODE ID          reads the stored bill as an editor loads it: "loaded"
//   new MODE              starts a new bill of unit 8 in warehouse 1: "new"
//   line WARE NUMBER PRICE
//                         adds a line to the bill, costed as a pick costs it: "added"
//   post TYPE             saves the bill with the state TYPE as the editor saves
//                         it: the options a stored bill shows (its assembly
//                         switch, its 133 direction), the set's costing and period
//   set FIELD VALUE       types an integer into a header field of the bill: "set"
//   reverse MODE ID       red-reverses the bill
//   delete MODE ID        deletes the bill
//   forget CODE ID        deletes the master row of the list CODE (41-45) as
//                         the list deletes it: "done", or "refused in use"
//   quit                  ends the program
//
// post, reverse and delete answer with testsupport::billOutcome: "done",
// "refused …", "busy …" or "failed …".
#include "frame/core/login_context.h"
#include "frame/core/login_state.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_copy.h"
#include "trading/core/bill_entry.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_list.h"
#include "trading/core/bill_posting.h"
#include "trading/core/master_rules.h"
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
    LoginDate = QDate(2006, 7, 5);
    std::unique_ptr<db::DataSet> header, lines;
    int loadedMode = 0;
    // What the editor's controls show of the bill: the assembly switch and the
    // direction of a stored stock bill, or those of a new one.
    auto editorOptions = [&] {
        BillPostOptions options;
        if (FindBillKind(loadedMode)->editor == BillEditor::StockMoney) {
            if (const db::Field* unite = header->findField(QStringLiteral("isUnite")); unite && !unite->isNull())
                options.assembly = unite->asInteger() != 0;
            if (const db::Field* direction = header->findField(QStringLiteral("ChangeType")))
                options.changeDirection = direction->asString();
        }
        return options;
    };
    auto openBill = [&](const BillKind& kind, qint64 id) {
        header = std::make_unique<db::DataSet>(connection);
        header->open(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(QLatin1String(kind.headerTable)).arg(id));
        lines = std::make_unique<db::DataSet>(connection);
        lines->setLockType(db::LockType::Batch);
        lines->open(QStringLiteral("SELECT * FROM %1 WHERE IndexID = %2").arg(QLatin1String(kind.lineTable)).arg(id));
        loadedMode = kind.mode;
    };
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
            openBill(*kind, id);
            header->edit();
            out << "loaded" << Qt::endl;
        } else if (command == "new" && kind) {
            openBill(*kind, 0);
            header->append();
            header->fieldByName(QStringLiteral("UnitID")).setValue(8);
            header->fieldByName(QStringLiteral("DepotID")).setValue(1);
            header->fieldByName(QStringLiteral("BillDate")).setValue(LoginDate);
            out << "new" << Qt::endl;
        } else if (command == "line" && header) {
            const int ware = mode;  // "line WARE NUMBER PRICE"
            double number = double(id), price = 0;
            words >> price;
            lines->append();
            lines->fieldByName(QStringLiteral("WareID")).setValue(ware);
            lines->fieldByName(QStringLiteral("Number")).setValue(number);
            lines->fieldByName(QStringLiteral("Price")).setValue(price);
            lines->fieldByName(QStringLiteral("Total")).setValue(number * price);
            const PickedCost cost =
                PickedLineCost(connection, loadedMode, ware, int(header->fieldByName(QStringLiteral("DepotID")).asInteger()),
                               CurrentLoginContext(connection).costing, 0);
            lines->fieldByName(QStringLiteral("ConstPrice")).setValue(cost.cost);
            lines->post();
            out << "added" << Qt::endl;
        } else if (command == "post" && header) {
            const int type = mode;  // "post TYPE"
            out << testsupport::billOutcome([&] {
                PostBillData(*header, *lines, loadedMode, type, CurrentLoginContext(connection), editorOptions());
            }) << Qt::endl;
        } else if (command == "set" && header) {
            std::istringstream again(text);
            std::string field;
            qint64 value = 0;
            again >> command >> field >> value;
            header->fieldByName(QString::fromStdString(field)).setValue(value);
            out << "set" << Qt::endl;
        } else if (command == "forget" && mode >= 41 && mode <= 45) {
            const char* const tables[] = {"Unit", "Unit", "Employe", "Ware", "Depot"};  // lists 41-45
            const int code = mode;
            db::Transaction transaction(connection);
            if (IsBaseInfoUsed(connection, code, int(id))) {
                out << "refused in use" << Qt::endl;
                continue;
            }
            connection.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?1").arg(QLatin1String(tables[code - 41])),
                            db::Dialect::Sqlite, {id});
            transaction.commit();
            out << "done" << Qt::endl;
        } else if (command == "reverse") {
            out << testsupport::billOutcome(
                       [&] { CopyBillData(connection, mode, kBillReversing, id, CurrentLoginContext(connection)); })
                << Qt::endl;
        } else if (command == "delete") {
            out << testsupport::billOutcome([&] { DeleteBill(connection, mode, id); }) << Qt::endl;
        } else {
            out << "failed unknown command" << Qt::endl;
        }
    }
    return 0;
}
