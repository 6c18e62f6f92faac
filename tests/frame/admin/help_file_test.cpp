// The user's guide: placed beside the program by the build and opened by 帮助
// in the program's own help window.
#include "frame/base/window_fixture.h"
#include "frame/main_window/main_window.h"
#include "frame/main_window/main_window_hooks.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/help_window.h"
#include "support/accessible_names.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Records every URL handed to it. It is installed as the handler for file URLs, so an empty list
// shows nothing was opened outside the program.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Reads Tolvamar.htm from the folder as UTF-8; a file that cannot be opened gives an empty string.
QString guideText(const QString& folder)
{
    QFile file(QDir(folder).filePath("Tolvamar.htm"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the first top-level item whose text contains the given text, or nullptr when none does.
QTreeWidgetItem* chapter(QTreeWidget* contents, const QString& text)
{
    for (int i = 0; i < contents->topLevelItemCount(); ++i)
        if (contents->topLevelItem(i)->text(0).contains(text))
            return contents->topLevelItem(i);
    return nullptr;
}

// The help window on screen, when there is one.
ui::HelpWindow* shownHelp()
{
    // Returns the first visible HelpWindow among the top-level widgets; a hidden or closed one is
    // skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<ui::HelpWindow*>(w); help && help->isVisible())
            return help;
    return nullptr;
}

using UserGuide = WindowFixture;

TEST_F(UserGuide, TheBuildPlacesAChineseGuideThatHelpOpensInItsOwnWindow)
{
    const QString guide = guideText(testsupport::ProgramFolder::buildProgramDir());
    ASSERT_FALSE(guide.isEmpty());
    EXPECT_TRUE(guide.contains("<meta charset=\"utf-8\">"));
    for (const char* topic : {"新建账套", "期初库存修改", "启用账套", "过账", "草稿", "红冲", "打印预览", "PDF", "账套备份",
                              "账套恢复", "升级账套", "压缩帐套", "系统重建", "自定义报表"})
        EXPECT_TRUE(guide.contains(QString::fromUtf8(topic))) << topic;

    // The guide is copied into the test's program folder, where 帮助 is expected to find it.
    ASSERT_TRUE(QFile::copy(QDir(testsupport::ProgramFolder::buildProgramDir()).filePath("Tolvamar.htm"),
                            folder.file("Tolvamar.htm")));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    MainWindowHooks().ReLogin = [](const QString&) { return false; };
    {
        TfrmMainWindow window;
        // dxBarButton75 is the 帮助 button; processEvents lets the help window appear before it is
        // looked up.
        window.dxBarManager1->click(window.dxBarManager1->indexOf("dxBarButton75"));
        QCoreApplication::processEvents();

        ui::HelpWindow* help = shownHelp();
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), "Qarvelo进销存 使用说明");
        EXPECT_EQ(testsupport::unnamedControls(help).join(", ").toStdString(), "");
        const QUrl guideUrl = QUrl::fromLocalFile(QFileInfo(folder.file("Tolvamar.htm")).absoluteFilePath());
        EXPECT_EQ(help->browser->source(), guideUrl);

        // The contents list the guide's chapters with their sections.
        QTreeWidgetItem* backup = chapter(help->contents, "账套备份、恢复与升级");
        ASSERT_TRUE(backup);
        ASSERT_EQ(backup->childCount(), 3);
        EXPECT_EQ(backup->child(0)->text(0), "备份账套");
        ASSERT_TRUE(chapter(help->contents, "常见问题"));

        // From the keyboard: a chapter of the contents, find from there, back and forward.
        QApplication::setActiveWindow(help);
        help->contents->setFocus();
        help->contents->setCurrentItem(backup);
        QTest::keyClick(help->contents, Qt::Key_Return);
        EXPECT_EQ(help->browser->source().fragment(), "backup");
        // The chapter item stores a block number under UserRole; that block's position marks where
        // the chapter starts in the document.
        const int chapterStart =
            help->browser->document()->findBlockByNumber(backup->data(0, Qt::UserRole).toInt()).position();

        help->edtFind->setFocus();
        for (const QChar c : QStringLiteral("系统重建"))  // as an input method commits them
            QTest::sendKeyEvent(QTest::Click, help->edtFind, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(help->edtFind, Qt::Key_Return);
        EXPECT_EQ(help->browser->textCursor().selectedText(), "系统重建");
        EXPECT_GT(help->browser->textCursor().selectionStart(), chapterStart);  // not the contents at the top

        // Alt+Left goes back to the guide's top and Alt+Right forward again to the #backup
        // chapter.
        QTest::keyClick(help->edtFind, Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(help->browser->source(), guideUrl);
        QTest::keyClick(help->edtFind, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(help->browser->source().fragment(), "backup");
        QTest::keyClick(help->edtFind, Qt::Key_Escape);
        // Escape closes the window; processing the deferred deletes removes it, so no visible help
        // window remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(shownHelp());

        // A second 帮助 opens a new window at the guide's top.
        window.dxBarManager1->click(window.dxBarManager1->indexOf("dxBarButton75"));
        QCoreApplication::processEvents();
        help = shownHelp();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->browser->source(), guideUrl);
        help->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(catcher.opened.isEmpty());  // nothing but the program is needed
}

TEST(HelpWindow, FindGoesRoundTheGuideAndSaysWhenNothingIsFound)
{
    ui::HelpWindow help;
    // Each paragraph is a block, and the separator between blocks takes one position. The first
    // 入库单 ends at 3, and the third starts at 8 and ends at 11.
    help.browser->setHtml(QStringLiteral("<p>入库单</p><p>出库单</p><p>入库单</p>"));
    const struct {
        const char* text;
        bool backward;
        bool found;
        int position;  // of the selection's end
    } steps[] = {
        {"入库单", false, true, 3}, {"入库单", false, true, 11}, {"入库单", false, true, 3},
        {"入库单", true, true, 11}, {"盘点单", false, false, -1},
    };
    // The third forward search wraps round to the first match (end 3); searching backward from
    // there wraps to the last match (end 11). A text with no match leaves the label saying so.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(help.find(QString::fromUtf8(step.text), step.backward), step.found);
        if (step.found) {
            EXPECT_EQ(help.browser->textCursor().position(), step.position);
            EXPECT_TRUE(help.lblFound->text().isEmpty());
        } else {
            EXPECT_EQ(help.lblFound->text(), "没有找到“盘点单”");
        }
    }
}

}  // namespace

#include "help_file_test.moc"
