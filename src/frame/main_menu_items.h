#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {
class BarManager;
}

// What a main-menu button does when clicked.
enum class TMenuAction {
    None,      // no action (or one the main window binds by the item's name)
    SubMenu,
    BaseInfo,  // OpenBaseInfo(code)
    Bill,      // OpenBill(code, argument)
    Report,    // OpenReport(code, kind = argument)
};

// One row of the main-menu item table. The row's index is the item's
// position, which the stored rights strings refer to.
struct TMainMenuItem {
    const char* name;
    const char* caption;
    int category;
    int tag;  // function code carried by the button, 0 for none
    TMenuAction action;
    int code;      // code the action opens
    int argument;  // bill ID or report kind
    bool neverShown;
    bool disabled;
};

// Menu categories, 0 主菜单 to 12 帮助.
const QStringList& MainMenuCategories();
// Every position of the main menu, 0 to 159 (unused positions are hidden placeholders).
const std::vector<TMainMenuItem>& MainMenuItems();

// Fills a bar manager with the items, the bars "菜单" and "快捷工具条" and
// the sub-menu contents. Click handlers are bound by the main window.
void BuildMainMenu(ui::BarManager& bars);

// Sets each button's tag to the function code of its row (0 where none).
void AssignMenuTags(ui::BarManager& bars);

// The bar manager of the main window, which the right checks read; set by the
// main window (and by tests).
ui::BarManager* MainBarManager();
void SetMainBarManager(ui::BarManager* bars);
