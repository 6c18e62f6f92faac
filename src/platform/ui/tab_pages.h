#pragma once

class QTabWidget;

namespace ui {

// Shows or hides a page of a tab widget for every way in: a hidden page is
// also disabled, because Qt's Ctrl+Tab, Ctrl+Shift+Tab, the tab bar's arrow
// keys and the mouse wheel skip disabled tabs but not hidden ones. Its
// controls are disabled with it, so nothing on it can be reached or changed.
void setTabShown(QTabWidget* tabs, int index, bool shown);

}  // namespace ui
