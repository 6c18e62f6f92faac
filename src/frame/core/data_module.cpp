#include "frame/core/data_module.h"

#include "platform/db/transaction.h"

// The account-set services act on this module's connections, and the
// module's start-up opens the listed sets by their rule and removes through
// them what a killed backup, upgrade or compaction left: the two include each
// other by choice.
#include "frame/core/account_admin.h"
#include "frame/core/app_path.h"
#include "frame/core/bill_line_indexes.h"
#include "frame/core/login_state.h"
#include "frame/core/stock_price_upgrade.h"
#include "frame/core/stock_row_columns.h"
#include "platform/db/db_error.h"
#include "platform/db/use_lock.h"

#include <QFile>
#include <QTextStream>

TfrmData* frmData = nullptr;

namespace {

void reportError(const QString& text)
{
    const auto& show = TfrmData::hooks().showError;
    if (show) {
        show(text);
    } else {
        QTextStream err(stderr);
        err << text << Qt::endl;
    }
}

// The stored database version, "2006.01.01" when there is none.
QString storedVersion(db::Connection& login)
{
    db::Statement s = login.prepare(QStringLiteral("select * from SystemIni where sName='Vision'"), db::Dialect::Sqlite);
    if (s.step()) {
        for (int i = 0; i < s.columnCount(); ++i)
            if (s.columnName(i).compare(QLatin1String("sValue"), Qt::CaseInsensitive) == 0)
                return s.value(i).toString();
    }
    return QStringLiteral("2006.01.01");
}

QStringList listedAccountSets(db::Connection& login)
{
    QStringList paths;
    db::Statement s = login.prepare(QStringLiteral("select Path from Login"), db::Dialect::Sqlite);
    while (s.step())
        paths.append(s.value(0).toString());
    return paths;
}

// Opens one account set (or the template) on the account-set connection,
// alters the stock-bill quantities to money, drops the stock prices' default
// and adds the columns of the stock rows bills moved. A statement that fails
// (the column has the type already) is ignored; a file that cannot be opened
// as a set or upgraded is reported. True when opened and upgraded.
bool upgradeOneDatabase(db::Connection& conn, const QString& path)
{
    try {
        OpenAccountSetFile(conn, path);  // a file that is no set is refused, untouched
    } catch (const db::DbError& e) {
        reportError(e.message());
        return false;
    }
    // Straight on the connection: the database services build on this module.
    for (const QString& sql : {QStringLiteral(" alter table ExistList alter column [Number] MONEY "),
                               QStringLiteral(" alter table ExistList alter column ToNumber Money "),
                               QStringLiteral(" alter table ExistList alter column UnNumber Money ")}) {
        try {
            conn.exec(sql);
        } catch (const db::DbError&) {
            // the column has the type already
        }
    }
    try {
        UpgradeStockPriceColumns(conn);
        EnsureStockRowColumns(conn);
        EnsureBillLineIndexes(conn);
    } catch (const db::DbError& e) {
        conn.close();
        reportError(e.message());
        return false;
    }
    conn.close();
    return true;
}

}  // namespace

TfrmData::Hooks& TfrmData::hooks()
{
    static Hooks instance;
    return instance;
}

TfrmData::TfrmData(QObject* parent) : QObject(parent)
{
    frmData = this;
    DataModuleCreate();
}

TfrmData::~TfrmData()
{
    if (frmData == this)
        frmData = nullptr;
}

void TfrmData::DataModuleCreate()
{
    try {
        ADOConnetLogin.close();
        ADOConnetLogin.openConnectionString(GetPassConnStr(GetAppPath() + QStringLiteral("LoginDB.mdb")));
        UpgradeDatabase();
        RemoveLeftoverCopies();  // what a killed backup, upgrade or compaction left
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
    // The look and feel is loaded even when the upgrade could not run; a
    // setting it cannot read is reported and start-up goes on.
    try {
        if (hooks().loadSysStyle)
            hooks().loadSysStyle();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

QString GetConnStr(const QString& FileName)
{
    if (FileName.isEmpty())
        return {};
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + FileName +
           QStringLiteral(";User ID=Admin;Jet OLEDB:Database Password=;");
}

QString GetPassConnStr(const QString& FileName)
{
    if (FileName.isEmpty())
        return {};
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=") + FileName +
           QStringLiteral(";User ID=Admin;Jet OLEDB:Database Password=") + QLatin1String(kDatabasePassword);
}

QString GetSQLConnStr(const QString& Server, const QString& Catalog, const QString& User, const QString& Password)
{
    if (Server.isEmpty())
        return {};
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Initial Catalog=") + Catalog +
           QStringLiteral(";User ID=") + User + QStringLiteral(";Password=") + Password +
           QStringLiteral(";Data Source=") + Server;
}

bool CopyAccountTemplate(const QString& Folder, const QString& Target)
{
    // Copied beside the target first, so a failed copy leaves the old file whole.
    const QString source = Folder + QStringLiteral("MainDB.mdb");
    const QString temp = Target + QStringLiteral(".tmp");
    if (!QFile::exists(source))
        return false;
    // Never a file another program has in use.
    const db::UseLock mark(Target, db::UseLock::Exclusive);
    if (!mark.held())
        return false;
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        return false;
    QFile(temp).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFile::exists(Target) && !QFile::remove(Target)) {
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, Target)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool SetCurAccount(const QString& Path, const QString& Name)
{
    CurAccountPath = Path;
    CurAccountName = Name;
    return true;
}

QString GetCurAccountPath() { return CurAccountPath; }

void UpgradeDatabase()
{
    db::Connection& login = frmData->ADOConnetLogin;
    const QString version = storedVersion(login);
    if (version >= QLatin1String(kDatabaseVersion))
        return;
    if (TfrmData::hooks().showUpgradeMessage)
        TfrmData::hooks().showUpgradeMessage(QStringLiteral("正在将系统数据库由[ ") + version +
                                             QStringLiteral(" ] 升级到 [ 1.01.01 ]"));
    bool everyOne = true;
    for (const QString& path : listedAccountSets(login))
        everyOne = upgradeOneDatabase(frmData->ADOConnet, path) && everyOne;
    everyOne = upgradeOneDatabase(frmData->ADOConnet, GetAppPath() + QStringLiteral("MainDB.mdb")) && everyOne;
    if (!everyOne)
        return;
    db::Transaction transaction(login);
    login.exec(QStringLiteral("Delete from SystemIni where sName='Vision'"), db::Dialect::Sqlite);
    login.exec(QStringLiteral("insert into SystemIni(sName,sValue) Values('Vision','") +
                   QLatin1String(kDatabaseVersion) + QStringLiteral("')"),
               db::Dialect::Sqlite);
    transaction.commit();
}
