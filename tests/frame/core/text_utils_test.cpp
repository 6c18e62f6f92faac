// Comma lists and lenient conversions: the cases the windows rely on.
#include "frame/core/app_path.h"
#include "frame/core/comma_list.h"
#include "frame/core/convert_error.h"
#include "frame/core/text_convert.h"
#include "support/program_folder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each case holds its call in a lambda, so the expression runs inside the loop and a mismatch is
// reported with its label.
struct Case {
    const char* what;
    std::function<QString()> actual;
    QString expected;
};

// Seventeen significant digits let any difference in the double show in the text; 'g' drops
// trailing zeros, so -1500.0 prints as "-1500".
QString n(double v) { return QString::number(v, 'g', 17); }
QString n(int v) { return QString::number(v); }
QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

TEST(TextUtils, TableOfCases)
{
    // GetListItem counts only non-blank items from 1: in " a, ,b," item 1 is " a" (untrimmed),
    // item 2 skips the blank and is "b", and 0 or 3 give "". GetPairedItem, by contrast, counts
    // blanks, so "z" in "x,,z," pairs with the third value.
    const QList<Case> cases = {
        // comma lists
        {"count skips blanks", [] { return n(GetItemCount(" a, ,b,")); }, "2"},
        {"count of a blank list", [] { return n(GetItemCount("  ")); }, "0"},
        {"item 2 skips the blank one", [] { return GetListItem(" a, ,b,", 2); }, "b"},
        {"item returned as written", [] { return GetListItem(" a, ,b,", 1); }, " a"},
        {"item 0", [] { return GetListItem(" a, ,b,", 0); }, ""},
        {"item beyond the end", [] { return GetListItem(" a, ,b,", 3); }, ""},
        {"trim list", [] { return TrimList("a,,b, "); }, "a,b"},
        {"trim blank list", [] { return TrimList(" , "); }, ""},
        {"paired item", [] { return GetPairedItem("x,y,z,", "1,2,3,", "y"); }, "2"},
        {"paired item, trimmed key", [] { return GetPairedItem("x, y ,z,", "1,2,3,", " y"); }, "2"},
        {"paired item counts blanks", [] { return GetPairedItem("x,,z,", "1,2,3,", "z"); }, "3"},
        {"paired item needs a comma after", [] { return GetPairedItem("x,y,z", "1,2,3", "z"); }, ""},
        {"paired item, absent key", [] { return GetPairedItem("x,y,z,", "1,2,3,", "w"); }, ""},
        {"paired item, short values", [] { return GetPairedItem("x,y,z,", "1,2,", "z"); }, ""},
        {"index of item", [] { return n(IndexOfItem({"a", "b", "c"}, " b ")); }, "1"},
        {"index of absent item", [] { return n(IndexOfItem({"a", "b"}, "x")); }, "-1"},
        {"index in empty list", [] { return n(IndexOfItem({}, "")); }, "-1"},
        {"index is case-sensitive", [] { return n(IndexOfItem({"a", "B"}, "b")); }, "-1"},
        // integers
        {"int after spaces", [] { return n(TextToInt("  42kg")); }, "42"},
        {"int of -5", [] { return n(TextToInt("-5")); }, "0"},
        {"int of 12ab", [] { return n(TextToInt("12ab")); }, "12"},
        {"int of blank", [] { return n(TextToInt("")); }, "0"},
        {"int max", [] { return n(TextToInt("2147483647")); }, "2147483647"},
        // reals
        {"float with exponent", [] { return n(TextToFloat(" -1.5e3x")); }, "-1500"},
        {"float, second point ends", [] { return n(TextToFloat("1.2.3")); }, "1.2"},
        {"float with plus", [] { return n(TextToFloat("+5")); }, "0"},
        {"float starting with e", [] { return n(TextToFloat("e5")); }, "0"},
        {"float, e without sign or digit ends", [] { return n(TextToFloat("2ex")); }, "2"},
        {"float of blank", [] { return n(TextToFloat("   ")); }, "0"},
        {"float .5", [] { return n(TextToFloat(".5")); }, "0.5"},
        {"round to 4 places", [] { return RoundFloat("0.0000", 1.234567); }, "1.2346"},
        {"round drops trailing zeros", [] { return RoundFloat("0.00", 2.5); }, "2.5"},
        // Booleans
        {"bool -1", [] { return b(TextToBool("-1")); }, "true"},
        {"bool 0", [] { return b(TextToBool("0")); }, "false"},
        {"bool yes", [] { return b(TextToBool("yes")); }, "false"},
        {"bool empty", [] { return b(TextToBool("")); }, "false"},
        {"bool TRUE", [] { return b(TextToBool("TRUE")); }, "true"},
        {"bool false", [] { return b(TextToBool("false")); }, "false"},
        // dates
        {"date", [] { return DateToText(QDate(2006, 1, 5)); }, "2006-01-05"},
        // two units
        {"two units 30", [] { return FormatTwoUnit("个", "箱", 30, 12); }, "2箱6个"},
        {"two units -30", [] { return FormatTwoUnit("个", "箱", -30, 12); }, "-2箱6个"},
        {"two units 24", [] { return FormatTwoUnit("个", "箱", 24, 12); }, "2箱"},
        {"two units 5", [] { return FormatTwoUnit("个", "箱", 5, 12); }, "5个"},
        {"two units 0", [] { return FormatTwoUnit("个", "箱", 0, 12); }, ""},
        {"two units 2.5 at scale 1", [] { return FormatTwoUnit("个", "箱", 2.5, 1); }, "2.5"},
        {"two units without unit2", [] { return FormatTwoUnit("个", "", 30, 12); }, "30"},
        {"two units, scale below 1", [] { return FormatTwoUnit("斤", "公斤", 2.5, 0.5); }, "2公斤1斤"},
        // kinds of search text
        {"kind 123", [] { return GetTextKind("123"); }, "Int"},
        {"kind -12.5", [] { return GetTextKind("-12.5"); }, "Int"},
        {"kind 2006-01-05", [] { return GetTextKind("2006-01-05"); }, "Date"},
        {"kind 2006-1-5", [] { return GetTextKind("2006-1-5"); }, "Date"},
        {"kind 12-3", [] { return GetTextKind("12-3"); }, "Str"},
        {"kind abc", [] { return GetTextKind("abc"); }, "PY"},
        {"kind ab1", [] { return GetTextKind("ab1"); }, "Str"},
        {"kind ab c", [] { return GetTextKind("ab c"); }, "Str"},
        {"kind 张三", [] { return GetTextKind("张三"); }, "HZ"},
        {"kind a张", [] { return GetTextKind("a张"); }, "HZ"},
        {"kind a+张", [] { return GetTextKind("a+张"); }, "Str"},
        {"invoice kinds", [] { return GetInvoiceTypes(); }, "收据\r普通发票\r增值税发票"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;
}

TEST(TextUtils, ConversionErrorsRaise)
{
    // Too big for an int, so the conversion raises rather than reading digits up to some limit.
    EXPECT_THROW(TextToInt("99999999999"), EConvertError);
    // A sign or e that commits the parser with no digit after it raises, as does a second
    // exponent; this differs from "2ex", which just stops.
    for (const char* text : {"-", ".", "-x", "1e+", "1e-x", "-e5", "1e5e3"})
        EXPECT_THROW(TextToFloat(text), EConvertError) << text;
    // StrToFloat rejects a thousands separator but accepts surrounding spaces, a plus and an
    // upper-case E.
    EXPECT_THROW(StrToFloat("1,234.50"), EConvertError);
    EXPECT_THROW(RoundFloat("#,##0.00", 1234.5), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloat(" +1.5E2 "), 150);
}

TEST(TextUtils, ProgramFolderAndDebugMarker)
{
    testsupport::ProgramFolder folder;
    EXPECT_EQ(GetAppPath(), folder.path());
    EXPECT_FALSE(IsDebugMode());
    // An empty Debug.ini in the program folder is enough, and IsDebugMode sees it on the next
    // call.
    QFile marker(folder.file("Debug.ini"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(IsDebugMode());
}
