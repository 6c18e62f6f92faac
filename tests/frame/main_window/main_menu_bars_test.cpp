// The main window's bar manager shows the menu state that rights compute.
#include "frame/core/limit_string.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/main_window/main_menu_bars.h"
#include "platform/ui/bar_manager.h"
#include "support/frame_state.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

// The bar manager holds one item per entry of the main menu item table. Item 63 is named
// dxBarButton62 and carries tag 41.
TEST(MainMenuBars, BarsShowTheItemTableAndTheComputedState)
{
    ui::BarManager bars;
    BuildMainMenu(bars);
    AssignMenuTags(bars);
    ASSERT_EQ(bars.count(), int(MainMenuItems().size()));
    EXPECT_EQ(bars.item(63).name, "dxBarButton62");
    EXPECT_EQ(bars.item(63).tag, 41);
    EXPECT_TRUE(bars.item(122).subMenu);

    QMenuBar menuBar;
    QToolBar toolBar;
    // Attaches the main menu to a real menu bar and the quick bar to a real tool bar, so the
    // titles can be read back from widgets.
    bars.attachMenuBar(bars.barIndex("菜单"), &menuBar);
    bars.attachToolBar(bars.barIndex("快捷工具条"), &toolBar);
    auto titles = [&] {
        QStringList t;
        for (QAction* a : menuBar.actions())
            t << a->text();
        return t;
    };
    EXPECT_EQ(titles(), QStringList({"文件(&F)", "基本资料(&B)", "进货(&J)", "销售(&X)", "库存(&E)", "固定资产(&F)",
                                     "工资(&L)", "报表(&R)", "系统设置(&S)", "帮助(&H)"}));
    QMenu* file = menuBar.findChild<QMenu*>("MainSubItem1");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().at(1)->text(), "打开账套(&B)");

    // Starts from the item table's own state and grants right 30 only. Right 30 is then disabled
    // as well.
    TMenuState state = TMenuState::FromItemTable();
    ApplyLimitStr(state, grant({30}));
    state.setEnabled(30, false);
    ShowMenuState(bars, state);
    // Only 进货 and 帮助 keep shown menus after the limits are applied.
    EXPECT_EQ(titles(), QStringList({"进货(&J)", "帮助(&H)"}));
    EXPECT_FALSE(toolBar.actions().isEmpty());
    // Every item's visibility and enablement copies the computed state.
    for (int i = 0; i < bars.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars.item(i).visible, state.visible(i));
        EXPECT_EQ(bars.item(i).enabled, state.enabled(i));
    }
}

// The login and the start of a set show their menu changes through the menu
// state's view; the main bar manager is that view while it is set.
TEST(MainMenuBars, TheMainBarManagerIsTheMenuStatesView)
{
    testsupport::FrameStateScope scope;
    ui::BarManager bars;
    BuildMainMenu(bars);
    // Setting the main bar manager installs a menu-state view. Calling that view applies a state
    // exactly as ShowMenuState does.
    SetMainBarManager(&bars);
    ASSERT_TRUE(MenuStateView());

    TMenuState state = TMenuState::FromItemTable();
    ApplyLimitStr(state, grant({30}));
    state.setEnabled(30, false);
    MenuStateView()(state);
    for (int i = 0; i < bars.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars.item(i).visible, state.visible(i));
        EXPECT_EQ(bars.item(i).enabled, state.enabled(i));
    }

    // Clearing the manager removes the view again.
    SetMainBarManager(nullptr);
    EXPECT_FALSE(MenuStateView());
}
