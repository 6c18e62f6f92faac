/*
 * Tests conversions of colour values in the Delphi TColor form. Going out, a value becomes a name
 * or $ with eight hex digits. Coming in, names, hex and decimal are read. Values are also swapped
 * to and from RGB byte order, and system colours give their index.
 */
#include "platform/text/delphi_color.h"

#include <gtest/gtest.h>

TEST(DelphiColor, TextsBothWays)
{
    // colour, its text, the value read back
    const struct {
        qint32 color;
        const char* text;
    } cases[] = {
        {0x808000, "clTeal"},           {qint32(0xFF000005), "clWindow"}, {0xD3D2BA, "$00D3D2BA"},
        {0xFFFFFF, "clWhite"},          {0x000000, "clBlack"},            {qint32(0xFF000018), "clInfoBk"},
        {0x123456, "$00123456"},        {0x1FFFFFFF, "clNone"},           {qint32(0xFF00001F), "$FF00001F"},
        {0xF0CAA6, "clSkyBlue"},
    };
    // A value without a name, such as 0x123456 or 0xFF00001F, is written as $ and eight hex
    // digits, and every text read back gives the same value.
    for (const auto& c : cases) {
        EXPECT_EQ(text::ColorToString(c.color), QString::fromLatin1(c.text));
        qint32 back = 0;
        ASSERT_TRUE(text::TryStringToColor(QString::fromLatin1(c.text), back)) << c.text;
        EXPECT_EQ(back, c.color) << c.text;
    }
}

TEST(DelphiColor, ReadingTexts)
{
    // Names match in any letter case, and spaces around them are accepted, yet 12 with a trailing
    // space fails. Numbers must fit a signed 32-bit value, so $FFFFFFFF reads as -1 while
    // $100000000 and 2147483648 fail.
    const struct {
        const char* text;
        bool ok;
        qint32 color;
    } cases[] = {
        {"CLTEAL", true, 0x808000},       {"  clWindow ", true, qint32(0xFF000005)},
        {"$808000", true, 0x808000},      {"8421376", true, 0x808000},
        {"0xD3D2BA", true, 0xD3D2BA},     {"-1", true, -1},
        {"$FFFFFFFF", true, -1},          {"$100000000", false, 0},
        {"2147483648", false, 0},         {"-2147483648", true, qint32(0x80000000)},
        {"clTeal1", false, 0},            {"", false, 0},
        {"$", false, 0},                  {"12 ", false, 0},
        {"teal", false, 0},               {"$GG", false, 0},
    };
    for (const auto& c : cases) {
        // 77 shows that the output was left alone: a failed parse must not change it.
        qint32 color = 77;
        EXPECT_EQ(text::TryStringToColor(QString::fromLatin1(c.text), color), c.ok) << c.text;
        EXPECT_EQ(color, c.ok ? c.color : 77) << c.text;
    }
}

TEST(DelphiColor, RgbOrderAndSystemColours)
{
    // RGB order swaps the lowest and the third byte: 0xD3D2BA becomes 0xBAD2D3, and 0x0000FF, red
    // in this form, becomes 0xFF0000.
    EXPECT_EQ(text::ColorToRgb(0xD3D2BA), 0xBAD2D3u);
    EXPECT_EQ(text::RgbToColor(0xBAD2D3), 0xD3D2BA);
    EXPECT_EQ(text::ColorToRgb(0x0000FF), 0xFF0000u);  // clRed
    // clWindow is 0xFF000005, so its index is the low byte, 5; ordinary colours and clNone give
    // -1.
    EXPECT_EQ(text::SystemColorIndex(text::clWindow), 5);
    EXPECT_EQ(text::SystemColorIndex(0x808000), -1);
    EXPECT_EQ(text::SystemColorIndex(text::clNone), -1);
}
