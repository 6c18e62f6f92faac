#pragma once

#include <QDate>
#include <QString>

// The Boolean forms of the stock and balance moves, on the account set, each
// in a level of its own: the costing setting is read from the set. BillMode
// 104 or 127 recomputes a moving-average price; LineTotal is not used. On
// failure with Rollback 1 the caller's transaction is rolled back.
bool UpdateWareStock(int Rollback, int WareID, int DepotID, double Qty, double Price, double LineTotal,
                     const QString& Table, int BillMode);
bool UpdateUnitMoney(int Rollback, int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal);
