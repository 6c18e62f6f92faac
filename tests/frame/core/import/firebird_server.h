/*
 * Runs a throwaway Firebird server for one test. The constructor builds a private configuration
 * root in a temporary directory, links or copies the installed server files into it and writes
 * config files for a free loopback port. It then creates the security database with isql, starts
 * the server and polls the port until connections are accepted. A failing step records a message
 * in m_error and returns early, so callers check running() first. The destructor kills a server
 * that is still running.
 */
#pragma once

// A Firebird server of the test's own: a private configuration root (a free
// loopback port, its own security database with SYSDBA's password set to the
// one the importer uses), started with the test and stopped after it. Needs
// /usr/sbin/firebird (firebird3.0-server) and isql-fb (firebird3.0-utils).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fbtest {

class FirebirdServer {
public:
    FirebirdServer()
    {
        // Every later step needs the temporary directory and both programs.
        if (!m_root.isValid() || !QFile::exists(kServer) || !QFile::exists(kIsql)) {
            m_error = QStringLiteral("Firebird server or isql-fb missing");
            return;
        }
        // freePort only reports a port that was free at the moment it asked.
        m_port = freePort();
        const QString root = m_root.path();
        const QString lib = installRoot();
        // The read-only server files are shared with the installation through symbolic links.
        for (const char* name : {"firebird.msg", "plugins", "lib", "UDF", "plugins.conf"})
            QFile::link(lib + QLatin1String(name), root + "/" + QLatin1String(name));
        // The character sets are looked up beside the root's real path: copied, not linked.
        QDir(root).mkpath("intl");
        QFile::copy(lib + "intl/libfbintl.so", root + "/intl/libfbintl.so");
        QFile::copy(lib + "intl/fbintl.conf", root + "/intl/fbintl.conf");
        QDir(root).mkpath("lock");
        QDir(root).mkpath("tmp");
        write(root + "/firebird.conf",
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2/security3.fdb\n"
                             "AuthServer = Srp\nUserManager = Srp\nGuardianOption = 0\n")
                  .arg(m_port)
                  .arg(root));
        // The alias security.db names the same security database file.
        write(root + "/databases.conf", QStringLiteral("security.db = %1/security3.fdb\n").arg(root));

        // FIREBIRD points both isql and the server at the private root, and the lock and tmp
        // variables keep their files inside it as well.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", root);
        env.insert("FIREBIRD_LOCK", root + "/lock");
        env.insert("FIREBIRD_TMP", root + "/tmp");

        // The security database, made in-process by isql under the private root.
        QProcess isql;
        isql.setProcessEnvironment(env);
        isql.start(kIsql, {"-q"});
        // The statements go in on standard input. Closing the write channel lets isql read through
        // to QUIT and exit.
        isql.write(QStringLiteral("CREATE DATABASE '%1/security3.fdb' USER 'SYSDBA';\n"
                                  "CREATE USER SYSDBA PASSWORD 'lanternob' USING PLUGIN Srp;\nCOMMIT;\nQUIT;\n")
                       .arg(root)
                       .toUtf8());
        isql.closeWriteChannel();
        // isql gets up to 20 seconds. Success is judged by whether the database file exists, and
        // on failure isql's output becomes part of the error.
        if (!isql.waitForFinished(20000) || !QFile::exists(root + "/security3.fdb")) {
            m_error = QStringLiteral("cannot make the security database: ") + QString::fromLocal8Bit(isql.readAll());
            return;
        }

        m_server.setProcessEnvironment(env);
        // With the channels merged, readAll below returns the server's output and errors together
        // for the error text.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(kServer, {});
        if (!m_server.waitForStarted(5000)) {
            m_error = QStringLiteral("the server does not start");
            return;
        }
        // The loop polls at most 100 times, 100 ms apart, about ten seconds in total, until a
        // connect succeeds.
        for (int i = 0; i < 100 && !accepts(m_port); ++i)
            QThread::msleep(100);
        if (!accepts(m_port))
            m_error = QStringLiteral("the server does not listen: ") + QString::fromLocal8Bit(m_server.readAll());
    }
    ~FirebirdServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            // The server is killed, not asked to stop, and the destructor waits up to five seconds
            // for it to exit.
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    bool running() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // A database file as the client names it on this server.
    QString remote(const QString& path) const { return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path); }

private:
    static constexpr const char* kServer = "/usr/sbin/firebird";
    static constexpr const char* kIsql = "/usr/bin/isql-fb";

    // The installed root, /usr/lib/<multiarch>/firebird/3.0/.
    static QString installRoot()
    {
        // Returns the first firebird/3.0/ directory under a /usr/lib subdirectory that holds
        // firebird.msg, or an empty string if none does.
        for (const QString& arch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString root = QStringLiteral("/usr/lib/%1/firebird/3.0/").arg(arch);
            if (QFile::exists(root + "firebird.msg"))
                return root;
        }
        return {};
    }
    static void write(const QString& path, const QString& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    static sockaddr_in loopback(int port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The
    // socket is then closed, so the port is only known to be free at that moment. If bind or
    // getsockname fails, the fixed fallback port is returned instead.
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(0);
        socklen_t length = sizeof a;
        int port = 30517;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    // A successful TCP connect to the loopback port means something is listening there.
    static bool accepts(int port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(port);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    QTemporaryDir m_root;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
};

}  // namespace fbtest
