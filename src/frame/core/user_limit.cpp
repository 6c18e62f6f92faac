/*
 * Decides which main-menu items are shown and enabled. A TMenuState holds one visible and one
 * enabled flag per position of the item table, starting from the table's own flags. The Apply and
 * Hide functions then change those flags from the user's rights string, the Admin flag and whether
 * the account has been started. CurMenuState is the one shared state, and CheckUserLimit answers
 * whether a function code is reachable through a visible button.
 */
#include "frame/core/user_limit.h"

#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/core/main_menu_items.h"
#include "platform/db/sql_quote.h"

#include <QList>
#include <algorithm>

namespace {

constexpr int kHelpMenuCategory = 12;

// No bounds check: callers loop only below positions(state), which is at most the table size.
const TMainMenuItem& itemAt(int position) { return MainMenuItems()[size_t(position)]; }

// The top-level menu of a category: MainSubItem<c> for 1-11, MainSubItem12 for help.
int topMenuOf(int category)
{
    // Outside 1 to 12 gives -1, which the TMenuState setters ignore, so a category-0 button marks
    // no top menu.
    if (category < 1 || category > kHelpMenuCategory)
        return -1;
    return MainMenuIndexOf(QStringLiteral("MainSubItem%1").arg(category));
}

bool isSubMenu(int position) { return itemAt(position).kind == TMenuItemKind::SubMenu; }

// The positions the state and the item table both have.
int positions(const TMenuState& state) { return std::min(state.count(), int(MainMenuItems().size())); }

}  // namespace

TMenuState TMenuState::FromItemTable()
{
    TMenuState state;
    for (const TMainMenuItem& item : MainMenuItems()) {
        state.m_visible.push_back(!item.neverShown);
        state.m_enabled.push_back(!item.disabled);
    }
    return state;
}

bool TMenuState::visible(int position) const
{
    // Out-of-range positions, including -1 from a failed name look-up, read as hidden.
    return position >= 0 && position < count() && m_visible[size_t(position)];
}

bool TMenuState::enabled(int position) const
{
    return position >= 0 && position < count() && m_enabled[size_t(position)];
}

void TMenuState::setVisible(int position, bool visible)
{
    // A write out of range is dropped, so a name missing from the table changes nothing.
    if (position >= 0 && position < count())
        m_visible[size_t(position)] = visible;
}

void TMenuState::setEnabled(int position, bool enabled)
{
    if (position >= 0 && position < count())
        m_enabled[size_t(position)] = enabled;
}

TMenuState& CurMenuState()
{
    // One state for the whole program, created on first use.
    static TMenuState state;
    return state;
}

std::function<void(const TMenuState&)>& MenuStateView()
{
    static std::function<void(const TMenuState&)> view;
    return view;
}

bool CheckUserLimit(const TMenuState& state, int code)
{
    // A code is allowed when a visible button carries it; hidden buttons and submenus do not
    // count.
    for (int i = 0; i < positions(state); ++i)
        if (!isSubMenu(i) && itemAt(i).tag == code && state.visible(i))
            return true;
    return false;
}

bool CheckUserLimit(int code) { return CheckUserLimit(CurMenuState(), code); }

