/*
 * Registers the administration actions in the shared command table and hands ShowSysReset to the
 * forwarder hooks. Of these actions, only the backup command passes its int argument on, as the
 * tab to open.
 */
#include "frame/admin/admin_hooks.h"

#include "frame/admin/backup_account_form.h"
#include "frame/admin/compact_account.h"
#include "frame/admin/sql_execute_form.h"
#include "frame/admin/sys_reset_form.h"
#include "frame/admin/update_sd3000.h"
#include "frame/base/run_command.h"
#include "frame/base/forwarders.h"

void InstallAdminHooks()
{
    TCommandActions& actions = CommandActions();
    actions.bind(TAction::BackupAccount, [](int page) { ShowBackupAccount(page); });
    actions.bind(TAction::CompactAccount, [](int) { CompactAccount(); });
    actions.bind(TAction::SqlConsole, [](int) { ShowSQLExecuteForm(); });
    actions.bind(TAction::ImportDatabase, [](int) { ShowUpdateSD3000(); });
    ForwarderHooks().ShowSysReset = ShowSysReset;
}
