#pragma once

#include <QString>

namespace ui {
class BarManager;
}

// Rights are the visibility of main-menu buttons: a function code is allowed
// when a visible button (not a sub-menu) of the main bar manager carries it.
bool CheckUserLimit(int code);
bool CheckUserLimit(const ui::BarManager& bars, int code);

// True when the character of the rights string at the item's position
// (counting from 1) grants it: a digit above 0.
bool LimitStrGrants(const QString& limitStr, int position);

// Shows and hides buttons and top-level menus from an operator's effective
// rights string (the stored string, followed by 255 "1" for an administrator).
// An empty string changes nothing.
void ApplyLimitStr(ui::BarManager& bars, const QString& limitStr);

// The reduced menu of an account set that is not yet started.
void HideStartMenus(ui::BarManager& bars);
void HideStartButtons(ui::BarManager& bars);
// 启用账套 is enabled exactly while the account set is not started.
void EnableStartAccountButton(ui::BarManager& bars, bool accountStarted);
