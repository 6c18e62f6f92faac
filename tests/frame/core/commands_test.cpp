// The command table shared by the main menu, the desktop page and the alerts.

#include "frame/core/commands.h"
#include "frame/core/main_menu_items.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(Commands, OneRowServesTheMenuThePageAndTheAlert)
{
    // The three lookups must return the very same row pointer, so a single table entry drives the
    // menu button, the page link and the alert line.
    const TCommand* menu = MenuCommand("dxBarButton39");  // 库存商品汇总 of 库存
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, WebCommand("DARO.htm#@WARE_STOCK_QUERY"));
    EXPECT_EQ(menu, AlertCommand(1));
    EXPECT_EQ(menu->kind, TCommandKind::Report);
    EXPECT_EQ(menu->code, 301);
    EXPECT_EQ(menu->argument, 1);

    const struct {
        int line;
        int code;
    } alerts[] = {{2, 345}, {3, 346}};
    for (const auto& a : alerts) {
        SCOPED_TRACE(a.line);
        ASSERT_NE(AlertCommand(a.line), nullptr);
        EXPECT_EQ(AlertCommand(a.line)->code, a.code);
    }
    EXPECT_EQ(AlertCommand(0), nullptr);
    EXPECT_EQ(AlertCommand(4), nullptr);

    // The page's 设置界面 does not show the desktop again; the menu's does.
    EXPECT_EQ(WebCommand("@SetFormStyleShow")->argument, 0);
    EXPECT_EQ(MenuCommand("dxBarButton71")->argument, 1);
    EXPECT_EQ(MenuCommand("dxBarButton71")->action(), TAction::SetFormStyle);
    // Buttons without an action and sub-menus run nothing.
    for (const char* name : {"dxBarButton49", "dxBarButton125", "MainSubItem1", "RepSubItem1"})
        EXPECT_EQ(MenuCommand(name), nullptr) << name;
}

TEST(Commands, EveryNamedButtonExistsAndRunsOneCommand)
{
    QSet<QString> buttons;
    // Only button items count, so a command that names a sub-menu or any other non-button item
    // fails the membership check below.
    for (const TMainMenuItem& item : MainMenuItems())
        if (item.kind == TMenuItemKind::Button)
            buttons.insert(QString::fromUtf8(item.name));
    QSet<QString> seen;
    QSet<QString> tokens;
    for (const TCommand& command : Commands()) {
        // A token is optional; only non-null tokens are checked for repeats, and the table must
        // hold 51 distinct ones.
        if (command.token) {
            EXPECT_FALSE(tokens.contains(command.token)) << command.token;
            tokens.insert(command.token);
        }
        if (!command.menuItems)
            continue;
        // menuItems is a comma-separated list, so one command may serve several buttons, while
        // seen ensures that no button is claimed by two commands.
        for (const QString& name : QString::fromLatin1(command.menuItems).split(',')) {
            EXPECT_TRUE(buttons.contains(name)) << name.toStdString();
            EXPECT_FALSE(seen.contains(name)) << name.toStdString();
            seen.insert(name);
        }
    }
    EXPECT_EQ(tokens.size(), 51);
}

}  // namespace
