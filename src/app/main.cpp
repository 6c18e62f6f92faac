// Qarvelo进销存: start-up. The splash window shows while the data module opens
// and upgrades the login database and the main window is made; the first
// login runs from the main window once it is on screen. The first argument
// that is not an option names an account-set file; unknown options are ignored.
#include "frame/core/data_module.h"
#include "frame/forwarders.h"
#include "frame/list_form.h"
#include "frame/main_window.h"
#include "frame/main_window_hooks.h"
#include "frame/set_data_server.h"
#include "frame/splash_form.h"
#include "frame/sys_style.h"
#include "platform/ui/fonts.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <memory>

namespace {

// What start-up registers with the frame: the splash's upgrade message, the
// standard error box and the print service of the list windows.
void registerServices()
{
    Tfrm_Splash::InstallDataModuleHooks();
    TfrmListForm::printFormHook() = DoPrintForm;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarvelo进销存"));
    ui::installFontSubstitutions();
    InstallLookAndFeelHooks();
    registerServices();

    auto splash = std::make_unique<Tfrm_Splash>();
    splash->ShowNow();
    QThread::msleep(100);

    // The data module first: the login database is open and upgraded before
    // anything else exists.
    auto data = std::make_unique<TfrmData>();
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
