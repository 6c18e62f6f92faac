// The user's guide: placed beside the program by the build and opened by 帮助.
#include "../window_fixture.h"
#include "frame/main_window.h"
#include "frame/main_window_hooks.h"
#include "platform/ui/bar_manager.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

QString guideText(const QString& folder)
{
    QFile file(QDir(folder).filePath("Tolvamar.htm"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

using UserGuide = WindowFixture;

TEST_F(UserGuide, TheBuildPlacesAChineseGuideThatHelpOpens)
{
    const QString guide = guideText(testsupport::ProgramFolder::buildProgramDir());
    ASSERT_FALSE(guide.isEmpty());
    EXPECT_TRUE(guide.contains("<meta charset=\"utf-8\">"));
    for (const char* topic : {"账套备份", "账套恢复", "升级账套", "压缩帐套", "系统重建", "自定义报表", "导入数据库"})
        EXPECT_TRUE(guide.contains(QString::fromUtf8(topic))) << topic;

    ASSERT_TRUE(QFile::copy(QDir(testsupport::ProgramFolder::buildProgramDir()).filePath("Tolvamar.htm"),
                            folder.file("Tolvamar.htm")));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    MainWindowHooks().ReLogin = [](const QString&) { return false; };
    {
        TfrmMainWindow window;
        window.dxBarManager1->click(window.dxBarManager1->indexOf("dxBarButton75"));
        QCoreApplication::processEvents();
    }
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), QFileInfo(folder.file("Tolvamar.htm")).absoluteFilePath());
}

}  // namespace

#include "help_file_test.moc"
