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
#include "platform/db/use_lock.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStringList>
#include <cstdio>
#include <functional>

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

namespace {

enum class CopyOutcome { Done, Failed, Busy };

// Runs the copy into Target under Target's in-use mark, its folder made first.
// Failed when Target is empty, is the open set or is in use by another
// program, or when the copy failed; Busy when another program kept the
// source locked beyond the wait.
CopyOutcome copyUnderMark(const QString& Target, const std::function<void()>& copy)
{
    if (Target.trimmed().isEmpty() || AccountFileIsOpen(Target))
        return CopyOutcome::Failed;
    // The folder first: the mark's lock file goes beside the target.
    QDir().mkpath(QFileInfo(Target).absolutePath());
    const db::UseLock mark(Target, db::UseLock::Exclusive);
    if (!mark.held())
        return CopyOutcome::Failed;
    try {
        copy();
        return CopyOutcome::Done;
    } catch (const db::FileInUseError&) {
        return CopyOutcome::Busy;
    } catch (const db::DbError&) {
        return CopyOutcome::Failed;
    }
}

CopyOutcome checkedCopy(const QString& Source, const QString& Target)
{
    return copyUnderMark(Target, [&] {
        if (AccountFileIsOpen(Source))
            db::backupDatabase(frmData->ADOConnet, Target);
        else
            db::backupDatabaseFile(Source, Target);
    });
}

enum class SetCheck { Ok, Damaged, Busy };

// A set that another program is writing is busy, not damaged.
SetCheck checkSet(const QString& path)
{
    try {
        return db::integrityCheck(path) == QLatin1String("ok") ? SetCheck::Ok : SetCheck::Damaged;
    } catch (const db::FileInUseError&) {
        return SetCheck::Busy;
    } catch (const db::DbError&) {
        return SetCheck::Damaged;  // not even readable as a database
    }
}

}  // namespace

bool BackupAccountFile(const QString& Source, const QString& Target)
{
    return checkedCopy(Source, Target) == CopyOutcome::Done;
}

TBackupResult BackupAccountSet(const QString& Source, const QString& Target)
{
    switch (checkedCopy(Source, Target)) {
    case CopyOutcome::Done:
        return TBackupResult::Done;
    case CopyOutcome::Busy:
        return TBackupResult::Busy;
    case CopyOutcome::Failed:
        break;
    }
    if (!QFileInfo(Source).isFile() || ResolvedFilePath(Source) == ResolvedFilePath(Target))
        return TBackupResult::Failed;
    // Only a set that fails its own check is copied as it is.
    switch (checkSet(Source)) {
    case SetCheck::Ok:
        return TBackupResult::Failed;
    case SetCheck::Busy:
        return TBackupResult::Busy;
    case SetCheck::Damaged:
        break;
    }
    switch (copyUnderMark(Target, [&] { db::copyFileBytes(Source, Target); })) {
    case CopyOutcome::Done:
        return TBackupResult::Damaged;
    case CopyOutcome::Busy:
        return TBackupResult::Busy;
    case CopyOutcome::Failed:
        break;
    }
    return TBackupResult::Failed;
}

QString BusyBackupMessage()
{
    return QStringLiteral("账套正在被其他程序写入数据，备份没有完成，请稍后再试！");
}

TMsgText DamagedBackupMessage(const QString& Target)
{
    return {QStringLiteral("账套数据已损坏，已将账套文件原样备份到%1，请尽快修复账套！"), {Target}};
}

QString AccountInUseMessage() { return QStringLiteral("该账套正在被其他程序使用，请先在其他程序中关闭该账套！"); }

namespace {

// The Login rows as (resolved path, name).
QList<std::pair<QString, QString>> listedSetFiles()
{
    QList<std::pair<QString, QString>> files;
    if (!frmData || !frmData->ADOConnetLogin.isOpen())
        return files;
    db::Statement st = frmData->ADOConnetLogin.prepare(QStringLiteral("SELECT Path, Name FROM Login"),
                                                       db::Dialect::Sqlite);
    while (st.step())
        files.append({ResolvedFilePath(st.value(0).toString()), st.value(1).toString()});
    return files;
}

QStringList systemFiles()
{
    return {GetAppPath() + QStringLiteral("LoginDB.mdb"), GetAppPath() + QStringLiteral("MainDB.mdb"),
            GetAppPath() + QStringLiteral("Data/MainDB.mdb")};
}

TTargetCheck refused(const TMsgText& message) { return {TTargetVerdict::Refused, message}; }

}  // namespace

