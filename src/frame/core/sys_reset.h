#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

// The system rebuild: empties the tables behind each ticked box.
struct TSysResetBox {
    QString caption;
    QStringList statements;  // run in this order when the box is ticked
};

// The nineteen boxes in their order: 1-16 base data, 17-19 stock bills. Box 17
// empties BillIndex with all its line tables (BillSale, BillStock, BillMoney),
// box 18 ExistIndex with ExistList.
const std::vector<TSysResetBox>& SysResetBoxes();

// Runs the statements of the ticked boxes (numbers from 1) in box order, all
// in one transaction on the account set. Throws db::DbError when one fails,
// db::FileInUseError when another program has the set open; nothing is
// deleted then.
void RunSysReset(db::Connection& AccountSet, const std::vector<int>& Boxes);
