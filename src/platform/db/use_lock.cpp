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

// Takes one more hold of the mode; false when another program's lock is in the way.
bool tryHold(const QString& path, const QString& key, UseLock::Mode mode)
{
    std::lock_guard guard(registryMutex());
    auto& entries = registry();
    auto it = entries.find(key);
    if (it == entries.end()) {
        Entry e;
        // A file about to be made (a backup, an upgrade's new set) that no
        // program ever opened needs no lock file.
        const bool unused = mode == UseLock::Exclusive && !QFileInfo::exists(path) && !QFileInfo::exists(key);
        if (!unused)
            e.fd = ::open(QFile::encodeName(key).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        it = entries.insert(key, e);
    }
    Entry& e = *it;
    (mode == UseLock::Exclusive ? e.exclusive : e.shared) += 1;
    const short wanted = wantedType(e);
    if (e.fd >= 0 && wanted != e.type) {
        if (!setLock(e.fd, wanted)) {
            (mode == UseLock::Exclusive ? e.exclusive : e.shared) -= 1;
            if (e.shared == 0 && e.exclusive == 0) {
                ::close(e.fd);
                entries.erase(it);
            }
            return false;
        }
        e.type = wanted;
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
        if (e.fd >= 0)
            ::close(e.fd);  // drops the lock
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
        if (tryHold(path, key, mode)) {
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
    const int fd = own ? it->fd : ::open(QFile::encodeName(key).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;  // no lock file: nobody has marked the file
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool other = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (!own)
        ::close(fd);
    return other;
#else
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace db