TTargetCheck CheckAccountTarget(const QString& Target, const QString& Source)
{
    const QString target = ResolvedFilePath(Target);
    if (!Source.isEmpty() && target == ResolvedFilePath(Source))
        return refused(QStringLiteral("不能用账套文件覆盖它自己，请更换账套名称或路径！"));
    if (AccountFileIsOpen(Target))
        return refused(QStringLiteral("该文件是当前打开的账套，不能覆盖，请重新选择！"));
    for (const QString& file : systemFiles())
        if (ResolvedFilePath(file) == target)
            return refused(QStringLiteral("该文件是系统数据库，不能作为账套文件，请重新选择！"));
    for (const auto& [file, name] : listedSetFiles())
        if (file == target)
            return refused({QStringLiteral("该文件是账套“%1”的数据文件，不能覆盖，请更换账套名称或路径！"), {name}});
    if (!QFileInfo::exists(Target))
        return {};
    if (db::inUseByOtherProgram(Target))
        return refused(AccountInUseMessage());
    return {TTargetVerdict::Existing, {}};
}

TMsgText ReplaceFileQuestion(const QString& Target)
{
    return {QStringLiteral("文件“%1”已存在，确认要用新账套替换它吗？"), {Target}};
}

void OpenAccountSetFile(db::Connection& Connection, const QString& Path)
{
    Connection.close();
    Connection.openConnectionString(GetPassConnStr(Path));
    // SQLite opens an empty file, or another tool's database, as a database:
    // only the tables tell a set. Nothing is written before they are found.
    bool isSet = false;
    try {
        db::Statement tables = Connection.prepare(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name COLLATE NOCASE IN ('Employe', 'Unit', 'Ware')"),
            db::Dialect::Sqlite);
        isSet = tables.step() && tables.value(0).toInt() == 3;
    } catch (const db::DbError&) {
        Connection.close();
        throw;
    }
    if (!isSet) {
        Connection.close();
        throw db::NotDatabaseError(Path);
    }
}

bool IsAccountSetFile(const QString& Path)
{
    try {
        db::Connection file;
        OpenAccountSetFile(file, Path);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

namespace {

// Why the set at Source cannot become the set at Target; empty when it can,
// with Target's mark then held exclusively in mark.
TMsgText claimTarget(const QString& Source, const QString& Target, db::UseLock& mark)
{
    const TTargetCheck check = CheckAccountTarget(Target, Source);
    if (check.verdict == TTargetVerdict::Refused)
        return check.message;
    if (!IsAccountSetFile(Source))
        return QStringLiteral("所选文件不是账套文件，请重新选择！");
    mark = db::UseLock(Target, db::UseLock::Exclusive);
    return mark.held() ? TMsgText() : AccountInUseMessage();
}

}  // namespace

TMsgText RestoreAccountSet(const QString& Source, const QString& Target, const QString& Name, const QString& CoName)
{
    db::UseLock mark;
    const TMsgText refusal = claimTarget(Source, Target, mark);
    if (!refusal.isEmpty())
        return refusal;
    if (!BackupAccountFile(Source, Target) || !AddLoginRow(Name, CoName, Target))
        return {QStringLiteral("账套%1恢复失败！"), {Name}};
    return {};
}

TMsgText UpgradeAccountSet(const QString& Source, const QString& Target, const QString& Name, const QString& CoName)
{
    db::UseLock mark;
    const TMsgText refusal = claimTarget(Source, Target, mark);
    if (!refusal.isEmpty())
        return refusal;
    // The new set is made beside the target; the target changes only when it
    // is complete. The work copy is the upgrade's own (Target's mark covers
    // its name): it goes at the end.
    const QString work = Target + QStringLiteral(".tmp");
    const auto dropWork = qScopeGuard([&work] { QFile::remove(work); });
    QFile::remove(work);
    if (!CopyAccountTemplate(GetAppPath(), work))
        return QStringLiteral("新建账套失败，请重新选择路径!");
    try {
        CopyBaseData(Source, work);
    } catch (const db::DbError& e) {
        return {QStringLiteral("升级账套失败：%1"), {e.message()}};
    }
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(Target).constData()) != 0)
        return {QStringLiteral("升级账套失败：不能写入文件 %1"), {Target}};
    if (!AddLoginRow(Name, CoName, Target)) {
        QFile::remove(Target);
        return {QStringLiteral("升级账套失败：不能登记账套%1"), {Name}};
    }
    return {};
}

TDeleteResult DeleteAccountSetFile(const QString& Path, const QString& Name)
{
    const db::UseLock mark(Path, db::UseLock::Exclusive);
    if (!mark.held())
        return TDeleteResult::InUse;
    const QString backup = GetAppPath() + QStringLiteral("Backup/") + SafeFileName(Name) +
                           DateToText(QDate::currentDate()) + QStringLiteral(".RDB");
    // The copy a backup makes: committed data only (a transaction a killed
    // program left is rolled back first), checked and durable.
    switch (BackupAccountSet(Path, backup)) {
    case TBackupResult::Done:
    case TBackupResult::Damaged:
        break;
    case TBackupResult::Busy:
        return TDeleteResult::InUse;
    case TBackupResult::Failed:
        return TDeleteResult::Failed;
    }
    // The open set's file stays: it cannot be deleted under its connection.
    if (AccountFileIsOpen(Path) || !QFile::remove(Path))
        return TDeleteResult::Failed;
    QFile::remove(Path + QStringLiteral("-journal"));
    return TDeleteResult::Deleted;  // the lock file goes with the mark
}

