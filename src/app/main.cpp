// Qarvelo进销存: start-up. The splash window shows while the data module opens
// and upgrades the login database and the main window is made; the first
// login runs from the main window once it is on screen. The first argument
// that is not an option names an account-set file; unknown options are ignored.
#include "frame/core/data_module.h"
#include "frame/core/interface_state.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/main_window/main_window.h"
#include "frame/login/set_data_server.h"
#include "frame/look/splash_form.h"
#include "frame/core/window_registry.h"
#include "frame/base/run_command.h"
#include "platform/ui/fonts.h"
#include "platform/ui/qt_translations.h"
#include "reports/report_windows.h"
#include "trading/fixed_asset_windows.h"
#include "trading/trading_windows.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarvelo进销存"));
    ui::installFontSubstitutions();
    // The libraries are static: each registers its windows here, not from a
    // static initialiser.
    InstallFrameHooks();
    RegisterTradingWindows(WindowRegistry());
    RegisterReportWindows(WindowRegistry());
    RegisterFixedAssetActions(CommandActions());

    auto splash = std::make_unique<Tfrm_Splash>();
    splash->ShowNow();
    QThread::msleep(100);

    // The data module first: the login database is open and upgraded before
    // anything else exists.
    auto data = std::make_unique<TfrmData>();
    // Qt's own dialogs (files, printing, standard buttons) speak Chinese, in
    // the characters the look read from the login database chose. The data
    // module's own messages carry Chinese buttons already.
    ui::installQtTranslations(Big5Mode == 1);
    auto mainWindow = std::make_unique<TfrmMainWindow>();
    auto setDataServer = std::make_unique<TfrmSetDataServer>(mainWindow.get());

    splash.reset();

    // The screen's size first: a desktop without a window manager does not maximise.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow->setGeometry(screen->availableGeometry());
    mainWindow->showMaximized();
    const int result = QApplication::exec();
    setDataServer.reset();
    mainWindow.reset();
    data.reset();
    return result;
}
