/*
 * Tests the frame's system services against a temporary program folder. GetSysDir and DeleteFolder
 * are checked for where the System folder is created and which folders may be removed.
 * RunCalculator and ShellOpen are checked for the message each failure reports, while
 * MessageDriver answers every message box with OK and records its text, caption and icon. The help
 * functions are checked for showing a guide in one reused HelpWindow or reporting a missing guide.
 * SendMsg is checked for passing back the value a widget sets on a WindowMessageEvent, or 0.
 */
#include "frame/base/system_services.h"
#include "platform/ui/help_window.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_message.h"

#include "support/program_folder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using ui::MessageDriver;
namespace msg = ui::msg;

TEST(SystemServices, SysDirIsCreatedInTheProgramFolderAndItsSubfoldersCanBeDeleted)
{
    testsupport::ProgramFolder home;
    const QString sysDir = GetSysDir();
    // The returned path ends with a slash and lies directly under the program folder.
    EXPECT_EQ(sysDir, home.file("System/"));
    ASSERT_TRUE(QDir().mkpath(sysDir + "WinSkins/Blue"));
    // A tree inside the System folder is removed along with its subfolders.
    EXPECT_TRUE(DeleteFolder(sysDir + "WinSkins"));
    EXPECT_FALSE(QFileInfo::exists(sysDir + "WinSkins"));

    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(outside.filePath("WinWWW")));
    // A folder outside the System folder is refused: the call returns false and the folder stays.
    EXPECT_FALSE(DeleteFolder(outside.filePath("WinWWW")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("WinWWW")));
}

TEST(SystemServices, CalculatorMissingShowsTheError)
{
    // PATH is emptied so that the calculator cannot be found. It is restored before the
    // assertions, so a failed ASSERT cannot leave it empty for later tests.
    const QByteArray previous = qgetenv("PATH");
    qputenv("PATH", "");
    MessageDriver driver(MessageDriver::answer(msg::IdOk));
    RunCalculator();
    qputenv("PATH", previous);
    ASSERT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(driver.shown()[0].text, "执行Windows计算器出错。");
    EXPECT_EQ(driver.shown()[0].caption, "提示");
    EXPECT_EQ(driver.shown()[0].icon, msg::IconError);
}

// The offscreen platform has no desktop handlers, so every open fails; what
// reaches the user depends on why.
TEST(SystemServices, ShellOpenFailuresAreToldInTheirMessages)
{
    // Each of the four targets fails for a different reason: a missing file, a missing directory,
    // an existing file, and a URL. Each reason produces its own single message, always with the
    // same caption.
    testsupport::ProgramFolder home;
    struct Case {
        QString target;
        QString message;
    };
    const Case cases[] = {
        {home.file("Readme.txt"), "错误:没有找到文件"},
        {home.file("Docs/Readme.txt"), "错误: 目录错误"},
        {home.file("LoginDB.mdb"), "执行" + home.file("LoginDB.mdb") + "出错！"},
        {"http://example.com/", "执行http://example.com/出错！"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the target being opened.
        SCOPED_TRACE(c.target.toStdString());
        MessageDriver driver(MessageDriver::answer(msg::IdOk));
        EXPECT_FALSE(ShellOpen(c.target));
        ASSERT_EQ(driver.shown().size(), 1u);
        EXPECT_EQ(driver.shown()[0].text, c.message);
        EXPECT_EQ(driver.shown()[0].caption, "提示");
    }
}

namespace {

// Collects the visible HelpWindow top-level widgets, which tells a reused window apart from a
// second one.
QList<ui::HelpWindow*> helpWindows()
{
    QList<ui::HelpWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<ui::HelpWindow*>(w); help && help->isVisible())
            found << help;
    return found;
}

}  // namespace

// Missing guides raise errors that runGuarded catches, and HtmlHelp with command 1 returns 0.
// Together they leave exactly two error messages and no help window. A real guide then opens once,
// titled from its <title>, and further calls reuse that window.
TEST(SystemServices, HelpShowsTheGuideInItsOwnWindowElseTheMissingGuideMessage)
{
    testsupport::ProgramFolder home;
    {
        QFile help(home.file("Tolvamar.htm"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("<html><head><meta charset=\"utf-8\"><title>使用说明</title></head><body><p>内容</p></body></html>");
    }
    MessageDriver driver(MessageDriver::answer(msg::IdOk));
    EXPECT_FALSE(ui::runGuarded([&] { ShowHelp(home.file("Missing.htm")); }));
    EXPECT_FALSE(ui::runGuarded([&] { ShowHelpFile(home.path()); }));  // a folder is no guide
    EXPECT_EQ(HtmlHelp(nullptr, home.file("Tolvamar.htm"), 1, 0), 0);  // only the default topic is shown
    ASSERT_EQ(driver.shown().size(), 2u);
    for (const auto& shown : driver.shown()) {
        EXPECT_EQ(shown.text, "HHCtrl.OCX 没有安装!\r 不能使用HTML帮助!");
        EXPECT_EQ(shown.icon, msg::IconError);
    }
    EXPECT_TRUE(helpWindows().isEmpty());

    EXPECT_EQ(ShowHelp(home.file("Tolvamar.htm")), 1);
    EXPECT_EQ(ShowHelp(home.file("Tolvamar.htm")), 1);  // the open window again, not a second one
    const QList<ui::HelpWindow*> shown = helpWindows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->windowTitle(), "使用说明");
    EXPECT_TRUE(shown[0]->browser->toPlainText().contains("内容"));
    // Opening the real guide added no messages.
    EXPECT_EQ(driver.shown().size(), 2u);
    shown[0]->close();
    // Processes pending deferred deletions, so anything scheduled for deletion by the close is
    // destroyed before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Answers a WindowMessageEvent with message*100 + wParam*10 + lParam, so (7, 3, 2) gives 732.
// Every other event goes to QWidget.
class AnsweringWidget : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() != ui::WindowMessageEvent::eventType())
            return QWidget::event(e);
        auto* m = static_cast<ui::WindowMessageEvent*>(e);
        m->setResult(m->message() * 100 + m->wParam() * 10 + m->lParam());
        // Returning true marks the event as handled, so the result set just before it is the one
        // the sender reads.
        return true;
    }
};

}  // namespace

TEST(SystemServices, SendMsgReturnsTheWindowsAnswer)
{
    AnsweringWidget answering;
    QWidget silent;
    EXPECT_EQ(SendMsg(&answering, 7, 3, 2), 732);
    // A widget that does not handle the event, and a null target, both yield 0.
    EXPECT_EQ(SendMsg(&silent, 7, 3, 2), 0);
    EXPECT_EQ(SendMsg(nullptr, 7, 3, 2), 0);
}
