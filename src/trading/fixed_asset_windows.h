#pragma once

// Registers the fixed-asset windows with the frame: the period depreciation
// behind the main window's 计提折旧 and 反计提折旧 and the desktop link.
void RegisterFixedAssetWindows();
