#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum class TMenuItemKind { Button, SubMenu };

// One row of the main-menu item table. The row's index is the item's
// position, which the stored rights strings refer to. What a button does is
// the command table's (frame/core/commands.h).
struct TMainMenuItem {
    const char* name;
    const char* caption;
    int category;
    int tag;  // function code carried by the button, 0 for none
    TMenuItemKind kind;
    bool neverShown;
    bool disabled;
};

// Menu categories, 0 主菜单 to 12 帮助.
const QStringList& MainMenuCategories();
// Every position of the main menu, 0 to 159 (unused positions are hidden placeholders).
const std::vector<TMainMenuItem>& MainMenuItems();
// The position of the item with this name, -1 when there is none.
int MainMenuIndexOf(const QString& name);
