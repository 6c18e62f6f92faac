#pragma once

#include <QString>

class TfrmMainWindow;

// Runs the command of a desktop-page link: before the account set is started
// any link with "@" only shows "必需启用账套以后才能使用图形界面，请在文件菜单中启用账套！";
// else the first command token the URL contains (case-sensitive, in the fixed
// order, so "@BASE_WARE_SORT" wins over "@BASE_WARE") opens its window through
// the dispatchers and their right checks. True when the link was handled
// (the browser does not follow it), false when it holds no command.
bool DoWebCommand(TfrmMainWindow& Window, const QString& URL);
