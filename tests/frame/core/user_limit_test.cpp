// Rights computed from the item table and the rights string, without widgets.
#include "frame/core/login_state.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/core/limit_string.h"
#include "frame/core/data_module.h"
#include "support/core_state.h"
#include "support/database_file.h"
#include "support/program_folder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Each test starts from the menu state built from the item table.
class MainMenuRights : public ::testing::Test {
protected:
    void SetUp() override { CurMenuState() = TMenuState::FromItemTable(); }
    testsupport::CoreStateScope saved;
    // Bound to the shared object returned by CurMenuState(), so assignments through it also change
    // what the one-argument CheckUserLimit reads.
    TMenuState& state = CurMenuState();
    // An unknown name maps to -1, and visible(-1) is false.
    bool visible(const char* name) const { return state.visible(MainMenuIndexOf(name)); }
};

}  // namespace

// Core tests run under a plain QCoreApplication.
TEST(CoreApplication, CoreTestsRunWithoutAGuiApplication)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
}

// Positions in the 160-item table are fixed; each item's tag is the right code it grants, e.g.
// position 63 carries 41.
TEST_F(MainMenuRights, TableKeepsPositionsAndTags)
{
    const auto& items = MainMenuItems();
    ASSERT_EQ(items.size(), 160u);
    EXPECT_STREQ(items[63].name, "dxBarButton62");
    EXPECT_EQ(items[63].tag, 41);
    EXPECT_EQ(items[149].tag, 305);
    EXPECT_EQ(MainMenuIndexOf("dxBarButton116"), 98);
    EXPECT_EQ(MainMenuIndexOf("MainSubItem12"), 122);
    EXPECT_EQ(MainMenuIndexOf("nothing"), -1);
    EXPECT_EQ(QString::fromUtf8(items[159].caption), "年 结 存(&Y)");
    EXPECT_FALSE(state.visible(116));  // unused position
    EXPECT_FALSE(state.enabled(159));  // 年 结 存 is disabled
}

TEST_F(MainMenuRights, NoMenuRefusesEverything)
{
    // A default TMenuState has no items, so nothing is granted, a rights string has nothing to
    // apply to, and any index reads as invisible.
    state = TMenuState();
    for (int code : {11, 41, 102, 364})
        EXPECT_FALSE(CheckUserLimit(code)) << code;
    ApplyLimitStr(state, QString(255, QLatin1Char('1')));  // nothing to apply to
    EXPECT_FALSE(CheckUserLimit(102));
    EXPECT_FALSE(state.visible(-1));
    EXPECT_FALSE(state.visible(500));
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
        {{1}, 41, false},     // a sub-menu position grants nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts from a fresh state, so grants do not accumulate across cases.
        TMenuState fresh = TMenuState::FromItemTable();
        ApplyLimitStr(fresh, grant(c.positions));
        EXPECT_EQ(CheckUserLimit(fresh, c.code), c.allowed);
    }
}

TEST_F(MainMenuRights, EmptyStringChangesNothingAndAdministratorSeesAll)
{
    const bool before = visible("dxBarButton21");
    // An empty string leaves the item-table state as it is, and in that state code 102 is allowed.
    ApplyLimitStr(state, QString());
    EXPECT_EQ(visible("dxBarButton21"), before);
    EXPECT_TRUE(CheckUserLimit(102));

    // A string of 255 '1's grants every code some button carries.
    ApplyLimitStr(state, QString() + QString(255, QLatin1Char('1')));
    for (int code : {11, 41, 102, 156, 301, 305, 345, 360, 361, 362, 364, 365, 367})
        EXPECT_TRUE(CheckUserLimit(code)) << code;
    // Codes that no button carries stay refused for everybody.
    for (int code : {21, 31, 51, 53, 59, 114, 140, 186, 190, 191, 351, 358})
        EXPECT_FALSE(CheckUserLimit(code)) << code;
}

