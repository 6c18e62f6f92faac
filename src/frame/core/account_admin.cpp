#include "frame/core/account_admin.h"

#include "frame/core/account_file.h"
#include "frame/core/app_path.h"
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/db/file_copy.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

QString SafeFileName(const QString& text)
{
    QString name = text;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

QString DefaultBackupPath(const QString& Extension)
{
    return GetAppPath() + QStringLiteral("Backup/") + SafeFileName(CurAccountName) +
           DateToText(QDate::currentDate()) + Extension;
}

QString AccountSetPathFor(const QString& Name)
{
    return GetAppPath() + QStringLiteral("Data/") + SafeFileName(Name) + QStringLiteral(".RDB");
}

bool BackupAccountFile(const QString& Source, const QString& Target)
{
    if (Target.trimmed().isEmpty() || AccountFileIsOpen(Target))
        return false;
    try {
        QDir().mkpath(QFileInfo(Target).absolutePath());
        if (AccountFileIsOpen(Source))
            db::backupDatabase(frmData->ADOConnet, Target);
        else
            db::backupDatabaseFile(Source, Target);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

QString CheckAccountSourcePath(const QString& Path)
{
    if (Path.isEmpty())
        return QStringLiteral("新输入账套路径!");
    if (!QFileInfo(Path).isAbsolute())
        return QStringLiteral("新输入完整账套路径!");
    if (!QFileInfo(Path).isFile())
        return QStringLiteral("系统找不到指定的文件！");
    return {};
}

bool AccountNameExists(const QString& Name)
{
    if (!frmData || !frmData->ADOConnetLogin.isOpen())
        return false;
    try {
        db::Statement st = frmData->ADOConnetLogin.prepare(QStringLiteral("SELECT ID FROM Login WHERE Name=?"),
                                                           db::Dialect::Sqlite, {Name.trimmed()});
        return st.step();
    } catch (const db::DbError&) {
        return false;
    }
}

bool AddLoginRow(const QString& Name, const QString& CoName, const QString& Path)
{
    if (!frmData || !frmData->ADOConnetLogin.isOpen())
        return false;
    try {
        frmData->ADOConnetLogin.exec(QStringLiteral("INSERT INTO Login (Name, CoName, Path) VALUES (?, ?, ?)"),
                                     db::Dialect::Sqlite, {Name, CoName, Path});
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

namespace {

QStringList columnsOf(db::Connection& connection, const QString& table)
{
    QStringList columns;
    db::Statement st = connection.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                          db::Dialect::Sqlite, {table});
    while (st.step())
        columns << st.value(0).toString();
    return columns;
}

// Appends the rows of one table and remaps the tree of the appended rows.
void copyTable(db::Connection& from, db::Connection& to, const QString& table)
{
    const QStringList source = columnsOf(from, table);
    if (source.isEmpty())
        return;  // an older set without this table has nothing to give
    const QStringList target = columnsOf(to, table);
    QStringList common;
    for (const QString& column : target)
        if (column.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 && source.contains(column, Qt::CaseInsensitive))
            common << column;
    const bool hasId = source.contains(QStringLiteral("ID"), Qt::CaseInsensitive);
    int treeColumn = -1;
    for (int i = 0; i < common.size(); ++i)
        if (common[i].compare(QLatin1String("TreeParent"), Qt::CaseInsensitive) == 0)
            treeColumn = i;

    QStringList names, marks;
    for (const QString& column : common) {
        names << db::quotedName(column);
        marks << QStringLiteral("?");
    }
    const QString name = db::quotedName(table);
    const QString select = QStringLiteral("SELECT %1%2 FROM %3 ORDER BY %4")
                               .arg(hasId ? QStringLiteral("ID, ") : QStringLiteral("NULL, "),
                                    names.isEmpty() ? QStringLiteral("NULL") : names.join(QStringLiteral(", ")), name,
                                    hasId ? QStringLiteral("ID") : QStringLiteral("rowid"));
    const QString insert =
        names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name)
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    QHash<qint64, qint64> newIds;
    QList<std::pair<qint64, qint64>> oldParents;  // new ID, the parent's old ID
    db::Statement rows = from.prepare(select, db::Dialect::Sqlite);
    while (rows.step()) {
        QVariantList values;
        for (int i = 0; i < common.size(); ++i)
            values << rows.value(i + 1);
        to.exec(insert, db::Dialect::Sqlite, values);
        if (!hasId)
            continue;
        const qint64 id = to.lastInsertId();
        newIds.insert(rows.value(0).toLongLong(), id);
        if (treeColumn >= 0 && values[treeColumn].toLongLong() != 0)
            oldParents.append({id, values[treeColumn].toLongLong()});
    }
    // Parents point at the new IDs; a parent the old set did not have becomes a root.
    for (const auto& [id, oldParent] : oldParents)
        to.exec(QStringLiteral("UPDATE %1 SET TreeParent=? WHERE ID=?").arg(name), db::Dialect::Sqlite,
                {newIds.value(oldParent, 0), id});
}

}  // namespace

void CopyBaseData(const QString& OldPath, const QString& NewPath)
{
    db::Connection from;
    from.open(OldPath);
    db::Connection to;
    to.open(NewPath);
    db::Transaction work(to);
    for (const char* table : {"BaseInfo", "Depot", "Employe", "Unit", "Ware"})
        copyTable(from, to, QLatin1String(table));
    to.exec(QStringLiteral("DELETE FROM BillSetup"), db::Dialect::Sqlite);
    work.commit();
}

bool CompactAccountFile(const QString& Path)
{
    if (Path.isEmpty() || AccountFileIsOpen(Path))
        return false;
    try {
        db::compactDatabaseFile(Path, Path + QStringLiteral(".Back"));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
