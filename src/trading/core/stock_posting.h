#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace db {
class DataSet;
}
struct StockMove;

// A posting that the rules refuse (a ware or unit ID of 0, a bill of no known
// kind); database errors arrive as db::DbError.
class PostingError : public std::runtime_error {
public:
    explicit PostingError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A bill whose stored state another program changed since it was read: the
// write is refused and the user is told so in these words.
class BillStateChangedError : public PostingError {
public:
    using PostingError::PostingError;
};

// A posted bill or a reversal that asks for stock the set does not hold,
// refused in the editors' words (stock_check.h).
class StockShortageError : public PostingError {
public:
    using PostingError::PostingError;
};

// No more than this many units is none: what sums of fractional quantities
// leave over. A batch that holds no more than this is empty.
constexpr double kNoQuantity = 1e-9;
// A stock row's quantity as it is kept: what lies within kNoQuantity of 0 is 0.
double KeptQuantity(double number);

// Moves stock (WareStock, CheckWareStock) and unit balances (UnitMoney) on one
// connection, inside the caller's transaction. Keeps its statements prepared
// for as long as it lives (one bill).
class StockLedger {
public:
    // costingMethod is the setting "OutOrder": 0 moving average (one row per
    // ware and warehouse), 1-3 batches (one row per ware, warehouse and price).
    StockLedger(db::Connection& connection, int costingMethod);

    // Adds Qty units of value Qty × Price to the ware's row in Table. DepotID 0
    // means any warehouse (the ware's first row) for what leaves; what enters
    // WareStock without a warehouse lands in the ware's receiving warehouse
    // (receivingDepot), a new row there when none fits. With recomputeAverage
    // the row's Price becomes Total / Number, kept as it was when Number
    // reaches 0. A batch whose Number reaches 0 (KeptQuantity) holds a Total of
    // 0. Throws PostingError for WareID <= 0 or a table that keeps no stock,
    // db::DbError on a database error. Returns the ID of the row moved.
    qint64 moveStock(int WareID, int DepotID, double Qty, double Price, const QString& Table = QStringLiteral("WareStock"),
                   bool recomputeAverage = false);
    // Adds Qty units to the WareStock row rowId, a row a piece was costed
    // from or that a posting kept, wherever its warehouse. Under batches the
    // units are worth the batch's own price (Price only when the row has
    // none), so no batch changes its price and each holds its quantity at it;
    // there a row whose Number comes within kNoQuantity of 0 is kept at 0 with
    // a Total of 0. Under moving average they are worth Price, and with
    // recomputeAverage the row's Price becomes Total / Number. Throws
    // PostingError when the row is gone.
    void moveStockRow(qint64 rowId, double Qty, double Price, bool recomputeAverage = false);

    // One movement of a bill line as its kind names it: Sign × Qty in the
    // header's warehouse or the target one, at the line's price the move takes
    // (prices by MovePrice), in WareStock or CheckWareStock. Returns the ID of
    // the row moved.
    qint64 moveLine(const StockMove& move, int Sign, int WareID, double Qty, const double (&prices)[3], int DepotID,
                  int DepotID2, bool recomputeAverage = false);

    // The warehouse goods of the ware that a posting puts into stock without
    // one land in: the warehouse of its first stock row that lies in a
    // warehouse of the set, else the set's first warehouse (one that holds no
    // other); 0 when the set has none.
    int receivingDepot(int WareID);

    // Adds the amounts to the unit's row of the period (made when missing) and
    // stamps it with Date. Throws PostingError for UnitID <= 0, db::DbError.
    void addUnitMoney(int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal);

    db::Connection& connection() const { return m_connection; }
    // A statement of the plain SQLite text, prepared once, reset and bound.
    db::Statement& statement(const QString& sql, const QVariantList& params = {});

private:
    // Stores a found row's new quantity, price and value after Qty at Price.
    void updateRow(const QString& table, qint64 id, double number, QVariant price, double total, double Qty,
                   double Price, bool recomputeAverage);

    db::Connection& m_connection;
    bool m_batches;
};

// A batch price as it is stored and compared: rounded to 4 decimals.
double RoundBatchPrice(double price);


// The documented Boolean forms on the account set, with the costing setting
// read from it. BillMode 104 or 127 recomputes the average price; LineTotal is
// not used. On failure with Rollback 1 the caller's transaction is rolled back.
bool UpdateWareStock(int Rollback, int WareID, int DepotID, double Qty, double Price, double LineTotal,
                     const QString& Table, int BillMode);
bool UpdateUnitMoney(int Rollback, int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal);
