// The administration commands of the main menu reach their windows.
#include "admin_fixture.h"
#include "frame/core/commands.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/base/run_command.h"

#include <QTabWidget>

namespace {

using AdminCommands = AdminFixture;

TEST_F(AdminCommands, MenuButtonsOpenTheirWindows)
{
    InstallFrameHooks();
    const struct {
        const char* button;
        const char* window;
        int page;  // of the window's page control; -1 when it has none
    } cases[] = {
        {"dxBarButton93", "TfrmBackupAccount", 0},   // 账套备份
        {"dxBarButton94", "TfrmBackupAccount", 1},   // 账套恢复
        {"dxBarButton95", "TfrmBackupAccount", 2},   // 升级账套
        {"dxBarButton67", "TfrmSysReset", -1},       // 系统重建
        {"dxBarButton85", "TfrmSQLExecuteForm", -1}, // 自定义报表
        {"dxBarButton107", "TfrmUpdateSD3000", 0},   // 导入数据库
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QString shown;
        int page = -1;
        step = [&](QDialog& d) {
            shown = QString::fromLatin1(d.metaObject()->className());
            if (auto* pages = d.findChild<QTabWidget*>(QStringLiteral("PageControl")))
                page = pages->currentIndex();
        };
        const TCommand* command = MenuCommand(QString::fromLatin1(c.button));
        ASSERT_NE(command, nullptr);
        RunCommand(*command);
        EXPECT_EQ(shown, c.window);
        EXPECT_EQ(page, c.page);
    }
    // 压缩帐套 asks first and, with the set open, refuses.
    texts.clear();
    RunCommand(*MenuCommand(QStringLiteral("dxBarButton106")));
    EXPECT_EQ(texts.value(1), "压缩账套要操作数据库文件，使用之前请先关闭账套。");
}

}  // namespace
