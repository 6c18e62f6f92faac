#pragma once

class TMenuState;

namespace ui {
class BarManager;
}

// The main menu as widgets: the bar manager shows the item table
// (frame/core/main_menu_items.h) and the menu state that rights compute.

// Fills a bar manager with the items, the bars "菜单" and "快捷工具条" and
// the sub-menu contents. Click handlers are bound by the main window.
void BuildMainMenu(ui::BarManager& bars);

// Sets each button's tag to the function code of its row (0 where none).
void AssignMenuTags(ui::BarManager& bars);

// Shows and hides, enables and disables the items as the state says.
void ShowMenuState(ui::BarManager& bars, const TMenuState& state);

// The bar manager of the main window, which shows the run's menu state; set by
// the main window (and by tests). Setting it makes it the menu state's view
// (MenuStateView, frame/core/user_limit.h); null leaves no view.
ui::BarManager* MainBarManager();
void SetMainBarManager(ui::BarManager* bars);
