#include "frame/core/account_file.h"

#include "frame/core/data_module.h"

#include <QFileInfo>

bool AccountFileIsOpen(const QString& path)
{
    if (!frmData || !frmData->ADOConnet.isOpen() || path.isEmpty())
        return false;
    const QString open = QFileInfo(frmData->ADOConnet.path()).canonicalFilePath();
    const QString other = QFileInfo(path).canonicalFilePath();
    return !open.isEmpty() && open == other;
}
