#include "charset/code_charts.h"
#include "charset/gb_big5.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::bytes;

quint16 gbEntry(quint16 code)
{
    return GBToBig5Table[GBIndex(WordToStr(code))];
}

quint16 big5Entry(quint16 code)
{
    return Big5ToGBTable[Big5Index(WordToStr(code))];
}

}  // namespace

TEST(GbBig5Tables, TellingRows)
{
    const std::pair<quint16, quint16> gbToBig5[] = {
        {0xB0A1, 0xB0DA},  // 啊
        {0xD6D0, 0xA4A4},  // 中
        {0xB9FA, 0xB0EA},  // 国 -> 國
        {0xCCA8, 0xBB4F},  // 台 -> 臺
        {0xBAF3, 0xABE1},  // 后 -> 後
        {0xA3AC, 0xA141},  // ，
        {0xA1A3, 0xA143},  // 。
        {0xA4A1, 0xC6E7},  // ぁ, ETEN kana
        {0xA1A1, 0x2020},  // ideographic space
        {0xA7A1, 0x2020},  // Cyrillic А
    };
    for (auto [from, to] : gbToBig5)
        EXPECT_EQ(gbEntry(from), to) << std::hex << from;

    const std::pair<quint16, quint16> big5ToGb[] = {
        {0xA141, 0xA3AC},  // ，
        {0xA440, 0xD2BB},  // 一
        {0xB0EA, 0xB9FA},  // 國 -> 国
        {0xC4D1, 0xC3E6},  // 麵 -> 面
        {0xABE1, 0xE1E1},  // 後 stays 後, which GB2312 holds
        {0xA140, 0x2020},  // ideographic space
    };
    for (auto [from, to] : big5ToGb)
        EXPECT_EQ(big5Entry(from), to) << std::hex << from;
}

TEST(GbBig5Tables, EntriesAreCharactersOfTheOtherChart)
{
    // Counts as the generator reports them in the table file's header.
    EXPECT_EQ(std::count(GBToBig5Table, GBToBig5Table + GBTableSize, 0x2020), 1230);
    EXPECT_EQ(std::count(Big5ToGBTable, Big5ToGBTable + Big5TableSize, 0x2020), 7516);

    int unassigned = 0;
    for (int i = 0; i < GBTableSize; ++i) {
        const quint16 e = GBToBig5Table[i];
        if (!IsAssignedCell(GB2312Assigned, i)) {
            ++unassigned;
            EXPECT_EQ(e, 0x2020) << i;
        } else if (e != 0x2020) {
            const int target = Big5Index(WordToStr(e));
            ASSERT_TRUE(IsBig5Pair(WordToStr(e)) && IsAssignedCell(Big5Assigned, target)) << i;
        }
    }
    EXPECT_EQ(unassigned, 733);
    for (int i = 0; i < Big5TableSize; ++i) {
        const quint16 e = Big5ToGBTable[i];
        if (!IsAssignedCell(Big5Assigned, i)) {
            EXPECT_EQ(e, 0x2020) << i;
        } else if (e != 0x2020) {
            ASSERT_TRUE(IsGBPair(WordToStr(e)) && IsAssignedCell(GB2312Assigned, GBIndex(WordToStr(e))))
                << i;
        }
    }
}

TEST(GbBig5Convert, Texts)
{
    struct Case {
        QByteArray gb, big5;
    };
    const Case toBig5[] = {
        {QByteArray(), QByteArray()},
        {"ABC", "ABC"},
        {bytes({0xB9, 0xFA, 0xCC, 0xA8}), bytes({0xB0, 0xEA, 0xBB, 0x4F})},  // 国台 -> 國臺
        {bytes({'a', 0xA1, 0xA1, 'b'}), "a  b"},                             // ideographic space
        {bytes({'x', 0xB0}), bytes({'x', 0xB0})},                            // lone lead byte kept
        // A GBK-only pair (trail below 0xA1) is copied byte by byte.
        {bytes({0xB0, 0x41, 0xB0, 0xA1}), bytes({0xB0, 0x41, 0xB0, 0xDA})},
        // Copied bytes resume the scan at the next byte, which may start a pair.
        {bytes({0x81, 0xB0, 0xA1}), bytes({0x81, 0xB0, 0xDA})},
    };
    for (const Case& c : toBig5)
        EXPECT_EQ(GBToBig5(c.gb), c.big5) << c.gb.toHex().toStdString();

    const Case toGb[] = {
        {QByteArray(), QByteArray()},
        {"ABC", "ABC"},
        {bytes({0xB9, 0xFA}), bytes({0xB0, 0xEA})},                     // 國 -> 国
        {bytes({0xFF, 0x41, 0xFF}), bytes({0xFF, 0x41, 0xFF})},         // beyond the table
        {bytes({0x20, 0x20, 0xA4}), bytes({0xA1, 0x40, 0xA4})},         // space, then a lone lead
        {bytes({0xA4, 0x80, 0xD2, 0xBB}), bytes({0xA4, 0x80, 0xA4, 0x40})},  // bad trail, then 一
    };
    for (const Case& c : toGb)
        EXPECT_EQ(Big5ToGB(c.big5), c.gb) << c.big5.toHex().toStdString();
}

