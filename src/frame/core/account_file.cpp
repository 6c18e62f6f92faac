/*
 * Checks whether a path is the open account set or in use elsewhere, and resolves paths so two
 * spellings of one file compare equal.
 */
#include "frame/core/account_file.h"

#include "frame/core/data_module.h"
#include "platform/db/use_lock.h"

#include <QDir>
#include <QFileInfo>

bool AccountFileIsOpen(const QString& path)
{
    if (!frmData || !frmData->ADOConnet.isOpen() || path.isEmpty())
        return false;
    const QString open = QFileInfo(frmData->ADOConnet.path()).canonicalFilePath();
    const QString other = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so without the emptiness test two missing
    // files would match.
    return !open.isEmpty() && open == other;
}

bool AccountFileInUse(const QString& path)
{
    return AccountFileIsOpen(path) || (!path.isEmpty() && db::inUseByOtherProgram(path));
}

QString ResolvedFilePath(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // Only the folder can be resolved here; when the folder is missing too, links stay unresolved.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return folder + QLatin1Char('/') + info.fileName();
}
