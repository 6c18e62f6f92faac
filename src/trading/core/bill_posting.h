#pragma once

#include "frame/core/login_context.h"

#include <QString>

namespace db {
class DataSet;
}

// What the editors know beyond the bill's data sets.
struct BillPostOptions {
    // Stock bill editor: the assembly switch (组装 checked) and, for 133, the
    // direction text ("入库类" receives, anything else issues).
    bool assembly = true;
    QString changeDirection;
    // Purchase and sales editor: the ID of the order the bill was filled from
    // ('' = none); posting a 102 or 112 with lines completes it (Type 5,
    // "(完成)" added to its name) unless it is completed already.
    QString orderId;
};

struct BillPostResult {
    qint64 billId = 0;  // the stored header's ID
};

// The largest quantity, price or amount a bill stores: what a money column
// holds (Jet's currency).
inline constexpr double kLargestBillValue = 922337203685477.0;
// Whether a quantity, price or amount can be stored: a finite number no larger
// than kLargestBillValue.
bool BillValueFits(double value);
// The message refusing a line (row from 1) whose quantity, prices (Price,
// ConstPrice, Price1), amount or quantity × price cannot be stored, naming the
// row and the value: "表格第2行单价超出范围！"; '' when they fit.
QString LineValuesProblem(int row, double number, const double (&prices)[3], double total);

// Saves a bill in one transaction on the header data set's connection: the
// header (Mode, Type and Name stamped when it is being edited), the lines
// (stamped with the header's ID, Mode and Type; stored lines no longer in the
// line data set are deleted), for Type 2 the stock movements of its kind and
// the billed and settled sums of its unit, and the kind's number counter.
//
// header: positioned on the bill, in insert or edit state for a new or a loaded
// bill. lines: the bill's lines; only read.
//
// Stock. Under batches a posted line that takes stock out of the bill's
// warehouse is costed as it moves, after the bill's earlier lines, whatever
// the pick put there (IssueCosting, issue_cost.h): it is stored as one line
// per batch it leaves, each with its quantity, batch and that batch's cost,
// the amounts adding up to the line's; under manual choice a line larger than
// its chosen batch is refused with ChosenBatchMessage unless "CanMinusWare".
// Under moving average a bill without a warehouse takes such a line from the
// ware's rows of every warehouse in row order, one stored line per row at the
// line's own cost. Any other line that takes goods out (OutflowMove: a
// purchase return, a receipt's line of a negative quantity) leaves, under
// batches, the batches of its price as far as they hold and then the
// warehouse's other batches in the costing order, each piece at its batch's
// price (kept as its cost), the amounts as typed shared over the pieces; no
// batch changes its price. Under moving average such a line moves the
// warehouse's row by its price (a return recomputes the average), or without
// a warehouse the rows of every warehouse in row order. A revaluation under
// batches takes its old price from the rows of that price (of its warehouse,
// or of every warehouse) in row order and puts the new price in the warehouse
// each piece left. Goods put into stock without a warehouse land in the
// ware's receiving warehouse (StockLedger::receivingDepot). The header ware of
// 132 moves in the header's warehouse (a disassembly's costed as a line is).
// The lines of kinds whose price is their cost (121, 122, 127) store the price
// they move at as Price and Total = Number × Price.
//
// Kept rows. Each stored line keeps the stock rows its moves moved (StockID;
// StockID2 for the second move of 129-131), and the 132 header the row its
// ware moved (StockID) or, when a disassembly took it from several, each row
// with its quantity (StockRows, "ID:quantity,..."): its red reversal moves
// every piece back there (CopyBillData). A draft keeps none.
//
// Refusals. Quantities, prices and amounts that cannot be stored are refused
// (PostingError with LineValuesProblem's message) before anything is written.
// Inside the transaction, which holds the write lock from its start, the rows
// the bill names are read once each: a header unit, employee, warehouse or
// assembled ware, or a line's ware, that another program deleted is refused
// naming it (NamedRowGoneError, named_rows.h). Unless "CanMinusWare", read
// there, allows negative stock, a posted bill is checked against the stock as
// it stands by the editors' rule (BillStockIssue, CheckPostedStock): a
// disassembly's header ware, or the first line that takes out of a warehouse
// more than it holds, the bill's earlier moves counted, is refused
// (StockShortageError, in the editors' words); so is a revaluation whose old
// price's rows hold less. What the check lets through posts without taking a
// stock row below zero. With negative stock allowed, a line its warehouse
// cannot give moves by its price as it always did.
// A loaded bill is read again inside the transaction: one deleted meanwhile,
// whose stored header holds in any column another value than the header data
// set read (DataSet::originalValueAt: a customer, warehouse, date or total
// another program saved), one of whose lines read with it is gone or holds
// other values than it was read with (in the columns the save writes), one
// whose line query, run again, shows a line it did not read (another program
// added it), or a stored posted, reversed or reversing bill (orders excepted:
// they stay editable) is refused with
// "单据状态已改变，不能保存，请重新打开单据后重试！".
// Throws PostingError or db::DbError (db::FileInUseError when another program
// keeps the set locked beyond the wait); then nothing is stored (the
// transaction is rolled back once).
BillPostResult PostBillData(db::DataSet& header, db::DataSet& lines, int mode, int type, const LoginContext& login,
                            const BillPostOptions& options = {});