TEST_F(MainMenuRights, AllButNewAccountKeepsHelpAndHidesNewAccount)
{
    QString limit(255, QLatin1Char('1'));
    // Clears position 11, the new-account button, and grants everything else.
    limit[11 - 1] = QLatin1Char('0');
    ApplyLimitStr(state, limit);
    EXPECT_FALSE(visible("dxBarButton1"));
    for (const char* help : {"dxBarButton75", "dxBarButton109", "dxBarButton114", "dxBarButton77", "MainSubItem12"})
        EXPECT_TRUE(visible(help)) << help;

    // Help buttons stay visible even when the string denies them.
    ApplyLimitStr(state, grant({30}));
    EXPECT_TRUE(visible("dxBarButton75"));
    EXPECT_TRUE(visible("MainSubItem3"));   // 进货 shown for 进货单
    EXPECT_FALSE(visible("MainSubItem4"));  // 销售 hidden
}

TEST_F(MainMenuRights, OpeningPeriodMenu)
{
    AccountStarted = false;
    // Before the account is started, only opening-period codes (303, 304, 41, 367) are allowed,
    // and position 98 (dxBarButton116) is enabled until EnableStartAccountButton disables it.
    ApplyStartAccountMenu(state);
    EXPECT_TRUE(CheckUserLimit(303));
    EXPECT_TRUE(CheckUserLimit(304));
    EXPECT_TRUE(CheckUserLimit(41));   // 资料
    EXPECT_TRUE(CheckUserLimit(367));  // 启用账套
    EXPECT_FALSE(CheckUserLimit(102));
    EXPECT_FALSE(CheckUserLimit(301));
    EXPECT_TRUE(state.enabled(98));
    EXPECT_FALSE(visible("MainSubItem3"));
    EXPECT_TRUE(visible("MainSubItem5"));
    EnableStartAccountButton(state, true);
    EXPECT_FALSE(state.enabled(98));
}

TEST_F(MainMenuRights, AccountMenusOpenAndClosed)
{
    // State 1 shows only sub-menus 1 and 12; state 0 shows all but 8 and 9.
    ApplyAccountMenus(state, 1);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(state.visible(MainMenuIndexOf(QStringLiteral("MainSubItem%1").arg(n))), n == 1 || n == 12) << n;
    ApplyAccountMenus(state, 0);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(state.visible(MainMenuIndexOf(QStringLiteral("MainSubItem%1").arg(n))), n != 8 && n != 9) << n;
    ApplyAccountMenus(state, 2);  // no such state: unchanged
    EXPECT_TRUE(visible("MainSubItem1"));
}

TEST(UserLimitStore, SaveInsertsThenUpdatesAndReadsBack)
{
    testsupport::ProgramFolder folder;
    TfrmData data;
    data.ADOConnet.open(folder.newAccountSet());
    // Starts non-empty to prove that a missing row clears the output.
    QString s = "x";
    GetUserLimitStr(7, s);
    EXPECT_EQ(s, "");
    EXPECT_TRUE(SaveUserLimit(7, "0101"));
    // The second save for user 7 updates the existing row, leaving a single UserLimit row that
    // holds the later string.
    EXPECT_TRUE(SaveUserLimit(7, "11"));
    GetUserLimitStr(7, s);
    EXPECT_EQ(s, "11");
    EXPECT_EQ(testsupport::valueOn(folder.file("Data/Test.RDB"), "SELECT count(*) FROM UserLimit").toInt(), 1);
}

TEST(UserLimitStore, OperatorRightsComeFromTheStoredStringOrTheAdministratorFlag)
{
    testsupport::ProgramFolder folder;
    const QString set = folder.newAccountSet();
    using testsupport::execOn;
    execOn(set, "INSERT INTO Employe (ID, UserCode, Name, Admin) VALUES (5, 'a', '开单员', 0), (6, 'b', '管理员', 1)");
    execOn(set, "INSERT INTO UserLimit (UserID, LimitStr) VALUES (5, ?)", {grant({63})});
    TfrmData data;
    data.ADOConnet.open(set);
    testsupport::CoreStateScope saved;
    const struct {
        int user;
        int code;
        bool allowed;
    } cases[] = {
        {5, 41, true}, {5, 102, false}, {6, 41, true}, {6, 102, true}, {7, 102, true},  // no row: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.user).arg(c.code).toStdString());
        CurUserID = c.user;
        TMenuState state = TMenuState::FromItemTable();
        ApplyUserLimit(state);
        EXPECT_EQ(CheckUserLimit(state, c.code), c.allowed);
    }
}
