/*
 * Tests the main menu registry and the operator rights string applied to it. BuildMainMenu fills a
 * ui::BarManager with a fixed table of items, AssignMenuTags gives them their right codes, and
 * ApplyLimitStr shows or hides items from a string of '0' and '1' characters; CheckUserLimit then
 * says whether a code is granted. The fixture registers its manager with SetMainBarManager, so the
 * one-argument CheckUserLimit reads that manager, and it clears the registration in TearDown. The
 * tests pin item positions and tags, the codes a granted button carries, the empty and all-'1'
 * strings, the opening-period menu, and how an attached QMenuBar and QToolBar follow the registry.
 */
#include "frame/main_menu_items.h"
#include "frame/user_limit.h"
#include "platform/ui/bar_manager.h"
#include "limit_string.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

class MainMenuRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMainMenu(bars);
        AssignMenuTags(bars);
        // The order matters: items must exist and carry their tags before the manager is
        // registered and before any rights are applied.
        SetMainBarManager(&bars);
    }
    // Clears the registration before bars is destroyed with the fixture, so the registry is not
    // left holding a pointer to it.
    void TearDown() override { SetMainBarManager(nullptr); }
    bool visible(const char* name) const { return bars.item(bars.indexOf(name)).visible; }
    ui::BarManager bars;
};

}  // namespace

TEST_F(MainMenuRights, TableKeepsPositionsAndTags)
{
    // The table keeps unused slots, so positions stay fixed. Other tests and ApplyLimitStr address
    // items by these indexes.
    ASSERT_EQ(bars.count(), 160);
    EXPECT_EQ(bars.item(63).name, "dxBarButton62");
    EXPECT_EQ(bars.item(63).tag, 41);
    EXPECT_EQ(bars.item(149).tag, 305);
    EXPECT_EQ(bars.item(98).name, "dxBarButton116");
    EXPECT_EQ(bars.item(122).name, "MainSubItem12");
    EXPECT_EQ(bars.item(159).caption, "年 结 存(&Y)");
    // Position 116 is only a placeholder in the table and stays hidden.
    EXPECT_FALSE(bars.item(116).visible);  // unused position
}

TEST_F(MainMenuRights, OperatorStringGrantsCodesOfItsButtons)
{
    const struct {
        std::initializer_list<int> positions;
        int code;
        bool allowed;
    } cases[] = {
        {{63}, 41, true},     // 客户详细资料 grants 客户资料 maintenance and picks
        {{63}, 102, false},
        {{45}, 130, true},    // 同价调拨
        {{45}, 133, false},
        {{142}, 133, true},
        {{142}, 130, false},
        {{149}, 301, false},  // the 库存 button carries 305, not 301
        {{149}, 305, true},
        {{123}, 301, true},
        {{20}, 44, true},
        {{}, 41, false},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh manager, so the string one case applies cannot hide or show
        // items for the next.
        ui::BarManager fresh;
        BuildMainMenu(fresh);
        AssignMenuTags(fresh);
        const QString limit = grant(c.positions);
        // With no positions, grant gives 255 zeros. In that case grant({1}) is applied instead, so
        // the empty case is checked against a string that still grants something other than code
        // 41.
        ApplyLimitStr(fresh, limit == QString(255, QLatin1Char('0')) ? grant({1}) : limit);
        EXPECT_EQ(CheckUserLimit(fresh, c.code), c.allowed) << c.code;
    }
}

