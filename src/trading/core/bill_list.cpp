/*
 * Turns a bill list code into what the list window needs: the mode it lists, its caption, the kind
 * chooser of a group code and the Jet SQL that fills it. Group membership comes from each kind's
 * groupListCode and inGroupList in the bill kind table. A chooser index maps back to a list code
 * through the same kind order the SQL uses. DeleteBill rechecks the bill's state inside its
 * transaction, then removes the header and the lines of the kind's line table.
 */
#include "trading/core/bill_list.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/entry_kinds.h"

#include <QStringList>
#include <vector>

namespace {

// The kinds a group code lists, in mode order.
std::vector<const BillKind*> groupKinds(int groupCode)
{
    // Collected in BillKinds() order, so the chooser index and the IN list see the kinds alike;
    // kinds left out of the group list are still collected.
    std::vector<const BillKind*> kinds;
    for (const BillKind& kind : BillKinds())
        if (kind.groupListCode == groupCode)
            kinds.push_back(&kind);
    return kinds;
}

}  // namespace

int BillListMode(int listCode)
{
    // The open-order lists are no kind's listCode, so they map to the order modes before the table
    // is searched; the first kind whose listCode matches wins.
    if (listCode == kOpenPurchaseOrderList)
        return 101;
    if (listCode == kOpenSalesOrderList)
        return 111;
    for (const BillKind& kind : BillKinds())
        if (kind.listCode == listCode)
            return kind.mode;
    return 0;
}

bool IsBillGroupList(int listCode)
{
    return listCode == kPurchaseBillList || listCode == kSalesBillList || listCode == kStockBillList ||
           listCode == kMoneyBillList;
}

QString BillListCaption(int listCode)
{
    switch (listCode) {
    // 151 and 161 share the caption, and so the column layout, of the open purchase and sales
    // order lists; the money group 186 falls to the general caption.
    case 151:
    case kOpenPurchaseOrderList:
        return QStringLiteral("单据查询-进货订单查询");
    case kPurchaseBillList:
        return QStringLiteral("单据查询-所有进货单据");
    case 161:
    case kOpenSalesOrderList:
        return QStringLiteral("单据查询-销售订单查询");
    case kSalesBillList:
        return QStringLiteral("单据查询-所有销售单据");
    case kStockBillList:
        return QStringLiteral("单据查询-库存单据查询");
    default:
        return QStringLiteral("单据查询-所有单据");
    }
}

QString BillListChooserItems(int groupCode)
{
    switch (groupCode) {
    case kPurchaseBillList:
        return QStringLiteral("全部进货单\r  进货订单\r  进货单\r  进货付款单\r  进货退货单");
    case kSalesBillList:
        return QStringLiteral("全部销售单\r  销售订单\r  销售单\r  销售收款单\r  现款销售单\r  销售退货单\r  零售单(POS)");
    case kStockBillList:
        return QStringLiteral("全部库存单\r  领料单\r  退料单\r  报损单\r  报溢单\r  赠送单\r  获赠单\r  产品进仓\r"
                              "  库存盘点\r  存货调价\r  仓库调拨\r  变价调拨\r  组装拆卸\r  库存变动");
    case kMoneyBillList:
        return QStringLiteral("全部钱流单\r 其它费用单\r 其它收入单\r 银行存取款");
    default:
        return {};
    }
}

int BillListChosenCode(int groupCode, int index)
{
    if (!IsBillGroupList(groupCode) || index < 0)
        return 0;
    if (index == 0)
        return groupCode;
    // Item 0 is the group itself and item i the i-th kind of the group in mode order, so the
    // chooser strings must keep that order. Example: groupCode 156 and index 2 give the listCode
    // of the second kind whose groupListCode is 156; an index past the last kind gives 0.
    const std::vector<const BillKind*> kinds = groupKinds(groupCode);
    return index <= int(kinds.size()) ? kinds[size_t(index - 1)]->listCode : 0;
}

