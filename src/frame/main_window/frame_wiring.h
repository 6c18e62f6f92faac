#pragma once

// The one place where start-up connects the frame's parts that must not
// include each other: the data module reaches the look and feel and the
// splash, the base windows the skins and the character conversion, the
// message service the balloon, the main window its desktop, look-and-feel
// dialog and alerts, the list windows the print service, and the command
// table's actions their windows. main() calls it once before any window is
// made; tests call it inside their state scope.
void InstallFrameHooks();
