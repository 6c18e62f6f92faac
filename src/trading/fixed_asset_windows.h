#pragma once

class TCommandActions;

// Binds the period depreciation (计提折旧, 反计提折旧 and the desktop link)
// to the command table's action. Called once by main() at start-up.
void RegisterFixedAssetActions(TCommandActions& Actions);
