// Column setup: the stored layout of a window's grid in table ColSetup.

#include "frame/base/col_setup.h"
#include "frame/base/window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/other_program.h"

#include <QElapsedTimer>

class ColSetup : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        owner.setObjectName(QStringLiteral("gridMain"));
        build(columns);
    }
    // The window's freshly built grid: ID hidden, then three columns.
    void build(ui::GridColumns& c, bool withMemo = false)
    {
        c.clear();
        c.add(QStringLiteral("ID"))->setVisible(false);
        c.add(QStringLiteral("UserCode"))->setCaption(QStringLiteral("商品编号"));
        c.add(QStringLiteral("Name"))->setCaption(QStringLiteral("商品名称"));
        c.add(QStringLiteral("Price"))->setCaption(QStringLiteral("单价"));
        if (withMemo)
            c.add(QStringLiteral("Memo"))->setCaption(QStringLiteral("备注"));
        for (ui::GridColumn* col : c.all())
            col->setWidth(70);
    }
    QStringList layout() const
    {
        QStringList list;
        for (const ui::GridColumn* c : columns.all())
            list << QStringLiteral("%1:%2:%3:%4").arg(c->fieldName(), c->caption()).arg(c->width()).arg(c->isVisible());
        return list;
    }
    QString stored(const QString& sql)
    {
        QStringList rows;
        db::Statement st = data->ADOConnet.prepare(sql, db::Dialect::Sqlite);
        while (st.step())
            rows << st.value(0).toString();
        return rows.join(QLatin1Char(' '));
    }
    // Runs the dialog on the grid with a handler.
    void dialog(const std::function<void(TfrmColSetup&)>& handler)
    {
        ui::ModalDriver runner([&](QDialog& d) { handler(static_cast<TfrmColSetup&>(d)); });
        ShowColSetupForm(caption, &columns, 0);
    }

    const QString caption = QStringLiteral("商品'明细");  // a quote keeps the layout
    QObject owner;
    ui::GridColumns columns{&owner};
};

