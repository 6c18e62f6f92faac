/*
 * Defines the interface globals with their start-up values; the colours are Delphi colour numbers.
 */
#include "frame/core/interface_state.h"

#include "platform/text/delphi_color.h"

int Big5Mode = 0;

int DefLookAndFeel = 1;
qint32 DefBandColor = 0xD3D2BA;
qint32 DefHeaderColor = 0xD3D2BA;
qint32 DefGridColor = text::clWindow;
