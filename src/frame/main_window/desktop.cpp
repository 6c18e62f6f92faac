#include "frame/main_window/desktop.h"

#include "frame/core/login_settings.h"

#include "frame/core/app_path.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/main_window/main_window.h"
#include "frame/main_window/web_command.h"
#include "platform/os/desktop.h"
#include "platform/ui/wait_cursor.h"

#include <QAccessible>
#include <QFileInfo>
#include <QLayout>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCursor>

namespace {

// The stored desktop mode: "WWW", "PIC" or empty; any other value reads "WWW".
QString storedDesktop()
{
    const QString stored = GetLoginIni(QStringLiteral("Desktop"));
    if (stored.isEmpty() || stored == QLatin1String("PIC"))
        return stored;
    return QStringLiteral("WWW");
}

const QString kDesktopName = QStringLiteral("桌面");

void nameReachedLink(QTextBrowser* browser)
{
    const QTextCursor cursor = browser->textCursor();
    const bool onLink = cursor.hasSelection() && cursor.charFormat().isAnchor();
    const QString name = onLink ? cursor.selectedText() : kDesktopName;
    if (browser->accessibleName() == name)
        return;
    browser->setAccessibleName(name);
    QAccessibleEvent event(browser, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Moving between links with Tab is the browser's own; it tells nobody, so the
// reached link is read here.
class DesktopPageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    bool focusNextPrevChild(bool next) override
    {
        const bool moved = QTextBrowser::focusNextPrevChild(next);
        nameReachedLink(this);
        return moved;
    }
};

}  // namespace

QString DesktopPagePath() { return GetAppPath() + QStringLiteral("WinWWW/DARO.htm"); }

QTextBrowser* DesktopBrowser(TfrmMainWindow& Window)
{
    if (auto* browser = Window.pnlWWW->findChild<QTextBrowser*>(QStringLiteral("WebBrowser")))
        return browser;
    auto* browser = new DesktopPageBrowser(Window.pnlWWW);
    browser->setObjectName(QStringLiteral("WebBrowser"));
    browser->setFrameShape(QFrame::NoFrame);
    // Links never navigate by themselves: each activation goes through the
    // before-navigate handler.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    // Tab and Shift+Tab move between the links, Enter opens the one reached;
    // assistive tools read the reached link's text as the page's name.
    browser->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard | Qt::LinksAccessibleByMouse |
                                     Qt::TextSelectableByMouse);
    browser->setAccessibleName(kDesktopName);
    QObject::connect(browser, &QTextBrowser::anchorClicked, &Window,
                     [&Window](const QUrl& url) { WebBrowserBeforeNavigate2(Window, url); });
    if (Window.pnlWWW->layout())
        Window.pnlWWW->layout()->addWidget(browser);
    return browser;
}

void WebBrowserBeforeNavigate2(TfrmMainWindow& Window, const QUrl& Url)
{
    if (DoWebCommand(Url.toString()))
        return;
    QTextBrowser* browser = DesktopBrowser(Window);
    const QUrl target = browser->source().resolved(Url);
    if (target.isLocalFile() && QFileInfo(target.toLocalFile()).isFile())
        browser->setSource(target);
    else if (!target.isLocalFile())
        os::openDocument(target.toString());
}

void ShowDesktop(TfrmMainWindow& Window)
{
    if (IsDebugMode()) {
        Window.pnlPic->hide();
        Window.pnlWWW->hide();
        return;
    }
    ui::WaitCursor wait;
    QString& mode = Window.DesktopMode;
    if (mode.isEmpty()) {
        mode = storedDesktop();
        const QString page = DesktopPagePath();
        if (QFileInfo(page).isFile())
            DesktopBrowser(Window)->setSource(QUrl::fromLocalFile(page));
        else
            mode = QStringLiteral("PIC");
    }
    if (mode.isEmpty()) {
        // First run with the page: the web desktop, remembered.
        mode = QStringLiteral("WWW");
        SetLoginIni(QStringLiteral("Desktop"), mode);
    }
    // A missing page gives the picture for this run, whatever the mode says.
    if (mode == QLatin1String("PIC") || !QFileInfo(DesktopPagePath()).isFile()) {
        Window.ShowDesktopPicture();
        return;
    }
    // "WWW": the page shows.
    Window.pnlPic->hide();
    Window.pnlWWW->show();
    Window.pnlDesktop->setCurrentWidget(Window.pnlWWW);
}
