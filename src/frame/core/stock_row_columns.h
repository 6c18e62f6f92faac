#pragma once

namespace db {
class Connection;
}

// Gives an account set made before bills kept the stock rows they moved its
// columns for them: StockID on BillStock, BillSale and ExistIndex, StockID and
// StockID2 on ExistList, each an integer without a default, so that lines
// posted before stay NULL (nothing kept: their reversal finds its rows as it
// always did), and StockRows on ExistIndex, a text without a default (the rows
// a 132's header ware moved when it moved more than one, "ID:quantity" items
// separated by commas). A column already there, or a table that is missing, is
// left alone; a set that has them all is not written. What is missing is
// decided under the write lock, so two programs opening the set at once do not
// both add a column. Throws db::DbError: db::FileInUseError when another
// program holds the write lock beyond the wait, an error of the file when it
// cannot be written.
void EnsureStockRowColumns(db::Connection& connection);
