#pragma once

// The text of a PDF file as pdftotext (poppler-utils) reads it, in layout order;
// empty when the tool fails. The text is taken as the tool gives it, as a user
// who searches or copies it would.
#include <QProcess>
#include <QString>

namespace testsupport {

inline QString pdfText(const QString& path, bool layout = false)
{
    QProcess tool;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << path << QStringLiteral("-");
    tool.start(QStringLiteral("pdftotext"), args);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace testsupport
