#pragma once

#include <QString>
#include <vector>

// The bill kinds (modes): tables, captions, number prefix and what posting a
// bill of the kind does to stock and balances. Every place that branches on
// the mode reads this table.

// The header state column `Type` of bills and their lines.
enum BillType {
    kBillOrder = 1,      // orders (101, 111)
    kBillPosted = 2,     // moves stock and balances
    kBillDraft = 3,      // stored, moves nothing
    kBillReversed = 4,   // a posted bill that was reversed
    kBillReversing = 5,  // the reversing copy; also a completed order
};

// Which editor keeps the bills of a kind.
enum class BillEditor { PurchaseSale, StockMoney };

// The warehouse a stock movement uses.
enum class MoveDepot {
    Header,         // the header's DepotID
    HeaderTarget,   // the header's DepotID2 (receiving warehouse of transfers)
};

// Which line column prices a stock movement.
enum class MovePrice { Price, ConstPrice, Price1 };

// Whether a line movement follows the assembly switch or the 133 direction.
enum class MoveDirection {
    Fixed,        // the sign as given
    Assembly,     // as given for assembly (组装), the opposite for disassembly (拆卸)
    ChangeType,   // as given for "入库类", the opposite for any other direction
};

// One stock movement per line of a posted bill: Sign × the line's Number at the
// named price, into WareStock (or CheckWareStock for stock counts).
struct StockMove {
    int sign;  // +1 receipt, -1 issue
    MovePrice price;
    MoveDepot depot = MoveDepot::Header;
    MoveDirection direction = MoveDirection::Fixed;
    bool checkTable = false;  // CheckWareStock instead of WareStock
};

// What a posted bill adds to UnitMoney of its unit: S is the lines' Total
// summed with BilledSign; the settled amount is the header Total, S or nothing.
enum class Settled { None, HeaderTotal, LineSum };

struct BillKind {
    int mode;
    const char* caption;      // the editor's caption, which becomes the header Name
    const char* layoutName;   // BillName of the default grid layout
    const char* headerTable;  // BillIndex or ExistIndex
    const char* lineTable;    // BillStock, BillSale, ExistList or BillMoney
    const char* prefix;       // bill-number letters, '' for none
    BillEditor editor;
    std::vector<StockMove> moves;  // in the order they are made
    int billedSign = 0;            // sign of the lines' Total in S
    Settled settled = Settled::None;
    bool recomputesAverage = false;    // the stock row's Price := Total / Number after the move
    bool completesOrder = false;       // posting completes the order it was filled from (102, 112)
    bool movesHeaderWare = false;      // 132: the header's assembled ware moves too
    bool priceIsCost = false;          // the line's price is its cost: posting stores the price it moves at
    bool savedAsOrder = false;         // always saved with Type 1
    int listCode = 0;                  // the bill list of this kind
    int groupListCode = 0;             // the list of all bills of its group
    bool inGroupList = true;           // listed there (retail bills have only their own list)
    bool inSetupTree = false;          // listed in the all-kinds layout window
    const char* setupTreeName = nullptr;  // its name there when it differs from the caption
};

// The kind of a mode, nullptr for a mode that is no bill.
const BillKind* FindBillKind(int mode);
// Every kind in mode order.
const std::vector<BillKind>& BillKinds();

// A red reversal undoes a posting: the same movements in the same order with
// the opposite signs, and the balance amounts subtracted.
StockMove ReversalOf(const StockMove& move);

// The settled amount a posted bill adds to its unit's balance: the header's
// Total, the billed sum of its lines or nothing, as the kind says.
double SettledAmount(const BillKind& kind, double headerTotal, double billed);

// The sign a line movement takes for a bill: flipped for disassembly (132)
// and for a 133 direction other than "入库类".
int MoveSign(const StockMove& move, bool assembly, const QString& changeDirection);

// The move of a line of the quantity number that takes goods out of a
// warehouse (a WareStock move whose sign, with the number's, is negative):
// an issue, a purchase return, a receipt's negative line; nullptr when the
// line takes nothing out. A line's moves have opposite signs, so at most one
// takes out.
const StockMove* OutflowMove(const BillKind& kind, double number, bool assembly, const QString& changeDirection);