QString BillListSql(int listCode)
{
    // The RIGHT JOIN keeps stock headers without a matching employee, which the single-kind query
    // below drops.
    if (listCode == kStockBillList)
        return QStringLiteral("SELECT I.*,E.Name as EName FROM Employe AS E RIGHT JOIN ExistIndex AS I"
                              " ON E.ID = I.EmployeID ORDER BY I.ID");
    const int mode = BillListMode(listCode);
    const BillKind* kind = FindBillKind(mode);
    if (kind && QLatin1String(kind->headerTable) == QLatin1String("ExistIndex"))
        // a stock bill without an employee is listed under 全部库存单 only
        return QStringLiteral("SELECT bi.ID,bi.BillDate,bi.UserCode,bi.Name,bi.Mode,e.Name as EName, bi.Memo,bi.type"
                              " FROM ExistIndex bi,Employe e  WHERE bi.EmployeID = e.ID and bi.ID>0 and bi.Mode=%1"
                              " ORDER BY bi.ID")
            .arg(mode);

    // Retail bills are saved without an employee and have no other list; money
    // bills may have no unit. Both are listed all the same.
    const PurchaseSaleEntry* entry = FindPurchaseSaleEntry(mode);
    const bool retail = entry && entry->pos;
    const bool money = listCode == kMoneyBillList || (kind && kind->groupListCode == kMoneyBillList);
    // Jet wants the first join in parentheses before a second can follow; LEFT keeps headers
    // without an employee (retail) or without a unit (money), INNER drops them.
    QString sql = QStringLiteral(" SELECT bi.ID,bi.BillDate,bi.UserCode,bi.Name,bi.Mode,e.Name as EName,"
                                 "u.Name as UName,bi.Memo,bi.type FROM (BillIndex bi %1 JOIN Employe e"
                                 " ON bi.EmployeID = e.ID) %2 JOIN Unit u ON bi.UnitID = u.ID WHERE bi.ID>0")
                      .arg(retail ? QStringLiteral("LEFT") : QStringLiteral("INNER"),
                           money ? QStringLiteral("LEFT") : QStringLiteral("INNER"));
    if (IsBillGroupList(listCode)) {
        QStringList modes;
        // Only kinds with inGroupList enter the IN list, so retail bills stay out of the sales
        // group query.
        for (const BillKind* member : groupKinds(listCode))
            if (member->inGroupList)
                modes << QString::number(member->mode);
        sql += QStringLiteral(" and bi.Mode IN (%1)").arg(modes.join(u','));
    } else {
        sql += QStringLiteral(" and bi.Mode=%1").arg(mode);
        // open orders: every state but completed
        if (listCode == kOpenPurchaseOrderList || listCode == kOpenSalesOrderList)
            sql += QStringLiteral(" and bi.Type<>5 ");
    }
    return sql + QStringLiteral(" ORDER BY bi.ID");
}

bool BillMayBeDeleted(int type) { return type != kBillPosted && type != kBillReversed && type != kBillReversing; }

bool BillMayBeReversed(int type) { return type == kBillPosted; }

void DeleteBill(db::Connection& connection, int mode, qint64 billId)
{
    const BillKind* kind = FindBillKind(mode);
    // A mode with no kind deletes its header from BillIndex.
    const QLatin1String headerTable(kind ? kind->headerTable : "BillIndex");
    db::Transaction transaction(connection);
    // The state is read again inside the transaction: another connection may
    // have posted or reversed the bill since the list showed it.
    db::Statement state = connection.prepare(QStringLiteral("SELECT \"Type\" FROM %1 WHERE ID = ?1").arg(headerTable),
                                             db::Dialect::Sqlite, {billId});
    // When the header row is gone nothing is read and the deletes still run; only a state that
    // forbids deleting stops them, before anything is removed.
    if (state.step() && !BillMayBeDeleted(state.value(0).toInt()))
        throw db::DbError(QStringLiteral("单据状态已改变，不能删除，请刷新后重试！"));
    state = db::Statement();
    connection.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?1").arg(headerTable), db::Dialect::Sqlite, {billId});
    // Without a kind there is no line table, so only the header is deleted.
    if (kind)
        connection.exec(QStringLiteral("DELETE FROM %1 WHERE IndexID = ?1").arg(QLatin1String(kind->lineTable)),
                        db::Dialect::Sqlite, {billId});
    // Commit is reached only after both deletes succeed; a throw before it leaves the transaction
    // uncommitted.
    transaction.commit();
}
