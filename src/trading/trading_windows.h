#pragma once

class TWindowRegistry;

// Registers the function codes of master data and bills with the frame's
// window registry: the simple kinds, the stock-batch picker (right of 商品资料),
// the complex lists, the bill editors and the bill lists (each list kind under
// the right of its all-bills list). Called once by main() at start-up. Codes
// whose window is not built yet (the bills) are registered without one, so
// the dispatchers refuse them as not built. The bill layout window (code 200,
// and each bill kind's own layout) is the service behind OpenBillSetup; the
// bill numbering gives the account options their sample number.
void RegisterTradingWindows(TWindowRegistry& Registry);
