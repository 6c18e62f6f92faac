#include "charset/chinese_convert.h"
#include "charset/code_charts.h"
#include "charset/gb_big5.h"
#include "platform/text/gbk_codec.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ChineseConvert, Texts)
{
    struct Case {
        QString simplified, traditional;
    };
    const Case toTraditional[] = {
        {QString(), QString()},
        {u"ABC 123"_s, u"ABC 123"_s},
        {u"国台后面，中。"_s, u"國臺後面，中。"_s},
        {u"ぁ"_s, u"ぁ"_s},                 // through the ETEN kana
        {u"a\u3000b"_s, u"a  b"_s},         // ideographic space: two spaces
        {u"А1"_s, u"  1"_s},                // Cyrillic: no counterpart
        {u"丂😀"_s, u"丂😀"_s},              // outside GB2312: unchanged
        {u"国"_s + QChar(0) + u"a"_s, u"國"_s + QChar(0) + u"a"_s},  // NUL passes
    };
    for (const Case& c : toTraditional)
        EXPECT_EQ(ToTraditional(c.simplified), c.traditional) << c.simplified.toStdString();

    const Case toSimplified[] = {
        {QString(), QString()},
        {u"ABC"_s, u"ABC"_s},
        {u"国台後面"_s, u"國臺後麵"_s},  // 後 stays: GB2312 holds it
        {u"  x"_s, u"\u3000x"_s},
        {u"𠕇国"_s, u"𠕇国"_s},          // not in Big5 (user-defined area, simplified only)
    };
    for (const Case& c : toSimplified)
        EXPECT_EQ(ToSimplified(c.traditional), c.simplified) << c.traditional.toStdString();
}

// Each character of a chart converts exactly as its bytes do through the byte functions.
TEST(ChineseConvert, AgreesWithTheByteTables)
{
    for (int i = 0; i < GBTableSize; ++i) {
        if (!IsAssignedCell(GB2312Assigned, i))
            continue;
        const QByteArray gb = WordToStr(quint16(((0xA1 + i / 94) << 8) | (0xA1 + i % 94)));
        ASSERT_EQ(ToTraditional(text::fromGbk(gb)), text::fromBig5(GBToBig5(gb))) << i;
    }
    for (int i = 0; i < Big5TableSize; ++i) {
        if (!IsAssignedCell(Big5Assigned, i))
            continue;
        const int column = i % 157;
        const QByteArray big5 = WordToStr(
            quint16(((0xA1 + i / 157) << 8) | (column < 63 ? 0x40 + column : 0xA1 + column - 63)));
        const QString traditional = text::fromBig5(big5);
        if (traditional.size() != 1)
            continue;
        ASSERT_EQ(ToSimplified(traditional), text::fromGbk(Big5ToGB(big5))) << i;
    }
}
