#pragma once

#include "trading/core/stock_posting.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The stock check of the bills that issue goods (112, 114, 116, 121, 125):
// a line may not ask more of a ware than the set holds of it in all
// warehouses, unless the account option "CanMinusWare" allows negative stock.
// The editors check before they ask whether to post; the posting checks again
// inside its transaction, so that a second program cannot sell the same units.

// The editors' words for a line short of stock (row from 1).
QString StockShortageMessage(int row);

// A posted bill that asks for stock the set no longer holds, refused in the
// editors' words.
class StockShortageError : public PostingError {
public:
    using PostingError::PostingError;
};

// Whether the lines of the mode are checked against the stock (the editors'
// check), whatever the option says.
bool ModeChecksStock(int mode);

// One line of a bill as the check sees it, in the bill's line order.
struct WantedStock {
    int wareId = 0;
    double number = 0;
};

// Inside the posting's transaction (under the write lock), when "CanMinusWare"
// read there does not allow negative stock: for a mode that checks stock,
// throws StockShortageError naming the first line whose quantity exceeds its
// ware's stock over all warehouses before the bill; a ware without any stock
// row is short. Each line is compared alone, as the editors compare it. Each
// ware's stock is read once.
void CheckPostedStock(db::Connection& connection, int mode, const std::vector<WantedStock>& lines);
