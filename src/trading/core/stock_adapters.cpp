#include "trading/core/stock_adapters.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/transaction.h"
#include "trading/core/stock_book.h"
#include "trading/core/stock_posting.h"

#include <exception>

namespace {

int costingSetting(db::Connection& connection)
{
    try {
        return TextToInt(GetSysIni(connection, QStringLiteral("OutOrder")));
    } catch (const std::exception&) {
        return 0;
    }
}

// Runs a posting step on the account set, all of it or nothing; on failure
// rolls back the level the caller opened with BeginTrans when asked, and
// reports false.
template <typename Step>
bool postOnAccountSet(int Rollback, Step step)
{
    db::Connection& connection = frmData->ADOConnet;
    try {
        db::Transaction transaction(connection);
        step(connection);
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        if (Rollback == 1 && connection.inTransaction()) {
            try {
                RollbackTrans();
            } catch (const std::exception&) {
                // the caller's level is a guard of its own, which rolls back
            }
        }
        return false;
    }
}

}  // namespace

bool UpdateWareStock(int Rollback, int WareID, int DepotID, double Qty, double Price, double /*LineTotal*/,
                     const QString& Table, int BillMode)
{
    return postOnAccountSet(Rollback, [&](db::Connection& connection) {
        StockBook stock(connection, costingSetting(connection), true, DepotID, Table);
        stock.receive(WareID, DepotID, Qty, Price, BillMode == 104 || BillMode == 127);
        stock.write();
    });
}

bool UpdateUnitMoney(int Rollback, int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal)
{
    return postOnAccountSet(Rollback, [&](db::Connection& connection) {
        StockLedger(connection).addUnitMoney(UnitID, Period, Date, ARTotal, DoARTotal);
    });
}
