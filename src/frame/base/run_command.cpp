/*
 * Dispatches one command by its kind: base-info, bill and report entries go to their openers with
 * the command's code and argument, and actions go to the handler bound in the shared registry.
 * Commands that need an account set are refused while the account connection is closed.
 */
#include "frame/base/run_command.h"

#include "frame/core/data_module.h"
#include "frame/base/dispatch.h"
#include "frame/base/messages.h"

TCommandActions& CommandActions()
{
    static TCommandActions actions;
    return actions;
}

void RunCommand(const TCommand& Command)
{
    // After 关闭账套 the buttons stay; their windows must not open on nothing.
    if (NeedsAccountSet(Command) && !(frmData && frmData->ADOConnet.isOpen())) {
        ShowInfo(QStringLiteral("当前没有打开的账套，请先打开账套！"));
        return;
    }
    switch (Command.kind) {
    case TCommandKind::BaseInfo:
        OpenBaseInfo(Command.code);
        break;
    case TCommandKind::Bill:
        OpenBill(Command.code, Command.argument);
        break;
    case TCommandKind::Report:
        OpenReport(Command.code, Command.argument);
        break;
    case TCommandKind::Action:
        // An unbound slot holds an empty std::function, which tests false, so the command is
        // refused like a window not built.
        if (const TActionHandler& handler = CommandActions().handler(Command.action()))
            handler(Command.argument);
        else
            ShowWindowNotBuilt();
        break;
    }
}
