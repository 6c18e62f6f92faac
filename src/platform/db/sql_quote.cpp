/*
 * Builds SQL literals and identifiers by doubling the quote character that closes them, and
 * escapes LIKE wildcards by wrapping each in brackets.
 */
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

QString quotedName(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {

// Each character listed in special is wrapped in brackets and the others are kept: with "%_[",
// 50%_a becomes 50[%][_]a.
QString bracketed(const QString& value, QStringView special)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (special.contains(c))
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

}  // namespace

QString sqlLikeLiteral(const QString& value) { return bracketed(value, u"%_["); }

QString filterLikeLiteral(const QString& value) { return bracketed(value, u"*%?_["); }

}  // namespace db
