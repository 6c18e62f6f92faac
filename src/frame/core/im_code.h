#pragma once

#include <QString>
#include <QtGlobal>

// Input codes (pinyin initials or syllables) of Chinese texts, from the
// characters' GBK codes through tables built into the program.

// Syllable n (1-405) of the reading numbers; entries 0 and 394 are empty.
inline constexpr int PinyinSyllableCount = 405;
extern const char* const PinyinSyllableTable[PinyinSyllableCount + 1];

// Syllable number of each GBK pair, indexed (lead - 0x81) * 191 + (trail - 0x40)
// for lead 0x81-0xFE and trail 0x40-0xFE; 0 = no reading. Generated data.
inline constexpr int PinyinIndexSize = 126 * 191;
extern const quint16 PinyinIndexTable[PinyinIndexSize];

// Digits of the numbered symbols of GBK row 0xA2, by trail byte - 0xA1.
extern const char* const NumberSymbolTable[94];

// Latin letters of the 24 Greek letters in alphabet order (GBK row 0xA6).
extern const char* const GreekLetterTable[24];

// Flags of MakeIMCode.
inline constexpr int IMFullSyllables = 1;  // whole syllables instead of initials
inline constexpr int IMMarkUnknown = 2;    // "?" for a character without reading
inline constexpr int IMKeepSymbols = 4;    // keep single-byte characters that are not letters or digits

// The input code of a text, upper-cased, cut to maxLen characters. Negative
// flags give an empty text.
QString MakeIMCode(const QString& text, int flags, int maxLen);
