/*
 * Maps the FixDep command action to the depreciation dialog, with the mode as its action
 * character.
 */
#include "trading/fixed_asset_windows.h"

#include "frame/base/run_command.h"
#include "trading/fix_dep_dlg.h"

void RegisterFixedAssetActions(TCommandActions& Actions)
{
    Actions.bind(TAction::FixDep, [](int Mode) { ShowFixDepDlg(char(Mode)); });
}