bool LimitStrGrants(const QString& limitStr, int position)
{
    // The position counts from 1: position 1 reads the string's first character.
    if (position < 1 || position > limitStr.size())
        return false;
    const QChar c = limitStr.at(position - 1);
    // Only '1' to '9' grant; '0', any other character or a string too short deny.
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

void ApplyLimitStr(TMenuState& state, const QString& limitStr)
{
    // An empty string leaves the state as it was rather than hiding everything.
    if (limitStr.isEmpty())
        return;
    const int helpMenu = topMenuOf(kHelpMenuCategory);
    // First every top-level submenu except Help is hidden; the second pass shows again those that
    // get at least one granted button.
    for (int i = 0; i < positions(state); ++i)
        if (itemAt(i).category == 0 && isSubMenu(i) && i != helpMenu)
            state.setVisible(i, false);
    for (int i = 0; i < positions(state); ++i) {
        if (isSubMenu(i))
            continue;
        const int category = itemAt(i).category;
        // Item i reads character i - 1 of the string, so item 5 reads its fifth character; Help
        // buttons are shown whatever the string holds.
        const bool granted = LimitStrGrants(limitStr, i) || category == kHelpMenuCategory;
        state.setVisible(i, granted);
        if (granted)
            state.setVisible(topMenuOf(category), true);
    }
}

void HideStartMenus(TMenuState& state)
{
    // Before the account is started only these top menus stay visible.
    static const QStringList kept = {"MainSubItem1", "MainSubItem2", "MainSubItem5", "MainSubItem8",
                                     "MainSubItem9", "MainSubItem11", "MainSubItem12"};
    for (int i = 0; i < positions(state); ++i)
        if (itemAt(i).category == 0 && isSubMenu(i) && !kept.contains(QLatin1String(itemAt(i).name)))
            state.setVisible(i, false);
}

void HideStartButtons(TMenuState& state)
{
    static const QList<int> keptTags = {31, 32, 33, 51, 56, 57, 58, 303, 304};
    for (int i = 0; i < positions(state); ++i) {
        if (isSubMenu(i))
            continue;
        const TMainMenuItem& item = itemAt(i);
        // Buttons of categories 1, 2, 11 and Help stay, as do buttons of any other category
        // carrying a listed function code; every other button is hidden.
        const bool kept = item.category == 1 || item.category == 2 || item.category == 11 ||
                          item.category == kHelpMenuCategory || keptTags.contains(item.tag);
        state.setVisible(i, kept);
    }
}

void EnableStartAccountButton(TMenuState& state, bool accountStarted)
{
    // Once the account has been started, its start button is disabled.
    state.setEnabled(MainMenuIndexOf(QStringLiteral("dxBarButton116")), !accountStarted);
}

void ApplyAccountMenus(TMenuState& state, int State)
{
    // Any other State leaves the menus unchanged.
    if (State != 0 && State != 1)
        return;
    auto setMenu = [&](int number, bool visible) {
        state.setVisible(MainMenuIndexOf(QStringLiteral("MainSubItem%1").arg(number)), visible);
    };
    for (int n = 1; n <= 12; ++n)
        setMenu(n, State == 0 ? n != 8 && n != 9 : n == 1 || n == 12);
}

void GetUserLimitStr(int UserID, QString& LimitStr)
{
    LimitStr = GetFieldByKey(QStringLiteral("UserLimit"), QString::number(UserID), QStringLiteral("UserID"),
                             QStringLiteral("LimitStr"));
}

bool SaveUserLimit(int UserID, const QString& LimitStr)
{
    const QString id = QString::number(UserID);
    // Updates when a row exists and inserts otherwise; LimitStr goes through db::quoted, and the
    // id is a number.
    if (QueryIsEmpty(QStringLiteral(" SELECT * FROM UserLimit where UserID=") + id))
        return ExecSQL(QStringLiteral("INSERT INTO UserLimit (UserID,LimitStr)VALUES(") + id + QLatin1Char(',') +
                       db::quoted(LimitStr) + QLatin1Char(')'));
    return ExecSQL(QStringLiteral(" update UserLimit Set LimitStr=") + db::quoted(LimitStr) +
                   QStringLiteral(" Where UserID=") + id);
}

void ApplyUserLimit(TMenuState& state)
{
    QString limitStr;
    GetUserLimitStr(CurUserID, limitStr);
    if (GetNameByID(QStringLiteral("Employe"), QString::number(CurUserID), QStringLiteral("Admin")) ==
        QLatin1String("1"))
        limitStr += QString(255, QLatin1Char('1'));
    ApplyLimitStr(state, limitStr);
}

void ApplyStartAccountMenu(TMenuState& state)
{
    // Hiding runs only before the account is started; the start button's enabled flag is set
    // either way.
    if (!AccountStarted) {
        HideStartMenus(state);
        HideStartButtons(state);
    }
    EnableStartAccountButton(state, AccountStarted);
}
