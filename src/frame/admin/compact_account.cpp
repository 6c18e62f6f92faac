#include "frame/admin/compact_account.h"

#include "frame/core/account_admin.h"
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/base/messages.h"
#include "platform/ui/message_service.h"

bool CompactAccount()
{
    if (ShowMsg(QStringLiteral("压缩账套可使数据库更小，程序运行速度更快，\r压缩要操作数据库文件，使用之前先关闭账套,\r"
                               "为了您的数据安全，请对数据库文件做好备份。\r你确定要对当前账进行压缩吗？"),
                QStringLiteral("提示"), 1) != ui::msg::IdOk)
        return false;
    const QString closeFirst = QStringLiteral("压缩账套要操作数据库文件，使用之前请先关闭账套。");
    // Compacting replaces the file: never under an open connection. Nor while
    // another program has the set open, which the compaction itself refuses
    // under the set's mark.
    if (CurUserID != 0 || (frmData && frmData->ADOConnet.isOpen())) {
        ShowInfo(closeFirst);
        return false;
    }
    bool inUse = false;
    if (!CompactAccountFile(CurAccountPath, &inUse)) {
        ShowInfo(inUse ? AccountInUseMessage() : QStringLiteral("压缩账套失败！"));
        return false;
    }
    ShowInfo(QStringLiteral("压缩账套成功！"));
    return true;
}
