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

// Another process holding a lock of the type on the lock file until the object ends.
class OtherHolder {
public:
    OtherHolder(const QString& lockFile, short type)
    {
        const QByteArray name = QFile::encodeName(lockFile);
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0644);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            char c;
            if (write(ready[1], &held, 1) == 1)
                while (read(done[0], &c, 1) > 0) {}  // until the test lets go
            _exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        char held = 'n';
        m_held = read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        m_done = done[1];
    }
    ~OtherHolder()
    {
        ::close(m_done);
        int status = 0;
        if (m_pid > 0)
            waitpid(m_pid, &status, 0);
    }
    bool held() const { return m_held; }

private:
    pid_t m_pid = -1;
    int m_done = -1;
    bool m_held = false;
};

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

// The lock file is there while a mark is held, also the mark of a file not made
// yet, and goes with the program's last hold; never while another program
// holds it, whose mark stays whole.
TEST(UseLock, TheLastHolderRemovesTheLockFileNeverAnotherProgramsOne)
{
    testsupport::ProgramFolder folder;
    const QString existing = folder.file("LoginDB.mdb");
    const struct {
        const char* what;
        QString file;
        db::UseLock::Mode mode;
    } marks[] = {
        {"shared", existing, db::UseLock::Shared},
        {"exclusive", existing, db::UseLock::Exclusive},
        {"exclusive, the file not made yet", folder.file("Backup.RBAK"), db::UseLock::Exclusive},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.what);
        const QString lockFile = db::useLockPath(m.file);
        {
            db::UseLock first(m.file, m.mode), second(m.file, m.mode);
            ASSERT_TRUE(first.held() && second.held());
            EXPECT_FALSE(anotherProgramGets(lockFile, F_WRLCK));
            first.release();
            EXPECT_TRUE(QFileInfo::exists(lockFile));
            EXPECT_FALSE(anotherProgramGets(lockFile, F_WRLCK));
        }
        EXPECT_FALSE(QFileInfo::exists(lockFile));
    }

    // Opening and closing a file another program has open leaves its mark.
    const QString lockFile = db::useLockPath(existing);
    {
        OtherHolder other(lockFile, F_RDLCK);
        ASSERT_TRUE(other.held());
        {
            db::Connection reading;
            reading.open(existing);
        }
        EXPECT_TRUE(QFileInfo::exists(lockFile));
        EXPECT_TRUE(db::inUseByOtherProgram(existing));
        EXPECT_FALSE(db::UseLock(existing, db::UseLock::Exclusive).held());
    }
    // Its lock file, left by a program that ended, goes with the next reading.
    EXPECT_FALSE(db::inUseByOtherProgram(existing));
    {
        db::Connection reading;
        reading.open(existing);
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}
