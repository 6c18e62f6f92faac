// Skin files: read as packed files, and their text packed and read, so that
// both the unpacking and the palette block are exercised.
#include "frame/look/skins.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("fuzz.xskn"));
    if (size < 1)
        return 0;
    // The first byte chooses: the rest as the file itself, or as the text to pack.
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray file = data[0] & 1 ? PackSkinText(QString::fromUtf8(rest)) : rest;
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        out.write(file);
    }
    TSkinData skin;
    if (ReadSkinFile(path, skin))
        ShiftSheetHue(skin.sheet.left(4096), int(data[0]));
    return 0;
}
