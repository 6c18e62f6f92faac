/*
 * Defines the boxes of the system rebuild, each a caption with the DELETE statements behind it,
 * and runs the statements of the ticked boxes. RunSysReset first takes an exclusive use mark on
 * the set's file, then runs every chosen statement inside one transaction and commits only when
 * all of them succeeded.
 */
#include "frame/core/sys_reset.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/use_lock.h"
#include "platform/db/transaction.h"

#include <algorithm>

const std::vector<TSysResetBox>& SysResetBoxes()
{
    // Built once on first call; the position in this list gives each box its number counted from
    // 1, so inserting a box renumbers the ones after it.
    static const std::vector<TSysResetBox> boxes = [] {
        // Base-data boxes share BaseInfo and differ only by Mode: 地区 becomes "DELETE FROM BaseInfo
        // WHERE Mode=11".
        const auto baseInfo = [](const char* caption, const char* mode) {
            return TSysResetBox{QString::fromUtf8(caption),
                                {QStringLiteral("DELETE FROM BaseInfo WHERE Mode=") + QLatin1String(mode)}};
        };
        return std::vector<TSysResetBox>{
            baseInfo("地区", "11"),
            baseInfo("部门", "12"),
            baseInfo("员工类别", "13"),
            baseInfo("学历", "14"),
            baseInfo("商品类别", "16"),
            baseInfo("商品单位", "17"),
            baseInfo("收付款方式", "18"),
            baseInfo("外币种类", "19"),
            baseInfo("收入支出类别", "20"),
            baseInfo("现金银行", "15"),
            baseInfo("库存变动类型", "21"),
            {QStringLiteral("客户"), {QStringLiteral("DELETE FROM Unit WHERE Mode=41")}},
            {QStringLiteral("供应商"), {QStringLiteral("DELETE FROM Unit WHERE Mode=42")}},
            {QStringLiteral("员工"), {QStringLiteral("DELETE FROM Employe")}},
            {QStringLiteral("商品"), {QStringLiteral("DELETE FROM Ware")}},
            {QStringLiteral("仓库"), {QStringLiteral("DELETE FROM Depot")}},
            // A box that deletes bill headers deletes the lines of every line
            // table under them, so no line is left without its header.
            {QStringLiteral("销售进货单据"),
             {QStringLiteral("DELETE FROM BillIndex "), QStringLiteral("DELETE FROM BillSale "),
              QStringLiteral("DELETE FROM BillStock "), QStringLiteral("DELETE FROM BillMoney ")}},
            {QStringLiteral("所有库存单据"), {QStringLiteral("DELETE FROM ExistIndex "), QStringLiteral("DELETE FROM ExistList ")}},
            {QStringLiteral("所有仓库库存"), {QStringLiteral("DELETE FROM WareStock ")}},
        };
    }();
    return boxes;
}

void RunSysReset(db::Connection& AccountSet, const std::vector<int>& Boxes)
{
    // A copy is sorted and deduplicated so boxes run in box order, once each: {3, 1, 3} runs box
    // 1, then box 3.
    std::vector<int> ticked = Boxes;
    std::sort(ticked.begin(), ticked.end());
    ticked.erase(std::unique(ticked.begin(), ticked.end()), ticked.end());
    const auto& boxes = SysResetBoxes();
    // Another program with the set open would show and write rows that are gone.
    const db::UseLock mark(AccountSet.path(), db::UseLock::Exclusive);
    // Checked before the transaction opens, so nothing is deleted while the set is in use.
    if (!mark.held())
        throw db::FileInUseError(AccountSet.path());
    db::Transaction work(AccountSet);
    for (int box : ticked) {
        // Numbers outside 1 to the box count are skipped rather than failing.
        if (box < 1 || box > int(boxes.size()))
            continue;
        for (const QString& sql : boxes[box - 1].statements)
            AccountSet.exec(sql);
    }
    // Reached only when every statement succeeded.
    work.commit();
}
