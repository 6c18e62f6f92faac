#pragma once

#include <QString>
#include <functional>

class TfrmMainWindow;

// What the main window calls but does not own: the desktop page, the
// look-and-feel dialog and the start-up alerts live in files that build on the
// main window, so the start-up wiring (frame/main_window/frame_wiring.h) fills these.
// The commands of other windows go through the command table instead
// (frame/base/run_command.h).
struct TMainWindowHooks {
    // A replacement of the login ("OPEN", "NEW", "PASS"); when empty the main
    // window calls ReLogin.
    std::function<bool(const QString& Mode)> ReLogin;
    // The look-and-feel dialog; may change the desktop mode; true when confirmed.
    std::function<bool(QString& DesktopMode)> ShowSetFormStyle;
    // After the first login.
    std::function<void()> ShowStartupAlerts;
    // Decides and shows the desktop (web page or picture); without it the
    // main window shows the picture.
    std::function<void(TfrmMainWindow&)> ShowDesktop;
};

TMainWindowHooks& MainWindowHooks();
