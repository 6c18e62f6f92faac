#include "frame/messages.h"

#include "platform/ui/message_service.h"

bool UseAgentMsg = false;
std::function<int(const QString&, int)> ShowAgentDialogHook;

int ShowMsg(const QString& Text, const QString& Caption, int Flags)
{
    // TODO(charset): in the traditional interface (Big5Mode = 1) Text and
    // Caption are converted to traditional characters here.
    const QString text = Text;
    const QString caption = Caption;
    if (UseAgentMsg && ShowAgentDialogHook)
        return ShowAgentDialogHook(text, Flags);
    return ui::showMessage(text, caption, Flags);
}

void ShowInfo(const QString& Text) { ShowMsg(Text, QStringLiteral("提示"), 0); }
