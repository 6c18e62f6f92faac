#pragma once

#include <QString>

namespace db {

class Connection;

// Whole-file copies of SQLite databases that never leave a half-written target:
// the copy goes to a temporary file beside the target, is checked with
// PRAGMA quick_check and only then renamed over the target, durably. On failure
// the target is untouched, the temporary file removed and DbError thrown;
// FileInUseError when another program kept the source locked beyond the wait.
// A source that a killed program left in the middle of a transaction is rolled
// back first: a copy holds committed data only.

// Copies the database of an open connection through SQLite's backup API (a
// consistent snapshot, also of a file that is in use through this connection).
void backupDatabase(Connection& source, const QString& target);
// Opens the file read-only and copies it the same way; DbError when it is not a database.
void backupDatabaseFile(const QString& source, const QString& target);
// Writes a compacted copy of the file with VACUUM INTO to temporary, checks it
// and renames it over the file itself.
void compactDatabaseFile(const QString& path, const QString& temporary);

// Copies the file byte for byte (a set that fails its check included), to a
// temporary file beside the target that is renamed over it. A database is read
// under a read lock when SQLite can read it, so no writer commits meanwhile;
// one that another program is writing is not copied (FileInUseError).
void copyFileBytes(const QString& source, const QString& target);

// "ok" when PRAGMA integrity_check finds nothing, else its first message.
// FileInUseError when another program keeps the file locked beyond the wait.
QString integrityCheck(const QString& path);

}  // namespace db
