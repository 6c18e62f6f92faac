#include "reports/report_windows.h"

#include "frame/core/window_registry.h"
#include "reports/read_query.h"

#include <limits>

void RegisterReportWindows(TWindowRegistry& Registry)
{
    // Every report code opens the report window, which knows the catalogue.
    Registry.add({TWindowEntry::Report, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0,
                  [](const TWindowRequest& Request) {
                      QString result;
                      ShowReadQuery(Request.code, Request.mode, Request.filter, result);
                      return TPickResult();
                  }});
    // Not built yet: registered without a window, so they are refused as such.
    Registry.add(TWindowEntry::Bill, 190, {});
    Registry.add(TWindowEntry::Bill, 191, {});
}
