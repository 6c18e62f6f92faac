#pragma once

#include "frame/core/login_context.h"

#include <QtGlobal>

namespace db {
class Connection;
}

// Makes a new bill from a stored one, in one transaction on the connection:
// newState kBillDraft (3) copies it as a draft that moves nothing; kBillReversing
// (5) makes its red reversal, which undoes the stock and balance movements the
// source's posting made and marks the source and its lines reversed (4). The
// new header and lines get the login date; the bill number is kept. Returns
// the new header's ID. A reversal puts each piece back into the stock rows
// its posting kept when they are sound (a whole ID of a row of the line's
// ware; a disassembly's StockRows only when every quantity is finite and
// above none, each names a row of its ware and they add up to its quantity),
// else as a bill that kept none. Unless "CanMinusWare", read inside the
// transaction, allows negative stock, a reversal that would take out of a
// warehouse more than it holds is refused (StockShortageError,
// ReversalShortageMessage). Throws PostingError or db::DbError; then nothing
// of the copy remains. Whether the source may be reversed (state 2) is the
// caller's check.
qint64 CopyBillData(db::Connection& connection, int mode, int newState, qint64 billId, const LoginContext& login);

// The same on the account set with the current login; 0 when anything failed.
qint64 CopyBill(int mode, int newState, qint64 billId);
