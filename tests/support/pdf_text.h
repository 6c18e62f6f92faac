#pragma once

// The text of a PDF file as pdftotext (poppler-utils) reads it, in layout order;
// empty when the tool fails. The text is taken as the tool gives it, as a user
// who searches or copies it would.
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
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

// The size in points of a PDF's first page as pdfinfo (poppler-utils) reads
// it, width first; empty when the tool fails.
inline QSizeF pdfPageSize(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {path});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                             .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

}  // namespace testsupport
