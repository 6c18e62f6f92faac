#pragma once

#include <QString>

// True when the account-set connection has this file open. Such a file must not
// be replaced or deleted: the open connection would go on writing into a file
// that is no longer the set.
bool AccountFileIsOpen(const QString& path);

// True when this program has the file open as its set, or another program has
// it in use (db::UseLock): it must not be replaced, emptied or deleted.
bool AccountFileInUse(const QString& path);

// The absolute path with links, "." and ".." resolved, also for a file that
// does not exist yet: two texts name the same file when these are equal.
QString ResolvedFilePath(const QString& path);
