/*
 * Holds two constant tables, one row per bill mode, that describe the purchase and sales editor
 * and the stock and money editor, and finds a mode's row by scanning them. FindPurchaseSaleEntry
 * and FindStockMoneyEntry return a pointer into static storage, which stays valid for the whole
 * run, or nullptr when the mode is absent. EntryFlag reads a bool member, chosen by the caller
 * through a pointer-to-member, from the purchase and sales table first and only then from the
 * stock and money table. Nothing here writes to the tables.
 */
#include "trading/core/entry_kinds.h"

#include <cstddef>

namespace {

using R = EntryThirdRow;
// Footers are comma-separated column names, each one followed by a comma, including the last.
constexpr const char* kWareFooter = "WareName,Number,Total,";
constexpr const char* kOrderFooter = "WareName,Number,Total,ToNumber,";
constexpr const char* kSaleFooter = "WareName,Number,Total,UnNumber,";
constexpr const char* kAllocFooter = "UserCode,Date,Number,ToNumber,UnNumber,Total,Finish,";
// These labels are shared by several rows of both tables.
constexpr const char* kSupplier = "供 货 商：";
constexpr const char* kCustomer = "客    户：";
constexpr const char* kDepot = "仓    库：";

// mode, unit label, picker, third row, its label, address, money, footer,
// ware buttons, batch, pos, price, order, allocation, order list
const PurchaseSaleEntry kPurchaseSale[] = {
    {101, kSupplier, 42, R::ToDate, "收货日期：", "收货地址：", "", kOrderFooter, true, false, false, false, false, false, 0},
    {102, kSupplier, 42, R::Depot, kDepot, "", "", kSaleFooter, true, false, false, true, true, false, 155},
    {103, kSupplier, 42, R::Payment, "付款方式：", "", "付款金额：", kAllocFooter, false, false, false, false, false, true, 0},
    {104, kSupplier, 42, R::Depot, kDepot, "", "", kWareFooter, true, false, false, true, false, false, 0},
    {111, kCustomer, 41, R::ToDate, "交货日期：", "交货地址：", "", kOrderFooter, true, true, false, false, false, false, 0},
    {112, kCustomer, 41, R::Depot, kDepot, "", "", kSaleFooter, true, true, false, true, true, false, 167},
    {113, kCustomer, 41, R::Payment, "收款方式：", "", "收款金额：", kAllocFooter, false, false, false, false, false, true, 0},
    {114, kCustomer, 41, R::Depot, kDepot, "", "", kSaleFooter, true, true, false, true, false, false, 0},
    {115, kCustomer, 41, R::Depot, kDepot, "", "", kWareFooter, true, false, false, true, false, false, 0},
    {116, kCustomer, 41, R::Depot, kDepot, "", "", kSaleFooter, true, true, true, true, false, false, 0},
};

// Field sets are bitwise ORs of ExistHeaderField flags, and rows below can OR in extra ones such
// as ehBatchNo.
constexpr unsigned kDepotEmployeMemo = ehDepot | ehEmploye | ehMemo;
constexpr unsigned kUnitEmployeMemo = ehUnit | ehEmploye | ehMemo;
// The transfer set shows two warehouses and no memo, and only modes 130 and 131 use it, with a
// label for depot2.
constexpr unsigned kTransfer = ehDepot | ehDepot2 | ehEmploye;
constexpr const char* kHandler = "经 手 人：";
constexpr const char* kMemo = "备    注：";
constexpr const char* kPriced = "WareName,Number,Price,Total,";
constexpr const char* kCounted = "WareName,Number,";
constexpr const char* kMoneyFooter = "WareName,Total,";
using C = ExistLineCalc;

// mode, fields, depot, depot2, unit, employe, memo labels, footer, calc,
// ware buttons, preset price, money
const StockMoneyEntry kStockMoney[] = {
    {121, kDepotEmployeMemo, " 领料仓", "", "", " 领料人：", " 备  注：", kPriced, C::Total, true, false, false},
    {122, kDepotEmployeMemo, "退 料 仓：", "", "", "退 料 人：", kMemo, kPriced, C::Total, true, false, false},
    {123, kDepotEmployeMemo, kDepot, "", "", "报 损 人：", kMemo, kCounted, C::Total, true, false, false},
    {124, kDepotEmployeMemo, kDepot, "", "", "报 溢 人：", kMemo, kCounted, C::Total, true, false, false},
    {125, kUnitEmployeMemo, "", "", kCustomer, kHandler, "备   注：", kCounted, C::Total, true, false, false},
    {126, kUnitEmployeMemo, "", "", "供 应 商：", kHandler, "备   注：", kCounted, C::Total, true, false, false},
    {127, kDepotEmployeMemo | ehBatchNo, "进 货 仓：", "", "", kHandler, kMemo, kPriced, C::Total, true, false, false},
    {128, ehDepot | ehEmploye | ehStockCountNote, "货    仓：", "", "", "盘 点 人：", "", kCounted, C::StockCount, true, false, false},
    {129, ehEmploye, "", "", "", kHandler, "", kPriced, C::Revaluation, true, false, false},
    {130, kTransfer, "调 出 仓：", "调 入 仓：", "", kHandler, "", kCounted, C::Total, true, false, false},
    {131, kTransfer, "调 出 仓：", "调 入 仓：", "", kHandler, "", kPriced, C::Total, true, true, false},
    {132, kDepotEmployeMemo | ehWare | ehAssembly, kDepot, "", "", kHandler, kMemo, kPriced, C::Total, true, true, false},
    {133, kDepotEmployeMemo | ehChangeType | ehAddress, "变动仓库：", "", "", kHandler, kMemo, kCounted, C::Total, true, false, false},
    {140, ehEmploye | ehMemo, "", "", "", kHandler, kMemo, kMoneyFooter, C::TypedAmount, false, false, true},
    {141, ehEmploye | ehMemo, "", "", "", kHandler, kMemo, kMoneyFooter, C::TypedAmount, false, false, true},
    {142, ehEmploye | ehMemo, "", "", "", kHandler, kMemo, kMoneyFooter, C::TypedAmount, false, false, true},
};

// Linear scan in table order, so the first row with the mode wins and a duplicate mode further
// down is never reached. The array reference keeps N, so the range-for covers the whole table
// without a separate count.
template <typename T, size_t N>
const T* findMode(const T (&table)[N], int mode)
{
    for (const T& entry : table)
        if (entry.mode == mode)
            return &entry;
    return nullptr;
}

}  // namespace

const PurchaseSaleEntry* FindPurchaseSaleEntry(int mode) { return findMode(kPurchaseSale, mode); }
const StockMoneyEntry* FindStockMoneyEntry(int mode) { return findMode(kStockMoney, mode); }

// The purchase and sales table is tried first. For example, with both pointers set to wareButtons,
// mode 112 yields true from its purchase and sales row, mode 140 yields false from its stock and
// money row, and mode 999 yields false.
bool EntryFlag(int mode, bool PurchaseSaleEntry::*sale, bool StockMoneyEntry::*stock)
{
    if (const PurchaseSaleEntry* entry = FindPurchaseSaleEntry(mode))
        return entry->*sale;
    const StockMoneyEntry* entry = FindStockMoneyEntry(mode);
    // The short circuit keeps a mode found in neither table from dereferencing nullptr.
    return entry && entry->*stock;
}
