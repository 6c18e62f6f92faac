#pragma once

// Saves every global of the frame and every registry a test may change, and
// puts them back when the scope ends: the core's state (support/core_state.h),
// the balloon switches, the hooks of the base and list windows, the file
// dialogs, the message balloon, the forwarders and the main window, the window
// registry, the command actions, the main bar manager and the program
// arguments. A test or fixture holds one for its whole run (declare it before
// the objects that use the hooks, so it is restored after them).

#include "frame/base/base_form.h"
#include "frame/base/forwarders.h"
#include "frame/base/list_form.h"
#include "frame/login/login_form.h"
#include "frame/login/login_from_edit.h"
#include "frame/main_window/main_menu_bars.h"
#include "frame/main_window/main_window.h"
#include "frame/main_window/main_window_hooks.h"
#include "frame/base/messages.h"
#include "frame/base/run_command.h"
#include "frame/core/window_registry.h"
#include "support/core_state.h"

#include <tuple>

namespace testsupport {

class FrameStateScope {
public:
    FrameStateScope() = default;
    FrameStateScope(const FrameStateScope&) = delete;
    FrameStateScope& operator=(const FrameStateScope&) = delete;
    ~FrameStateScope() { restore(); }

    // Puts the saved state back now (the destructor does it again).
    void restore() const
    {
        m_core.restore();
        std::tie(AgentFlag, UseAgentMsg, CmdLineUsed) = m_switches;
        ShowAgentDialogHook = m_agentDialog;
        TfrmBaseForm::skinFormHook() = m_skinForm;
        TfrmBaseForm::convertFormTextHook() = m_convertFormText;
        TfrmLoginForm::openFileDialogHook() = m_openFile;
        TfrmLoginFromEdit::saveFileDialogHook() = m_saveFile;
        ForwarderHooks() = m_forwarders;
        MainWindowHooks() = m_mainWindow;
        WindowRegistry() = m_windows;
        CommandActions() = m_actions;
        SetMainBarManager(m_bars);
        ProgramArguments() = m_arguments;
    }

private:
    CoreStateScope m_core;
    std::tuple<bool, bool, bool> m_switches{AgentFlag, UseAgentMsg, CmdLineUsed};
    std::function<int(const QString&, int)> m_agentDialog = ShowAgentDialogHook;
    std::function<void(QWidget*)> m_skinForm = TfrmBaseForm::skinFormHook();
    std::function<void(QWidget*)> m_convertFormText = TfrmBaseForm::convertFormTextHook();
    std::function<QString(QWidget*, const QString&)> m_openFile = TfrmLoginForm::openFileDialogHook();
    std::function<QString(QWidget*, const QString&)> m_saveFile = TfrmLoginFromEdit::saveFileDialogHook();
    TForwarderHooks m_forwarders = ForwarderHooks();
    TMainWindowHooks m_mainWindow = MainWindowHooks();
    TWindowRegistry m_windows = WindowRegistry();
    TCommandActions m_actions = CommandActions();
    ui::BarManager* m_bars = MainBarManager();
    QStringList m_arguments = ProgramArguments();
};

}  // namespace testsupport
