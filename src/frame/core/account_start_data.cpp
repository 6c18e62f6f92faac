/*
 * Closes the opening period of an account set by copying opening stock into live stock and marking
 * the set as started.
 */
#include "frame/core/account_start_data.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QString>

void StartAccountData(db::Connection& accountSet)
{
    db::Transaction transaction(accountSet);
    accountSet.exec(QStringLiteral("INSERT INTO WareStock (WareID, DepotID, [Number], Price, Total, [Order], [Initial]) "
                                   "SELECT WareID, DepotID, [Number], Price, Total, [Order], [Initial] FROM WareStock0"));
    // Deleting first leaves exactly one StartAccount row, however many there were.
    accountSet.exec(QStringLiteral("DELETE FROM SystemIni WHERE sName='StartAccount'"));
    accountSet.exec(QStringLiteral("INSERT INTO SystemIni (sName, sValue) VALUES ('StartAccount', '-1')"));
    transaction.commit();
}
