#pragma once

#include <QString>

namespace db {

// The one helper through which a text value is spliced into SQL text:
// the value between single quotes, each quote inside doubled.
QString quoted(const QString& value);

// The value with its quotes doubled but without the surrounding quotes, for
// statements whose text already holds the quotes around the splice point.
QString escapeQuotes(const QString& value);

}  // namespace db
