// The text of a written PDF, read back with pdftotext: what a user who searches
// the file or copies from it gets.
#include "platform/report/core/paginator.h"
#include "platform/report/core/pdf_text_map.h"
#include "platform/report/core/report_render.h"
#include "support/pdf_text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// One memo a line, each in the given font.
PreparedReport linesReport(const QList<std::pair<QFont, QString>>& lines)
{
    // Memos are 700 wide and 24 high, starting at top 20 and placed 30 apart. Each name carries
    // its top (Memo20, Memo50, …), so every name is unique.
    PreparedReport report;
    OutputPage page;
    int top = 20;
    for (const auto& [font, text] : lines) {
        PlacedView placed;
        placed.view.kind = ViewKind::Memo;
        placed.view.name = QStringLiteral("Memo%1").arg(top);
        placed.view.geometry = QRect(20, top, 700, 24);
        placed.view.font = font;
        placed.text = text;
        page.views.append(placed);
        top += 30;
    }
    report.pages.append(page);
    return report;
}

QFont font(const char* family, bool bold = false)
{
    // 11-point font of the named family. If that family is missing, font matching picks another.
    QFont f(QString::fromUtf8(family), 11);
    f.setBold(bold);
    return f;
}

QString writtenText(const PreparedReport& report)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.pdf"));
    QString error;
    // On failure, returns the writer's error as text, so the test's contains() check prints why.
    if (!writePdf(report, path, &error))
        return QStringLiteral("not written: ") + error;
    return testsupport::pdfText(path);
}

}  // namespace

TEST(PdfText, ReadsBackCodesWithDigitsAndEveryChineseCharacter)
{
    // Bill numbers and goods codes mix Latin letters and digits; the Chinese
    // lines hold characters whose glyphs CJK fonts share with a radical.
    const QStringList texts = {QStringLiteral("单号 XS202612121"),     QStringLiteral("A001 550ml 0.5kg"),
                               QStringLiteral("金额 1,234.50 日期 2026-12-12"), QStringLiteral("广州 人 入 水 生 香 衣 户 手"),
                               QStringLiteral("一二十口 大小 长门马车 见贝 风 食 鱼 鸟"), QStringLiteral("B02香蕉 x9")};
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {{"sans", font("Noto Sans CJK SC")},
                 {"sans bold", font("Noto Sans CJK SC", true)},
                 {"serif", font("Noto Serif CJK SC")},
                 {"traditional", font("Noto Sans CJK TC")},
                 // a font without Chinese: a CJK font stands in for those characters
                 {"Latin font", font("DejaVu Sans")}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        QList<std::pair<QFont, QString>> lines;
        for (const QString& text : texts)
            lines.append({f.font, text});
        // Every line is written in the same font, and each line must be found in the extracted
        // text exactly as given.
        const QString read = writtenText(linesReport(lines));
        for (const QString& text : texts)
            EXPECT_TRUE(read.contains(text)) << text.toStdString() << "\n" << read.toStdString();
    }
}

TEST(PdfText, ARadicalDrawnAsSuchReadsBackAsTheRadical)
{
    // The radical code point itself is drawn. Reading it back must give that code point, not the
    // ideograph it looks like.
    const QString radical = QString(QChar(0x2F08));  // ⼈, the glyph of 人
    const QString read = writtenText(linesReport({{font("Noto Sans CJK SC"), radical + QStringLiteral(" 部首")}}));
    EXPECT_TRUE(read.contains(radical + QStringLiteral(" 部首"))) << read.toStdString();
}

TEST(PdfText, TextMapsTakeThePreferredCharacterInPlace)
{
    // Maps three radicals to their ideographs and maps 'A' to a character that needs a surrogate
    // pair. Every other character is kept.
    const auto preferred = [](char32_t c) -> char32_t {
        switch (c) {
        case 0x2F08: return 0x4EBA;    // ⼈ -> 人
        case 0x2F0A: return 0x5165;    // ⼊ -> 入
        case 0x2FA6: return 0x91D1;    // ⾦ -> 金
        case 0x0041: return 0x1F600;   // outside the basic plane: cannot be put in place
        default: return c;
        }
    };
    // Wraps each case in a stream object with a CMap header. The /Length value is never checked
    // here.
    const QByteArray head = "15 0 obj\n<< /Length 99 >>\nstream\n/CIDInit /ProcSet findresource begin\nbegincmap\n";
    const QByteArray tail = "endcmap\nend\nendstream\nendobj\n";
    const struct {
        const char* name;
        QByteArray map;
        QByteArray expected;
    } cases[] = {
        {"array of a range", "2 beginbfrange\n<0001> <0003> [<2F08> <989D> <2FA6> ]\nendbfrange\n",
         "2 beginbfrange\n<0001> <0003> [<4EBA> <989D> <91D1> ]\nendbfrange\n"},
        {"range of one glyph", "1 beginbfrange\n<0004> <0004> <2F0A>\nendbfrange\n",
         "1 beginbfrange\n<0004> <0004> <5165>\nendbfrange\n"},
        {"range of consecutive characters", "1 beginbfrange\n<0005> <0006> <2F08>\nendbfrange\n",
         "1 beginbfrange\n<0005> <0006> <2F08>\nendbfrange\n"},
        {"single characters", "2 beginbfchar\n<0007> <2FA6>\n<0008> <0030>\nendbfchar\n",
         "2 beginbfchar\n<0007> <91D1>\n<0008> <0030>\nendbfchar\n"},
        {"character beyond the basic plane", "1 beginbfchar\n<0009> <0041>\nendbfchar\n",
         "1 beginbfchar\n<0009> <0041>\nendbfchar\n"},
        {"text of two characters", "1 beginbfchar\n<000A> <2F082F0A>\nendbfchar\n",
         "1 beginbfchar\n<000A> <2F082F0A>\nendbfchar\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray pdf = head + c.map + tail;
        const QByteArray corrected = correctTextMaps(pdf, preferred);
        EXPECT_EQ(corrected, head + c.expected + tail);
        // Each replacement swaps four hex digits for four, so the data keeps its length. Byte
        // offsets into the rest of the file stay where they were.
        EXPECT_EQ(corrected.size(), pdf.size());
    }
    // Outside a text map nothing changes, however it looks.
    const QByteArray content = "stream\nBT <2F08> Tj ET\n1 beginbfchar\n<0007> <2FA6>\nendbfchar\nendstream\n";
    // Only text inside a begincmap…endcmap block is changed. A bfchar block in an ordinary content
    // stream stays as it is.
    EXPECT_EQ(correctTextMaps(content, preferred), content);
}
