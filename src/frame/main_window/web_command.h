#pragma once

#include <QString>

// Runs the command of a desktop-page link: before the account set is started
// any link with "@" only shows "必需启用账套以后才能使用图形界面，请在文件菜单中启用账套！";
// else the first command token the URL contains (frame/core/commands.h) runs
// through the command table, with the same right checks as the menu. True
// when the link was handled (the browser does not follow it), false when it
// holds no command.
bool DoWebCommand(const QString& URL);
