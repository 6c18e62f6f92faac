/*
 * Drives the fixed-asset depreciation dialog through its registered commands, on a fresh account
 * set whose period is 5, with every message box answered OK and its text recorded. SetUp opens the
 * data module on a new account set, seeds the period and registers the fixed-asset actions so that
 * menu and desktop commands resolve. confirm() runs one command under a modal driver that checks
 * which list box is shown, presses 确定 and then 取消, and returns the texts shown. The test checks
 * the messages and titles of a run ('D') and its reversal ('U'), the count of FixedDepreciate rows
 * for period 5, and the error text when inserts are refused.
 */
#include "trading/fix_dep_dlg.h"

#include "frame/core/data_module.h"
#include "frame/base/run_command.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/accessible_names.h"
#include "support/frame_state.h"
#include "support/program_folder.h"
#include "trading/fixed_asset_windows.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FixDepDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = std::make_unique<TfrmData>();
        data->ADOConnet.open(folder.newAccountSet());
        // The run and the reversal are checked against period 5, the value seeded here.
        data->ADOConnet.exec(QStringLiteral("INSERT INTO SystemIni(sName, sValue) VALUES ('Period', '5')"),
                             db::Dialect::Sqlite);
        // Without this registration MenuCommand and WebCommand find nothing, and confirm() fails
        // its EXPECT_NE and returns no texts.
        RegisterFixedAssetActions(CommandActions());
    }
    int depreciationRows(int period)
    {
        db::Statement st = data->ADOConnet.prepare(
            QStringLiteral("SELECT COUNT(*) FROM FixedDepreciate WHERE \"Period\"=%1").arg(period),
            db::Dialect::Sqlite);
        st.step();
        return st.value(0).toInt();
    }
    // Opens the action from its main-menu item (the run also from the desktop
    // link), confirms `times` times and returns the messages shown.
    QStringList confirm(char action, int times, QString* title = nullptr, bool desktop = false)
    {
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        // The callback runs while the dialog is modal; a failing ASSERT inside it leaves only the
        // lambda, so the dialog may stay unanswered.
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (title)
                *title = dialog.windowTitle();
            EXPECT_TRUE(testsupport::unnamedControls(&dialog).isEmpty());
            auto* form = qobject_cast<TfrmFixDepDlg*>(&dialog);
            ASSERT_NE(form, nullptr);
            // 'D' must show only ListBoxDep and 'U' only ListBoxUDep; any other character expects
            // both hidden.
            EXPECT_EQ(form->ListBoxDep->isVisibleTo(form), action == 'D');
            EXPECT_EQ(form->ListBoxUDep->isVisibleTo(form), action == 'U');
            for (int i = 0; i < times; ++i)
                ASSERT_TRUE(ui::clickButton(&dialog, QStringLiteral("确  定")));
            EXPECT_TRUE(dialog.isVisible());  // it stays open until 取消
            ui::clickButton(&dialog, QStringLiteral("取  消"));
        });
        const TCommand* command = desktop ? WebCommand(QStringLiteral("@FixDepDlgShow"))
                                          : MenuCommand(action == 'D' ? QStringLiteral("dxBarButton100")
                                                                      : QStringLiteral("dxBarButton101"));
        EXPECT_NE(command, nullptr);
        // A null command is skipped, so a missing registration fails the EXPECT above rather than
        // crashing.
        if (command)
            RunCommand(*command);
        QStringList texts;
        for (const ui::ShownMessage& m : messages.shown())
            texts << m.text;
        return texts;
    }

    testsupport::FrameStateScope state;
    testsupport::ProgramFolder folder;
    std::unique_ptr<TfrmData> data;
};

TEST_F(FixDepDlg, RunAndReversalReportEachResult)
{
    QString title;
    EXPECT_EQ(confirm('D', 1, &title), QStringList({QStringLiteral("本期没有要计提折旧的固定资产！")}));
    EXPECT_EQ(title, QStringLiteral("固定资产计提折旧"));
    EXPECT_EQ(confirm('U', 1, &title), QStringList({QStringLiteral("本期没有固定资产计提折旧数据！")}));
    EXPECT_EQ(title, QStringLiteral("固定资产反计提折旧"));

    data->ADOConnet.exec(QStringLiteral("INSERT INTO FixedAssets(UserCode, AbateMode, BornValue, FutuValue, "
                                        "UseMonth) VALUES ('A1', '平均年限法(一)', 12000, 600, 60)"),
                         db::Dialect::Sqlite);
    EXPECT_EQ(confirm('D', 1), QStringList({QStringLiteral("本期固定资产计提折旧成功！")}));
    // The desktop link runs the same depreciation; with one asset the two runs leave two rows for
    // period 5, and one reversal removes both.
    EXPECT_EQ(confirm('D', 1, nullptr, true), QStringList({QStringLiteral("本期固定资产计提折旧成功！")}));
    EXPECT_EQ(depreciationRows(5), 2);
    EXPECT_EQ(confirm('U', 1), QStringList({QStringLiteral("本期固定资产反计提折旧成功！")}));
    EXPECT_EQ(depreciationRows(5), 0);

    // The trigger aborts every insert into FixedDepreciate, so the run reports its error and
    // leaves no row behind.
    data->ADOConnet.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FixedDepreciate "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                         db::Dialect::Sqlite);
    EXPECT_EQ(confirm('D', 1), QStringList({QStringLiteral("计提折旧出错，请检查固定资产明细后重试！")}));
    EXPECT_EQ(depreciationRows(5), 0);
}

}  // namespace
