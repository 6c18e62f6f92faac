#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The bill lists 151-186: which bills a list code shows, its caption, the
// kind chooser of the group codes and the changes the list makes itself.

// The group codes (all bills of a group) and the open-order lists.
inline constexpr int kPurchaseBillList = 156;
inline constexpr int kSalesBillList = 168;
inline constexpr int kStockBillList = 182;
inline constexpr int kMoneyBillList = 186;
inline constexpr int kOpenPurchaseOrderList = 155;
inline constexpr int kOpenSalesOrderList = 167;

// The bill mode a list code lists; 0 for a group code and any other code.
int BillListMode(int listCode);
// Whether the code lists all bills of a group (156, 168, 182, 186).
bool IsBillGroupList(int listCode);
// The window caption of a list code, also the key of its column layout.
QString BillListCaption(int listCode);
// The items of the kind chooser of a group code, separated by "\r"; empty for
// a code that shows no chooser.
QString BillListChooserItems(int groupCode);
// The list code of the chosen item (0 = the group itself); 0 when nothing was
// chosen or the index is outside the items.
int BillListChosenCode(int groupCode, int index);
// The query of a list code (Jet SQL), in bill order.
QString BillListSql(int listCode);

// Orders and drafts may be deleted; posted, reversed and reversing bills
// (state 2, 4, 5) not. Only a posted bill (2) may be reversed.
bool BillMayBeDeleted(int type);
bool BillMayBeReversed(int type);

// Deletes a bill's header and its lines in one transaction; the header of a
// mode that is no bill kind is deleted from BillIndex. Throws db::DbError.
void DeleteBill(db::Connection& connection, int mode, qint64 billId);
