#pragma once

namespace db {
class Connection;
}

// Ends the opening period of an account set in one transaction: every opening
// stock row (WareStock0) is appended to WareStock, then the setting
// "StartAccount" becomes "-1". Throws db::DbError; nothing changes then.
void StartAccountData(db::Connection& accountSet);

// 启用账套: without the right of code 367 says so and returns 0. With Confirm,
// says when the set is started already, else asks and starts it: the stock
// is copied, the setting written and the operator's full menu replaces the
// opening-period menu; a failure is shown and changes nothing. Returns 1.
int StartAccountSet(bool Confirm);
