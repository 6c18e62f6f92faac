/*
 * Turns an operator's rights string and the account set's start state into the visibility and
 * enabling of main-menu items, and that visibility then serves as the rights check. A rights
 * string has one character per bar-manager item index, so it is tied to the order of the items.
 * The strings are kept per operator in the UserLimit table, and an administrator's string gets a
 * run of "1" appended.
 */
#include "frame/user_limit.h"

#include "frame/db_services.h"
#include "frame/login_state.h"
#include "frame/main_menu_items.h"
#include "platform/db/sql_quote.h"
#include "platform/ui/bar_manager.h"

namespace {

// The help menu's category: in ApplyLimitStr its buttons are always shown and its top menu is
// never hidden.
constexpr int kHelpMenuCategory = 12;

// The top-level menu of a category: MainSubItem<c> for 1-11, MainSubItem12 for help.
int topMenuOf(const ui::BarManager& bars, int category)
{
    // Categories outside 1 to 12, such as 0 for the top-level menus themselves, have no parent
    // menu and give -1.
    if (category < 1 || category > kHelpMenuCategory)
        return -1;
    return bars.indexOf(QStringLiteral("MainSubItem%1").arg(category));
}

// Any item without a sub-menu counts as a button.
bool isButton(const ui::BarItem& item) { return !item.subMenu; }

}  // namespace

bool CheckUserLimit(const ui::BarManager& bars, int code)
{
    // A single visible button with the code is enough; hidden buttons with the same tag grant
    // nothing.
    for (int i = 0; i < bars.count(); ++i) {
        const ui::BarItem& item = bars.item(i);
        if (isButton(item) && item.tag == code && item.visible)
            return true;
    }
    return false;
}

bool CheckUserLimit(int code)
{
    // With no main bar manager yet, no right is granted.
    const ui::BarManager* bars = MainBarManager();
    return bars && CheckUserLimit(*bars, code);
}

bool LimitStrGrants(const QString& limitStr, int position)
{
    // Position 0, negative positions and positions past the end deny; for example, "10" grants
    // position 1 and denies positions 2 and 3.
    if (position < 1 || position > limitStr.size())
        return false;
    const QChar c = limitStr.at(position - 1);
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

void ApplyLimitStr(ui::BarManager& bars, const QString& limitStr)
{
    // The BarUpdate guard spans the whole function, including the early return for an empty
    // string.
    ui::BarUpdate update(bars);
    if (limitStr.isEmpty())
        return;
    const int helpMenu = bars.indexOf(QStringLiteral("MainSubItem12"));
    // First every top-level menu except help is hidden, and the loop below shows again only the
    // menus that hold a granted button.
    for (int i = 0; i < bars.count(); ++i)
        if (bars.item(i).category == 0 && bars.item(i).subMenu && i != helpMenu)
            bars.setVisible(i, false);
    for (int i = 0; i < bars.count(); ++i) {
        const ui::BarItem& item = bars.item(i);
        if (!isButton(item))
            continue;
        // Item i is checked against character i, counting from 1. So with "0110", items 2 and 3
        // show and item 0 shows only as a help button.
        const bool granted = LimitStrGrants(limitStr, i) || item.category == kHelpMenuCategory;
        // Buttons are hidden as well as shown here, so any earlier visibility is overridden.
        bars.setVisible(i, granted);
        if (granted) {
            const int menu = topMenuOf(bars, item.category);
            if (menu >= 0)
                bars.setVisible(menu, true);
        }
    }
}

void HideStartMenus(ui::BarManager& bars)
{
    ui::BarUpdate update(bars);
    // These top-level menus are left as they are and every other one is hidden; nothing is shown
    // again here.
    static const QStringList kept = {"MainSubItem1", "MainSubItem2", "MainSubItem5", "MainSubItem8",
                                     "MainSubItem9", "MainSubItem11", "MainSubItem12"};
    for (int i = 0; i < bars.count(); ++i) {
        const ui::BarItem& item = bars.item(i);
        if (item.category == 0 && item.subMenu && !kept.contains(item.name))
            bars.setVisible(i, false);
    }
}

void HideStartButtons(ui::BarManager& bars)
{
    ui::BarUpdate update(bars);
    // This function both hides and shows: buttons in categories 1, 2, 11 or help, or with one of
    // these tags, become visible, and every other button is hidden.
    static const QList<int> keptTags = {31, 32, 33, 51, 56, 57, 58, 303, 304};
    for (int i = 0; i < bars.count(); ++i) {
        const ui::BarItem& item = bars.item(i);
        if (!isButton(item))
            continue;
        const bool kept = item.category == 1 || item.category == 2 || item.category == 11 ||
                          item.category == kHelpMenuCategory || keptTags.contains(item.tag);
        bars.setVisible(i, kept);
    }
}

void EnableStartAccountButton(ui::BarManager& bars, bool accountStarted)
{
    // The button is looked up by name, and if it is absent nothing changes.
    const int button = bars.indexOf(QStringLiteral("dxBarButton116"));
    if (button >= 0)
        bars.setEnabled(button, !accountStarted);
}

void GetUserLimitStr(int UserID, QString& LimitStr)
{
    LimitStr = GetFieldByKey(QStringLiteral("UserLimit"), QString::number(UserID), QStringLiteral("UserID"),
                             QStringLiteral("LimitStr"));
}

bool SaveUserLimit(int UserID, const QString& LimitStr)
{
    const QString id = QString::number(UserID);
    // The code checks whether a row exists and then inserts or updates; LimitStr goes through
    // db::quoted, while the numeric ID is written as plain digits.
    if (QueryIsEmpty(QStringLiteral(" SELECT * FROM UserLimit where UserID=") + id))
        return ExecSQL(QStringLiteral("INSERT INTO UserLimit (UserID,LimitStr)VALUES(") + id + QLatin1Char(',') +
                       db::quoted(LimitStr) + QLatin1Char(')'));
    return ExecSQL(QStringLiteral(" update UserLimit Set LimitStr=") + db::quoted(LimitStr) +
                   QStringLiteral(" Where UserID=") + id);
}

void ApplyUserLimit(ui::BarManager& bars)
{
    QString limitStr;
    GetUserLimitStr(CurUserID, limitStr);
    // The 255 "1" are appended rather than replacing the stored string. So a stored "0" still
    // denies its position, and up to 255 positions past the stored length are granted.
    if (GetNameByID(QStringLiteral("Employe"), QString::number(CurUserID), QStringLiteral("Admin")) ==
        QLatin1String("1"))
        limitStr += QString(255, QLatin1Char('1'));
    // An operator with no stored string who is not an administrator gets an empty string, which
    // ApplyLimitStr ignores, leaving the menu as it was.
    ApplyLimitStr(bars, limitStr);
}

void ApplyStartAccountMenu(ui::BarManager& bars)
{
    // In a started account set nothing is hidden here; ApplyUserLimit shapes the menu instead.
    if (!AccountStarted) {
        HideStartMenus(bars);
        HideStartButtons(bars);
    }
    EnableStartAccountButton(bars, AccountStarted);
}
