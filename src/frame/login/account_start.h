#pragma once

// 启用账套: without the right of code 367 says so and returns 0. With Confirm,
// says when the set is started already, else asks and starts it: the stock
// is copied, the setting written and the operator's full menu replaces the
// opening-period menu; a failure is shown and changes nothing. Returns 1.
int StartAccountSet(bool Confirm);
