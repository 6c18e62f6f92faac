#pragma once

#include "platform/db/db_error.h"

#include <QString>

namespace db {

// The in-use mark of a database file, shared between programs. Every open
// connection (db::Connection) holds it shared from open to close, waiting up
// to its busy timeout for it and for another program's write, else throwing
// FileInUseError; an operation that replaces or empties a file
// (compaction, a restore over it, the rebuild) holds it exclusively and fails
// when another program holds it in any way. The marks of one program never
// exclude each other: a program guards its own connections itself.
//
// The mark is an advisory lock on a hidden file beside the database
// (".<file name>.lock"), never on the database file itself: closing any handle
// of a file drops every lock the process has on it, SQLite's among them. The
// lock file is there while a program holds the mark: the last program to let
// go removes it, while it holds the lock exclusively, so nothing stays beside
// a file that was only read or a backup being written (whose mark keeps its
// temporary copy from being taken for a leftover). A folder where the lock
// file cannot be made (read-only media) gives the mark without a lock. A
// killed program's marks go with it.
class UseLock {
public:
    enum Mode { Shared, Exclusive };

    UseLock() = default;
    // Tries for up to waitMs milliseconds; held() tells whether it got the mark.
    UseLock(const QString& path, Mode mode, int waitMs = 0);
    ~UseLock();
    UseLock(UseLock&& other) noexcept;
    UseLock& operator=(UseLock&& other) noexcept;
    UseLock(const UseLock&) = delete;
    UseLock& operator=(const UseLock&) = delete;

    bool held() const { return !m_key.isEmpty(); }
    void release();

private:
    QString m_key;  // the lock file; empty when nothing is held
    Mode m_mode = Shared;
};

// True when another program has the file open or is replacing it.
bool inUseByOtherProgram(const QString& path);

// The lock file of a database file.
QString useLockPath(const QString& path);

}  // namespace db
