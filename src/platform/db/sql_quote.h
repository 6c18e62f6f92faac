#pragma once

#include <QString>

namespace db {

// The one helper through which a text value is spliced into SQL text:
// the value between single quotes, each quote inside doubled.
QString quoted(const QString& value);

// The value with its quotes doubled but without the surrounding quotes, for
// statements whose text already holds the quotes around the splice point.
QString escapeQuotes(const QString& value);

// A name (table, column, alias) as a SQL identifier: "name", each " inside
// doubled, so that any character works in it.
QString quotedName(const QString& name);

// A text a user typed, as the body of a LIKE pattern of SQL text that matches
// the text itself: % _ and [ are written [%] [_] [[]. Quotes are not doubled.
QString sqlLikeLiteral(const QString& value);

// The same for the Like of a data-set filter, where * % ? _ and [ are
// written in brackets.
QString filterLikeLiteral(const QString& value);

}  // namespace db
