/*
 * Tests the pinyin tables and the two encoders built on them. readingOf finds a character's
 * reading number from its GBK bytes, and PinyinSyllableTable turns that number into a syllable.
 * GetPYCode builds a lowercase code from initials and digits. MakeIMCode returns uppercase text;
 * its flags choose full syllables, kept symbols or a '?' for unknown characters, and maxLen caps
 * the result.
 */
#include "frame/core/im_code.h"
#include "frame/core/py_code.h"
#include "platform/text/gbk_codec.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Finds the character's GBK position: each lead byte from 0x81 up owns a row of 191 trail-byte
// slots starting at 0x40. For a lead byte of 0xA1, the row starts at (0xA1 - 0x81) * 191 = 32 *
// 191 = 6112.
int readingOf(const QString& character)
{
    const QByteArray gbk = text::toGbk(character);
    return PinyinIndexTable[(uchar(gbk[0]) - 0x81) * 191 + (uchar(gbk[1]) - 0x40)];
}

}  // namespace

TEST(PinyinTables, TellingRows)
{
    const std::pair<QString, const char*> rows[] = {
        {u"啊"_s, "a"}, {u"进"_s, "jin"}, {u"存"_s, "cun"}, {u"销"_s, "xiao"}, {u"座"_s, "zuo"},
    };
    // These are the reading numbers of the five characters; each one must also index the syllable
    // written beside it.
    const int numbers[] = {1, 130, 53, 334, 393};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(readingOf(rows[i].first), numbers[i]) << rows[i].second;
        EXPECT_STREQ(PinyinSyllableTable[numbers[i]], rows[i].second);
    }
    // Entry 394 is empty, yet later entries such as 405 still hold syllables.
    EXPECT_STREQ(PinyinSyllableTable[394], "");
    EXPECT_STREQ(PinyinSyllableTable[405], "nv");
    // Readings the syllable list lacks keep their initial.
    EXPECT_EQ(PinyinSyllableTable[readingOf(u"给"_s)][0], 'g');
    EXPECT_EQ(PinyinSyllableTable[readingOf(u"谁"_s)][0], 's');

    // The symbol rows have no readings; the count is the generator's.
    const quint16* symbolRows = PinyinIndexTable + (0xA1 - 0x81) * 191;
    EXPECT_TRUE(std::all_of(symbolRows, symbolRows + 9 * 191, [](quint16 n) { return n == 0; }));
    // Zero marks a position with no reading, so the non-zero entries are the characters that have
    // one.
    EXPECT_EQ(PinyinIndexSize - std::count(PinyinIndexTable, PinyinIndexTable + PinyinIndexSize, 0), 20893);
    // The largest reading equals PinyinSyllableCount, so every reading falls inside the syllable
    // table.
    EXPECT_EQ(*std::max_element(PinyinIndexTable, PinyinIndexTable + PinyinIndexSize), PinyinSyllableCount);
}

TEST(PinyinCode, Initials)
{
    // GetPYCode keeps initials and digits in lowercase and maps full-width, Greek and numbered
    // symbols to ASCII letters or digits. It drops anything without a reading and stops at 20
    // characters.
    const std::pair<QString, QString> cases[] = {
        {u"进销存"_s, u"jxc"_s},
        {u"A型号1"_s, u"axh1"_s},
        {u"①号"_s, u"1h"_s},
        {u"进销存2006"_s, u"jxc2006"_s},
        {u"α"_s, u"a"_s},
        {u"Ω θ"_s, u"oth"_s},               // Greek capitals; Latin letters may be two
        {u"Ⅻ⒛⑵㈤"_s, u"122025"_s},         // numbered symbols give their digits
        {u"ＡＢ１＋"_s, u"ab1"_s},            // full-width letters and digits
        {u"进 销-存！(2)"_s, u"jxc2"_s},      // symbols and spaces are dropped
        {u"嗯给谁"_s, u"ngs"_s},
        {u"😀x€"_s, u"x"_s},                  // outside GBK, euro sign
        {QString(), QString()},
        {u"中华人民共和国中华人民共和国中华人民共和国"_s, u"zhrmghgzhrmghgzhrmgh"_s},  // 21 cut to 20
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(GetPYCode(input), expected) << input.toStdString();
}

TEST(PinyinCode, Flags)
{
    struct Case {
        QString text;
        int flags, maxLen;
        QString expected;
    };
    // maxLen counts output characters and can cut a syllable in half (JINXI). A negative flags
    // value or a zero maxLen gives an empty string.
    const Case cases[] = {
        {u"进销存"_s, 0, 20, u"JXC"_s},
        {u"进销存"_s, IMFullSyllables, 20, u"JINXIAOCUN"_s},
        {u"进销存"_s, IMFullSyllables, 5, u"JINXI"_s},
        {u"进、存"_s, 0, 20, u"JC"_s},
        {u"进、存"_s, IMMarkUnknown, 20, u"J?C"_s},
        {u"a-b c＋€"_s, IMKeepSymbols, 20, u"A-B C+€"_s},
        {u"a-b"_s, IMKeepSymbols | IMFullSyllables, 2, u"A-"_s},
        {u"进销存"_s, -1, 20, QString()},
        {u"进销存"_s, 0, 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeIMCode(c.text, c.flags, c.maxLen), c.expected)
            << c.text.toStdString() << " " << c.flags << " " << c.maxLen;
}
