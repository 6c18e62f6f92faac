#include "reports/report_windows.h"

#include "frame/core/window_registry.h"

#include <limits>

void RegisterReportWindows(TWindowRegistry& Registry)
{
    // Not built yet: registered without a window, so they are refused as such.
    Registry.add({TWindowEntry::Report, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, {}});
    Registry.add(TWindowEntry::Bill, 190, {});
    Registry.add(TWindowEntry::Bill, 191, {});
}