TEST_F(ColSetup, FirstApplyCreatesTheRowsAndDialogEditsApplyOnOk)
{
    EXPECT_FALSE(ShowColSetupForm(caption, &columns, 1));
    EXPECT_EQ(stored(QStringLiteral("SELECT FieldName||'/'||SysName||'/'||UserName||'/'||Width||'/'||Visible||'/'||"
                                    "ColOrder FROM ColSetup WHERE Caption='商品''明细' ORDER BY ColOrder")),
              QStringLiteral("UserCode/商品编号/商品编号/70/1/1 Name/商品名称/商品名称/70/1/2 Price/单价/单价/70/1/3"));
    EXPECT_EQ(layout(), (QStringList{"ID::70:0", "UserCode:商品编号:70:1", "Name:商品名称:70:1", "Price:单价:70:1"}));

    // Rename, hide, move 单价 up: 确 定 applies it to the grid at once.
    dialog([](TfrmColSetup& f) {
        f.DataSet->setRecNo(1);
        f.DataSet->edit();
        f.DataSet->fieldByName(QStringLiteral("UserName")).setValue(QStringLiteral("编号"));
        f.DataSet->post();
        f.DataSet->setRecNo(2);
        f.DataSet->edit();
        f.DataSet->fieldByName(QStringLiteral("Visible")).setValue(-1);
        f.DataSet->post();
        f.DataSet->setRecNo(3);
        f.sbUpClick();
        EXPECT_EQ(f.DataSet->recNo(), 2);
        EXPECT_EQ(f.DataSet->fieldByName(QStringLiteral("FieldName")).asString(), QStringLiteral("Price"));
        ui::clickButton(&f, QStringLiteral("确  定"));
    });
    EXPECT_EQ(layout(), (QStringList{"ID::70:0", "UserCode:编号:70:1", "Price:单价:70:1", "Name:商品名称:70:0"}));

    // A fresh grid of the same window gets the stored layout; Visible 0 still shows.
    data->ADOConnet.exec(QStringLiteral("UPDATE ColSetup SET Visible=0 WHERE FieldName='Name'"), db::Dialect::Sqlite);
    build(columns);
    ShowColSetupForm(caption, &columns, 1);
    EXPECT_EQ(layout(), (QStringList{"ID::70:0", "UserCode:编号:70:1", "Price:单价:70:1", "Name:商品名称:70:1"}));

    // Widths dragged by the user are stored at close; fields without a row change nothing.
    columns.at(2)->setWidth(99);
    EXPECT_EQ(SaveColSetupWidths(caption, &columns), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT Width FROM ColSetup WHERE FieldName='Price'")), QStringLiteral("99"));
}

// Widths stored at close while another program writes longer than the busy
// timeout: nothing is thrown, the call does not wait for the other program,
// and the old widths stay until a later close stores them.
TEST_F(ColSetup, WidthsStoredWhileAnotherProgramWritesKeepTheOldOnesWithoutWaiting)
{
    ShowColSetupForm(caption, &columns, 1);
    columns.at(2)->setWidth(99);
    {
        testsupport::OtherProgram writer({"write", data->ADOConnet.path(), "3000"});
        ASSERT_EQ(writer.line(), "locked");
        QElapsedTimer clock;
        clock.start();
        EXPECT_NO_THROW(EXPECT_EQ(SaveColSetupWidths(caption, &columns), 1));
        EXPECT_LT(clock.elapsed(), 1000);  // the busy timeout is 2 s
        EXPECT_EQ(writer.line(), "ready");
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT Width FROM ColSetup WHERE FieldName='Name'")), QStringLiteral("70"));
    SaveColSetupWidths(caption, &columns);
    EXPECT_EQ(stored(QStringLiteral("SELECT Width FROM ColSetup WHERE FieldName='Name'")), QStringLiteral("99"));
}

TEST_F(ColSetup, MovesAreStoredAtOnceCancelDropsTheRestAndEdgesChangeNothing)
{
    ShowColSetupForm(caption, &columns, 1);
    dialog([](TfrmColSetup& f) {
        // The dialog's grid shows the stored rows.
        ASSERT_EQ(f.gridMain->model()->rowCount(), 3);
        EXPECT_EQ(f.gridMain->cellText(1, 0), QStringLiteral("商品名称"));
        EXPECT_TRUE(f.gridMain->columns()->at(0)->isReadOnly());
        EXPECT_TRUE(f.gridMain->columns()->at(2)->isChecked(1));
        EXPECT_FALSE(f.gridMain->columns()->at(2)->isChecked(-1));
        f.DataSet->first();
        f.sbUpClick();  // first row: nothing
        f.DataSet->last();
        f.sbDownClick();  // last row: nothing
        EXPECT_EQ(f.DataSet->recNo(), 3);
        f.DataSet->first();
        f.DataSet->edit();
        f.DataSet->fieldByName(QStringLiteral("UserName")).setValue(QStringLiteral("代码"));
        f.DataSet->post();
        f.sbDownClick();  // stores the rename too
        f.DataSet->last();
        f.DataSet->edit();
        f.DataSet->fieldByName(QStringLiteral("UserName")).setValue(QStringLiteral("丢弃"));
        f.DataSet->post();
        ui::clickButton(&f, QStringLiteral("取  消"));
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT UserName FROM ColSetup ORDER BY ColOrder")),
              QStringLiteral("商品名称 代码 单价"));
}

TEST_F(ColSetup, RevertAndRebuildOnACountMismatch)
{
    ShowColSetupForm(caption, &columns, 1);
    data->ADOConnet.exec(QStringLiteral("UPDATE ColSetup SET UserName='旧名'"), db::Dialect::Sqlite);
    // The grid gained a column: the stored layout is replaced by the grid's.
    build(columns, true);
    ShowColSetupForm(caption, &columns, 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT UserName FROM ColSetup ORDER BY ColOrder")),
              QStringLiteral("商品编号 商品名称 单价 备注"));

    // 恢复所用改变, confirmed: the rows go, the open grid keeps its look.
    columns.at(1)->setCaption(QStringLiteral("自定"));
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    dialog([](TfrmColSetup& f) { f.sbRevertClick(); });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("你确定要恢复所有改变,回到原始设置吗?？"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ColSetup")), QStringLiteral("0"));
    EXPECT_EQ(columns.at(1)->caption(), QStringLiteral("自定"));
}

TEST_F(ColSetup, ShowAllAndRestoreNamesWaitForOk)
{
    ShowColSetupForm(caption, &columns, 1);
    data->ADOConnet.exec(QStringLiteral("UPDATE ColSetup SET UserName='x', Visible=-1"), db::Dialect::Sqlite);
    dialog([](TfrmColSetup& f) {
        f.DataSet->setRecNo(2);
        f.sbVisibleClick();
        f.sbUnNameClick();
        EXPECT_EQ(f.DataSet->recNo(), 2);
        ui::clickButton(&f, QStringLiteral("取  消"));
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT UserName||Visible FROM ColSetup ORDER BY ColOrder")),
              QStringLiteral("x-1 x-1 x-1"));
    dialog([](TfrmColSetup& f) {
        f.sbVisibleClick();
        f.sbUnNameClick();
        ui::clickButton(&f, QStringLiteral("确  定"));
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT UserName||Visible FROM ColSetup ORDER BY ColOrder")),
              QStringLiteral("商品编号1 商品名称1 单价1"));
}
