/*
 * Dispatches one command-table row by its kind. Base-info, bill and report rows open their windows
 * directly, and action rows run the handler registered under the row's action.
 */
#include "frame/run_command.h"

#include "frame/dispatch.h"

TCommandActions& CommandActions()
{
    // One registry serves the whole run, so handlers registered at start-up are seen by every
    // later RunCommand.
    static TCommandActions actions;
    return actions;
}

void RunCommand(const TCommand& Command)
{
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
        // An action with no registered handler falls back to ShowWindowNotBuilt instead of doing
        // nothing.
        if (const TActionHandler& handler = CommandActions().handler(Command.action()))
            handler(Command.argument);
        else
            ShowWindowNotBuilt();
        break;
    }
}
