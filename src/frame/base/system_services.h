#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

class QObject;
class QWidget;

// The folder "System" of the program folder, with a trailing "/", created when
// missing (what the system kept in the Windows system folder lives there).
QString GetSysDir();

// Deletes the folder Path and everything in it, silently. True on success;
// False on any failure and for any path not strictly inside the program folder.
bool DeleteFolder(const QString& Path);

// Opens the help file File (HTML) in the program's own help window, above
// Window's window. Command 0 shows the file at its top, the only command
// supported; other commands do nothing and give 0. Gives 1 when the help was
// shown. Data is not used here. A missing or unreadable file raises
// "HHCtrl.OCX 没有安装!\r 不能使用HTML帮助!" (std::runtime_error, UTF-8), for
// the standard error box.
int HtmlHelp(QWidget* Window, const QString& File, int Command, quintptr Data);

// HtmlHelp(the active window, File, 0, 0).
int ShowHelpFile(const QString& File);
int ShowHelp(const QString& File);

// Starts the desktop's calculator, or leaves the one started before open;
// when there is none, ShowMsg("执行Windows计算器出错。", "提示", 16).
void RunCalculator();

// Starts the program ExePath again with this run's arguments. The caller ends
// the running instance. False when it could not be started.
bool RestartApp(const QString& ExePath = QCoreApplication::applicationFilePath());

// Opens a file or a link with the desktop's handler. On failure ShowInfo of
// "错误:没有找到文件" (missing file), "错误: 目录错误" (missing folder) or
// "执行" + Target + "出错！" (no handler, or it failed), and False.
bool ShellOpen(const QString& Target);

// Sends a message to Window at once (ui::WindowMessageEvent) and returns the
// answer the window stored; 0 when it answered nothing.
qintptr SendMsg(QObject* Window, int Message, qintptr WParam, qintptr LParam);
