/*
 * Tests number formatting in the Delphi manner. FloatToStr keeps up to 15 significant digits and
 * switches to exponent form for very small or large values. FormatFloat applies masks with digit
 * placeholders, grouping, literal text, sections and exponents.
 */
#include "platform/text/delphi_format.h"

#include <gtest/gtest.h>
#include <limits>

TEST(DelphiFormat, FloatToStr)
{
    // 0.1 + 0.2 prints 0.3 because only 15 digits are kept. 0.00001 is still plain while 0.000001
    // is 1E-6, and 999999999999999 is plain while 1e15 is 1E15.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {2.5, "2.5"},           {-1500, "-1500"},       {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},            {0.0001, "0.0001"},     {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {1.5e-7, "1.5E-7"}, {999999999999999.0, "999999999999999"},     {1e15, "1E15"},
        {123456789.125, "123456789.125"},          {7.5, "7.5"},           {100, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::FloatToStr(c.value), QString::fromUtf8(c.text)) << c.value;
    EXPECT_EQ(text::FloatToStr(std::numeric_limits<double>::infinity()), "INF");
}

TEST(DelphiFormat, FormatFloatMasks)
{
    // Rounding goes half away from zero, so 2.5 and -2.5 give 3 and -3, and 2.675 and 1.005 round
    // up even though their binary values lie just below. -0.001 rounds to 0.00 with no sign. With
    // three sections, the second is used for negatives and the third for zero. A mask with no
    // digit placeholder prints only its text, and an empty mask prints the plain number.
    const struct {
        const char* mask;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 2.5, "2.50"},
        {"0.00", -2.5, "-2.50"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", -0.001, "0.00"},
        {"0.0000", 1.234567, "1.2346"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 12.3, "12.30"},
        {"#.##", 0.5, ".5"},
        {"0.##", 3, "3"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"记录条数: 0", 25, "记录条数: 25"},
        {"合  计", 123, "合  计"},
        {"0.00元", 5, "5.00元"},
        {"\"￥\"0.00", 5, "￥5.00"},
        {"0.00;(0.00);零", -3, "(3.00)"},
        {"0.00;(0.00);零", 0, "零"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E-00", 0.00012345, "1.23E-04"},
        {"", 12, "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.text))
            << c.mask << " " << c.value;
}
