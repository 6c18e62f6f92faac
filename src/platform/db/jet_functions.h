#pragma once

#include <QString>

struct sqlite3;

namespace db {

// Registers the jet_* SQL functions that translated statements call: the
// operators whose Jet meaning SQLite lacks (jet_add, jet_sub, jet_concat,
// jet_intdiv, jet_mod, jet_pow, jet_like), the common Jet functions (jet_format,
// jet_mid, jet_dateadd, ...) and the aggregates First, Last, StDev and Var.
void registerJetFunctions(sqlite3* db);

// A number as Jet writes it as text: integers without decimals, others with up
// to 15 significant digits ("66.6666666666667", "2", "0.5").
QString jetNumberText(double value);

}  // namespace db
