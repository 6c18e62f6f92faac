/*
 * Converts colours between the TColor integer, its stored text and 0xRRGGBB. Both text directions
 * use the one name table: ColorToString gives the first matching name or "$" with eight upper-case
 * hex digits, and TryStringToColor tries the names before a StrToInt-style integer parser.
 * SystemColorIndex and the RGB helpers work on the raw 32 bits only.
 */
#include "platform/text/delphi_color.h"

namespace text {

namespace {

// One entry of the name table; every value in the table is distinct, so each name maps back to the
// value it came from.
struct NamedColor {
    qint32 value;
    const char* name;
};

// Delphi's colour names, in the order of its colour table.
constexpr NamedColor kNames[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {clSystemColor | 10, "clActiveBorder"},
    {clSystemColor | 2, "clActiveCaption"},
    {clSystemColor | 12, "clAppWorkSpace"},
    {clSystemColor | 1, "clBackground"},
    {clSystemColor | 15, "clBtnFace"},
    {clSystemColor | 20, "clBtnHighlight"},
    {clSystemColor | 16, "clBtnShadow"},
    {clSystemColor | 18, "clBtnText"},
    {clSystemColor | 9, "clCaptionText"},
    {clDefault, "clDefault"},
    {clSystemColor | 27, "clGradientActiveCaption"},
    {clSystemColor | 28, "clGradientInactiveCaption"},
    {clSystemColor | 17, "clGrayText"},
    {clSystemColor | 13, "clHighlight"},
    {clSystemColor | 14, "clHighlightText"},
    {clSystemColor | 26, "clHotLight"},
    {clSystemColor | 11, "clInactiveBorder"},
    {clSystemColor | 3, "clInactiveCaption"},
    {clSystemColor | 19, "clInactiveCaptionText"},
    {clSystemColor | 24, "clInfoBk"},
    {clSystemColor | 23, "clInfoText"},
    {clSystemColor | 4, "clMenu"},
    {clSystemColor | 30, "clMenuBar"},
    {clSystemColor | 29, "clMenuHighlight"},
    {clSystemColor | 7, "clMenuText"},
    {clNone, "clNone"},
    {clSystemColor | 0, "clScrollBar"},
    {clSystemColor | 21, "cl3DDkShadow"},
    {clSystemColor | 22, "cl3DLight"},
    {clSystemColor | 5, "clWindow"},
    {clSystemColor | 6, "clWindowFrame"},
    {clSystemColor | 8, "clWindowText"},
};

// Any code unit up to space counts as blank, so tabs and control characters before the number are
// skipped too.
bool isBlank(QChar c) { return c.unicode() <= 0x20; }

// Delphi's StrToInt: blanks before, a sign, then decimal digits or "$"/"0x" and
// hexadecimal digits, nothing after. Hexadecimal may fill all 32 bits.
bool parseInteger(const QString& text, qint32& out)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Reached when nothing follows the sign or prefix: "", "-", "$" and "0x" all fail here.
    if (i >= n)
        return false;
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + quint64(digit);
        // Checked after every digit, so the 64-bit value never overflows; the decimal bound
        // 0x80000000 admits 2147483648 only so that "-2147483648" parses, and the next check
        // rejects it without a minus.
        if (value > (hex ? 0xFFFFFFFFull : 0x80000000ull))
            return false;
    }
    if (!hex && !negative && value > 0x7FFFFFFFull)
        return false;
    const quint32 bits = quint32(value);
    // Negation in unsigned 32-bit arithmetic: "-5" gives 0xFFFFFFFB, read as -5; "$FF000005" gives
    // clWindow. out is written only here, so a failed parse leaves it untouched.
    out = negative ? qint32(0u - bits) : qint32(bits);
    return true;
}

}  // namespace

QString ColorToString(qint32 color)
{
    // Searches in table order; a value without a name, such as 0x00D3D2BA, becomes "$00D3D2BA",
    // and a system index above 30 keeps its FF high byte in the text.
    for (const NamedColor& named : kNames)
        if (named.value == color)
            return QString::fromLatin1(named.name);
    return QLatin1Char('$') + QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool TryStringToColor(const QString& text, qint32& color)
{
    // Only the name lookup uses the trimmed text; the integer parser gets the original and skips
    // leading blanks itself.
    const QString name = text.trimmed();
    for (const NamedColor& named : kNames)
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            color = named.value;
            return true;
        }
    return parseInteger(text, color);
}

int SystemColorIndex(qint32 color)
{
    // The high byte must be exactly 0xFF: clNone (0x1FFFFFFF) and clDefault give -1, as does any
    // index above 30.
    if ((quint32(color) & 0xFF000000u) != 0xFF000000u)
        return -1;
    const int index = int(quint32(color) & 0x00FFFFFFu);
    return index <= 30 ? index : -1;
}

quint32 ColorToRgb(qint32 color)
{
    const quint32 c = quint32(color);
    // Swaps the low and third bytes and drops the high one: 0x00D3D2BA gives 0xBAD2D3, and a
    // system colour's flag byte is lost.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

qint32 RgbToColor(quint32 rgb)
{
    // The same swap back, so RgbToColor(ColorToRgb(c)) == c for every plain colour; the result's
    // high byte is always zero.
    return qint32(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

}  // namespace text
