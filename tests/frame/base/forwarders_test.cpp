// The forwarders pass their arguments on unchanged and return the dialog's or
// the registered service's result.

#include "frame/base/find_public.h"
#include "frame/base/forwarders.h"
#include "frame/base/grid_services.h"
#include "frame/base/window_fixture.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QDialog>
#include <QComboBox>
#include <QLineEdit>

namespace {

using Forwarders = WindowFixture;

// With no hook in ForwarderHooks yet assigned, the forwarders fall back; once each hook is
// assigned, the same calls must reach the hooks with unchanged arguments and give back exactly
// what the hooks return.
TEST_F(Forwarders, RegisteredServicesGetTheArgumentsAndGiveTheirResult)
{
    // Not registered: the windows are refused as not built; printing does nothing.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    // A bare widget serves only as the form pointer for DoPrintForm, so the print hook can check
    // that the very same address arrives.
    QWidget form;
    EXPECT_FALSE(OpenSysReset());
    EXPECT_FALSE(OpenBillSetup(200));
    EXPECT_FALSE(DoPrintForm(&form, 1, 3, QStringLiteral("进货单"), QString()));
    // The three unassigned calls raise exactly two messages, so one of them stays silent; index 1
    // is the second message shown.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("内部参数出错,请与开发商联系！"));

    QStringList calls;
    // Assigning to the members of ForwarderHooks() registers the services; each lambda appends to
    // calls by reference, so the list also records the order in which the forwarders ran.
    ForwarderHooks().ShowSysReset = [&] {
        calls << QStringLiteral("reset");
        return true;
    };
    ForwarderHooks().ShowBillSetupForm = [&](int mode) {
        calls << QStringLiteral("setup %1").arg(mode);
        return true;
    };
    ForwarderHooks().ShowPrintForm = [&](QWidget* w, int title, int action, const QString& name,
                                         const QString& chart) {
        // The bool w == &form formats as 1, and arg(name, chart) fills %4 and %5 in one call,
        // giving "print 1 1 3 进货单 1,Name,Total".
        calls << QStringLiteral("print %1 %2 %3 %4 %5").arg(w == &form).arg(title).arg(action).arg(name, chart);
        // The hook returns false so that DoPrintForm is seen to pass a failure through rather than
        // report success of its own.
        return false;
    };
    EXPECT_TRUE(OpenSysReset());
    EXPECT_TRUE(OpenBillSetup(200));
    EXPECT_FALSE(DoPrintForm(&form, 1, 3, QStringLiteral("进货单"), QStringLiteral("1,Name,Total")));
    EXPECT_EQ(calls, (QStringList{"reset", "setup 200", "print 1 1 3 进货单 1,Name,Total"}));
    // The count stays at two, so once hooks are set none of the forwarders shows a further
    // message.
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(Forwarders, DialogForwardersRunTheirDialogs)
{
    // With no handler, each dialog is closed without a choice, so each forwarder reports its
    // no-choice value: false, 0 and -1 below.
    ui::ModalDriver runner;  // every dialog is closed without a choice
    QDate start(2006, 1, 1), end(2006, 1, 31);
    EXPECT_FALSE(SelectDateRange(start, end));
    EXPECT_EQ(SelectRadio(QStringLiteral("甲\n乙"), 1), 0);
    EXPECT_EQ(SelectListItem(QStringLiteral("单据类型选择"), QStringLiteral("进货单\n销售单"), 0, QString()), -1);
    // shown() records each dialog in the order it ran, so the class names tie each forwarder to
    // the form it opened.
    ASSERT_EQ(runner.shown().size(), 3u);
    EXPECT_EQ(runner.shown()[0].className, QStringLiteral("TfrmDateForm"));
    EXPECT_EQ(runner.shown()[1].className, QStringLiteral("TfrmRadioGroupForm"));
    EXPECT_EQ(runner.shown()[2].className, QStringLiteral("TfrmListBoxForm"));
}

TEST_F(Forwarders, GridForwardersWorkOnTheGrid)
{
    addGoods(data->ADOConnet);
    db::DataSet set(data->ADOConnet);
    set.open(QStringLiteral("SELECT ID, UserCode, Name FROM Ware ORDER BY UserCode"));
    ui::DataSetSource source(&set);
    ui::DataGrid grid;
    // The fields, captions and widths are parallel comma lists; ID is hidden next, so index 1 in
    // the find dialog's column list is 商品名称 among the visible columns.
    SetGridColumns(&grid, QStringLiteral("ID,UserCode,Name"), QStringLiteral("ID,商品编号,商品名称"),
                   QStringLiteral("30,80,120"));
    grid.columns()->at(0)->setVisible(false);
    grid.setSource(&source);

    // The handler acts only on the find dialog; the filter and column-setup dialogs are closed
    // without a choice, which gives the false results checked below.
    ui::ModalDriver runner([](QDialog& dialog) {
        if (auto* find = qobject_cast<TfrmFindPublic*>(&dialog)) {
            find->edtName->setText(QStringLiteral("香蕉"));
            find->edtCaption->setCurrentIndex(1);  // 商品名称
            // bbFindClick runs the search as the find button would, moving the dataset to the row
            // whose Name is 香蕉.
            find->bbFindClick();
        }
    });
    QString text;
    int column = -1;
    // OpenFind returns false because the dialog ends without a choice, yet the text is written
    // back and the dataset stays on the found row, B01.
    EXPECT_FALSE(OpenFind(&grid, text, column));
    EXPECT_EQ(text, QStringLiteral("香蕉"));
    EXPECT_EQ(set.fieldByName(QStringLiteral("UserCode")).asString(), QStringLiteral("B01"));
    EXPECT_FALSE(OpenFilter(&grid));
    EXPECT_FALSE(OpenColSetup(QStringLiteral("商品"), &grid, 0));
    // SaveGridColWidths returns 1 without any dialog, since only three dialogs are recorded.
    EXPECT_EQ(SaveGridColWidths(QStringLiteral("商品"), &grid), 1);
    ASSERT_EQ(runner.shown().size(), 3u);
    EXPECT_EQ(runner.shown()[0].className, QStringLiteral("TfrmFindPublic"));
    EXPECT_EQ(runner.shown()[1].className, QStringLiteral("TfrmFilterPublic"));
    EXPECT_EQ(runner.shown()[2].className, QStringLiteral("TfrmColSetup"));
}

}  // namespace
