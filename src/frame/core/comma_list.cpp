#include "frame/core/comma_list.h"

#include "frame/core/text_convert.h"

namespace {

// The non-blank items of a list, as written.
QStringList nonBlankItems(const QString& list)
{
    QStringList items;
    if (IsBlank(list))
        return items;
    for (const QString& item : list.split(QLatin1Char(',')))
        if (!IsBlank(item))
            items.append(item);
    return items;
}

// The items that are followed by a comma, blank ones included.
QStringList commaTerminatedItems(const QString& list)
{
    QStringList items = list.split(QLatin1Char(','));
    items.removeLast();  // the rest after the last comma is no item
    return items;
}

}  // namespace

int GetItemCount(const QString& list) { return int(nonBlankItems(list).size()); }

QString GetListItem(const QString& list, int n)
{
    const QStringList items = nonBlankItems(list);
    return n >= 1 && n <= items.size() ? items.at(n - 1) : QString();
}

QString TrimList(const QString& list) { return nonBlankItems(list).join(QLatin1Char(',')); }

QString GetPairedItem(const QString& keys, const QString& values, const QString& key)
{
    const QString wanted = TrimBlanks(key);
    const QStringList keyItems = commaTerminatedItems(keys);
    for (int i = 0; i < keyItems.size(); ++i) {
        if (TrimBlanks(keyItems.at(i)) == wanted) {
            const QStringList valueItems = commaTerminatedItems(values);
            return i < valueItems.size() ? valueItems.at(i) : QString();
        }
    }
    return {};
}

int IndexOfItem(const QStringList& strings, const QString& text)
{
    return int(strings.indexOf(TrimBlanks(text)));
}
