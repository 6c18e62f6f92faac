// The system rebuild window: rights, confirmation, the safety copy and failures.
#include "admin_fixture.h"
#include "frame/admin/sys_reset_form.h"
#include "frame/core/main_menu_items.h"
#include "frame/base/forwarders.h"
#include "frame/login/login_from_pass.h"
#include "frame/main_window/frame_wiring.h"
#include "support/database_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDate>
#include <QFileInfo>

namespace {

// Each test starts with an administrator and an ordinary employee in Employe, and one row each in
// Ware and WareStock, so a test can see which tables a rebuild empties.
class SysResetForm : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        data->ADOConnet.exec("INSERT INTO Employe (UserCode, Name, Admin) VALUES ('系统管理员', '系统管理员', 1), "
                             "('01', '张三', 0)",
                             db::Dialect::Sqlite);
        data->ADOConnet.exec("INSERT INTO Ware (Name) VALUES ('苹果')", db::Dialect::Sqlite);
        data->ADOConnet.exec("INSERT INTO WareStock DEFAULT VALUES", db::Dialect::Sqlite);
    }
    int count(const char* table)
    {
        // The table name is formatted straight into the query, so only the fixed names used by
        // these tests go in.
        return accountValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Ticks the boxes (numbers from 1) and presses 确 定.
    std::function<void(QDialog&)> tickAndRun(std::vector<int> boxes)
    {
        // boxes is captured by value so the returned step stays valid after tickAndRun returns.
        return [boxes](QDialog& d) {
            for (int box : boxes)
                d.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(box))->setChecked(true);
            ui::clickButton(&d, QStringLiteral("确 定"));
        };
    }
};

TEST_F(SysResetForm, OnlyEmployeesEmptiesEmployeAndTheNextLoginAddsTheAdministrator)
{
    // The rebuild is reached through the dispatcher once the windows are registered.
    InstallFrameHooks();
    // Ticking only box 14 empties Employe, while Ware and WareStock keep their rows.
    step = tickAndRun({14});
    EXPECT_TRUE(OpenSysReset());
    EXPECT_EQ(texts, (QStringList{"系统重建后所有数据将删除并不能恢复，确认要重建？", "系统重建成功！"}));
    EXPECT_EQ(count("Employe"), 0);
    EXPECT_EQ(count("Ware"), 1);
    EXPECT_EQ(count("WareStock"), 1);

    QStringList offered;
    // This step only records the names in the login window's combo box and presses nothing.
    step = [&](QDialog& d) {
        if (auto* names = d.findChild<QComboBox*>(QStringLiteral("edtName")))
            for (int i = 0; i < names->count(); ++i)
                offered << names->itemText(i);
    };
    ShowLoginFromPass();
    // With Employe emptied, the next login offers only the administrator, and the Admin=1 row is
    // back in the table.
    EXPECT_EQ(offered, QStringList{"系统管理员"});
    EXPECT_EQ(accountValue("SELECT Name FROM Employe WHERE Admin=1").toString(), "系统管理员");
}

TEST_F(SysResetForm, SelectAllButtonsCancelAndFailure)
{
    step = [](QDialog& d) {
        auto& form = static_cast<TfrmSysReset&>(d);
        // There are 19 boxes. 全选 checks the base boxes (index 15 and below) but not index 16.
        // sbAllBill then sbUnAllBase leaves the bill boxes checked and the base boxes cleared.
        EXPECT_EQ(form.CheckBoxes.size(), 19);
        EXPECT_EQ(form.CheckBoxes[9]->text(), "现金银行");
        ui::clickButton(&d, QStringLiteral("全选"));  // the base data's
        EXPECT_TRUE(form.CheckBoxes[15]->isChecked());
        EXPECT_FALSE(form.CheckBoxes[16]->isChecked());
        form.sbAllBill->click();
        form.sbUnAllBase->click();
        EXPECT_FALSE(form.CheckBoxes[0]->isChecked());
        EXPECT_TRUE(form.CheckBoxes[18]->isChecked());
        ui::clickButton(&d, QStringLiteral("确 定"));
    };
    // Cancelling the confirmation deletes nothing, and ShowSysReset returns false.
    answer = ui::msg::IdCancel;
    EXPECT_FALSE(ShowSysReset());
    EXPECT_EQ(count("WareStock"), 1);

    // A deletion that fails keeps the window open and every row.
    answer = ui::msg::IdOk;
    texts.clear();
    // Dropping ExistList makes the rebuild of the ticked boxes fail.
    data->ADOConnet.exec("DROP TABLE ExistList", db::Dialect::Sqlite);
    bool stillOpen = false;
    step = [&](QDialog& d) {
        tickAndRun({14, 18, 19})(d);
        stillOpen = d.isVisible();
    };
    EXPECT_FALSE(ShowSysReset());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(texts.value(1), "系统重建失败请退出后重试！");
    // Both Employe rows remain although box 14 was ticked, so a failed rebuild keeps earlier
    // deletions from taking effect.
    EXPECT_EQ(count("Employe"), 2);
    EXPECT_EQ(count("WareStock"), 1);
}

TEST_F(SysResetForm, SafetyCopyAndTheRight)
{
    step = [](QDialog& d) { ui::clickButton(&d, QStringLiteral("备份数据")); };
    ShowSysReset();
    // The safety copy is named from the account folder, Backup/测试, today's date as yyyy-MM-dd, and
    // .RDB.
    const QString copy = folder.path() + "Backup/测试" + QDate::currentDate().toString("yyyy-MM-dd") + ".RDB";
    EXPECT_EQ(texts, QStringList{"备份数据成功！文件路径是" + copy});
    EXPECT_EQ(testsupport::valueOn(copy, "SELECT count(*) FROM Employe").toInt(), 2);

    texts.clear();
    // With the path pointing at a missing file and the connection closed, the copy fails.
    CurAccountPath = folder.file("Data/Missing.RDB");
    data->ADOConnet.close();
    ShowSysReset();
    EXPECT_EQ(texts, QStringList{"备份数据失败，建议你备份成功后再做系统重建！"});

    texts.clear();
    // Hiding menu item dxBarButton67 removes the right. The window is then never shown and only
    // the no-right message appears.
    CurMenuState().setVisible(MainMenuIndexOf("dxBarButton67"), false);
    bool shown = false;
    step = [&](QDialog&) { shown = true; };
    EXPECT_FALSE(ShowSysReset());
    EXPECT_FALSE(shown);
    EXPECT_EQ(texts, QStringList{"对不起，你没有权限使用此功能！"});
}

}  // namespace
