#pragma once

class TfrmBaseForm;

// The position store of the base window: table SaveForm of the login
// database, one row per window caption, holding the geometry of the normal
// state, the frame state ("wWsNormal", "wsMinimized", "wsMaximized") and
// GridVBand. Database failures are ignored: a window without a stored
// position opens at its design position.
void SaveFormPos(TfrmBaseForm* form);
void LoadFormPos(TfrmBaseForm* form);
