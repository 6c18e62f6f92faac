#pragma once

#include "trading/core/posted_lines.h"
#include "trading/core/stock_posting.h"

#include <QVariantList>
#include <vector>

namespace db {
class Connection;
class DataSet;
}
struct BillKind;

// A save over a stored bill reads it again inside its transaction, under the
// write lock, so another program's save or reversal cannot come between: a
// bill deleted since its data sets were read, whose stored header or lines
// changed meanwhile, that gained a line, or that no save may change (posted,
// reversed or reversing; orders stay editable) is refused with
// "单据状态已改变，不能保存，请重新打开单据后重试！" (BillStateChangedError).

// The stored header still there, holding in every column the header data set
// reads from it what the editor read (a customer, warehouse or date another
// program saved meanwhile would be booked over), and not final; every line
// read with the bill still one of its lines as it was read (rows: the lines
// with what they were read with, deleted: the IDs of the lines the user
// deleted), none added since.
void CheckStoredBill(db::Connection& connection, const BillKind& kind, const db::DataSet& header,
                     const std::vector<CopiedColumn>& columns, const std::vector<PostedLine>& rows,
                     const QVariantList& deleted, const db::DataSet& lines);
