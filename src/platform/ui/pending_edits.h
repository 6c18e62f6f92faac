#pragma once

#include <QString>

class QAbstractItemView;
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

// Hands the open cell editor of a view to its model and closes it. True when
// no editor was open or the value was taken. False when the model refused it:
// the message is shown ("提示") and the editor stays open with the focus.
// Either way the commit and close that Enter in the editor queued on the
// delegate is dropped: the editor is done with, or stays open on purpose.
bool commitCellEditor(QAbstractItemView* view);
// Closes the open cell editor of a view without handing its text over (and
// drops the delegate's queued commit of it).
void discardCellEditor(QAbstractItemView* view);

// Makes every button, menu command and shortcut of a window commit the window's
// pending edits before it acts, so a command that does not take the focus
// (toolbar buttons, menus, shortcuts) saves, prints or closes what is on the
// screen. A refused value stops the command. A window's shortcut reaches its
// command also while a cell editor is open that would take the key for itself
// (Ctrl+Ins as Copy). Installed once on the application; later calls do nothing.
void installPendingEditsGuard();

}  // namespace ui
