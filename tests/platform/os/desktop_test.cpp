/*
 * Tests of opening documents, starting a calculator and restarting the program. UrlRecorder takes
 * the place of the desktop's handler for a scheme, so openDocument's hand-offs can be checked
 * without a desktop. The calculator and restart tests put small shell scripts in a temporary
 * folder; the scripts write files as they run, and waitForFile polls for those files. PathVariable
 * swaps PATH so that only those scripts can be found.
 */
#include "platform/os/desktop.h"

#include "support/program_folder.h"
#include "url_recorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Fails the calling test if the file cannot be created. The ASSERT only leaves this helper, so the
// caller goes on after it.
void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Sets the owner's execute bit so the shell scripts written here can run through their "#!"
    // line.
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// The file's content once it exists and its last line is complete: the
// scripts write it while the test waits, so it may exist empty for a moment.
QByteArray waitForFile(const QString& path)
{
    // Polls every 20 ms for up to 10 s. On timeout it returns whatever it last read, possibly
    // empty, so a slow script shows up as a failed comparison rather than a hang.
    QElapsedTimer timer;
    timer.start();
    QByteArray content;
    while (timer.elapsed() < 10000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            content = file.readAll();
            if (content.endsWith('\n'))
                break;
        }
        QThread::msleep(20);
    }
    return content;
}

// Sets PATH for the life of the object.
class PathVariable {
public:
    // Keeps the previous PATH and restores it in the destructor, even when an assertion ends the
    // test early.
    explicit PathVariable(const QString& value) : m_previous(qgetenv("PATH")) { qputenv("PATH", value.toLocal8Bit()); }
    ~PathVariable() { qputenv("PATH", m_previous); }

private:
    QByteArray m_previous;
};

}  // namespace

TEST(OpenDocument, ExistingFilesAndLinksGoToTheDesktopsHandler)
{
    testsupport::ProgramFolder home;
    UrlRecorder files("file");
    UrlRecorder mail("mailto");
    EXPECT_EQ(os::openDocument(home.file("LoginDB.mdb")), os::OpenResult::Opened);
    EXPECT_EQ(os::openDocument("file://" + home.file("MainDB.mdb")), os::OpenResult::Opened);
    EXPECT_EQ(os::openDocument("mailto:sales@example.com"), os::OpenResult::Opened);
    EXPECT_EQ(files.opened, QList<QUrl>({QUrl::fromLocalFile(home.file("LoginDB.mdb")),
                                         QUrl::fromLocalFile(home.file("MainDB.mdb"))}));
    EXPECT_EQ(mail.opened, QList<QUrl>({QUrl("mailto:sales@example.com")}));
}

TEST(OpenDocument, MissingFilesAndFoldersAndMissingHandlersAreTold)
{
    testsupport::ProgramFolder home;
    {
        UrlRecorder files("file");
        // A path whose folder does not exist gives PathNotFound. A missing file in an existing
        // folder gives FileNotFound. Neither is passed to the handler.
        EXPECT_EQ(os::openDocument(home.file("Report/none.Rep")), os::OpenResult::PathNotFound);
        EXPECT_EQ(os::openDocument(home.file("none.txt")), os::OpenResult::FileNotFound);
        EXPECT_EQ(os::openDocument("file://" + home.file("none.txt")), os::OpenResult::FileNotFound);
        EXPECT_TRUE(files.opened.isEmpty());
    }
    // The offscreen platform has no desktop handlers.
    EXPECT_EQ(os::openDocument(home.file("LoginDB.mdb")), os::OpenResult::Failed);
    EXPECT_EQ(os::openDocument("http://example.com/"), os::OpenResult::Failed);
}

TEST(Calculator, FirstOneOnPathStartsOnceAndNoneOnAnEmptyPath)
{
    {
        PathVariable path{QString()};
        EXPECT_FALSE(os::runCalculator());
    }
    // Two calculators on PATH: the earlier one in the list is started, and only
    // once while it runs. It runs until the file "running" goes.
    QTemporaryDir bin;
    // Each start appends the script's own path ($0) to "started", then loops while "running"
    // exists.
    const QString script = QStringLiteral("#!/bin/sh\necho \"$0\" >> '%1/started'\n"
                                          "while [ -e '%1/running' ]; do sleep 0.05; done\n")
                               .arg(bin.path());
    writeFile(bin.filePath("running"), "");
    writeFile(bin.filePath("xcalc"), script.toUtf8(), true);
    writeFile(bin.filePath("kcalc"), script.toUtf8(), true);
    PathVariable path(bin.path());

    EXPECT_TRUE(os::runCalculator());
    // kcalc starts although xcalc is on PATH too, so kcalc comes earlier in runCalculator's own
    // list.
    EXPECT_EQ(waitForFile(bin.filePath("started")), bin.filePath("kcalc").toUtf8() + "\n");
    EXPECT_TRUE(os::runCalculator());
    // The second call still reports success. After waiting 200 ms, "started" still holds one line,
    // so no second copy was started.
    QThread::msleep(200);
    EXPECT_EQ(waitForFile(bin.filePath("started")), bin.filePath("kcalc").toUtf8() + "\n");
    // Ends the script's loop so the started calculator exits.
    QFile::remove(bin.filePath("running"));
}

TEST(Restart, StartsTheProgramAgainWithTheSameArguments)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("program");
    // The script writes its arguments and then its working folder to "args.tmp" and renames it to
    // "args" at the end. waitForFile therefore never sees a partly written file.
    writeFile(exe,
              QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1/args.tmp'\n"
                             "pwd >> '%1/args.tmp'\nmv '%1/args.tmp' '%1/args'\n")
                  .arg(dir.path())
                  .toUtf8(),
              true);
    ASSERT_TRUE(os::restartProgram(exe));
    // The restarted program must get this program's arguments without argv[0], and run in the same
    // current folder.
    QStringList expected = QCoreApplication::arguments().mid(1);
    expected << QDir::currentPath();
    EXPECT_EQ(QString::fromUtf8(waitForFile(dir.filePath("args"))), expected.join('\n') + '\n');

    EXPECT_FALSE(os::restartProgram(dir.filePath("missing")));
}
