/*
 * Thin wrappers that send desktop services (system folder, folder deletion, help window,
 * calculator, restart, opening documents, window messages) to the os and ui platform layers,
 * adding the program's messages on failure. HtmlHelp carries the help path: ShowHelpFile and
 * ShowHelp both reach it with the active window and command 0.
 */
#include "frame/base/system_services.h"

#include "frame/base/convert_form_text.h"
#include "frame/base/messages.h"
#include "platform/os/desktop.h"
#include "platform/os/system_folder.h"
#include "platform/ui/help_window.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_message.h"

#include <QApplication>
#include <QFileInfo>
#include <stdexcept>

QString GetSysDir() { return os::systemFolder(); }

bool DeleteFolder(const QString& Path) { return os::deleteFolder(Path); }

int HtmlHelp(QWidget* Window, const QString& File, int Command, quintptr /*Data*/)
{
    constexpr int displayTopic = 0;
    if (Command != displayTopic)
        return 0;
    // The file is checked before the window is made, so a missing or unreadable file raises
    // without opening anything.
    const QFileInfo guide(File);
    if (!guide.isFile() || !guide.isReadable())
        throw std::runtime_error("HHCtrl.OCX 没有安装!\r 不能使用HTML帮助!");
    ConvertFormText(ui::showHelpWindow(File, Window));
    return 1;
}

int ShowHelpFile(const QString& File) { return HtmlHelp(QApplication::activeWindow(), File, 0, 0); }

int ShowHelp(const QString& File) { return ShowHelpFile(File); }

void RunCalculator()
{
    if (!os::runCalculator())
        ShowMsg(QStringLiteral("执行Windows计算器出错。"), QStringLiteral("提示"), ui::msg::IconError);
}

bool RestartApp(const QString& ExePath) { return os::restartProgram(ExePath); }

bool ShellOpen(const QString& Target)
{
    // Each failure shows its message and falls through to return false; only Opened returns true.
    switch (os::openDocument(Target)) {
    case os::OpenResult::Opened:
        return true;
    case os::OpenResult::FileNotFound:
        ShowInfo(QStringLiteral("错误:没有找到文件"));
        break;
    case os::OpenResult::PathNotFound:
        ShowInfo(QStringLiteral("错误: 目录错误"));
        break;
    case os::OpenResult::Failed:
        ShowInfo({QStringLiteral("执行%1出错！"), {Target}});
        break;
    }
    return false;
}

qintptr SendMsg(QObject* Window, int Message, qintptr WParam, qintptr LParam)
{
    return ui::sendWindowMessage(Window, Message, WParam, LParam);
}
