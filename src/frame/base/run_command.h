#pragma once

#include "frame/core/commands.h"

#include <array>
#include <functional>

// Runs the commands of the command table. Dispatches go through OpenBaseInfo,
// OpenBill and OpenReport with their right checks; an action runs the handler
// bound to it at start-up (the main window binds its own, the start-up wiring
// the rest). An action without a handler is a window not built yet and is
// refused like one ("内部参数出错,请与开发商联系！"). A command that works on
// the account set is refused while none is open ("当前没有打开的账套，请先打开账套！").

using TActionHandler = std::function<void(int Argument)>;

class TCommandActions {
public:
    void bind(TAction Action, TActionHandler Handler) { m_handlers[size_t(Action)] = std::move(Handler); }
    void unbind(TAction Action) { m_handlers[size_t(Action)] = nullptr; }
    const TActionHandler& handler(TAction Action) const { return m_handlers[size_t(Action)]; }

private:
    std::array<TActionHandler, size_t(TAction::Count)> m_handlers;
};

TCommandActions& CommandActions();

void RunCommand(const TCommand& Command);
