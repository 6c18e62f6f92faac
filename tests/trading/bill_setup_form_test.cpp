// The bill layout window and its edit dialog, as a user drives them.
#include "frame/base/forwarders.h"
#include "frame/base/window_fixture.h"
#include "trading/bill_setup_edit.h"
#include "trading/bill_setup_form.h"
#include "trading/core/bill_setup_defaults.h"
#include "trading/trading_windows.h"
#include "frame/core/window_registry.h"

#include "platform/ui/data_aware_edits.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Reads the Field column of every record of dstMain in row order; the column index is looked up by
// name on each row, so the result follows whichever kind the form currently shows.
QStringList listedFields(const TfrmBillSetup& f)
{
    QStringList fields;
    for (int row = 0; row < f.dstMain->recordCount(); ++row)
        fields << f.dstMain->textAt(row, f.dstMain->fieldByName("Field").index());
    return fields;
}

// Selects the one top-level tree item whose text matches exactly, which switches the form to that
// kind (CurMode changes with it). Because the assertion sits in a void helper, a miss ends only
// this helper, not the calling test.
void focusKind(TfrmBillSetup& f, const QString& name)
{
    const auto found = f.tvLeft->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    f.tvLeft->setCurrentItem(found.first());
}

}  // namespace

class BillSetupWindow : public WindowFixture {
protected:
    // Runs the query on the fixture's connection and joins the first column of every row with
    // single spaces, e.g. rows "101:12" and "102:12" give "101:12 102:12".
    QString stored(const QString& sql)
    {
        QStringList out;
        db::Statement s = data->ADOConnet.prepare(sql, db::Dialect::Sqlite);
        while (s.step())
            out << s.value(0).toString();
        return out.join(' ');
    }
};

TEST_F(BillSetupWindow, AllKindsListsTheTreeAndWritesDefaultsWhenAKindIsChosen)
{
    // The registry is emptied and refilled so OpenBillSetup resolves to the trading windows only.
    WindowRegistry().clear();
    RegisterTradingWindows(WindowRegistry());
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillSetup&>(d);
        EXPECT_EQ(f.windowTitle(), "单据格式配置");
        ASSERT_EQ(f.tvLeft->topLevelItemCount(), 22);
        EXPECT_EQ(f.tvLeft->topLevelItem(0)->text(0), "进货订单");
        EXPECT_EQ(f.tvLeft->topLevelItem(19)->text(0), "仓库调拨");
        EXPECT_EQ(f.tvLeft->topLevelItem(20)->text(0), "组装与拆卸");
        EXPECT_EQ(f.tvLeft->topLevelItem(21)->text(0), "库存变动");
        EXPECT_TRUE(f.bbInit->isVisible());
        // the first kind is shown, without its internal column
        EXPECT_EQ(f.CurMode, 101);
        EXPECT_EQ(listedFields(f).first(), "WareCode");
        // 11 listed against the 12 rows stored for kind 101 below, since one internal column is
        // kept out of the grid.
        EXPECT_EQ(listedFields(f).size(), 11);

        focusKind(f, "进货单");
        EXPECT_EQ(f.CurMode, 102);
        EXPECT_FALSE(listedFields(f).contains("UnNumber"));
        EXPECT_EQ(listedFields(f).size(), 10);
        ui::clickButton(&f, "确 定");
    });
    // False although OK was clicked: choosing kinds alone does not make the result true.
    EXPECT_FALSE(OpenBillSetup(200));
    EXPECT_EQ(stored("SELECT \"Mode\" || ':' || count(*) FROM BillSetup GROUP BY \"Mode\" ORDER BY \"Mode\""),
              "101:12 102:12");
    ASSERT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(driver.shown().front().className, "TfrmBillSetup");
}

// The heading stands out from the window's font, which is sized in pixels
// (12), by 6 points: 8 pixels on the screen.
TEST_F(BillSetupWindow, HeadingIsSixPointsLargerThanTheWindowsFont)
{
    for (int code : {200, 112}) {
        SCOPED_TRACE(code);
        TfrmBillSetup f(code);
        EXPECT_EQ(QFontInfo(f.font()).pixelSize(), 12);
        EXPECT_EQ(QFontInfo(f.Label1->font()).pixelSize(), 20);
        EXPECT_TRUE(f.Label1->font().bold());
    }
}

