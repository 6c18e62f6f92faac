#pragma once

// Registers the master-data windows with the dispatcher: the simple lists
// (codes 11-22, 31-33, 56), the complex lists (41-46, 51, 52, 57, 58, 112)
// and the stock-batch picker (23). main() calls it at start-up.
void RegisterMasterDataWindows();
