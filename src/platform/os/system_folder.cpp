/*
 * Gives the System folder below the program folder, created on each call, and deletes whole
 * folders, but only those lying inside the program folder once links are resolved.
 */
#include "platform/os/system_folder.h"

#include "platform/os/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace os {

QString systemFolder()
{
    const QString folder = programFolder() + QStringLiteral("System/");
    QDir().mkpath(folder);
    return folder;
}

bool deleteFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
    const QString target = info.canonicalFilePath();
    const QString root = QFileInfo(programFolder()).canonicalFilePath();
    // The added "/" makes a sibling such as "App2" fail beside "App", and rejects the program
    // folder itself.
    if (target.isEmpty() || root.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
        return false;
    return QDir(target).removeRecursively();
}

}  // namespace os
