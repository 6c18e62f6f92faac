#pragma once

#include <QString>

class QTextBrowser;
class QUrl;
class TfrmMainWindow;

// The desktop of the main window: the local web page "WinWWW/DARO.htm" of the
// program folder, a graphical menu whose links carry commands, or the picture.
// Registered as the main window's desktop hook.

// Decides and shows the desktop. With "Debug.ini" both panels are hidden. In
// the first call of a run the mode comes from the login setting "Desktop" (a
// value other than "WWW" or "PIC" reads "WWW") and the page is loaded; a
// missing page gives the picture for this run without changing the setting;
// the first run with the page stores "Desktop" = "WWW".
void ShowDesktop(TfrmMainWindow& Window);

// The browser of the web desktop, made in the web panel on first use. Only a
// link the user activates reaches DoWebCommand, never the program's own
// loading of the page.
QTextBrowser* DesktopBrowser(TfrmMainWindow& Window);

// The page's path: program folder + "WinWWW/DARO.htm".
QString DesktopPagePath();

// A link activated on the desktop page (the browser's before-navigate event):
// runs its command; a link that was not a command is followed (a local page in
// the browser, anything else with the desktop's handler).
void WebBrowserBeforeNavigate2(TfrmMainWindow& Window, const QUrl& Url);
