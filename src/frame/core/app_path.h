#pragma once

#include <QString>

// The program folder, with its trailing "/".
QString GetAppPath();

// A file "Debug.ini" is in the program folder (its content is never read): it
// switches off the desktop and the first-run defaults.
bool IsDebugMode();
