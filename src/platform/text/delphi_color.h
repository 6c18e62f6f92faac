#pragma once

#include <QString>
#include <QtGlobal>

namespace text {

// Colours as the settings keep them: Delphi's TColor. The look settings of the
// login database ("ControlColor", "GridBandColor", "GridHeaderColor",
// "GridColor") hold these texts, so they are read and written in this form.
// A plain colour is 0x00BBGGRR (blue in the high byte); a system colour is
// 0xFF000000 plus the index of the desktop's colour (clWindow = 0xFF000005);
// clNone and clDefault are special values. Its text is the colour's name when it
// has one ("clTeal", "clWindow"), else "$" and eight hexadecimal digits
// ("$00D3D2BA").

inline constexpr qint32 clSystemColor = qint32(0xFF000000);
inline constexpr qint32 clTeal = 0x808000;
inline constexpr qint32 clWhite = 0xFFFFFF;
inline constexpr qint32 clWindow = clSystemColor | 5;
inline constexpr qint32 clNone = 0x1FFFFFFF;
inline constexpr qint32 clDefault = 0x20000000;

// The colour's name, or "$" and its eight hexadecimal digits in upper case.
QString ColorToString(qint32 color);

// A colour name (any case, blanks around allowed) or an integer text as Delphi's
// StrToInt reads it: decimal with an optional sign, or hexadecimal after "$" or
// "0x" (eight digits wrap into the sign bit). False for anything else; color is
// then unchanged.
bool TryStringToColor(const QString& text, qint32& color);

// A system colour: the index of the desktop colour it names (0-30), else -1.
int SystemColorIndex(qint32 color);

// The red, green and blue of a plain colour as 0xRRGGBB, and back.
quint32 ColorToRgb(qint32 color);
qint32 RgbToColor(quint32 rgb);

}  // namespace text
