// Every window of the program opens with the focus where typing starts: in its
// first field (an edit, combo box, date, grid or tree list), never on a button
// that the first Enter would press. A window without a field may focus its button.

#include "frame/admin/backup_account_form.h"
#include "frame/admin/sql_execute_form.h"
#include "frame/admin/sys_reset_form.h"
#include "frame/admin/update_sd3000.h"
#include "frame/base/col_setup.h"
#include "frame/base/date_form.h"
#include "frame/base/dispatch.h"
#include "frame/base/expression_form.h"
#include "frame/base/filter_public.h"
#include "frame/base/find_public.h"
#include "frame/base/grid_row_edit.h"
#include "frame/base/list_box_form.h"
#include "frame/base/print_chart_setup.h"
#include "frame/base/print_form.h"
#include "frame/base/radio_group_form.h"
#include "frame/base/window_fixture.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "frame/login/account_info_form.h"
#include "frame/login/change_pass_form.h"
#include "frame/login/login_form.h"
#include "frame/login/login_from_edit.h"
#include "frame/login/login_from_pass.h"
#include "frame/login/user_limit_form.h"
#include "frame/look/about_form.h"
#include "frame/look/agent_dialog.h"
#include "frame/look/set_form_style.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/main_window/main_window.h"
#include "platform/db/data_set.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "reports/account_query.h"
#include "reports/account_voucher.h"
#include "reports/core/report_catalogue.h"
#include "reports/report_windows.h"
#include "support/first_focus.h"
#include "trading/base_info_kinds.h"
#include "trading/bill_setup_form.h"
#include "trading/core/bill_kinds.h"
#include "trading/fix_dep_dlg.h"
#include "trading/master/master_tree_list.h"
#include "trading/trading_windows.h"

#include <QAction>
#include <functional>
#include <vector>

namespace {

class FirstFocus : public GoodsGrid {
protected:
    void SetUp() override
    {
        GoodsGrid::SetUp();
        InstallFrameHooks();
        WindowRegistry().clear();
        RegisterTradingWindows(WindowRegistry());
        RegisterReportWindows(WindowRegistry());
        CurMenuState() = TMenuState::FromItemTable();
        ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('1')));  // every item of the menu
        CurUserID = 1;
        // The account path comes from the test's own connection, so any window that reads the
        // current account opens this test's database.
        CurAccountPath = data->ADOConnet.path();
        // A fixed login date makes the date defaults that windows fill in the same on every run.
        LoginDate = QDate(2006, 7, 5);
    }
};

using Shows = std::vector<std::pair<QString, std::function<void()>>>;

