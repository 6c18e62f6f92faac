#pragma once

namespace db {
class Connection;
}

// Ends the opening period of an account set in one transaction: every opening
// stock row (WareStock0) is appended to WareStock, then the setting
// "StartAccount" becomes "-1". Throws db::DbError; nothing changes then.
void StartAccountData(db::Connection& accountSet);
