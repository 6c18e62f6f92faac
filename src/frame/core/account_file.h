#pragma once

#include <QString>

// True when the account-set connection has this file open. Such a file must not
// be replaced or deleted: the open connection would go on writing into a file
// that is no longer the set.
bool AccountFileIsOpen(const QString& path);
