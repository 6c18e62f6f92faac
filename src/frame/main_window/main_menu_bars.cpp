/*
 * Describes the main menu as constant tables and loads them into a ui::BarManager. The items from
 * MainMenuItems are added first, in table order, so an item's position in the manager equals its
 * index in the table. The sub-menu links, the bar "菜单" and the quick toolbar then refer to items
 * only by that position. The tags are set in a separate pass after the build, and ShowMenuState
 * pushes a TMenuState onto the same positions. The file also holds the process-wide pointer to the
 * main window's manager, and setting it installs the menu-state view.
 */
#include "frame/main_window/main_menu_bars.h"

#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "platform/ui/bar_manager.h"

namespace {

// A link of a bar or sub-menu: the item's position, the caption shown there
// when it differs from the item's own, and whether a separator goes before it.
struct LinkDef {
    // Position of the linked item in MainMenuItems, which is also its index in the bar manager.
    int item;
    // Null keeps the item's own caption, because toLink then leaves the link caption empty.
    const char* caption = nullptr;
    // True puts a separator before this link.
    bool group = false;
};

// The links of one sub-menu. subMenu is the position of the item that opens the sub-menu.
struct SubMenuDef {
    int subMenu;
    std::vector<LinkDef> links;
};

// A link may point at another sub-menu item, which gives nested menus: positions 130 to 135 are
// linked from sub-menu 9 and also have their own entries here. An item can appear in several
// menus; for example, 31 and 37 are in sub-menus 2 or 3 and again in 6.
const std::vector<SubMenuDef> kSubMenus = {
    {0, {{11}, {12, "打开账套(&B)"}, {13}, {14}, {98, nullptr, true}, {99, nullptr, true}, {100}, {101},
         {114, "压缩帐套(&M)", true}, {148, nullptr, true}}},
    {1, {{15}, {16}, {17}, {18, nullptr, true}, {19}, {20}, {21, nullptr, true}, {22, nullptr, true}, {23}, {24},
         {25}, {26, nullptr, true}, {27}, {28}, {88}, {150}, {91}}},
    {2, {{29}, {30}, {31}, {32}, {33, nullptr, true}}},
    {3, {{34}, {35, nullptr, true}, {36}, {37}, {38}, {147, nullptr, true}}},
    {4, {{39}, {40}, {41, "赠送单(&C)"}, {42, "获赠单(&D)"}, {43, "报损单(&E)"}, {44, "报溢单(&F)"},
         {45, "仓库调拨(&G)", true}, {46, "变价调拨(&H)"}, {47, "产品进仓(&I)"}, {136, "存货调价(&J)"},
         {140, "组装拆卸(&K)"}, {141, "库存盘点(&L)"}, {142, "库存变动(&M)"}, {143, nullptr, true},
         {149, nullptr, true}, {124}, {152, nullptr, true}, {151}}},
    {5, {{89}, {90}, {117}, {118}, {119, nullptr, true}, {120}, {153, nullptr, true}, {154}, {155}, {157}}},
    {6, {{138}, {139}, {137}, {31, nullptr, true}, {37}, {156, nullptr, true}}},
    {7, {{48}, {49}, {50}, {51, nullptr, true}, {52}, {105, nullptr, true}, {106}, {107}, {108, nullptr, true},
         {109}, {110}, {111}}},
    {8, {{53}, {54}, {55}, {56}, {57, nullptr, true}, {58}, {59}, {60, nullptr, true}, {61}, {62},
         {112, nullptr, true}}},
    {9, {{130}, {131, nullptr, true}, {132}, {133}, {134}, {135}, {146, nullptr, true}}},
    {10, {{83}, {84}, {102, nullptr, true}, {103}, {85}, {104}, {144, nullptr, true}, {115}}},
    {122, {{121}, {86}, {87}, {145}}},
    {130, {{63}, {64}, {65}, {66}, {67}}},
    {131, {{68}, {69}, {70}, {71, nullptr, true}, {72}, {73}}},
    {132, {{78, "商品销售统计(&A)"}, {79, "商品销售明细表(&B)"}, {95}, {74, "客户销售统计(&E)", true},
           {75, "客户销售明细表(&F)"}, {96, "客户销售利润表(&G)"}, {76, "业务员销售统计(&H)", true},
           {77, "业务员销售明细表(&I)"}, {97, "业务员销售利润表(&J)"}}},
    {133, {{93, "商品进货统计(&A)"}, {94, "商品采购明细表(&D)"}, {80, "供货商供货统计(&B)", true},
           {81, "供应商供货明细表(&E)"}, {82, "业务员进货统计(&C)", true}, {92, "业务员采购明细表(&F)"}}},
    {134, {{123}, {124, nullptr, true}, {125}}},
    {135, {{126}, {128}, {127, nullptr, true}, {129}}},
};

// The top-level menus of the bar "菜单"; the links of 账务 and 出纳 are hidden.
const std::vector<int> kMenuBar = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 122};

