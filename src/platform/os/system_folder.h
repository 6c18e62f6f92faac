#pragma once

#include <QString>

namespace os {

// The folder "System" of the program folder, with a trailing "/", created when
// missing. It holds what the program keeps beside the system (skins, the web
// folder, the toolbar layout); no real system folder is ever used.
QString systemFolder();

// Deletes the folder path and everything in it, without asking. Only folders
// strictly inside the program folder are deleted (after symbolic links are
// resolved); symbolic links inside the folder are removed, not followed. False
// when path is not such a folder (missing, a file, a link, outside) or when
// something could not be deleted.
bool deleteFolder(const QString& path);

}  // namespace os
