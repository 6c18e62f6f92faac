#pragma once

#include "frame/core/msg_text.h"

#include <QString>
#include <functional>

// The message service of the system: every message box goes through ShowMsg.
// Flags add one button set (0 OK, 1 OK and Cancel, 3 Yes/No/Cancel, 4 Yes/No)
// and an optional icon (16 error, 32 question, 48 warning, 64 information; the
// information icon when none is given). The result is the pressed button:
// 1 OK, 2 Cancel, 6 Yes, 7 No. The constants are in platform/ui/message_service.h
// (ui::msg). In the traditional interface (Big5Mode = 1) the words of Text,
// the Caption and the buttons are shown in traditional characters; Text's
// arguments (paths, names) are shown as they are.
int ShowMsg(const TMsgText& Text, const QString& Caption, int Flags);

// ShowMsg(Text, "提示", 0).
void ShowInfo(const TMsgText& Text);

// When on, messages go to the message balloon (ShowAgentDialogHook) instead of
// the message box.
extern bool UseAgentMsg;

// The message balloon: shows Text with the buttons of Flags and returns its
// result. Installed by the start-up alerts; while it is empty, messages use the
// message box even when UseAgentMsg is on.
extern std::function<int(const QString& Text, int Flags)> ShowAgentDialogHook;
