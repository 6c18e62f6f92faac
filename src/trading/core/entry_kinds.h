#pragma once

// The bill editors' tables per mode: which header fields a mode shows and how
// they are labelled, which columns its footer sums, which checks its lines
// pass and how a line is valued. The editors read these tables instead of
// branching on the mode; the costing reads which lines take batches.
// Widget-free.

// The third header row of the purchase and sales editor.
enum class EntryThirdRow { Depot, ToDate, Payment };

struct PurchaseSaleEntry {
    int mode;
    const char* unitLabel;
    int unitPicker;            // OpenBaseInfo code: 42 suppliers, 41 customers
    EntryThirdRow third;
    const char* thirdLabel;    // label of the third row's edit
    const char* addressLabel;  // orders: the delivery address ('' = hidden)
    const char* moneyLabel;    // 103, 113: the amount paid ('' = hidden)
    const char* footer;        // columns summed in the grid footer
    bool wareButtons;          // WareCode/WareName pick goods, Price picks a preset price
    bool useBatch;             // a sales line takes its batch and cost
    bool pos;                  // point of sale
    bool priceRequired;        // lines must have a price unless "BillPriceCan0"
    bool selectsOrder;         // 选择订单 fills the bill from an order
    bool allocation;           // 103, 113: allocation lines of a payment
    int orderListCode;         // the list of open orders picked by 选择订单
};

// The entry of a purchase or sales mode (101-116); nullptr for any other.
const PurchaseSaleEntry* FindPurchaseSaleEntry(int mode);

// The stock and money editor's header fields.
enum ExistHeaderField : unsigned {
    ehDepot = 1, ehDepot2 = 2, ehUnit = 4, ehEmploye = 8, ehWare = 16, ehAssembly = 32,  // price, number, total, 组装/拆卸
    ehBatchNo = 64, ehChangeType = 128, ehAddress = 256, ehMemo = 512, ehStockCountNote = 1024,
};

// How a stock or money line gets its value.
enum class ExistLineCalc { Total, StockCount, Revaluation, TypedAmount };

struct StockMoneyEntry {
    int mode;
    unsigned fields;  // ExistHeaderField
    const char* depotLabel;
    const char* depot2Label;
    const char* unitLabel;
    const char* employeLabel;
    const char* memoLabel;
    const char* footer;
    ExistLineCalc calc;
    bool wareButtons;        // WareCode/WareName pick goods (stock bills)
    bool presetPrice;        // Price picks a preset price (131, 132)
    bool money;              // money bill: the line names a subject
};

// The entry of a stock or money mode (121-133, 140-142); nullptr for any other.
const StockMoneyEntry* FindStockMoneyEntry(int mode);

// A flag that both entry tables hold, of the mode's row in whichever holds it;
// false for a mode in neither.
bool EntryFlag(int mode, bool PurchaseSaleEntry::*sale, bool StockMoneyEntry::*stock);
