#pragma once

#include <QtGlobal>

// The interface state read from the login settings at start.

// 1 = traditional-character interface, else 0; set only at start.
extern int Big5Mode;

// The common look of grids and tree lists whose tag is 0: look 0 standard,
// 1 flat, 2 ultra-flat; band, header and cell colours as Delphi colours
// (platform/text/delphi_color.h).
extern int DefLookAndFeel;
extern qint32 DefBandColor;
extern qint32 DefHeaderColor;
extern qint32 DefGridColor;
