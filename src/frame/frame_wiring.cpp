/*
 * Connects the frame's windows to the hooks and command actions that other frame code calls, so
 * those callers reach the windows without including them. InstallFrameHooks fills the data-module,
 * form, printing, chart, agent and main-window hooks and binds the frame's actions. It has to run
 * before anything reads those hooks or triggers one of the actions.
 */
#include "frame/frame_wiring.h"

#include "frame/about_form.h"
#include "frame/account_info_form.h"
#include "frame/account_start.h"
#include "frame/admin/admin_hooks.h"
#include "frame/agent_dialog.h"
#include "frame/base_form.h"
#include "frame/change_pass_form.h"
#include "frame/convert_form_text.h"
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/desktop.h"
#include "frame/forwarders.h"
#include "frame/list_form.h"
#include "frame/main_window.h"
#include "frame/main_window_hooks.h"
#include "frame/messages.h"
#include "frame/print_form.h"
#include "frame/run_command.h"
#include "frame/set_form_style.h"
#include "frame/skins.h"
#include "frame/splash_form.h"
#include "frame/startup_alerts.h"
#include "frame/sys_style.h"
#include "frame/user_limit_form.h"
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
    main.ShowDesktop = [](TfrmMainWindow& window) { ShowDesktop(window); };
    main.ShowSetFormStyle = ShowSetFormStyle;
    main.ShowStartupAlerts = ShowStartupAlerts;

    // The actions of windows in the frame. Depreciation is bound by trading
    // at start-up.
    TCommandActions& actions = CommandActions();
    actions.bind(TAction::AccountInfo, [](int) { ShowAccountInfo(); });
    actions.bind(TAction::StartAccountSet, [](int) { StartAccountSet(true); });
    actions.bind(TAction::About, [](int) { ShowAboutForm(); });
    actions.bind(TAction::UserLimit, [](int) { ShowUserLimit(); });
    // CurUserID is read inside the lambda, so the password dialog opens for whichever operator is
    // logged in when the action runs.
    actions.bind(TAction::ChangePassword, [](int) { ShowChangePass(CurUserID, 0); });
    actions.bind(TAction::SysReset, [](int) { OpenSysReset(); });
    InstallAdminHooks();  // backup, compaction, the rebuild, the SQL console, the importer
    // Only this action passes its int argument on; the other bound actions ignore theirs.
    actions.bind(TAction::BillSetup, [](int mode) { OpenBillSetup(mode); });
    actions.bind(TAction::SwitchBig5, [](int) {
        // The main window is closed only when the switch reports success and a main window exists.
        if (SwitchBig5Mode() && frmMainWindow)
            frmMainWindow->close();
    });
}
