#pragma once

#include "trading/core/master_rules.h"

namespace db {
class Connection;
}

// The batch a ware picked into a bill leaves the warehouse depotId from (any
// warehouse when 0), by the set's costing setting: first or last in append
// the batch they take, manual choice opens the batch picker (23) on that
// warehouse's batches when it holds more than one. The result is "ID,batch" or
// the ID alone; cancelled when the picker was offered and nothing was chosen.
BatchChoice ChooseWareBatch(db::Connection& accountSet, int wareId, int depotId);
