#include "trading/trading_windows.h"

#include "frame/core/window_registry.h"
#include "frame/forwarders.h"
#include "trading/bill_setup_form.h"
#include "trading/base_info_kinds.h"

void RegisterTradingWindows(TWindowRegistry& Registry)
{
    using E = TWindowEntry;
    // Master data: simple lists, the batch picker, complex lists.
    for (const TBaseInfoKind* kind = BaseInfoKindsBegin(); kind != BaseInfoKindsEnd(); ++kind)
        Registry.add(E::BaseInfo, kind->code, {});
    Registry.add(E::BaseInfo, 23, {}, 44);
    Registry.add({E::BaseInfo, 41, 46, 0, {}});
    for (int code : {51, 52, 57, 58, 112})  // 112: goods held in one warehouse, right of 销售单
        Registry.add(E::BaseInfo, code, {});

    // Bill editors and bill lists; a list kind needs the right of its all-bills list.
    Registry.add({E::Bill, 101, 119, 0, {}});
    Registry.add({E::Bill, 121, 144, 0, {}});
    Registry.add({E::Bill, 151, 156, 156, {}});
    Registry.add({E::Bill, 161, 168, 168, {}});
    Registry.add({E::Bill, 169, 182, 182, {}});
    Registry.add({E::Bill, 183, 186, 186, {}});

    ForwarderHooks().ShowBillSetupForm = ShowBillSetupForm;
}
