#include "platform/os/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace os {

namespace {

// A link names its scheme ("http:", "mailto:"); one letter before ":" would
// be a drive letter, which a local path here never has.
bool isLink(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

OpenResult openLocal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? OpenResult::FileNotFound : OpenResult::PathNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? OpenResult::Opened
                                                                                  : OpenResult::Failed;
}

}  // namespace

OpenResult openDocument(const QString& target)
{
    if (isLink(target)) {
        const QUrl url(target);
        if (url.isLocalFile())
            return openLocal(url.toLocalFile());
        return url.isValid() && QDesktopServices::openUrl(url) ? OpenResult::Opened : OpenResult::Failed;
    }
    return openLocal(target);
}

QStringList calculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("xcalc")};
}

bool runCalculator()
{
    // Kept for the program's life and never deleted: deleting a QProcess kills
    // its process, and the calculator should stay open after the program ends.
    static QProcess* calculator = nullptr;
    if (calculator && calculator->state() != QProcess::NotRunning)
        return true;
    for (const QString& name : calculatorPrograms()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        if (!calculator) {
            calculator = new QProcess;
            calculator->setStandardInputFile(QProcess::nullDevice());
            calculator->setStandardOutputFile(QProcess::nullDevice());
            calculator->setStandardErrorFile(QProcess::nullDevice());
        }
        calculator->start(program, QStringList());
        if (calculator->waitForStarted())
            return true;
    }
    return false;
}

bool restartProgram(const QString& exePath)
{
    return QProcess::startDetached(exePath, QCoreApplication::arguments().mid(1), QDir::currentPath());
}

}  // namespace os
