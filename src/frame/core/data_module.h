#pragma once

#include "platform/db/connection.h"

#include <QObject>
#include <QString>
#include <functional>

// The data module: the two database connections that every window uses.
// Exactly one instance, frmData, lives from start-up to the end of the program.
class TfrmData : public QObject {
    Q_OBJECT
public:
    // Sets frmData to the new module, then runs DataModuleCreate.
    explicit TfrmData(QObject* parent = nullptr);
    ~TfrmData() override;

    // The current account set (".RDB"); closed until a login opens it.
    db::Connection ADOConnet;
    // The login database "LoginDB.mdb" beside the program; open until exit.
    db::Connection ADOConnetLogin;

    // Opens the login database, upgrades the listed account sets and the
    // template when the stored version is older, then loads the look and feel.
    // An error is shown in the standard error box and start-up goes on.
    void DataModuleCreate();

    // What the data module calls on others; the shell and the look-and-feel
    // work fill these in. Defaults: no look-and-feel load, no splash message,
    // errors printed on the standard error stream.
    struct Hooks {
        std::function<void()> loadSysStyle;                       // LoadSysStyle
        std::function<void(const QString&)> showUpgradeMessage;  // the splash's upgrade label
        std::function<void(const QString&)> showError;           // the standard error box
    };
    static Hooks& hooks();
};

extern TfrmData* frmData;

// The database password of the program, in the connection strings; the
// password window also accepts it for every operator.
inline constexpr const char* kDatabasePassword = "tav41576";

// The version the databases are upgraded to, kept as the login setting "Vision".
inline constexpr const char* kDatabaseVersion = "2006.07.07";

// ADO-style connection strings; the connection layer reads "Data Source=" from
// them. Empty for an empty file name (server).
QString GetConnStr(const QString& FileName);
QString GetPassConnStr(const QString& FileName);
QString GetSQLConnStr(const QString& Server, const QString& Catalog, const QString& User,
                      const QString& Password);

// Copies Folder + "MainDB.mdb" to Target, replacing a file there. Folder ends
// with "/". False when the copy failed; never throws.
bool CopyAccountTemplate(const QString& Folder, const QString& Target);

// Remembers the account set the login opened; always true.
bool SetCurAccount(const QString& Path, const QString& Name);
QString GetCurAccountPath();

// The version upgrade of the login database's account sets and the template,
// run by DataModuleCreate. An account set that cannot be opened is reported
// and skipped; the version is written only when every set and the template
// were processed, so an interrupted upgrade runs again at the next start.
void UpgradeDatabase();
