#pragma once

#include <QString>
#include <QStringList>
#include <vector>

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
// The position of the item with this name, -1 when there is none.
int MainMenuIndexOf(const QString& name);
