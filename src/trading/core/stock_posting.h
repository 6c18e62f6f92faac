#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <stdexcept>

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

// The editors' words for a line short of stock (row from 1).
QString StockShortageMessage(int row);
// The words for the header's ware of a disassembly short of stock.
QString HeaderWareShortageMessage();
// The words refusing a red reversal that would take out of a warehouse more
// than it holds: for the reversed bill's line (row from 1), and for the ware an
// assembly made.
QString ReversalShortageMessage(int row);
QString ReversalHeaderWareShortageMessage();

// A batch price as it is stored and compared: rounded to 4 decimals.
double RoundBatchPrice(double price);

// Moves the unit balances (UnitMoney) on one connection, inside the caller's
// transaction; stock moves are the stock book's (stock_book.h). Keeps its
// statements prepared on the connection.
class StockLedger {
public:
    explicit StockLedger(db::Connection& connection) : m_connection(connection) {}

    // Adds the amounts to the unit's row of the period (made when missing) and
    // stamps it with Date. Throws PostingError for UnitID <= 0, db::DbError.
    void addUnitMoney(int UnitID, int Period, const QDate& Date, double ARTotal, double DoARTotal);

    db::Connection& connection() const { return m_connection; }
    // A statement of the plain SQLite text, prepared once, reset and bound.
    db::Statement& statement(const QString& sql, const QVariantList& params = {});

private:
    db::Connection& m_connection;
};