TEST_F(MainMenuRights, EmptyStringChangesNothingAndAdministratorSeesAll)
{
    const bool before = visible("dxBarButton21");
    // An empty string leaves visibility unchanged, and code 102 stays granted from the default
    // state.
    ApplyLimitStr(bars, QString());
    EXPECT_EQ(visible("dxBarButton21"), before);
    EXPECT_TRUE(CheckUserLimit(102));

    ApplyLimitStr(bars, QString() + QString(255, QLatin1Char('1')));
    // Each of these codes is carried by some button, so an all-'1' string grants all of them.
    for (int code : {11, 41, 102, 156, 301, 305, 345, 360, 361, 362, 364, 365, 367})
        EXPECT_TRUE(CheckUserLimit(code)) << code;
    // Codes that no button carries stay refused for everybody.
    for (int code : {21, 31, 51, 53, 59, 114, 140, 186, 190, 191, 351, 358})
        EXPECT_FALSE(CheckUserLimit(code)) << code;
}

TEST_F(MainMenuRights, AllButNewAccountKeepsHelpAndHidesNewAccount)
{
    QString limit(255, QLatin1Char('1'));
    // Characters are counted from 1, so index 10 is the character for code 11. Setting it to '0'
    // is expected to hide dxBarButton1 and nothing else checked here.
    limit[11 - 1] = QLatin1Char('0');
    ApplyLimitStr(bars, limit);
    EXPECT_FALSE(visible("dxBarButton1"));
    for (const char* help : {"dxBarButton75", "dxBarButton109", "dxBarButton114", "dxBarButton77", "MainSubItem12"})
        EXPECT_TRUE(visible(help)) << help;

    // Help buttons stay visible even when the string denies them.
    ApplyLimitStr(bars, grant({30}));
    EXPECT_TRUE(visible("dxBarButton75"));
    // Granting one button shows the submenu that holds it, while submenus with no granted button
    // are hidden.
    EXPECT_TRUE(visible("MainSubItem3"));   // 进货 shown for 进货单
    EXPECT_FALSE(visible("MainSubItem4"));  // 销售 hidden
}

TEST_F(MainMenuRights, OpeningPeriodMenu)
{
    HideStartMenus(bars);
    HideStartButtons(bars);
    // After the start menus and buttons are hidden, only the opening-period codes (303, 304, 41
    // and 367) pass; 102 and 301 do not.
    EnableStartAccountButton(bars, false);
    EXPECT_TRUE(CheckUserLimit(303));
    EXPECT_TRUE(CheckUserLimit(304));
    EXPECT_TRUE(CheckUserLimit(41));   // 资料
    EXPECT_TRUE(CheckUserLimit(367));  // 启用账套
    EXPECT_FALSE(CheckUserLimit(102));
    EXPECT_FALSE(CheckUserLimit(301));
    EXPECT_TRUE(bars.item(98).enabled);
    EXPECT_FALSE(visible("MainSubItem3"));
    EXPECT_TRUE(visible("MainSubItem5"));
    // Passing true disables position 98, which was enabled while false was passed.
    EnableStartAccountButton(bars, true);
    EXPECT_FALSE(bars.item(98).enabled);
}

TEST_F(MainMenuRights, MenuBarMirrorsTheRegistry)
{
    QMenuBar menuBar;
    QToolBar toolBar;
    // Attaching by bar name makes the Qt bars mirror the registry, so their actions reflect later
    // ApplyLimitStr calls.
    bars.attachMenuBar(bars.barIndex("菜单"), &menuBar);
    bars.attachToolBar(bars.barIndex("快捷工具条"), &toolBar);
    QStringList titles;
    for (QAction* a : menuBar.actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"文件(&F)", "基本资料(&B)", "进货(&J)", "销售(&X)", "库存(&E)", "固定资产(&F)",
                                   "工资(&L)", "报表(&R)", "系统设置(&S)", "帮助(&H)"}));
    QMenu* file = menuBar.findChild<QMenu*>("MainSubItem1");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().at(1)->text(), "打开账套(&B)");

    ApplyLimitStr(bars, grant({30}));
    titles.clear();
    for (QAction* a : menuBar.actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"进货(&J)", "帮助(&H)"}));
    // The tool bar keeps at least one action after the narrow string is applied.
    EXPECT_FALSE(toolBar.actions().isEmpty());
}
