#include "charset/gb_big5.h"

namespace {

// Byte tests and indexes on a lead and trail byte. A missing trail byte is 0,
// like the terminating zero after the last byte of a text.
inline bool isGBPair(uchar lead, uchar trail)
{
    return lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

inline bool isBig5Pair(uchar lead, uchar trail)
{
    return lead >= 0xA1 && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}

inline int gbIndex(uchar lead, uchar trail)
{
    return (lead - 0xA1) * 94 + (trail - 0xA1);
}

inline int big5Index(uchar lead, uchar trail)
{
    if (trail >= 0x40 && trail <= 0x7E)
        return (lead - 0xA1) * 157 + (trail - 0x40);
    if (trail >= 0xA1 && trail <= 0xFE)
        return (lead - 0xA1) * 157 + 63 + (trail - 0xA1);
    return -1;
}

template <bool (*IsPair)(uchar, uchar), int (*Index)(uchar, uchar)>
QByteArray convert(const QByteArray& text, const quint16* table, int size)
{
    // Every step writes as many bytes as it reads: the result has the text's length.
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(text.constData());
    auto* dst = reinterpret_cast<uchar*>(out.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar lead = in[i];
        const uchar trail = i + 1 < n ? in[i + 1] : 0;
        if (IsPair(lead, trail)) {
            const int index = Index(lead, trail);
            if (index >= 0 && index < size) {
                const quint16 word = table[index];
                dst[i] = uchar(word >> 8);
                dst[i + 1] = uchar(word & 0xFF);
                i += 2;
                continue;
            }
        }
        dst[i] = lead;
        ++i;
    }
    return out;
}

uchar byteAt(const QByteArray& text, int i)
{
    return i < text.size() ? uchar(text[i]) : 0;
}

}  // namespace

QByteArray GBToBig5(const QByteArray& text)
{
    return convert<isGBPair, gbIndex>(text, GBToBig5Table, GBTableSize);
}

QByteArray Big5ToGB(const QByteArray& text)
{
    return convert<isBig5Pair, big5Index>(text, Big5ToGBTable, Big5TableSize);
}

int GBIndex(const QByteArray& pair)
{
    return pair.size() < 2 ? -1 : gbIndex(byteAt(pair, 0), byteAt(pair, 1));
}

int Big5Index(const QByteArray& pair)
{
    return pair.size() < 2 ? -1 : big5Index(byteAt(pair, 0), byteAt(pair, 1));
}

bool IsGBPair(const QByteArray& pair)
{
    return pair.size() >= 2 && isGBPair(byteAt(pair, 0), byteAt(pair, 1));
}

bool IsBig5Pair(const QByteArray& pair)
{
    return pair.size() >= 2 && isBig5Pair(byteAt(pair, 0), byteAt(pair, 1));
}

QByteArray WordToStr(quint16 word)
{
    const char bytes[2] = {char(word >> 8), char(word & 0xFF)};
    return QByteArray(bytes, 2);
}
