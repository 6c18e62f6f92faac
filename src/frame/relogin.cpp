/*
 * Runs the login dialog and, after a confirmed login, reshapes the main menu for the state of the
 * account set and the operator's rights.
 */
#include "frame/relogin.h"

#include "frame/login_form.h"
#include "frame/login_state.h"
#include "frame/main_menu_items.h"
#include "frame/user_limit.h"

bool ReLogin(const QString& Mode)
{
    const bool result = ShowLoginForm(Mode);
    if (!result)
        return false;
    // Without a main bar manager the login still succeeds and no menu is touched.
    if (ui::BarManager* bars = MainBarManager()) {
        ApplyStartAccountMenu(*bars);
        // Rights are applied only in a started account set; before that, the reduced menu set by
        // ApplyStartAccountMenu stands.
        if (AccountStarted)
            ApplyUserLimit(*bars);
    }
    return true;
}
