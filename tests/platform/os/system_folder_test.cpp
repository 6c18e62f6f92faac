/*
 * Tests for the program's System folder and for deleteFolder. systemFolder creates "System/"
 * inside the program folder on first use. deleteFolder removes only an existing folder that lies
 * inside the program folder. It removes links inside that folder without following them, and
 * refuses paths that reach outside through ".." or links.
 */
#include "platform/os/system_folder.h"

#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path)
{
    // Creates any missing parent folders first, so deep paths can be written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

}  // namespace

TEST(SystemFolder, IsTheFolderSystemOfTheProgramFolderAndIsCreated)
{
    testsupport::ProgramFolder home;
    ASSERT_FALSE(QFileInfo::exists(home.file("System")));
    // The first call creates the folder. The returned path ends in a slash.
    EXPECT_EQ(os::systemFolder(), home.file("System/"));
    EXPECT_TRUE(QFileInfo(home.file("System")).isDir());
    EXPECT_EQ(os::systemFolder(), home.file("System/"));  // already there
}

TEST(DeleteFolder, DeletesAFolderInsideTheProgramFolderWithEverythingInIt)
{
    testsupport::ProgramFolder home;
    QTemporaryDir outside;
    writeFile(outside.filePath("keep/file.txt"));
    writeFile(home.file("System/WinSkins/Blue/skin.xskn"));
    writeFile(home.file("System/WinSkins/readme.txt"));
    // A link inside leads outside: the link goes, what it points at stays.
    ASSERT_TRUE(QFile::link(outside.filePath("keep"), home.file("System/WinSkins/outside")));

    // Removes the nested subfolder, the file and the link, but not System, the parent folder.
    EXPECT_TRUE(os::deleteFolder(home.file("System/WinSkins")));
    EXPECT_FALSE(QFileInfo::exists(home.file("System/WinSkins")));
    EXPECT_TRUE(QFileInfo(home.file("System")).isDir());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep/file.txt")));
}

TEST(DeleteFolder, RefusesEverythingButAFolderInsideTheProgramFolder)
{
    testsupport::ProgramFolder home;
    QTemporaryDir outside;
    writeFile(outside.filePath("data/a.txt"));
    writeFile(home.file("Report/r.Rep"));
    ASSERT_TRUE(QFile::link(outside.filePath("data"), home.file("Linked")));
    ASSERT_TRUE(QFile::link(outside.path(), home.file("LinkedParent")));

    // Each of these must return false and delete nothing.
    const QString refused[] = {
        outside.filePath("data"),                 // outside
        home.path(),                              // the program folder itself
        home.file("Report/../../") + QFileInfo(outside.path()).fileName() + "/data",  // escapes by ".."
        home.file("Linked"),                      // a link to a folder outside
        home.file("LinkedParent/data"),           // outside through a linked folder
        home.file("Report/r.Rep"),                // a file
        home.file("Missing"),                     // nothing there
        QString(),
        QStringLiteral("  "),
    };
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(os::deleteFolder(path));
    }
    // Checks that nothing was deleted by any refusal. This includes the program folder's own
    // LoginDB.mdb, which would have gone if the program folder itself had been accepted.
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("data/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(home.file("Report/r.Rep")));
    EXPECT_TRUE(QFileInfo::exists(home.file("LoginDB.mdb")));
}
