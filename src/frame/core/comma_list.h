#pragma once

#include <QString>
#include <QStringList>

// Comma lists: texts of items separated by ",". Items are compared after
// trimming but returned as written. GetItemCount, GetListItem and TrimList skip
// blank items; GetPairedItem counts every item and needs a comma after each
// (as the joined lists of the database services have: "a,b,c,").

// The number of non-blank items; 0 for a blank list.
int GetItemCount(const QString& list);

// The n-th non-blank item (from 1), untrimmed; empty for a blank list, n < 1 or
// n beyond the last item.
QString GetListItem(const QString& list, int n);

// The non-blank items, as written, joined by ",".
QString TrimList(const QString& list);

// The item of values at the position where key stands in keys. Only items
// followed by a comma count; blank items count too. Empty when the key is not
// there or values has no item at that position.
QString GetPairedItem(const QString& keys, const QString& values, const QString& key);

// The index of the first line equal to the trimmed text; -1 when there is none.
int IndexOfItem(const QStringList& strings, const QString& text);
