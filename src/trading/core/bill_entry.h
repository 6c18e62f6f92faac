#pragma once

#include "trading/core/entry_kinds.h"
#include "trading/core/issue_cost.h"
#include "trading/core/stock_check.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
class DataSet;
}

// What the bill editors do per mode beyond posting, by the entry tables
// (entry_kinds.h): their queries, the checks their lines pass and how a line's
// value is computed. Widget-free.

// The header and line queries of the purchase and sales editor. Kind 1: every
// header of the mode in ID order. Kind 2: the lines of the bill, joined to
// their ware (allocation lines to the bill they pay); lineTable receives the
// table the lines are written to. '' for a mode of neither editor.
QString BuildBillSQL(int Kind, int Mode, qint64 BillID, QString* lineTable = nullptr);
// The same for the stock and money editor; headers in ID order.
QString BuildExistBillSQL(int Kind, int Mode, qint64 BillID, QString* lineTable = nullptr);

// The label's caption before its colon followed by "不能为空！".
QString RequiredFieldMessage(const QString& labelCaption);

// The checks of a bill's lines, in order: a quantity, price or amount that
// cannot be stored (LineValuesProblem), a line without quantity, a line
// without price (when required), and when stock is checked what its posting
// would refuse of the stock it takes (StockIssueShortage: a header ware or
// line that takes out of a warehouse more than it holds, under manual batches
// a line larger than its chosen batch). The message of the first failure, ''
// when the lines pass. The lines' current row is kept.
struct LineChecks {
    bool price = false;
    bool stock = false;  // with negative stock not allowed: every bill that moves stock
    int costing = 0;   // "OutOrder"
    StockIssue issue;  // what the bill moves and where (BillStockIssue)
};
QString CheckBillLines(db::DataSet& lines, const LineChecks& checks);
// The first of those checks alone, for lines that have no quantity to check
// (allocation and money lines): the message of the first line whose quantity,
// prices or amount cannot be stored; '' when all fit.
QString CheckLineValues(const db::DataSet& lines);
// The first line that has a quantity, price or amount but no picked goods
// (subjects for money lines): "表格第n行没有选择商品！" ("…科目！"); '' when none.
QString CheckLineGoods(const db::DataSet& lines, bool subjects);

// Whether a row of a bill's header (lines false) or lines holds other values
// than were read or last saved (DataSet::rowDiffers), each compared at the
// precision it is stored and shown with: an amount (Total, TaxTotal) to the
// cent; prices, quantities and an allocation line's amounts to four decimals.
// An amount reckoned again a hair off what is stored (3 × 7.58 against 22.74)
// is no change.
bool BillRowDiffers(const db::DataSet& set, int row, int mode, bool lines);

// The payment of 103 and 113 equals the sum of its lines when both agree to the cent.
bool PaymentMatchesLines(double payment, double lineSum);
// Sum of a numeric column over every line (the empty cell counts 0).
double ColumnSum(const db::DataSet& lines, const QString& field);

// The value of the current line (in edit or insert state) for the mode's
// calculation: Total := Number × Price; for a stock count UnNumber := ToNumber
// − Number; for a revaluation Total := (Price1 − Price) × Number. Nothing for a
// line without ware or a money line (its typed amount stays).
void SetLineValue(db::DataSet& lines, ExistLineCalc calc);
// The same on the current line in any state, which is posted after.
void CalcLineValue(db::DataSet& lines, ExistLineCalc calc);

// The cost on the ware's line of its latest sale bill; invalid when it was never sold.
QVariant LastSaleCost(db::Connection& connection, int wareId);

// The cost of a ware picked into a line of the mode from the bill's warehouse
// depotId with the batch the pick chose (0 = none): IssuedLineCost for lines
// that issue stock; otherwise the ware's cost (WareCost), and for a sales
// return the cost of its latest sale when it was sold.
PickedCost PickedLineCost(db::Connection& connection, int mode, int wareId, int depotId, int costing, int batch);
// The same for a line copied from an order, which no one picked.
PickedCost CopiedLineCost(db::Connection& connection, int mode, int wareId, int depotId, int costing);

// Point of sale: the amount due, total × discount in whole cents (half a cent
// up), since that is what the till charges, or the total rounded to four
// decimals when the discount is blank; the change, rounded to four decimals.
// A text that starts no number (a "." or "-" being typed) counts 0.
double PosAmountDue(double total, const QString& discount);
double PosChange(double received, double due);
// A number typed at the till as the panel reads it: TextToFloat, but 0 for a
// text that starts no number.
double PosTypedNumber(const QString& text);
// '' for cash received the till can take: blank, or an amount written out in
// digits (a sign, a point and up to four decimals); else "收款必须是有效的金额！"
// (letters, a lone "." or "-", an exponent, a decimal comma).
QString CheckPosReceipt(const QString& received);
// The lines' total as the point-of-sale panel shows it (总金额), two decimals:
// the sum of the lines' amounts as their cells show them (in cents, half a
// cent away from zero), so 1.005 is 1.01 and three lines of 0.333 are 0.99.
QString PosTotalText(const db::DataSet& lines);
// '' for a discount the till can charge: blank, or a number above 0; else
// "打折必须是大于0的数字！".
QString CheckPosDiscount(const QString& discount);
// Puts the discount typed at the till into the lines, so that the bill stores
// what it charges: without a discount each line charges its amount as its
// cell shows it (in cents), and so do lines that add up to 0 to the cent;
// with one the amount due (PosAmountDue of PosTotalText, whole cents) is
// shared over the lines by their amounts as shown (ShareAmount), each line
// keeping the sign of its amount. Each changed line's Price becomes its new
// amount over its quantity, rounded to four decimals, so only Total is what
// the line charges. Lines that already charge it change nothing. The
// discount passes CheckPosDiscount.
// The lines' current row is kept. Gives each line's Price and Total as they
// were (none when nothing changed), for RestorePosLines when the save fails.
struct PosLineAmount {
    QVariant price;
    QVariant total;
};
std::vector<PosLineAmount> ApplyPosDiscount(db::DataSet& lines, const QString& discount);
void RestorePosLines(db::DataSet& lines, const std::vector<PosLineAmount>& before);

// The purchase (102) or sales (112) bills of a unit that a payment (103) or
// receipt (113) can allocate: every bill of the paid mode with its total, the
// amount already paid by allocation lines and what is open; lines of reversed
// bills (Type 4, 5) count nowhere, drafts count; fully paid bills (what is
// open below half a cent) with a total of half a cent or more are left out
// (sums of amounts carry binary noise). 0 for a mode that allocates nothing.
int PaidBillMode(int Mode);
QString OpenBillsSQL(int UnitID, int Mode);
// The amounts of an allocation line in cents, as every amount of a bill reads:
// the paid bill's total (AllTotal) and what is open on it (AllTotal − YFTotal)
// each rounded to the cent (half a cent away from zero), and what was paid
// the difference of the two, so that the line adds up. What is open below
// half a cent counts as paid (OpenBillsSQL leaves such a bill out). Sums of
// amounts carry binary noise (39 − 38.99 is 0.00999999999999801), which a line
// never shows.
struct AllocationAmounts {
    double total = 0;
    double paid = 0;
    double open = 0;
};
AllocationAmounts OpenBillAmounts(double allTotal, double paidTotal);
// The longest numbers (UserCode) of the bills of the mode, longest first, at
// most count of them: what a column of those numbers must hold.
QStringList LongestBillNumbers(db::Connection& connection, int Mode, int count);
