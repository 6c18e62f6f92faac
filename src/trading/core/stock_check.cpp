/*
 * Runs a bill's stock moves on the stock as it stands and turns the first shortage the posting
 * would throw into its message.
 */
#include "trading/core/stock_check.h"

#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"

QString StockIssueShortage(db::DataSet& lines, const StockIssue& issue, int costing)
{
    const BillKind* kind = FindBillKind(issue.mode);
    // An unopened line set, an unknown kind or a kind with no moves has nothing to check and gives
    // ''.
    if (!lines.isOpen() || !kind || kind->moves.empty())
        return {};
    const std::vector<CopiedColumn> columns = CopiedColumns(QLatin1String(kind->lineTable), lines);
    std::vector<PostedLine> posted = ReadPostedLines(lines, columns);
    try {
        // Only StockShortageError becomes text; any other error reaches the caller.
        BillStockMoves(lines.connection(), *kind, issue, costing, false).move(posted, LineColumns(columns));
    } catch (const StockShortageError& shortage) {
        return shortage.message();
    }
    return {};
}
