// Qarvelo进销存: until the application shell is in place the program creates
// the data module (which opens and upgrades the login database), reports what
// the login database holds, and exits.
#include "frame/data_module.h"
#include "frame/db_services.h"
#include "platform/db/db_error.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarvelo进销存"));
    QTextStream out(stdout);
    bool failed = false;
    TfrmData::hooks().showUpgradeMessage = [&out](const QString& message) { out << message << Qt::endl; };
    TfrmData::hooks().showError = [&failed](const QString& message) {
        QTextStream(stderr) << message << Qt::endl;
        failed = true;
    };
    TfrmData data;
    if (!data.ADOConnetLogin.isOpen())
        return 1;
    try {
        out << "LoginDB.mdb: " << data.ADOConnetLogin.path() << "\n"
            << "  account sets: " << GetConnRecordCount(data.ADOConnetLogin, QStringLiteral("SELECT ID FROM Login"))
            << "\n"
            << "  database version: " << GetSysIni(data.ADOConnetLogin, QStringLiteral("Vision")) << "\n";
    } catch (const db::DbError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return failed ? 1 : 0;
}
