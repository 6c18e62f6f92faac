// The in-use mark of database files: marks of one program share, another
// program's exclusive or shared lock is refused as the modes say, and closing
// one of several connections keeps the program's mark.
#include "platform/db/connection.h"
#include "platform/db/use_lock.h"
#include "support/program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether another process gets the lock of the type on the lock file.
bool anotherProgramGets(const QString& lockFile, short type)
{
    const QByteArray name = QFile::encodeName(lockFile);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0644);
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        _exit(fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(UseLock, MarksOfOneProgramShareAndOtherProgramsSeeThem)
{
    testsupport::ProgramFolder folder;
    const QString file = folder.file("LoginDB.mdb");
    const QString lockFile = db::useLockPath(file);
    EXPECT_EQ(lockFile, QFileInfo(folder.file("")).canonicalFilePath() + "/.LoginDB.mdb.lock");

    {
        db::Connection first, second;
        first.open(file);
        second.open(file);
        first.close();  // the program's other connection keeps the mark
        EXPECT_FALSE(anotherProgramGets(lockFile, F_WRLCK));
        EXPECT_TRUE(anotherProgramGets(lockFile, F_RDLCK));

        // exclusive inside the program while its connection holds the mark
        db::UseLock exclusive(file, db::UseLock::Exclusive);
        ASSERT_TRUE(exclusive.held());
        EXPECT_FALSE(db::inUseByOtherProgram(file));
        EXPECT_FALSE(anotherProgramGets(lockFile, F_RDLCK));
        exclusive.release();
        EXPECT_TRUE(anotherProgramGets(lockFile, F_RDLCK));
        EXPECT_FALSE(anotherProgramGets(lockFile, F_WRLCK));
    }
    // all closed: nothing is held
    EXPECT_TRUE(anotherProgramGets(lockFile, F_WRLCK));
    EXPECT_FALSE(db::inUseByOtherProgram(file));
}
