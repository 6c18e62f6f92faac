// ReLogin applies the menu of a set not yet started, or the operator's rights.
#include "frame/login/relogin.h"
#include "frame/core/user_limit.h"
#include "frame/core/limit_string.h"
#include "login_fixture.h"

#include <QComboBox>

using namespace logintest;

namespace {

class ReLoginMenus : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        set = folder.newAccountSet("Data/权限.RDB");
        listSet("权限", set);
    }
    void start() { execOn(set, "INSERT INTO SystemIni (sName, sValue) VALUES ('StartAccount', 'True')"); }
    int addOperator(const QString& name, int admin, const QVariant& limitStr)
    {
        execOn(set, "INSERT INTO Employe (UserCode, Name, Admin) VALUES (?, ?, ?)", {name, name, admin});
        const int id = valueOn(set, "SELECT max(ID) FROM Employe").toInt();
        if (limitStr.isValid())
            execOn(set, "INSERT INTO UserLimit (UserID, LimitStr) VALUES (?, ?)", {id, limitStr});
        return id;
    }
    bool reLoginAs(const QString& mode, const QString& name)
    {
        on("TfrmLoginForm", [](QDialog& d) { ui::clickButton(&d, "确 定"); });
        on("TfrmLoginFromPass", [name](QDialog& d) {
            auto* box = d.findChild<QComboBox*>("edtName");
            box->setCurrentIndex(box->findText(name));
            ui::clickButton(&d, "确 定");
        });
        return ReLogin(mode);
    }
    bool visible(const char* name) const { return bars.item(bars.indexOf(name)).visible; }
    bool enabled(const char* name) const { return bars.item(bars.indexOf(name)).enabled; }
    QString set;
};

}  // namespace

TEST_F(ReLoginMenus, SetNotStartedGivesEveryOperatorTheOpeningMenu)
{
    addOperator("开单员", 0, grant({30}));  // 进货单 granted, but the set is not started
    ASSERT_TRUE(reLoginAs("OPEN", "开单员"));
    EXPECT_TRUE(CheckUserLimit(303));
    EXPECT_TRUE(CheckUserLimit(304));
    EXPECT_TRUE(CheckUserLimit(41));  // 客户资料
    EXPECT_FALSE(CheckUserLimit(102));
    EXPECT_FALSE(CheckUserLimit(301));
    EXPECT_TRUE(enabled("dxBarButton116"));
    EXPECT_FALSE(visible("MainSubItem3"));
    EXPECT_TRUE(visible("MainSubItem5"));
}

TEST_F(ReLoginMenus, StartedSetAppliesTheOperatorsRights)
{
    start();
    addOperator("开单员", 0, grant({63}));
    addOperator("管理员", 1, {});
    ASSERT_TRUE(reLoginAs("OPEN", "开单员"));
    EXPECT_TRUE(CheckUserLimit(41));
    EXPECT_FALSE(CheckUserLimit(102));
    EXPECT_FALSE(CheckUserLimit(303));
    EXPECT_FALSE(enabled("dxBarButton116"));
    EXPECT_TRUE(visible("MainSubItem10"));
    EXPECT_FALSE(visible("MainSubItem3"));
    EXPECT_TRUE(visible("dxBarButton75"));  // help stays

    // The administrator without a rights row sees everything again.
    ASSERT_TRUE(reLoginAs("PASS", "管理员"));
    EXPECT_TRUE(CheckUserLimit(102));
    EXPECT_TRUE(CheckUserLimit(303));
    EXPECT_TRUE(visible("MainSubItem3"));
}

TEST_F(ReLoginMenus, FailedLoginLeavesTheMenus)
{
    start();
    addOperator("开单员", 0, grant({63}));
    ASSERT_TRUE(reLoginAs("OPEN", "开单员"));
    on("TfrmLoginFromPass", [](QDialog& d) { ui::clickButton(&d, "取 消"); });
    on("TfrmLoginForm", [](QDialog& d) { ui::clickButton(&d, "退 出"); });
    CurMenuState().setVisible(MainMenuIndexOf("dxBarButton21"), true);
    EXPECT_FALSE(ReLogin("OPEN"));
    EXPECT_TRUE(CheckUserLimit(102));
}
