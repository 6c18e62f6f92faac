#pragma once

struct sqlite3;

namespace db {

// Registers the jet_* SQL functions that translated statements call.
void registerJetFunctions(sqlite3* db);

}  // namespace db
