/*
 * Returns one function-local hook table, built on the first call and then shared by every caller
 * for the rest of the run.
 */
#include "frame/main_window/main_window_hooks.h"

TMainWindowHooks& MainWindowHooks()
{
    static TMainWindowHooks hooks;
    return hooks;
}
