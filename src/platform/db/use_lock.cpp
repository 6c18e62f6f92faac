#include "platform/db/use_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

namespace {

#ifdef Q_OS_UNIX
// POSIX record locks belong to the process, and closing any descriptor of the
// lock file drops them all: so one descriptor per lock file per process, with
// the process's holders counted on it.
struct Entry {
    int fd = -1;  // -1: the lock file could not be made; the mark is held without a lock
    int shared = 0;
    int exclusive = 0;
    short type = F_UNLCK;
};

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, Entry>& registry()
{
    static QHash<QString, Entry> entries;
    return entries;
}

bool setLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int rc;
    do
        rc = fcntl(fd, F_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

short wantedType(const Entry& e) { return e.exclusive > 0 ? F_WRLCK : e.shared > 0 ? F_RDLCK : F_UNLCK; }

int openLockFile(const QString& key)
{
    return ::open(QFile::encodeName(key).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

// True while the descriptor is the file the lock file's name leads to. The
// last program to let go of a mark removes the lock file; a descriptor opened
// before that leads to a file no other program will lock again.
bool isCurrentFile(int fd, const QString& key)
{
    struct stat opened {}, named {};
    return fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(key).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Locks the entry's lock file in its wanted type; false when another program's
// lock is in the way. A first lock taken on a lock file that was removed
// meanwhile is taken again on the file now there.
bool lockEntry(Entry& e, const QString& key)
{
    const short wanted = wantedType(e);
    for (;;) {
        if (e.fd < 0 || wanted == e.type)
            return true;
        if (!setLock(e.fd, wanted))
            return false;
        if (e.type != F_UNLCK || isCurrentFile(e.fd, key)) {
            e.type = wanted;
            return true;
        }
        ::close(e.fd);
        e.fd = openLockFile(key);
    }
}

// Takes one more hold of the mode; false when another program's lock is in the way.
bool tryHold(const QString& key, UseLock::Mode mode)
{
    std::lock_guard guard(registryMutex());
    auto& entries = registry();
    auto it = entries.find(key);
    if (it == entries.end()) {
        Entry e;
        e.fd = openLockFile(key);
        it = entries.insert(key, e);
    }
    Entry& e = *it;
    (mode == UseLock::Exclusive ? e.exclusive : e.shared) += 1;
    if (!lockEntry(e, key)) {
        (mode == UseLock::Exclusive ? e.exclusive : e.shared) -= 1;
        if (e.shared == 0 && e.exclusive == 0) {
            ::close(e.fd);
            entries.erase(it);
        }
        return false;
    }
    return true;
}

void dropHold(const QString& key, UseLock::Mode mode)
{
    std::lock_guard guard(registryMutex());
    auto& entries = registry();
    auto it = entries.find(key);
    if (it == entries.end())
        return;
    Entry& e = *it;
    (mode == UseLock::Exclusive ? e.exclusive : e.shared) -= 1;
    if (e.shared <= 0 && e.exclusive <= 0) {
        if (e.fd >= 0) {
            // The last program out removes the lock file, so none stays beside
            // a file only read (a restore's source) or never made (a backup).
            // No other program holds it while this one has it exclusively.
            if (setLock(e.fd, F_WRLCK))
                ::unlink(QFile::encodeName(key).constData());
            ::close(e.fd);  // drops the lock
        }
        entries.erase(it);
        return;
    }
    const short wanted = wantedType(e);
    if (e.fd >= 0 && wanted != e.type && setLock(e.fd, wanted))  // going down never waits
        e.type = wanted;
}
#endif

}  // namespace

QString useLockPath(const QString& path)
{
    const QFileInfo info(path);
    QString folder = info.absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        folder = canonical;
    return folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

UseLock::UseLock(const QString& path, Mode mode, int waitMs) : m_mode(mode)
{
#ifdef Q_OS_UNIX
    const QString key = useLockPath(path);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (tryHold(key, mode)) {
            m_key = key;
            return;
        }
        if (timer.elapsed() >= waitMs)
            return;
        QThread::msleep(20);
    }
#else
    m_key = useLockPath(path);
#endif
}

UseLock::~UseLock() { release(); }

UseLock::UseLock(UseLock&& other) noexcept : m_key(std::move(other.m_key)), m_mode(other.m_mode)
{
    other.m_key.clear();
}

UseLock& UseLock::operator=(UseLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_key = std::move(other.m_key);
        m_mode = other.m_mode;
        other.m_key.clear();
    }
    return *this;
}

void UseLock::release()
{
    if (m_key.isEmpty())
        return;
#ifdef Q_OS_UNIX
    dropHold(m_key, m_mode);
#endif
    m_key.clear();
}

bool inUseByOtherProgram(const QString& path)
{
#ifdef Q_OS_UNIX
    const QString key = useLockPath(path);
    std::lock_guard guard(registryMutex());
    const auto it = registry().constFind(key);
    // A descriptor of our own is asked; opening and closing another would drop our locks.
    const bool own = it != registry().constEnd();
    if (own && it->fd < 0)
        return false;
    for (;;) {
        const int fd = own ? it->fd : ::open(QFile::encodeName(key).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;  // no lock file: nobody has marked the file
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool other = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        // A free lock file that its last holder removed meanwhile says nothing
        // of the one another program may have made since.
        const bool current = own || other || isCurrentFile(fd, key);
        if (!own)
            ::close(fd);
        if (current)
            return other;
    }
#else
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace db
