#pragma once

#include <QString>

namespace db {
class Connection;
class DataSet;
}

// The line-grid layouts of the bill kinds (table BillSetup): one row per grid
// column of a mode, in column order (UserID). A mode gets its default rows the
// first time it is needed; rows once there are never rewritten.

// Writes the mode's default rows when BillSetup holds none of the mode (a mode
// without defaults gets none): true then; false when the mode has rows.
// Throws db::DbError.
bool InitBillSetup(db::Connection& connection, int mode);
// The same on the account set; false also on a database error.
bool InitBillSetup(int mode);

// Appends one row to the open data set with those values and posts it.
bool AddBillSetupRow(db::DataSet& dataSet, int UserID, const QString& BillName, const QString& TopName,
                     const QString& CustomName, const QString& Field, bool Display, bool Read, bool Nodisplay,
                     bool SysRead, int Width, int Mode);

// The number of default rows of a mode (0 for a mode without defaults).
int DefaultBillSetupRowCount(int mode);
