#pragma once

#include <QString>
#include <functional>
#include <vector>

// The state of the main-menu items (frame/core/main_menu_items.h): whether
// each position is shown and enabled. Rights are the visibility of buttons: a
// function code is allowed when a shown button (not a sub-menu) carries it.
// The state is computed here, from the operator's rights string and the start
// state of the account set; the main window's bar manager only shows it.
class TMenuState {
public:
    // No menu at all: every right is refused.
    TMenuState() = default;
    // Every position as the item table defines it.
    static TMenuState FromItemTable();

    int count() const { return int(m_visible.size()); }
    // False for a position out of range.
    bool visible(int position) const;
    bool enabled(int position) const;
    // A position out of range is ignored.
    void setVisible(int position, bool visible);
    void setEnabled(int position, bool enabled);

private:
    std::vector<bool> m_visible;
    std::vector<bool> m_enabled;
};

// The menu state of the run, which CheckUserLimit reads: the main window
// starts it from the item table and clears it when it closes.
TMenuState& CurMenuState();

// Where the run's menu state is shown: the main window's bar manager installs
// it (SetMainBarManager). The login and the start of a set, which must not
// reach the main window, call it after they changed CurMenuState(). Empty
// while nothing shows the menu.
std::function<void(const TMenuState&)>& MenuStateView();

bool CheckUserLimit(int code);
bool CheckUserLimit(const TMenuState& state, int code);

// True when the character of the rights string at the item's position
// (counting from 1) grants it: a digit above 0.
bool LimitStrGrants(const QString& limitStr, int position);

// Shows and hides buttons and top-level menus from an operator's effective
// rights string (the stored string, followed by 255 "1" for an administrator).
// An empty string changes nothing.
void ApplyLimitStr(TMenuState& state, const QString& limitStr);

// The reduced menu of an account set that is not yet started.
void HideStartMenus(TMenuState& state);
void HideStartButtons(TMenuState& state);
// 启用账套 is enabled exactly while the account set is not started.
void EnableStartAccountButton(TMenuState& state, bool accountStarted);

// The top-level menus with an account set open (State 0) or closed (State 1,
// only 文件 and 帮助); other states change nothing.
void ApplyAccountMenus(TMenuState& state, int State);

// The rights string stored for the operator (UserLimit.LimitStr); empty when
// the operator has no row.
void GetUserLimitStr(int UserID, QString& LimitStr);

// Writes the operator's rights string: inserts the UserLimit row when there is
// none, else updates it. False when the statement failed.
bool SaveUserLimit(int UserID, const QString& LimitStr);

// Shows and hides the buttons and top-level menus from the rights of the
// operator logged in (CurUserID): the stored string, followed by 255 "1" when
// the operator is an administrator (Employe.Admin "1").
void ApplyUserLimit(TMenuState& state);

// Before the account set is started every operator gets the same reduced menu;
// 启用账套 is enabled exactly then.
void ApplyStartAccountMenu(TMenuState& state);
