/*
 * Chooses the program folder from QARVELO_HOME, then the executable's folder, then the current
 * folder, as a clean absolute path ending in "/".
 */
#include "platform/os/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace os {

QString programFolder()
{
    QString folder = QString::fromLocal8Bit(qgetenv("QARVELO_HOME")).trimmed();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    // A relative QARVELO_HOME is taken from the current folder.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace os
