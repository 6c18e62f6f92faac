#pragma once

// The text of a PDF file as pdftotext (poppler-utils) reads it, in layout order;
// empty when the tool fails. CJK fonts share some glyphs between an ideograph
// and its Kangxi radical (士 and ⼠); the radicals read back are mapped to the
// ideographs.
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
    QString text = QString::fromUtf8(tool.readAllStandardOutput());
    for (QChar& c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            c = QString(c).normalized(QString::NormalizationForm_KC).front();
    return text;
}

}  // namespace testsupport