TEST_F(BillSetupWindow, EditDialogRenamesAndOnlyItMakesTheResultTrue)
{
    // Defaults are written first, so the grid edits an existing stored row of kind 121.
    InitBillSetup(121);
    // The grid's check alone changes the row but not the result.
    {
        ui::ModalDriver driver([&](QDialog& d) {
            auto& f = static_cast<TfrmBillSetup&>(d);
            // Opened for a single kind, the form hides the kind tree and the reset button.
            EXPECT_FALSE(f.tvLeft->isVisibleTo(&f));
            EXPECT_FALSE(f.bbInit->isVisibleTo(&f));
            f.dstMain->locate("Field", "Model");
            f.dstMain->edit();
            f.dstMain->fieldByName("Display").setValue(false);
            ui::clickButton(&f, "确 定");
        });
        // Only the grid changed, so the result stays false while the Display change is still
        // stored.
        EXPECT_FALSE(ShowBillSetupForm(121));
    }
    EXPECT_EQ(stored("SELECT \"Display\" FROM BillSetup WHERE \"Mode\" = 121 AND Field = 'Model'"), "0");

    // The edit dialog: OK on 商品编号 (whose visibility is fixed), Cancel on 备注.
    bool cancelled = false;
    // Tells apart the two openings of the edit dialog, which come in the order of the two
    // bbEditClick calls.
    bool first = true;
    ui::ModalDriver driver([&](QDialog& d) {
        // The driver is called for the nested edit dialogs too; qobject_cast sends those to this
        // branch and everything else to the main form below.
        if (auto* edit = qobject_cast<TfrmBillSetupEdit*>(&d)) {
            if (first) {
                first = false;
                EXPECT_FALSE(edit->edtDisplay->isEnabled());
                EXPECT_FALSE(edit->dxDBEdit1->isEnabled());
                EXPECT_EQ(edit->dxDBEdit1->text(), "商品编号");
                EXPECT_EQ(edit->dxDBEdit2->accessibleName(), "自定义名称");
                edit->dxDBEdit2->setText("货号");
                emit edit->dxDBEdit2->textEdited("货号");
                ui::clickButton(edit, "确 定");
            } else {
                EXPECT_TRUE(edit->edtDisplay->isEnabled());
                edit->dxDBEdit2->setText("不存");
                emit edit->dxDBEdit2->textEdited("不存");
                cancelled = true;
                ui::clickButton(edit, "取 消");
            }
            return;
        }
        auto& f = static_cast<TfrmBillSetup&>(d);
        EXPECT_TRUE(f.dstMain->locate("Field", "WareCode"));
        // bbEditClick edits the current record, so each locate must come before its click.
        f.bbEditClick();
        EXPECT_TRUE(f.dstMain->locate("Field", "Memo"));
        f.bbEditClick();
        ui::clickButton(&f, "确 定");
    });
    // True because the first edit dialog was accepted.
    EXPECT_TRUE(ShowBillSetupForm(121));
    EXPECT_TRUE(cancelled);
    // Only WareCode carries a custom name: Memo's typed text was cancelled and never stored.
    EXPECT_EQ(stored("SELECT Field || '=' || CustomName FROM BillSetup WHERE CustomName <> '' ORDER BY ID"),
              "WareCode=货号");
}

TEST_F(BillSetupWindow, ResetRestoresEveryKindsDefaults)
{
    // Three kinds are seeded, then every stored row is renamed and hidden so the reset has
    // something to undo.
    for (int mode : {102, 131, 140})
        InitBillSetup(mode);
    data->ADOConnet.exec("UPDATE BillSetup SET CustomName = '改', \"Display\" = 0", db::Dialect::Sqlite);
    // Answers the reset confirmation with OK; the success notice shown afterwards is then checked.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillSetup&>(d);
        focusKind(f, "进货单");
        ui::clickButton(&f, "初始配置");
        EXPECT_EQ(listedFields(f).size(), 10);
        ui::clickButton(&f, "确 定");
    });
    ShowBillSetupForm(200);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().front().text, "成功初始化单据配置，单据配置已回到系统默认配置！");
    // the current kind is written again; the others when they are next needed
    EXPECT_EQ(stored("SELECT DISTINCT \"Mode\" FROM BillSetup ORDER BY \"Mode\""), "102");
    EXPECT_EQ(stored("SELECT count(*) FROM BillSetup WHERE CustomName <> ''"), "0");
    EXPECT_EQ(stored("SELECT \"Display\" FROM BillSetup WHERE \"Mode\" = 102 AND Field = 'Memo'"), "1");
}
