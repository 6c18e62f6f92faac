#include "charset/gb_big5.h"

#include <QtEndian>

#include <vector>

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
    if (lead < 0xA1 || lead > 0xFE)
        return -1;  // no row of the table
    if (trail >= 0x40 && trail <= 0x7E)
        return (lead - 0xA1) * 157 + (trail - 0x40);
    if (trail >= 0xA1 && trail <= 0xFE)
        return (lead - 0xA1) * 157 + 63 + (trail - 0xA1);
    return -1;
}

// The table entry of every two-byte value as it lies in memory (both bytes read
// as one native word), the entry itself stored in the byte order of the text;
// 0 where the two bytes are no pair of the table (table entries are never 0).
// Built once, so that each step of the scan is one look-up.
template <bool (*IsPair)(uchar, uchar), int (*Index)(uchar, uchar)>
std::vector<quint16> directTable(const quint16* table, int size)
{
    std::vector<quint16> direct(0x10000, 0);
    for (int lead = 0; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail) {
            if (!IsPair(uchar(lead), uchar(trail)))
                continue;
            const int index = Index(uchar(lead), uchar(trail));
            if (index < 0 || index >= size)
                continue;
            const uchar key[2] = {uchar(lead), uchar(trail)};
            quint16 word;
            qToBigEndian(table[index], &word);
            direct[qFromUnaligned<quint16>(key)] = word;
        }
    }
    return direct;
}

QByteArray convert(const QByteArray& text, const std::vector<quint16>& direct)
{
    // Every step writes as many bytes as it reads: the result has the text's length.
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(text.constData());
    auto* dst = reinterpret_cast<uchar*>(out.data());
    const quint16* entries = direct.data();
    auto entryAt = [&](qsizetype at) { return entries[qFromUnaligned<quint16>(in + at)]; };
    auto put = [&](qsizetype at, quint16 word) { qToUnaligned(word, dst + at); };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i + 1 < n) {
        const quint16 word = entryAt(i);
        if (word != 0) {
            put(i, word);
            i += 2;
        } else {
            dst[i] = in[i];
            ++i;
        }
    }
    if (i < n)
        dst[i] = in[i];  // a last byte pairs with the terminating zero: never a pair
    return out;
}

uchar byteAt(const QByteArray& text, int i)
{
    return i < text.size() ? uchar(text[i]) : 0;
}

}  // namespace

QByteArray GBToBig5(const QByteArray& text)
{
    static const std::vector<quint16> direct = directTable<isGBPair, gbIndex>(GBToBig5Table, GBTableSize);
    return convert(text, direct);
}

QByteArray Big5ToGB(const QByteArray& text)
{
    static const std::vector<quint16> direct =
        directTable<isBig5Pair, big5Index>(Big5ToGBTable, Big5TableSize);
    return convert(text, direct);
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
