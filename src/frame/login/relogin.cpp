/*
 * After a successful chooser run, rebuilds the current menu state: first the not-started menu,
 * then the operator's rights when the set is started, then any registered view.
 */
#include "frame/login/relogin.h"

#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/login/login_form.h"

bool ReLogin(const QString& Mode)
{
    const bool result = ShowLoginForm(Mode);
    if (!result)
        return false;
    TMenuState& state = CurMenuState();
    ApplyStartAccountMenu(state);
    if (AccountStarted)
        ApplyUserLimit(state);
    if (const auto& view = MenuStateView())
        view(state);
    return true;
}
