#pragma once

namespace db {
class Connection;
}

// Upgrades the stock tables of an account set made before their Price lost its
// default of 0 (WareStock, WareStock0, CheckWareStock): each is rebuilt with its
// rows, AutoNumber counter and indexes, and WareStock gets its look-up index.
// A table that is already upgraded is left alone. Throws db::DbError; a failed
// table is left as it was.
void UpgradeStockPriceColumns(db::Connection& connection);
