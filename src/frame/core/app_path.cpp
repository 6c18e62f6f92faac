/*
 * Finds the program folder and detects debug mode from a marker file there.
 */
#include "frame/core/app_path.h"

#include "platform/os/program_folder.h"

#include <QFileInfo>

QString GetAppPath() { return os::programFolder(); }

bool IsDebugMode() { return QFileInfo::exists(GetAppPath() + QStringLiteral("Debug.ini")); }