TEST(GbBig5Convert, TablesAreNotInverse)
{
    const QByteArray hou = bytes({0xBA, 0xF3});  // 后
    const QByteArray big5 = GBToBig5(hou);
    EXPECT_EQ(big5, bytes({0xAB, 0xE1}));                 // 後
    EXPECT_EQ(Big5ToGB(big5), bytes({0xE1, 0xE1}));       // 後, not 后
}

TEST(GbBig5Convert, IndexesAndPairTests)
{
    EXPECT_EQ(GBIndex("\xA1"), -1);
    EXPECT_EQ(GBIndex(bytes({0xA1, 0xA1})), 0);
    EXPECT_EQ(GBIndex(bytes({0xF7, 0xFE})), GBTableSize - 1);
    EXPECT_EQ(GBIndex(bytes({0xF8, 0xA1})), GBTableSize);  // outside the table
    EXPECT_EQ(Big5Index(QByteArray()), -1);
    EXPECT_EQ(Big5Index(bytes({0xA1, 0x40})), 0);
    EXPECT_EQ(Big5Index(bytes({0xA1, 0x7E})), 62);
    EXPECT_EQ(Big5Index(bytes({0xA1, 0xA1})), 63);
    EXPECT_EQ(Big5Index(bytes({0xFE, 0xFE})), Big5TableSize - 1);
    EXPECT_EQ(Big5Index(bytes({0xA4, 0x80})), -1);
    // Lead bytes outside the table's rows: never an index past either end.
    for (const QByteArray& pair : {bytes({0xFF, 0x40}), bytes({0xFF, 0xFE}), bytes({0xA0, 0xA1}), bytes({0x81, 0x40}),
                                   bytes({0x00, 0x7E}), bytes({'A', 'B'})}) {
        SCOPED_TRACE(pair.toHex().toStdString());
        EXPECT_EQ(Big5Index(pair), -1);
    }

    struct Case {
        QByteArray pair;
        bool gb, big5;
    };
    const Case cases[] = {
        {bytes({0xB0, 0xA1}), true, true},   {bytes({0xF7, 0xFE}), true, true},
        {bytes({0xF8, 0xA1}), false, true},  {bytes({0xB0, 0x41}), false, true},
        {bytes({0xFF, 0x40}), false, true},  {bytes({0xA0, 0xA1}), false, false},
        {bytes({0xB0, 0xFF}), false, false}, {bytes({0xB0, 0x7F}), false, false},
        {bytes({0xB0}), false, false},       {"AB", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsGBPair(c.pair), c.gb) << c.pair.toHex().toStdString();
        EXPECT_EQ(IsBig5Pair(c.pair), c.big5) << c.pair.toHex().toStdString();
    }
    EXPECT_EQ(WordToStr(0xB0A1), bytes({0xB0, 0xA1}));
    EXPECT_EQ(WordToStr(0x2020), QByteArray("  "));
}

// The scan step by step, with the public pair tests and indexes, against the
// conversion functions on random byte strings.
TEST(GbBig5Convert, AgreesWithTheStepwiseScan)
{
    auto stepwise = [](const QByteArray& text, bool (*isPair)(const QByteArray&),
                       int (*index)(const QByteArray&), const quint16* table, int size) {
        QByteArray out;
        const QByteArray padded = text + '\0';  // the terminating zero after the last byte
        for (qsizetype i = 0; i < text.size();) {
            const QByteArray pair = padded.mid(i, 2);
            const int at = isPair(pair) ? index(pair) : -1;
            if (at >= 0 && at < size) {
                out += WordToStr(table[at]);
                i += 2;
            } else {
                out += text[i];
                i += 1;
            }
        }
        return out;
    };
    quint32 seed = 7;
    for (int round = 0; round < 2000; ++round) {
        QByteArray text;
        const int length = round % 40;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            const quint32 r = seed >> 16;
            text += char(r % 4 == 0 ? 0x20 + r % 0x60 : 0x80 + r % 0x80);  // mostly high bytes
        }
        ASSERT_EQ(GBToBig5(text), stepwise(text, IsGBPair, GBIndex, GBToBig5Table, GBTableSize))
            << text.toHex().toStdString();
        ASSERT_EQ(Big5ToGB(text), stepwise(text, IsBig5Pair, Big5Index, Big5ToGBTable, Big5TableSize))
            << text.toHex().toStdString();
    }
}
