#include "platform/db/sql_quote.h"

namespace db {

QString escapeQuotes(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString quoted(const QString& value)
{
    return QLatin1Char('\'') + escapeQuotes(value) + QLatin1Char('\'');
}

}  // namespace db
