#pragma once

#include <QByteArray>
#include <QtGlobal>

// Simplified/traditional conversion on byte strings: GB2312 text to Big5 text
// and back, through two code tables built into the program.
//
// A code word holds a two-byte character, lead byte high. 0x2020 (two ASCII
// spaces) marks a character without counterpart, so a converted text keeps
// its length in bytes.

inline constexpr int GBTableSize = 87 * 94;     // leads 0xA1-0xF7, trails 0xA1-0xFE
inline constexpr int Big5TableSize = 94 * 157;  // leads 0xA1-0xFE, trails 0x40-0x7E, 0xA1-0xFE

// Big5 code of the GB2312 character or of its traditional form (国 -> 國, 后 -> 後).
extern const quint16 GBToBig5Table[GBTableSize];
// GB2312 code of the Big5 character or of its simplified form (麵 -> 面, 後 -> 後).
extern const quint16 Big5ToGBTable[Big5TableSize];

// Converts a GB2312 text to Big5 (Big5ToGB the reverse). A pair found in the
// table becomes its entry; every other byte is copied alone, and the scan goes
// on at the next byte.
QByteArray GBToBig5(const QByteArray& text);
QByteArray Big5ToGB(const QByteArray& text);

// Table index of the first two bytes: -1 for a text shorter than two bytes.
// GBIndex may lie outside the table for bytes outside GB2312; Big5Index is -1
// for a lead byte outside 0xA1-0xFE and for a trail byte outside 0x40-0x7E and
// 0xA1-0xFE, so it is always -1 or a place in the table.
int GBIndex(const QByteArray& pair);
int Big5Index(const QByteArray& pair);

// The first two bytes form a GB2312 pair (lead 0xA1-0xF7, trail 0xA1-0xFE) or a
// Big5 pair (lead 0xA1 or above, trail 0x40-0x7E or 0xA1-0xFE).
bool IsGBPair(const QByteArray& pair);
bool IsBig5Pair(const QByteArray& pair);

// The two bytes of a code word, high byte first.
QByteArray WordToStr(quint16 word);
