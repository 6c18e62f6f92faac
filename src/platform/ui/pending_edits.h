#pragma once

#include <QString>

class QWidget;

namespace ui {

// What the user typed in a window and has not handed to its data sets yet: the
// open cell editor of each grid and tree list, and data-aware edits whose text
// was changed but not written (see commitTypedText).
//
// Commits them all. True when nothing was pending or everything was taken.
// False when a value was refused: the message is shown ("提示"), the refused
// cell editor stays open (or the edit keeps its text) and takes the focus, and
// the editors after it are left as they are.
bool commitPendingEdits(QWidget* window);

// Makes every button, menu command and shortcut of a window commit the window's
// pending edits before it acts, so a command that does not take the focus
// (toolbar buttons, menus, shortcuts) saves, prints or closes what is on the
// screen. A refused value stops the command. Installed once on the
// application; later calls do nothing.
void installPendingEditsGuard();

}  // namespace ui
