#pragma once

#include "trading/core/issue_cost.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}

// Rules of the master-data editors and lists that need no window.

// A short name: the longest start of the name that fits 8 GBK bytes (four
// Chinese characters); a character is never cut in half.
QString ShortNameOf(const QString& name);

// Whether a row of a complex kind is referenced by bills or vouchers, so that
// it may be neither deleted nor given children: units, employees and
// warehouses named by a purchase, sales, money or stock bill, goods named by a
// bill line or an assembly bill, goods and warehouses of a stock row that
// holds stock (its deletion would take the stock's value out of every
// report), subjects named by vouchers or by a money bill's line. Only the
// codes 41-46 and 112 are checked; an ID below 1 is never in use. A check that
// cannot run counts as in use.
bool IsBaseInfoUsed(db::Connection& accountSet, int Code, int ID);

// Whether another row of Ware has the goods code (compared as Jet does, without
// case); ownId is the edited row's ID, 0 for a new row. Throws db::DbError
// when the check cannot run.
bool WareCodeTaken(db::Connection& accountSet, const QString& userCode, qlonglong ownId);

// The batch number AutomaticStockRow (issue_cost.h) gives: 0 when the ware has
// no row, -1 for a setting other than 1 or 2.
int AutomaticStockBatch(db::Connection& accountSet, qlonglong wareId, int outOrder, int depotId);

// The pick result of a ware by the costing setting: 1 and 2 append the batch
// AutomaticStockBatch gives, 3 the batch chosen by pickBatch when the ware has
// more than one stock row in the warehouse depotId (in any warehouse when 0).
// The pick result is "ID,batch", or the ID alone
// (moving average, one row or none, no choice). pickBatch returns the chosen
// batch number, 0 or less for none.
struct BatchChoice {
    QString result;
    bool cancelled = false;  // a manual choice was offered and none was made
};
BatchChoice ChooseStockBatch(db::Connection& accountSet, qlonglong wareId, int outOrder, int depotId,
                             const std::function<int()>& pickBatch);
