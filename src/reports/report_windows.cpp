/*
 * Maps report and bill codes to the windows that show them: one report entry spans every int code
 * and opens the read-query window, while bill codes 190 and 191 open the voucher and the account
 * query.
 */
#include "reports/report_windows.h"

#include "frame/core/window_registry.h"
#include "reports/account_query.h"
#include "reports/account_voucher.h"
#include "reports/read_query.h"

#include <limits>

void RegisterReportWindows(TWindowRegistry& Registry)
{
    // Every report code opens the report window, which knows the catalogue.
    Registry.add({TWindowEntry::Report, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0,
                  [](const TWindowRequest& Request) {
                      QString result;
                      // The request's code goes in as Mode and its mode as Kind; the result string
                      // is dropped.
                      ShowReadQuery(Request.code, Request.mode, Request.filter, result);
                      return TPickResult();
                  }});
    Registry.add(TWindowEntry::Bill, 190, [](const TWindowRequest& Request) {
        ShowAccountVoucher(Request.code, 0, 0);
        return TPickResult();
    });
    Registry.add(TWindowEntry::Bill, 191, [](const TWindowRequest& Request) {
        // A zero ID returns an empty pick result.
        const int id = ShowAccountQuery(Request.code, Request.mode, Request.flag ? 1 : 0);
        return id ? TPickResult::id(id) : TPickResult();
    });
}
