/*
 * Tests the GBK and Big5 text codec. It checks known byte sequences both ways and that every
 * decodable GBK pair round-trips. It also checks that broken input becomes U+FFFD without losing
 * the text around it, that unencodable characters become one '?', that gbkLeft truncates by
 * encoded bytes without splitting a character, and that an unknown code page name throws.
 */
#include "platform/text/gbk_codec.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

using namespace text;
using namespace Qt::StringLiterals;

using testsupport::bytes;

TEST(GbkCodec, KnownCodes)
{
    EXPECT_EQ(toGbk(u"进销存A1"), bytes({0xBD, 0xF8, 0xCF, 0xFA, 0xB4, 0xE6, 'A', '1'}));
    EXPECT_EQ(fromGbk(bytes({0xB0, 0xA1, 0x81, 0x40})), u"啊丂"_s);  // 丂: GBK beyond GB2312
    EXPECT_EQ(toBig5(u"國"), bytes({0xB0, 0xEA}));
    EXPECT_EQ(fromBig5(bytes({0xC6, 0xE7})), u"ぁ"_s);  // ETEN kana
    EXPECT_EQ(fromBig5(bytes({0xF9, 0xF9})), u"═"_s);  // ETEN box drawing
}

TEST(GbkCodec, EveryGbkPairRoundTrips)
{
    int valid = 0;
    // Walks every pair with lead 0x81–0xFE and trail 0x40–0xFE. A pair that decodes to U+FFFD is
    // skipped, and every other pair must decode to one UTF-16 unit and encode back to the same two
    // bytes.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const QByteArray pair = bytes({lead, trail});
            const QString decoded = fromGbk(pair);
            if (decoded.contains(QChar(0xFFFD)))
                continue;
            ++valid;
            ASSERT_EQ(decoded.size(), 1) << std::hex << lead << trail;
            ASSERT_EQ(toGbk(decoded), pair) << std::hex << lead << trail;
        }
    }
    // Without this lower bound, a decoder that returned U+FFFD for everything would pass the loop
    // with no checks run.
    EXPECT_GT(valid, 21000);
}

TEST(GbkCodec, Big5RoundTripsWithItsExtensions)
{
    for (int code : {0xA140, 0xA441, 0xB0EA, 0xC4D1, 0xC6E7, 0xC7F2, 0xF9F9}) {
        // Splits a code into its lead (high) byte and trail byte: 0xB0EA gives 0xB0 then 0xEA.
        const QByteArray pair = bytes({code >> 8, code & 0xFF});
        EXPECT_EQ(toBig5(fromBig5(pair)), pair) << std::hex << code;
    }
}

TEST(GbkCodec, BrokenBytesNeverSwallowText)
{
    const QChar bad(0xFFFD);
    // A lead byte before ASCII, a lone lead byte at the end, bytes no code page uses.
    EXPECT_EQ(fromGbk(bytes({0xB0, ' ', 0xB0, 0xA1, 0xB0})), QString(bad) + " 啊" + bad);
    // A byte outside every lead range becomes one U+FFFD, and the ASCII byte after it is kept.
    EXPECT_EQ(fromGbk(bytes({0xFF, 'x'})), QString(bad) + "x");
    // The same rule holds for Big5: a lead byte followed by a space gives U+FFFD plus the space,
    // so the pair is not read as one character.
    EXPECT_EQ(fromBig5(bytes({0xA4, 0x20, 0xA4})), QString(bad) + " " + bad);
    EXPECT_EQ(fromGbk(QByteArray()), QString());
}

TEST(GbkCodec, MissingCharactersBecomeOneQuestionMark)
{
    EXPECT_EQ(toGbk(u"a😀b"), QByteArray("a?b"));  // one ? for a surrogate pair
    // A lone high surrogate is also replaced by a single '?'.
    EXPECT_EQ(toGbk(u"x"_s + QChar(0xD800)), QByteArray("x?"));
    EXPECT_EQ(toBig5(u"한x"), QByteArray("?x"));
    EXPECT_EQ(toGbk(QString()), QByteArray());
}

TEST(GbkCodec, LeftNeverCutsACharacter)
{
    struct Case {
        QString text;
        qsizetype max;
        QString expected;
    };
    // Each two-byte character costs 2 of max. With 7, three characters take 6 and a fourth would
    // need 8, so only three are kept.
    const Case cases[] = {
        {u"进销存管理系统"_s, 8, u"进销存管"_s},
        {u"进销存管理系统"_s, 7, u"进销存"_s},
        {u"ab进销"_s, 3, u"ab"_s},
        {u"ab进销"_s, 4, u"ab进"_s},
        {u"a😀进"_s, 2, u"a😀"_s},  // the missing character counts as its "?"
        {u"abc"_s, 8, u"abc"_s},
        {u"abc"_s, 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gbkLeft(c.text, c.max), c.expected) << c.text.toStdString() << " " << c.max;
}

TEST(GbkCodec, UnknownCodePageThrows)
{
    // An unknown charset name is reported by throwing std::runtime_error, not by returning an
    // empty or replaced result.
    EXPECT_THROW(encode("NO-SUCH-CHARSET", u"a"), std::runtime_error);
}
