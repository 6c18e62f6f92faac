#pragma once

#include "trading/core/stock_posting.h"

#include <functional>
#include <vector>

namespace db {
class Connection;
class DataSet;
}
struct BillKind;

// The master rows a bill names (its unit, employee and warehouses, the wares
// of its lines) must exist when it is stored: another program may have
// deleted one since it was picked. The save checks them inside its
// transaction, which holds the write lock, so no deletion comes between.

// A bill naming a row that another program deleted: refused in these words.
class NamedRowGoneError : public BillStateChangedError {
public:
    using BillStateChangedError::BillStateChangedError;
};

// "单据的仓库已被删除，不能保存，请重新选择仓库后重试！" for the header field
// named what; "表格第2行的商品已被删除，…" for a line (row from 1).
QString HeaderRowGoneMessage(const QString& what);
QString LineWareGoneMessage(int row);

// Whether the lines of the mode name goods in WareID (not the allocation lines
// of payments, nor the subjects of money bills).
bool ModeLinesNameWares(int mode);

// Refuses (NamedRowGoneError) a header whose unit, employee, warehouse,
// receiving warehouse or, for an assembly bill, assembled ware is above 0 and
// not stored; with changedOnly only the fields changed since the header was
// read are checked. Reads them in one statement.
void CheckHeaderRows(db::Connection& connection, const BillKind& kind, const db::DataSet& header,
                     bool changedOnly = false);

// Refuses (NamedRowGoneError) the first line whose ware (above 0) is not
// stored, each ware read once; wares are the lines' WareID in line order.
// exists tells whether a ware is stored, when the caller has read it already
// (the posting's stock book reads it with the ware's stock).
void CheckLineWares(db::Connection& connection, const std::vector<int>& wares,
                    const std::function<bool(int)>& exists = {});
