#pragma once

#include <QString>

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
// through its connection. False when the copy failed or Target is the open set.
bool BackupAccountFile(const QString& Source, const QString& Target);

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
// Throws db::DbError; nothing is copied then.
void CopyBaseData(const QString& OldPath, const QString& NewPath);

// Compacts one closed set file: VACUUM INTO Path + ".Back", checked, renamed
// over Path. False when it failed or when the file is the open set.
bool CompactAccountFile(const QString& Path);
