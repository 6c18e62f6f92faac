#pragma once

#include "frame/core/msg_text.h"

#include <QString>

namespace db {
class Connection;
}

// File-level administration of account sets: backup, restore, the upgrade of
// an older set's base data and compaction. Every copy goes through SQLite into
// a temporary file that is checked and then renamed over the target; the set
// open on the data module's account connection is never replaced or deleted.

// A text used as a file name, with its path separators replaced by "_".
QString SafeFileName(const QString& text);

// Program folder + "Backup/" + the current set's name + today + Extension
// (".RBAK" for a backup, ".RDB" for the rebuild's safety copy).
QString DefaultBackupPath(const QString& Extension);
// Program folder + "Data/" + Name + ".RDB": where a restored or upgraded set goes.
QString AccountSetPathFor(const QString& Name);

// Copies the set at Source to Target, replacing Target. The open set is copied
// through its connection. False when the copy failed, Target is the open set or
// another program has Target in use. Target's in-use mark is held exclusively
// while its temporary copy exists.
bool BackupAccountFile(const QString& Source, const QString& Target);

// A backup of a set: a checked copy, or, when the set itself fails its check,
// the file as it is, byte for byte (a backup is the way out of damage). Busy
// when another program kept the set locked beyond the wait: no file is
// written then, and a busy set is never taken for a damaged one.
enum class TBackupResult { Done, Damaged, Failed, Busy };
TBackupResult BackupAccountSet(const QString& Source, const QString& Target);
// "账套正在被其他程序写入数据，备份没有完成，请稍后再试！"
QString BusyBackupMessage();
// "账套数据已损坏，已将账套文件原样备份到" + path + "，请尽快修复账套！", the path an argument.
TMsgText DamagedBackupMessage(const QString& Target);

// The refusal of an operation on a set that another program has in use.
QString AccountInUseMessage();

// Where a new, restored or upgraded set (or a backup) is about to be written.
enum class TTargetVerdict {
    Free,      // nothing there
    Existing,  // a file no listed set names: ask before replacing it
    Refused,   // never replaced; message says why
};
struct TTargetCheck {
    TTargetVerdict verdict = TTargetVerdict::Free;
    TMsgText message;
};
// Refuses, comparing resolved paths: Source itself, the open set, the login
// database and the templates, the file of any listed set (Login.Path), and a
// file another program has in use.
TTargetCheck CheckAccountTarget(const QString& Target, const QString& Source = QString());
// "文件“" + Target + "”已存在，确认要用新账套替换它吗？", Target an argument.
TMsgText ReplaceFileQuestion(const QString& Target);

// Opens the file at Path as an account set on Connection (through
// GetPassConnStr), closing what it had open. A set holds the base tables of
// an account set (Employe, Unit, Ware); a file without them, an empty file
// (which SQLite takes for an empty database) or another tool's database among
// them, is refused like a file that is no database (db::NotDatabaseError
// naming Path): it is only read, the connection is left closed and nothing is
// left beside the file. Every opening of a set goes through here: the login
// (a listed set, a chosen or command-line file, the set put back), the
// start-up upgrade, and the check of what a restore or an upgrade takes
// (IsAccountSetFile). Throws db::DbError.
void OpenAccountSetFile(db::Connection& Connection, const QString& Path);
// True when OpenAccountSetFile opens the file.
bool IsAccountSetFile(const QString& Path);

// Restores the backup Source as the set Name at Target and lists it. Empty when
// done, else the message: Target is refused by CheckAccountTarget, Source is no
// account set, Target is in use, or the copy or the Login row failed (nothing
// is listed then). An existing unlisted Target is replaced: ask first.
TMsgText RestoreAccountSet(const QString& Source, const QString& Target, const QString& Name, const QString& CoName);
// Upgrades the older set Source into a new set at Target: the template with the
// old base data, made beside Target and renamed over it only when complete,
// then listed. Empty when done, else the message (the refusals of the
// restore first); a failed upgrade leaves neither a file nor a Login row of
// its own.
TMsgText UpgradeAccountSet(const QString& Source, const QString& Target, const QString& Name, const QString& CoName);

// Deleting a listed set's file: it is backed up as BackupAccountSet does (a
// checked, durable copy of its committed data) to program folder + "Backup/" +
// the name + today + ".RDB" (the folder made when missing), then deleted with
// its rollback journal; its lock file goes with the mark. InUse when another
// program has it open or busy (nothing is done); Failed when the copy or the
// deletion failed (the open set's file is never deleted).
enum class TDeleteResult { Deleted, InUse, Failed };
TDeleteResult DeleteAccountSetFile(const QString& Path, const QString& Name);

// Removes the temporary files a killed backup, restore, upgrade or compaction
// left: "<file>.tmp", "<set>.Back" and the upgrade's template copy
// "<set>.tmp.tmp", when they are database files (or empty, or a copy killed
// before its end: its first page still zeros beside its journal), with their
// rollback journals, beside the listed sets and in the program folder's "Data"
// and "Backup", each only while no program uses its file; and in those two
// folders the empty lock files of in-use marks that no program holds.
void RemoveLeftoverCopies();

// The checks of a chosen set file, in order: empty "新输入账套路径!", not an
// absolute path "新输入完整账套路径!", missing "系统找不到指定的文件！". Empty
// when the path passes.
QString CheckAccountSourcePath(const QString& Path);
// A Login row has the trimmed name.
bool AccountNameExists(const QString& Name);
// Adds the row (Name, CoName, Path) to Login; false when it could not be added.
bool AddLoginRow(const QString& Name, const QString& CoName, const QString& Path);

// Copies the base data (BaseInfo, Depot, Employe, Unit, Ware) of an older set
// into the set at NewPath, in one transaction: the columns both files have,
// except ID; TreeParent is remapped to the new IDs of the same table. Then the
// new set's bill layouts are cleared, so they are made again for this version.
// Throws db::DbError; nothing is copied then. NewPath must not be OldPath.
void CopyBaseData(const QString& OldPath, const QString& NewPath);

// Compacts one closed set file: VACUUM INTO Path + ".Back", checked, renamed
// over Path. False when it failed, when the file is the open set or when
// another program has it in use (InUse, when given, tells the last apart).
bool CompactAccountFile(const QString& Path, bool* InUse = nullptr);
