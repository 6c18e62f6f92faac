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

// The rights string stored for the operator (UserLimit.LimitStr); empty when
// the operator has no row.
void GetUserLimitStr(int UserID, QString& LimitStr);

// Writes the operator's rights string: inserts the UserLimit row when there is
// none, else updates it. False when the statement failed.
bool SaveUserLimit(int UserID, const QString& LimitStr);

// Shows and hides the buttons and top-level menus from the rights of the
// operator logged in (CurUserID): the stored string, followed by 255 "1" when
// the operator is an administrator (Employe.Admin "1").
void ApplyUserLimit(ui::BarManager& bars);

// Before the account set is started every operator gets the same reduced menu;
// 启用账套 is enabled exactly then.
void ApplyStartAccountMenu(ui::BarManager& bars);