namespace {

QString journalOf(const QString& file) { return file + QStringLiteral("-journal"); }

// A rollback journal SQLite wrote (its header's magic), or an empty one.
bool isOwnJournal(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    const QByteArray head = f.read(8);
    return head.isEmpty() || head == magic || head == QByteArray(8, '\0');
}

// What the program writes under a leftover's name: a SQLite database (the
// copies and the template), nothing yet when it was killed at once, or a copy
// killed before its end. SQLite writes a new file's page 1 last, so such a
// copy's first page (512 bytes at least) is still zeros, and the journal of
// its unfinished transaction lies beside it.
bool isOwnDatabaseCopy(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    constexpr int kSmallestPage = 512;
    const QByteArray head = f.read(kSmallestPage);
    if (head.isEmpty() || head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return true;
    return head == QByteArray(kSmallestPage, '\0') && QFileInfo(journalOf(file)).isFile() &&
           isOwnJournal(journalOf(file));
}

}  // namespace

void RemoveLeftoverCopies()
{
    // A leftover X.tmp or X.Back belongs to the operation that wrote X; such an
    // operation holds X's mark (its lock file made also while X does not exist
    // yet), so a file whose X no program uses is a leftover. The mark is held
    // while the file goes, so no operation starts on X meanwhile. Only what the
    // program writes under these names goes: a file of other content stays.
    static const QStringList suffixes = {QStringLiteral(".tmp"), QStringLiteral(".Back"), QStringLiteral(".tmp.tmp")};
    QStringList candidates;
    for (const auto& [file, name] : listedSetFiles())
        for (const QString& suffix : suffixes)
            candidates << file + suffix;
    // the program's own folders are searched; a user's folder only for its listed sets
    const QStringList folders = {GetAppPath() + QStringLiteral("Data"), GetAppPath() + QStringLiteral("Backup")};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        QStringList patterns;
        for (const char* set : {"*.RDB", "*.RBAK", "*.mdb"})
            for (const QString& suffix : suffixes)
                patterns << QLatin1String(set) + suffix << QLatin1String(set) + suffix + QStringLiteral("-journal");
        for (QString name : dir.entryList(patterns, QDir::Files)) {
            if (name.endsWith(QLatin1String("-journal")))
                name.chop(8);
            candidates << dir.filePath(name);
        }
    }
    candidates.removeDuplicates();
    for (const QString& leftover : std::as_const(candidates)) {
        const bool copy = QFileInfo(leftover).isFile();
        const bool journal = QFileInfo(journalOf(leftover)).isFile();
        if ((!copy && !journal) || (copy && !isOwnDatabaseCopy(leftover)))
            continue;
        const QString owner = leftover.left(leftover.lastIndexOf(QLatin1Char('.')));
        if (AccountFileIsOpen(owner) || AccountFileIsOpen(leftover))
            continue;
        const db::UseLock mark(owner, db::UseLock::Exclusive);
        if (!mark.held())
            continue;
        if (copy)
            QFile::remove(leftover);
        if (journal && isOwnJournal(journalOf(leftover)))
            QFile::remove(journalOf(leftover));
    }
    // Lock files of the program's marks a killed program left in its folders:
    // the mark taken and let go removes one that no program holds.
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList marks = {QStringLiteral(".*.RDB*.lock"), QStringLiteral(".*.RBAK*.lock"),
                                   QStringLiteral(".*.mdb*.lock")};
        for (const QString& name : dir.entryList(marks, QDir::Files | QDir::Hidden)) {
            if (QFileInfo(dir.filePath(name)).size() != 0)
                continue;
            const QString owner = dir.filePath(name.mid(1, name.size() - 6));
            if (!AccountFileIsOpen(owner))
                db::UseLock(owner, db::UseLock::Exclusive);
        }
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

// Appends the rows of one table and remaps the tree of the appended rows.
void copyTable(db::Connection& from, db::Connection& to, const QString& table)
{
    const QStringList source = db::tableColumns(from, table);
    if (source.isEmpty())
        return;  // an older set without this table has nothing to give
    const QStringList target = db::tableColumns(to, table);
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
    // The new set is emptied of layouts and filled: never the old set itself.
    if (ResolvedFilePath(OldPath) == ResolvedFilePath(NewPath))
        throw db::DbError(QStringLiteral("不能用账套文件覆盖它自己: %1").arg(NewPath));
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

bool CompactAccountFile(const QString& Path, bool* InUse)
{
    if (InUse)
        *InUse = false;
    if (Path.isEmpty() || AccountFileIsOpen(Path))
        return false;
    // Another program with the set open would go on writing into a file that
    // is no longer the set.
    const db::UseLock mark(Path, db::UseLock::Exclusive);
    if (!mark.held()) {
        if (InUse)
            *InUse = true;
        return false;
    }
    try {
        db::compactDatabaseFile(Path, Path + QStringLiteral(".Back"));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
