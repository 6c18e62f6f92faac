#pragma once

// Binds the administration windows (backup, restore, upgrade, compaction, the
// system rebuild, the SQL console and the importer) to their commands and to
// the dispatcher. The start-up wiring calls it.
void InstallAdminHooks();
