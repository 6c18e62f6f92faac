/*
 * Turns a desktop-page link into a run of the command table, and refuses every "@" link until the
 * account set is started.
 */
#include "frame/main_window/web_command.h"

#include "frame/core/login_state.h"
#include "frame/base/messages.h"
#include "frame/base/run_command.h"

bool DoWebCommand(const QString& URL)
{
    // The start check comes before the lookup, so a link with "@" but no known token still counts
    // as handled here.
    if (!AccountStarted && URL.contains(QLatin1Char('@'))) {
        ShowInfo(QStringLiteral("必需启用账套以后才能使用图形界面，请在文件菜单中启用账套！"));
        return true;
    }
    const TCommand* command = WebCommand(URL);
    if (!command)
        return false;
    RunCommand(*command);
    return true;
}