// The quick toolbar, by item position, using the same caption overrides as the menus (for example
// 12).
const std::vector<LinkDef> kQuickToolbar = {
    {11}, {12, "打开账套(&B)"}, {14}, {99}, {113}, {16, nullptr, true}, {17}, {20}, {21}, {25}, {91},
    {30, nullptr, true}, {33}, {36, nullptr, true}, {33}, {149, nullptr, true}, {57, nullptr, true}, {20},
    {60}, {83, nullptr, true}, {84}, {102}, {85}, {104}, {144}, {115}, {86, nullptr, true}, {121}, {148},
};

// Turns a table entry into a bar link. A null caption becomes an empty QString.
ui::BarLink toLink(const LinkDef& def)
{
    ui::BarLink link;
    link.item = def.item;
    link.caption = def.caption ? QString::fromUtf8(def.caption) : QString();
    link.beginGroup = def.group;
    return link;
}

// Not owned here. It is set and cleared only through SetMainBarManager.
ui::BarManager* g_mainBars = nullptr;

}  // namespace

void BuildMainMenu(ui::BarManager& bars)
{
    // The update object lives until the function returns, so it spans every add below.
    ui::BarUpdate update(bars);
    // Items are added in table order so that the i-th added item is position i, the index that the
    // link tables, AssignMenuTags and ShowMenuState all use.
    for (const TMainMenuItem& def : MainMenuItems()) {
        ui::BarItem item;
        item.name = QString::fromUtf8(def.name);
        item.caption = QString::fromUtf8(def.caption);
        item.category = def.category;
        item.tag = 0;  // tags are assigned by the main window at start-up
        // Items that are never shown are still added, only hidden, so that every later position
        // stays aligned with the table.
        item.visible = !def.neverShown;
        item.enabled = !def.disabled;
        item.subMenu = def.kind == TMenuItemKind::SubMenu;
        bars.addItem(item);
    }
    // Links are added only after every item exists, because they name items by position.
    for (const SubMenuDef& sub : kSubMenus)
        for (const LinkDef& def : sub.links)
            bars.addSubMenuLink(sub.subMenu, toLink(def));
    const int menuBar = bars.addBar(QStringLiteral("菜单"));
    for (int position : kMenuBar) {
        ui::BarLink link = toLink({position});
        link.visible = position != 5 && position != 6;
        bars.addBarLink(menuBar, link);
    }
    const int toolBar = bars.addBar(QStringLiteral("快捷工具条"));
    for (const LinkDef& def : kQuickToolbar)
        bars.addBarLink(toolBar, toLink(def));
}

// Stops at the smaller of the manager's item count and the table size. With 160 items and a
// 158-row table, only positions 0 to 157 get a tag.
void AssignMenuTags(ui::BarManager& bars)
{
    for (int i = 0; i < bars.count() && i < int(MainMenuItems().size()); ++i)
        bars.setTag(i, MainMenuItems()[size_t(i)].tag);
}

ui::BarManager* MainBarManager() { return g_mainBars; }

// The view's closure captures the raw pointer. The manager must therefore be unset, with null,
// before it is destroyed, as the main window's destructor does.
void SetMainBarManager(ui::BarManager* bars)
{
    g_mainBars = bars;
    if (bars)
        MenuStateView() = [bars](const TMenuState& state) { ShowMenuState(*bars, state); };
    else
        MenuStateView() = nullptr;
}

// Walks only the positions present in both the manager and the state; any item beyond the shorter
// of the two keeps its current look.
void ShowMenuState(ui::BarManager& bars, const TMenuState& state)
{
    ui::BarUpdate update(bars);
    for (int i = 0; i < bars.count() && i < state.count(); ++i) {
        bars.setVisible(i, state.visible(i));
        bars.setEnabled(i, state.enabled(i));
    }
}
