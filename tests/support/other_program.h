#pragma once

// A second program with an account set open (qv_account_child, or another
// child program beside the tests): started with its arguments, answering line
// by line, told to quit (and killed if it does not) when the object ends.
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class OtherProgram {
public:
    explicit OtherProgram(const QStringList& arguments) : OtherProgram("qv_account_child", arguments) {}
    OtherProgram(const char* program, const QStringList& arguments)
    {
        m_process.start(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(program), arguments);
    }
    ~OtherProgram() { quit(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The next line it wrote; "(no answer) ..." when none came.
    QString line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return QStringLiteral("(no answer) ") + QString::fromUtf8(m_process.readAllStandardError());
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void send(const char* command)
    {
        if (m_process.state() == QProcess::Running) {
            m_process.write(QByteArray(command) + '\n');
            m_process.waitForBytesWritten(5000);
        }
    }
    // Kills it (SIGKILL), as a crash would end it, and waits until it is gone.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Ends the program and waits until it is gone (its marks with it).
    void quit()
    {
        send("quit");
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

}  // namespace testsupport