// Faults are collected instead of failing at the first one, so one run reports every window whose
// focus is wrong. Windows opened from inside another window are checked too, because the driver
// below sees every modal dialog.
TEST_F(FirstFocus, EveryWindowOpensWithTheFocusInItsFirstField)
{
    // Questions are declined: the last button of a box (取消, 否).
    ui::MessageDriver messages([](const ui::ShownMessage& m) { return ui::buttonCodes(m.buttons).back(); });
    // shown gathers the class name of each dialog reached. The final check compares it with the
    // expected kinds, so a window that silently failed to open is noticed.
    QStringList faults, shown;
    // This callback runs for each modal dialog. It checks the focus before acting. A dialog opened
    // from inside it, such as a list's editor or a report's date prompt, comes back through the
    // same callback, is checked and is then declined.
    ui::ModalDriver driver([&](QDialog& d) {
        shown << QLatin1String(d.metaObject()->className());
        // An empty string means the focus is where typing starts. Anything else describes the
        // misplaced focus and is kept for the final report.
        const QString fault = testsupport::firstFocusFault(d);
        if (!fault.isEmpty())
            faults << fault;
        // A master-data list and the bill layout open their editors too; a
        // report asks its dates first.
        if (auto* list = qobject_cast<TfrmMasterTreeList*>(&d); list && list->bbAdd->isEnabled())
            list->bbAdd->trigger();
        else if (auto* setup = qobject_cast<TfrmBillSetup*>(&d))
            setup->bbEditClick();
        else if (auto* dates = qobject_cast<TfrmDateForm*>(&d))
            dates->bbOkClick();
    });

    // The login table is opened so that append gives the new-set editor a fresh empty record to
    // fill.
    db::DataSet logins(data->ADOConnetLogin);
    logins.open(QStringLiteral("SELECT * FROM Login"));
    // These locals give the dialogs that write back through reference parameters somewhere to
    // write. They live until the end of the test, so the lambdas can capture them by reference.
    QString text, mode = QStringLiteral("PIC"), nameField, valueField, result;
    int column = 0, style = 0;
    QDate start(2006, 1, 1), end(2006, 1, 31);
    // Each entry pairs a label with the call that opens the window. The label shows in the failure
    // trace.
    Shows windows = {
        // login, account sets and the look
        {"chooser", [] { ShowLoginForm(QStringLiteral("OPEN")); }},
        {"new set",
         [&] {
             logins.append();
             ShowLoginFromEdit(logins);
         }},
        {"operator login", [] { ShowLoginFromPass(); }},
        {"own password", [] { ShowChangePass(1, 0); }},
        {"operator's password", [] { ShowChangePass(1, 1); }},
        {"account options", [] { ShowAccountInfo(); }},
        {"rights", [] { ShowUserLimit(); }},
        {"look", [&] { ShowSetFormStyle(mode); }},
        {"about", [] { ShowAboutForm(); }},
        {"balloon", [] { ShowAgentDialog(QStringLiteral("库存报警"), 0); }},
        // administration
        {"backup", [] { ShowBackupAccount(0); }},
        {"restore", [] { ShowBackupAccount(1); }},
        {"SQL console", [] { ShowSQLExecuteForm(); }},
        {"rebuild", [] { ShowSysReset(); }},
        {"upgrade", [] { ShowUpdateSD3000(); }},
        // the base dialogs
        {"find", [&] { ShowFindPublic(grid, text, column); }},
        {"filter", [&] { ShowFilterPublic(grid); }},
        {"column setup", [&] { ShowColSetupForm(QStringLiteral("商品"), grid, 0); }},
        {"row editor", [&] { ShowGridRowEdit(grid); }},
        {"chart setup", [&] { ShowPrintChartSetup(grid, style, nameField, valueField); }},
        {"date prompt", [&] { ShowDateForm(start, end); }},
        {"choice", [] { ShowRadioGroupForm(QStringLiteral("甲\n乙"), 2); }},
        {"kind chooser",
         [] { ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral("进货单\n销售单"), 0, QString()); }},
        {"kind chooser as a list",
         [] {
             ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral("进货单\n销售单"), 0,
                             QStringLiteral("LISTBOX"));
         }},
        {"print preview", [&] { ShowPrintForm(&window, 1, 1, QStringLiteral("商品清单"), {}); }},
        {"report designer", [&] { ShowPrintForm(&window, 1, 3, QStringLiteral("商品清单"), {}); }},
        {"formula editor", [] { EditFormula(QStringLiteral("基本工资\n奖金"), QString(), 0); }},
        // trading
        {"depreciation", [] { ShowFixDepDlg('D'); }},
        {"depreciation undone", [] { ShowFixDepDlg('U'); }},
        // vouchers
        {"voucher", [] { ShowAccountVoucher(190, 0, 0); }},
        {"voucher query", [] { ShowAccountQuery(191, 0, 0); }},
    };
    // add puts the generated entries after the fixed ones, so they run in the order they are
    // added.
    auto add = [&](const QString& what, std::function<void()> show) { windows.push_back({what, std::move(show)}); };
    // master data in upkeep (with their editors) and the batch picker
    data->ADOConnet.exec(QStringLiteral("INSERT INTO Ware (ID, UserCode, Name) VALUES (99, 'Z99', '梨')"), db::Dialect::Sqlite);
    // Code 23 gets a filter of 99, the ID of the ware inserted just above, so the batch picker has
    // a ware to show.
    std::vector<std::pair<int, QString>> lists = {{23, QStringLiteral("99")}};
    // Every simple kind from the kinds table is opened, then the fixed codes of the complex lists.
    for (const TBaseInfoKind* kind = BaseInfoKindsBegin(); kind != BaseInfoKindsEnd(); ++kind)
        lists.push_back({kind->code, QString()});
    for (int code : {41, 42, 43, 44, 45, 46, 51, 52, 57, 58})
        lists.push_back({code, QString()});
    for (const auto& [code, filter] : lists)
        add(QStringLiteral("master data %1").arg(code), [&, code, filter] { OpenBaseInfo(code, 0, filter, 0, 0, QString(), result); });
    // a new bill of every kind, stored bills posted and reversed (read only), the bill lists
    data->ADOConnet.exec(QStringLiteral("INSERT INTO BillIndex (ID, \"Mode\", \"Type\") VALUES (5, 112, 2), (6, 112, 4)"),
                         db::Dialect::Sqlite);
    // Posted rows go in BillIndex and reversed ones in ExistIndex. Each table gets a row of Type 2
    // and one of Type 4, and their IDs are the second members of the first four pairs below.
    data->ADOConnet.exec(QStringLiteral("INSERT INTO ExistIndex (ID, \"Mode\", \"Type\") VALUES (7, 123, 2), (8, 123, 4)"),
                         db::Dialect::Sqlite);
    // Each pair is a code and a bill ID. ID 0 opens a new bill, and the first four open the stored
    // rows inserted above.
    std::vector<std::pair<int, int>> bills = {{112, 5}, {112, 6}, {123, 7}, {123, 8}};
    // One new bill per kind, then the fixed list codes, each also with ID 0.
    for (const BillKind& kind : BillKinds())
        bills.push_back({kind.mode, 0});
    for (int code : {151, 156, 161, 168, 169, 182, 183, 186})
        bills.push_back({code, 0});
    for (const auto& [code, id] : bills)
        add(QStringLiteral("bill %1 #%2").arg(code).arg(id), [&, code, id] { OpenBill(code, id, false, result); });
    add(QStringLiteral("bill layout"), [] { ShowBillSetupForm(112); });  // the layout a sales bill made
    // every report
    for (int code : ReportCodes())
        add(QStringLiteral("report %1").arg(code), [code] { OpenReport(code); });

    // Windows open one at a time, in the order added. SCOPED_TRACE labels any failure raised
    // inside with the entry's name.
    for (const auto& [what, show] : windows) {
        SCOPED_TRACE(what.toStdString());
        show();
    }
    // The main window is no dialog: shown as it is at start-up.
    {
        // The main window is built on the stack and shown directly, not run modally. It is
        // destroyed at the end of this block.
        TfrmMainWindow main;
        main.show();
        shown << QLatin1String(main.metaObject()->className());
        const QString fault = testsupport::firstFocusFault(main);
        if (!fault.isEmpty())
            faults << fault;
    }
    // Every kind of window was reached, the editors through their lists.
    for (const char* window :
         {"TfrmLoginForm", "TfrmLoginFromEdit", "TfrmLoginFromPass", "TfrmChangePass", "TfrmAccountInfo",
          "TfrmUserLimit", "TfrmSetFormStyle", "TfrmAboutForm", "TfrmAgentDialog", "TfrmBackupAccount",
          "TfrmSQLExecuteForm", "TfrmSysReset", "TfrmUpdateSD3000", "TfrmFindPublic", "TfrmFilterPublic",
          "TfrmColSetup", "TfrmGridRowEdit", "TfrmPrintChartSetup", "TfrmDateForm", "TfrmRadioGroupForm",
          "TfrmListBoxForm", "TfrmExpression", "TfrmBaseInfo", "TfrmBaseInfoEdit", "TfrmBase1Info", "TfrmBase2Info",
          "TfrmBase2InfoWare", "TfrmBase2InfoUnit", "TfrmBase2InfoSubject", "TfrmBillEdit", "TfrmExistBillEdit",
          "TfrmBillQuery", "TfrmBillSetup", "TfrmBillSetupEdit", "TfrmFixDepDlg", "TfrmReadQuery",
          "TfrmAccountVoucher", "TfrmAccountQuery", "report::ReportPreview", "report::ReportDesigner"})
        EXPECT_TRUE(shown.contains(QLatin1String(window))) << window;
    // Joining the faults with newlines and comparing with "" prints every fault in one failure
    // message.
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
