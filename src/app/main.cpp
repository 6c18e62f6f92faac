// Qarvelo进销存: until the application shell is in place the program opens the
// login database, reports what it holds, and exits.
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/os/program_folder.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarvelo进销存"));
    QTextStream out(stdout);
    const QString loginPath = os::programFolder() + QStringLiteral("LoginDB.mdb");
    try {
        db::Connection login;
        login.open(loginPath);
        auto count = [&](const QString& table) {
            db::Statement s = login.prepare("SELECT count(*) FROM " + table, db::Dialect::Sqlite);
            s.step();
            return s.value(0).toLongLong();
        };
        out << "LoginDB.mdb: " << loginPath << "\n"
            << "  account sets: " << count("Login") << "\n"
            << "  settings: " << count("SystemIni") << "\n";
    } catch (const db::DbError& e) {
        out << e.message() << "\n";
        return 1;
    }
    return 0;
}
