#pragma once

#include "platform/db/jet_ast.h"

#include <QString>

namespace db::jet {

// Parses one Jet statement (a trailing ";" allowed). Throws DbError with the
// reason and position when the text is not a statement this parser knows.
Statement parseStatement(const QString& sql);

// Parses a query alone, as written in brackets for a derived table.
SelectPtr parseQuery(const QString& sql);

}  // namespace db::jet
