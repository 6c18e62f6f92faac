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
// Stock. A posted bill's moves (BillStockMoves, bill_moves.h) are made on
// the stock as it stands inside the transaction, before anything is written:
//  - what is taken: a line's quantity, the 132 header's ware, each move of
//    its kind in turn, what it takes out first;
//  - from where: a costed issue (sales, issues, an assembly's parts) leaves
//    the warehouse's rows in the costing order, under moving average in row
//    order, stored as one line per row it takes (under batches at that
//    batch's cost, under manual choice from the batch chosen), the amounts
//    adding up to the line's; any other outflow (a purchase return, a
//    receipt's negative line) leaves, under batches, the batches of its price
//    and then the warehouse's others, each piece at its batch's price, the
//    typed amount shared over them; a revaluation under batches takes its
//    old price from the rows of that price alone;
//  - where it lands: what a line without a warehouse takes out and puts back
//    lands in the warehouse its piece left, any other receipt without one in
//    the ware's receiving warehouse; no row is made outside a warehouse and
//    no batch changes its price.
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
// naming it (NamedRowGoneError, named_rows.h); a posted bill reads each ware
// with its stock. Unless "CanMinusWare", read there, allows negative stock,
// a posted bill that takes out of a warehouse more than it holds is refused
// by its moves (StockShortageError in the editors' words; the editors' check
// makes the same moves, StockIssueShortage): no stock row goes below zero.
// With negative stock allowed, what a warehouse cannot give overdraws the last
// row taken, or moves by its price.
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
