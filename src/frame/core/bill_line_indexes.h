#pragma once

namespace db {
class Connection;
}

// Gives each table of bill and voucher lines (BillStock, BillSale, ExistList,
// BillMoney, AccountTable) its index on IndexID, so a bill's lines are found
// without reading every line of every bill. Tables that are missing or already
// indexed are left alone. Throws db::DbError.
void EnsureBillLineIndexes(db::Connection& connection);
