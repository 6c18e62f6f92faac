#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The Windows font names the windows are designed with, mapped to the CJK
// fonts installed here: "宋体" (and "SimSun") to Noto Sans CJK SC, which reads
// well at the 12-pixel design size; "楷体_GB2312" (and "KaiTi") to Noto Serif
// CJK SC, the nearest to a brush script. Installed once as font substitutions,
// so a QFont naming the Windows font shows Chinese on screen and in PDF.
void installFontSubstitutions();

// The installed family that stands for a design font; the name itself when it is not mapped.
QString installedFamily(const QString& designFamily);

// The design font at a pixel size ("宋体", 12 for the windows).
QFont designFont(const QString& family, int pixelSize);

}  // namespace ui
