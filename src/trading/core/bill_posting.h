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
// bill. lines: the bill's lines; only read. Under batches a posted line that
// takes stock out of the bill's warehouse is costed as it moves, after the
// bill's earlier lines, whatever the pick put there (IssueCosting,
// issue_cost.h): it is stored as one line per batch it leaves, each with its
// quantity, batch and that batch's cost, the amounts adding up to the line's;
// under manual choice a line larger than its chosen batch is refused with
// ChosenBatchMessage unless "CanMinusWare". Under moving average a bill
// without a warehouse takes such a line from the ware's rows of every
// warehouse in row order, one stored line per row at the line's own cost. The header ware of 132 moves in
// the header's warehouse (a disassembly's costed as a line is). The lines of
// kinds whose price is their cost (121, 122, 127) store the price they move
// at as Price and Total = Number × Price. A line the
// user deleted from a loaded bill (held by the batch data set) is deleted;
// stored lines the line query did not show stay. Quantities, prices and amounts
// that cannot be stored are refused (PostingError with LineValuesProblem's
// message) before anything is written. Inside the transaction, which holds
// the write lock from its start, the rows the bill names are read once each:
// a header unit, employee, warehouse or assembled ware, or a line's ware, that
// another program deleted is refused naming it (NamedRowGoneError,
// named_rows.h); a posted bill of a kind whose editor checks stock is checked
// again with the stock read with its wares in the warehouse it takes them out
// of (BillStockIssue, CheckPostedStock): a disassembly's header ware, or the
// line where a ware's lines first ask more than that warehouse holds, is
// refused (StockShortageError, in the editors' words).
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

// Stores the header fields changed on a loaded bill of the mode (the purchase
// and sales editor keeps them when it steps to another bill), reading the
// stored bill again in the same transaction: one deleted, whose stored header
// changed since it was read, or final, is refused as PostBillData refuses it
// (BillStateChangedError), and so is a changed unit, employee or warehouse
// that another program deleted (NamedRowGoneError); nothing is written and the
// header stays in edit state with what was typed. A header without changes
// writes nothing.
void SaveLoadedBillHeader(db::DataSet& header, int mode);
