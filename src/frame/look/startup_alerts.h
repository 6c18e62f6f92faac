#pragma once

// After the first login: when any of the account settings "StockAnnunct",
// "ARAnnunct", "APAnnunct" is on, the balloon offers the enabled alerts; the
// chosen line opens the stock summary (301, kind 1), the receivables (345) or
// the payables (346): the alert rows of the command table, through the report
// dispatcher and its right check.
void ShowStartupAlerts();
