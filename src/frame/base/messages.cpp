/*
 * Routes every message through one function: when Big5Mode is 1 it converts the text, the caption
 * and the button words to traditional characters, then shows the message in the balloon hook or in
 * the platform message box.
 */
#include "frame/base/messages.h"

#include "charset/chinese_convert.h"
#include "frame/core/interface_state.h"
#include "platform/ui/message_service.h"

bool UseAgentMsg = false;
std::function<int(const QString&, int)> ShowAgentDialogHook;

int ShowMsg(const TMsgText& Text, const QString& Caption, int Flags)
{
    const bool traditional = Big5Mode == 1;
    const QString text = traditional ? Text.Text(ToTraditional) : Text.Text();
    const QString caption = traditional ? ToTraditional(Caption) : Caption;
    // The balloon is used only when switched on and installed, and it gets no caption.
    if (UseAgentMsg && ShowAgentDialogHook)
        return ShowAgentDialogHook(text, Flags);
    return ui::showMessage(text, caption, Flags,
                           traditional ? ui::ButtonWords::Traditional : ui::ButtonWords::Simplified);
}

void ShowInfo(const TMsgText& Text) { ShowMsg(Text, QStringLiteral("提示"), 0); }
