#pragma once

#include "trading/core/bill_moves.h"
#include "trading/core/stock_posting.h"

#include <QString>

namespace db {
class DataSet;
}

// The stock check of every bill that moves stock, unless the account option
// "CanMinusWare" allows negative stock: the editors make the bill's moves
// (BillStockMoves) on the stock as it stands and store nothing, before they
// ask whether to post; the posting makes the same moves inside its
// transaction, under the write lock, and stores them. So whatever the
// posting refuses the editors refuse first, in the same words, and nothing
// the stock rows cover is refused.

// The editors' check of a bill's lines (WareID, Number, the prices, PeiCi):
// the message the posting would refuse them with as the stock stands now
// (StockShortageMessage, HeaderWareShortageMessage, ChosenBatchMessage), ''
// when all is covered or nothing leaves. The current row is kept.
QString StockIssueShortage(db::DataSet& lines, const StockIssue& issue, int costing);
