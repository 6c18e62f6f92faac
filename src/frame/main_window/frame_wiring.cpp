/*
 * Connects, once, the hook slots and command-table actions through which lower layers of the frame
 * reach windows and services they cannot include: the data module, base windows, list windows, the
 * main window and the command table. Each statement assigns or binds a slot, so a later call
 * replaces the earlier targets rather than adding new ones. Nothing here runs a window; the
 * targets run later, when the owning code fires a hook or an action.
 */
#include "frame/main_window/frame_wiring.h"

#include "frame/look/about_form.h"
#include "frame/login/account_info_form.h"
#include "frame/login/account_start.h"
#include "frame/admin/admin_hooks.h"
#include "frame/look/agent_dialog.h"
#include "frame/base/base_form.h"
#include "frame/login/change_pass_form.h"
#include "frame/base/convert_form_text.h"
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/main_window/desktop.h"
#include "frame/base/forwarders.h"
#include "frame/base/list_form.h"
#include "frame/main_window/main_window.h"
#include "frame/main_window/main_window_hooks.h"
#include "frame/base/messages.h"
#include "frame/base/print_form.h"
#include "frame/base/run_command.h"
#include "frame/look/set_form_style.h"
#include "frame/look/skins.h"
#include "frame/look/splash_form.h"
#include "frame/look/startup_alerts.h"
#include "frame/look/sys_style.h"
#include "frame/login/user_limit_form.h"
#include "platform/report/report_charts.h"

void InstallFrameHooks()
{
    Tfrm_Splash::InstallDataModuleHooks();
    TfrmData::hooks().loadSysStyle = LoadSysStyle;
    TfrmBaseForm::skinFormHook() = SkinForm;
    TfrmBaseForm::convertFormTextHook() = [](QWidget* form) { ConvertFormText(form); };
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    report::installChartPainter();
    ShowAgentDialogHook = ShowAgentDialog;

    TMainWindowHooks& main = MainWindowHooks();
    // Once this slot is filled, TfrmMainWindow::ShowDesktop hands over to the web desktop in
    // desktop.cpp; without it the main window always falls back to the picture.
    main.ShowDesktop = [](TfrmMainWindow& window) { ShowDesktop(window); };
    main.ShowSetFormStyle = ShowSetFormStyle;
    main.ShowStartupAlerts = ShowStartupAlerts;

    // The actions of windows in the frame. Depreciation is bound by trading
    // at start-up.
    TCommandActions& actions = CommandActions();
    // Each action receives an int; every binding here ignores it except BillSetup, which passes it
    // on to OpenBillSetup as the mode.
    actions.bind(TAction::AccountInfo, [](int) { ShowAccountInfo(); });
    actions.bind(TAction::StartAccountSet, [](int) { StartAccountSet(true); });
    actions.bind(TAction::About, [](int) { ShowAboutForm(); });
    actions.bind(TAction::UserLimit, [](int) { ShowUserLimit(); });
    actions.bind(TAction::ChangePassword, [](int) { ShowChangePass(CurUserID, 0); });
    actions.bind(TAction::SysReset, [](int) { OpenSysReset(); });
    InstallAdminHooks();  // backup, compaction, the rebuild, the SQL console, the importer
    actions.bind(TAction::BillSetup, [](int mode) { OpenBillSetup(mode); });
    actions.bind(TAction::SwitchBig5, [](int) {
        // The main window is closed only when the switch reports true and a main window exists;
        // frmMainWindow is null before one is made and after the current one is destroyed.
        if (SwitchBig5Mode() && frmMainWindow)
            frmMainWindow->close();
    });
}
