#include "trading/fixed_asset_windows.h"

#include "frame/main_window_hooks.h"
#include "trading/fix_dep_dlg.h"

void RegisterFixedAssetWindows()
{
    MainWindowHooks().ShowFixDepDlg = [](char Mode) { ShowFixDepDlg(Mode); };
}
