#pragma once

#include <QString>

// Runs the account-set chooser in Mode "OPEN" (choose a set and log in), "NEW"
// (create a set and log in) or "PASS" (log another operator in to the open
// set). After a successful login the menus of the main window get the reduced
// menu of a set not yet started, or the operator's rights once it is started.
// Returns what the chooser returned; on False the menus stay as they were.
bool ReLogin(const QString& Mode);
