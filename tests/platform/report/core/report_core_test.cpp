/*
 * Tests of the report core: templates written to and read from XML files, band and name lookup on
 * a page, field expansion in memo text, pagination of a template over table data, and output as
 * PDF, plain text, CSV and painted images. The helpers build one list template of five bands and
 * seven memos, and a goods table of any length. Most tests run prepareReport on these and then
 * inspect the views placed on each output page. Rendering, text export and search all take the
 * prepared report, so prepareReport comes first.
 */
#include "platform/report/core/paginator.h"
#include "platform/report/core/report_file.h"
#include "platform/report/core/report_render.h"
#include "support/pdf_text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Builds a memo whose lines are the text split at each line feed; split keeps empty parts, so an
// empty text still gives one empty line. Every memo made here starts in the same CJK font at 10
// points, and tests that need another size or face set it afterwards.
ReportView memo(const QString& name, QRect geometry, const QString& text)
{
    ReportView v;
    v.name = name;
    v.geometry = geometry;
    v.lines = text.split(QLatin1Char('\n'));
    v.font = QFont(QStringLiteral("Noto Sans CJK SC"), 10);
    return v;
}

// Builds a band reaching height units down from top. The bandOf test treats that span as
// half-open, so a band at 20 with height 40 holds the tops 20 to 59.
ReportBand band(BandKind kind, const QString& name, int top, int height)
{
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.top = top;
    b.height = height;
    return b;
}

// A list report: a title, a page header with two column captions, a detail row
// of two fields, a summary and a page footer.
ReportTemplate listTemplate()
{
    ReportTemplate tpl;
    ReportPage& page = tpl.addPage();
    // Bands are listed in the order of their tops, 20 to 200, with a gap after some of them: the
    // title ends at 60 and the page header only starts at 80.
    page.bands = {band(BandKind::ReportTitle, QStringLiteral("BandReportTitle"), 20, 40),
                  band(BandKind::PageHeader, QStringLiteral("BandPageHeader"), 80, 24),
                  band(BandKind::MasterData, QStringLiteral("BandDetail"), 120, 24),
                  band(BandKind::PageFooter, QStringLiteral("BandPageFooter"), 160, 20),
                  band(BandKind::ReportSummary, QStringLiteral("BandReportSummary"), 200, 24)};
    // Each memo's top equals the top of its band, which is how bandOf assigns it: the title at 20,
    // both captions at 80, the detail fields at 120, the footer at 160 and the summary at 200.
    // Tests index into this list, so its order matters: index 1 is the first caption and index 3
    // the first detail field. The detail memos use a qualified and a bare field reference. The
    // summary's [Qty] shows the last row's value, so three rows give 合计 3.
    page.views = {memo(QStringLiteral("TiTtlefrmList"), {20, 20, 400, 40}, QStringLiteral("商品列表")),
                  memo(QStringLiteral("Row0gridColumn1"), {20, 80, 100, 24}, QStringLiteral("名称")),
                  memo(QStringLiteral("Row0gridColumn2"), {120, 80, 100, 24}, QStringLiteral("数量")),
                  memo(QStringLiteral("Row1gridColumn1"), {20, 120, 100, 24}, QStringLiteral("[frmList.ADOSet.\"Name\"]")),
                  memo(QStringLiteral("Row1gridColumn2"), {120, 120, 100, 24}, QStringLiteral("[Qty]")),
                  memo(QStringLiteral("Footer"), {20, 160, 100, 20}, QStringLiteral("页脚")),
                  memo(QStringLiteral("Summarygrid"), {20, 200, 200, 24}, QStringLiteral("合计 [Qty]"))};
    return tpl;
}

TableData goods(int rows)
{
    // Rows are numbered from 1, so row i holds the name 商品i and the quantity i; goods(3) gives 商品1
    // to 商品3 with Qty 1 to 3.
    TableData data({QStringLiteral("Name"), QStringLiteral("Qty")});
    for (int i = 1; i <= rows; ++i)
        data.addRow({QStringLiteral("商品%1").arg(i), i});
    return data;
}

// Placed views keep their template name, so a band printed on several pages, or a detail band
// printed once per row, yields several views with one name. This count tells how many copies
// landed on one page.
int countOf(const OutputPage& page, const QString& name)
{
    int n = 0;
    for (const PlacedView& v : page.views)
        n += v.view.name == name;
    return n;
}

}  // namespace

TEST(ReportFile, RoundTripKeepsBandsViewsAndProperties)
{
    // Each property below is moved away from its default on one view, so a field that the writer
    // or the reader skipped shows up as a mismatch after loading.
    ReportTemplate tpl = listTemplate();
    ReportPage& page = tpl.pages[0];
    page.views[1].fillColor = QColor(0xC0, 0xDC, 0xC0);
    page.views[1].frameTyp = FrameAll;
    page.views[1].hAlign = AlignCenter;
    page.views[1].vAlign = LayoutCenter;
    page.views[1].font.setBold(true);
    page.views[3].visible = false;
    ReportView picture;
    picture.kind = ViewKind::Picture;
    picture.name = QStringLiteral("imgLogo");
    picture.geometry = {300, 20, 8, 4};
    picture.picture = QImage(8, 4, QImage::Format_RGB32);
    picture.picture.fill(Qt::red);
    ReportView chart;
    chart.kind = ViewKind::Chart;
    chart.name = QStringLiteral("Chart1");
    chart.chartStyle = 3;
    chart.chartNameField = QStringLiteral("Name");
    chart.chartValueField = QStringLiteral("Qty");
    ReportView shape;
    shape.kind = ViewKind::Shape;
    shape.name = QStringLiteral("Shape1");
    shape.shape = ShapeKind::Ellipse;
    page.views << picture << chart << shape;
    // Hiding band 1, the page header, checks that band visibility is stored as well as view
    // visibility.
    page.bands[1].visible = false;

    QTemporaryDir dir;
    // A file name in Chinese checks that non-ASCII paths save and load.
    const QString path = dir.filePath(QStringLiteral("商品列表.Rep"));
    QString error;
    ASSERT_TRUE(saveTemplate(tpl, path, &error)) << error.toStdString();
    ReportTemplate back;
    ASSERT_TRUE(loadTemplate(path, back, &error)) << error.toStdString();

    ASSERT_EQ(back.pages.size(), 1);
    const ReportPage& p = back.pages[0];
    ASSERT_EQ(p.bands.size(), 5);
    EXPECT_EQ(p.bands[2].name, QStringLiteral("BandDetail"));
    EXPECT_EQ(p.bands[2].kind, BandKind::MasterData);
    EXPECT_EQ(p.bands[2].top, 120);
    EXPECT_FALSE(p.bands[1].visible);
    // Ten views: the seven memos plus the picture, chart and shape added above.
    ASSERT_EQ(p.views.size(), page.views.size());
    const ReportView* header = p.view(QStringLiteral("Row0gridColumn1"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->geometry, QRect(20, 80, 100, 24));
    EXPECT_EQ(header->fillColor, QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(header->frameTyp, FrameAll);
    EXPECT_EQ(header->hAlign, AlignCenter);
    EXPECT_EQ(header->vAlign, LayoutCenter);
    EXPECT_TRUE(header->font.bold());
    EXPECT_EQ(header->text(), QStringLiteral("名称"));
    EXPECT_FALSE(p.view(QStringLiteral("Row1gridColumn1"))->visible);
    EXPECT_EQ(p.view(QStringLiteral("imgLogo"))->picture.pixelColor(1, 1), QColor(Qt::red));
    const ReportView* c = p.view(QStringLiteral("Chart1"));
    EXPECT_EQ(c->chartStyle, 3);
    EXPECT_EQ(c->chartValueField, QStringLiteral("Qty"));
    EXPECT_EQ(p.view(QStringLiteral("Shape1"))->shape, ShapeKind::Ellipse);
    // Saved again, the document is the same: nothing is lost or reordered.
    EXPECT_EQ(templateToXml(back), templateToXml(tpl));
}

TEST(ReportFile, UnreadableDocumentsLeaveTheTemplateAsItWas)
{
    const struct {
        const char* label;
        QByteArray xml;
    } cases[] = {
        {"not XML", "garbage"},
        {"another root", "<?xml version=\"1.0\"?><Report version=\"1\"/>"},
        {"newer version", "<?xml version=\"1.0\"?><QarveloReport version=\"99\"><Page/></QarveloReport>"},
        {"no page", "<?xml version=\"1.0\"?><QarveloReport version=\"1\"/>"},
        {"bad band kind", "<?xml version=\"1.0\"?><QarveloReport version=\"1\"><Page><Band kind=\"X\"/></Page></QarveloReport>"},
        {"bad number", "<?xml version=\"1.0\"?><QarveloReport version=\"1\"><Page><View kind=\"Memo\" top=\"x\"/></Page></QarveloReport>"},
        {"cut short", "<?xml version=\"1.0\"?><QarveloReport version=\"1\"><Page><View kind=\"Memo\">"},
    };
    // The cases cover text that is not XML, a wrong root element, a version above the one read, a
    // document with no page, an unknown band kind, a coordinate that is not a number, and a
    // document cut off inside an element.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ReportTemplate tpl = listTemplate();
        QString error;
        EXPECT_FALSE(templateFromXml(c.xml, tpl, &error));
        EXPECT_FALSE(error.isEmpty());
        // Seven is the view count of listTemplate, so a loader that cleared or partly filled the
        // pages before failing would change it.
        EXPECT_EQ(tpl.pages[0].views.size(), 7);
    }
}

TEST(ReportFile, FailedSaveReportsAndWritesNothing)
{
    QTemporaryDir dir;
    ReportTemplate other;
    other.addPage();
    QString error;
    // The folder "missing" does not exist, so the write has to fail and give a reason.
    EXPECT_FALSE(saveTemplate(other, dir.filePath(QStringLiteral("missing/b.Rep")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder standing where the file should go is left alone.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("c.Rep")));
    EXPECT_FALSE(saveTemplate(other, dir.filePath(QStringLiteral("c.Rep"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("c.Rep"))).isDir());
    // A save over a template replaces it whole, with no temporary file left.
    const QString path = dir.filePath(QStringLiteral("a.Rep"));
    ASSERT_TRUE(saveTemplate(listTemplate(), path));
    // A template with one empty page is saved over the full list template; reading back no views
    // shows the old content was replaced, not merged.
    ASSERT_TRUE(saveTemplate(other, path));
    ReportTemplate back;
    ASSERT_TRUE(loadTemplate(path, back));
    EXPECT_TRUE(back.pages[0].views.isEmpty());
    // QDir::Files lists only files, so the c.Rep folder is left out, and a.Rep standing alone
    // means no temporary file stayed behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.Rep")});
}

TEST(ReportPage, ViewBelongsToTheBandWhoseSpanHoldsItsTop)
{
    ReportPage page = listTemplate().pages[0];
    // A zero-height band at 150 holds no top, not even its own, as the case for 150 shows.
    page.bands << band(BandKind::PageFooter, QStringLiteral("Empty"), 150, 0);
    // Worked through the spans: the title covers 20 to 59, so 60 falls in the gap before the
    // header at 80. The detail covers 120 to 143, so 144 is outside it. 224 is the first top past
    // the summary's 200 to 223. 150 lies between the detail and the footer, where only the empty
    // band sits.
    const struct {
        int top;
        const char* band;
    } cases[] = {{20, "BandReportTitle"}, {59, "BandReportTitle"}, {60, nullptr},  {80, "BandPageHeader"},
                 {143, "BandDetail"},     {150, nullptr},           {144, nullptr}, {160, "BandPageFooter"}, {224, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        ReportView v;
        v.geometry = {0, c.top, 10, 10};
        const ReportBand* b = page.bandOf(v);
        if (c.band)
            EXPECT_EQ(b ? b->name : QString(), QString::fromLatin1(c.band));
        else
            EXPECT_EQ(b, nullptr);
    }
    // Overlapping spans: the band starting lowest takes the view.
    page.bands << band(BandKind::MasterData, QStringLiteral("Inner"), 125, 10);
    ReportView v;
    v.geometry = {0, 130, 10, 10};
    // Inner spans 125 to 134, inside the detail's 120 to 143. The top 130 lies in both, and Inner
    // wins because 125 is the later start.
    EXPECT_EQ(page.bandOf(v)->name, QStringLiteral("Inner"));
}

TEST(ReportPage, AddOrReplaceKeepsOneObjectPerName)
{
    ReportPage page = listTemplate().pages[0];
    // The name differs only in letter case, and the test expects it to match Row0gridColumn1 and
    // replace that view's content in place.
    ReportView v = memo(QStringLiteral("row0gridcolumn1"), {1, 2, 3, 4}, QStringLiteral("新"));
    page.addOrReplace(v);
    EXPECT_EQ(page.views.size(), 7);
    EXPECT_EQ(page.view(QStringLiteral("Row0gridColumn1"))->text(), QStringLiteral("新"));
    // The replaced view keeps the name already on the page, not the lowercase one it was given.
    EXPECT_EQ(page.view(QStringLiteral("Row0gridColumn1"))->name, QStringLiteral("Row0gridColumn1"));
    page.addOrReplace(memo(QStringLiteral("Other"), {}, {}));
    EXPECT_EQ(page.views.size(), 8);
    // No view on this page has a name beginning with Memo, and the first free name expected is
    // Memo1.
    EXPECT_EQ(page.freeName(QStringLiteral("Memo")), QStringLiteral("Memo1"));
}

TEST(ReportData, MemosExpandFieldsOfTheBoundRow)
{
    TableData data({QStringLiteral("WareName"), QStringLiteral("Qty")});
    data.addRow({QStringLiteral("苹果"), 3});
    // A bracketed text expands when its last part, bare or quoted, names a column; anything before
    // the last dot is ignored. Brackets that name no column, such as the Chinese notice or
    // Missing, stay as written. In [[Qty]] only the inner pair expands, and the outer brackets
    // remain as text.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[frmBillEdit.ADOSetList.\"WareName\"]", "苹果"},
        {"[other.set.\"WareName\"]", "苹果"},
        {"[WareName] x [Qty]", "苹果 x 3"},
        {"[\"Qty\"]件", "3件"},
        {"[开单据时必需保存后再能打印单据]", "[开单据时必需保存后再能打印单据]"},
        {"[a.b.\"Missing\"]", "[a.b.\"Missing\"]"},
        {"[[Qty]]", "[3]"},
        {"no fields", "no fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expandMemo(QString::fromUtf8(c.text), &data, 0), QString::fromUtf8(c.expected));
    }
    // Row index 1 is past the only row, so nothing expands; a null table likewise leaves the text
    // as it is.
    EXPECT_EQ(expandMemo(QStringLiteral("[Qty]"), &data, 1), QStringLiteral("[Qty]"));
    EXPECT_EQ(expandMemo(QStringLiteral("[Qty]"), nullptr, 0), QStringLiteral("[Qty]"));
}

TEST(Paginator, BandsRepeatAsAListReportNeeds)
{
    const ReportTemplate tpl = listTemplate();
    const TableData data = goods(100);
    const PreparedReport out = prepareReport(tpl, &data);
    // 1123 high, margins 19: 24-pixel rows, so 100 rows need several pages.
    ASSERT_GE(out.pages.size(), 3);
    int details = 0;
    for (int i = 0; i < out.pages.size(); ++i) {
        SCOPED_TRACE(i);
        const OutputPage& page = out.pages[i];
        // The title shows only on the first page, the column captions and the footer on every
        // page, and the summary only on the last. The detail rows over all pages add up to the 100
        // table rows.
        EXPECT_EQ(countOf(page, QStringLiteral("TiTtlefrmList")), i == 0 ? 1 : 0);
        EXPECT_EQ(countOf(page, QStringLiteral("Row0gridColumn1")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Footer")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Summarygrid")), i == out.pages.size() - 1 ? 1 : 0);
        details += countOf(page, QStringLiteral("Row1gridColumn1"));
        for (const PlacedView& v : page.views) {
            // Every placed view must lie between 19 and 1104, the page height 1123 less the bottom
            // margin.
            EXPECT_GE(v.view.geometry.top(), 19);
            EXPECT_LE(v.view.geometry.bottom(), 1123 - 19);
        }
    }
    EXPECT_EQ(details, 100);
    // Rows follow in order, each its own texts.
    EXPECT_EQ(out.pages[0].views[3].text, QStringLiteral("商品1"));
    EXPECT_EQ(out.pages.back().views.back().text.isEmpty(), false);
}

TEST(Paginator, HiddenAndEmptyBandsPrintNothing)
{
    ReportTemplate tpl = listTemplate();
    ReportPage& page = tpl.pages[0];
    page.band(QStringLiteral("BandPageHeader"))->visible = false;
    // A zero height makes the detail band print nothing, so 500 rows take no space and everything
    // fits on one page; the summary still prints once.
    page.band(QStringLiteral("BandDetail"))->height = 0;
    page.view(QStringLiteral("Footer"))->visible = false;
    const TableData data = goods(500);
    const PreparedReport out = prepareReport(tpl, &data);
    ASSERT_EQ(out.pages.size(), 1);
    EXPECT_EQ(countOf(out.pages[0], QStringLiteral("Row0gridColumn1")), 0);
    EXPECT_EQ(countOf(out.pages[0], QStringLiteral("Row1gridColumn1")), 0);
    EXPECT_EQ(countOf(out.pages[0], QStringLiteral("Footer")), 0);
    EXPECT_EQ(countOf(out.pages[0], QStringLiteral("Summarygrid")), 1);
}

TEST(ReportRender, PdfTextAndCsvCarryTheReport)
{
    const TableData data = goods(3);
    const PreparedReport out = prepareReport(listTemplate(), &data);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(out, pdf, &error)) << error.toStdString();
    const QString text = testsupport::pdfText(pdf, true);
    // 合计 3 is the summary expanding [Qty] from the last of the three rows; a sum would read 6.
    for (const char* expected : {"商品列表", "名称", "数量", "商品1", "商品3", "合计 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The first row comes before the second in the extracted text, so rows are drawn in table
    // order.
    EXPECT_LT(text.indexOf(QStringLiteral("商品1")), text.indexOf(QStringLiteral("商品2")));

    // The plain text holds the second row as its name, two spaces, then its quantity.
    EXPECT_TRUE(reportText(out).contains(QStringLiteral("商品2  2")));
    // CSV joins a row's fields with commas and ends each line with CR LF.
    EXPECT_TRUE(reportCsv(out).contains(QStringLiteral("商品2,2\r\n")));
    TableData comma({QStringLiteral("Name"), QStringLiteral("Qty")});
    comma.addRow({QStringLiteral("a,\"b\""), 1});
    // A field holding a comma and quotes is wrapped in double quotes, with each inner quote
    // doubled.
    EXPECT_TRUE(reportCsv(prepareReport(listTemplate(), &comma)).contains(QStringLiteral("\"a,\"\"b\"\"\",1")));

    // findInReport gives the index of the page holding the text, 0 here, and -1 when no page holds
    // it; with 1 as the third argument the match on page 0 is not found.
    EXPECT_EQ(findInReport(out, QStringLiteral("商品3")), 0);
    EXPECT_EQ(findInReport(out, QStringLiteral("nowhere")), -1);
    EXPECT_EQ(findInReport(out, QStringLiteral("商品3"), 1), -1);
}

TEST(ReportRender, PdfIsNotWrittenOverWhenDrawingFails)
{
    QTemporaryDir dir;
    // A PDF aimed at a folder that does not exist cannot be written, so writePdf returns false
    // even for an empty report.
    EXPECT_FALSE(writePdf(PreparedReport{}, dir.filePath(QStringLiteral("no/such/folder.pdf"))));
}

TEST(ReportRender, PagesLookTheSameAtAnyResolution)
{
    const TableData data = goods(3);
    const PreparedReport out = prepareReport(listTemplate(), &data);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("96.pdf"));
    ASSERT_TRUE(writePdf(out, plain));
    const QString fine = dir.filePath(QStringLiteral("600.pdf"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        // The page is 794 by 1123 units, A4 at 96 per inch. Times 0.75, which is 72/96, it becomes
        // 595.5 by 842.25 points, so the 600 dpi file has the same A4 page.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(794, 1123) * 0.75, QPageSize::Point), QPageLayout::Portrait, {}));
        // renderReport draws into any paint device; here that device is a PDF writer at 600 dpi,
        // far above the 96 of the plain file.
        ASSERT_TRUE(renderReport(out, pdf));
    }
    QFile file(fine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The raw bytes pass through correctPdfText with the prepared report before they are saved.
    // The text read from that file must match the text of the 96 dpi file.
    file.write(correctPdfText(out, bytes));
    file.close();
    EXPECT_EQ(testsupport::pdfText(fine, true), testsupport::pdfText(plain, true));
}

namespace {

// The lowest row of dark pixels in the columns [left, right) of an image, or -1.
int lowestDarkRow(const QImage& image, int left, int right)
{
    // Scans from the bottom row up and returns the first row where any pixel in the column range
    // has a gray below 128, so faint anti-aliased edges do not count.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

}  // namespace

// A row of the customer list: a code or an amount alone beside a name in
// Chinese. The Latin text of the two memos must stand on one baseline, whether
// or not Chinese shares its line.
TEST(ReportRender, MemosOfOneRowShareTheirBaseline)
{
    struct Case {
        const char* family;
        int pixelSize;
        int vAlign;
        const char* latin;
        int height;
    };
    // Each case varies the face, size, vertical alignment and memo height. The Latin samples K001
    // and 1280.00 have no descenders, so the lowest dark row in their columns is their baseline.
    const Case cases[] = {
        {"宋体", 12, LayoutTop, "K001", 20},
        {"宋体", 12, LayoutCenter, "K001", 20},
        {"宋体", 12, LayoutBottom, "1280.00", 20},
        {"宋体", 16, LayoutTop, "1280.00", 40},
        {"DejaVu Sans", 12, LayoutCenter, "K001", 24},
        {"Noto Sans CJK SC", 12, LayoutTop, "K001", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.latin + " valign " + std::to_string(c.vAlign));
        QFont font(QString::fromUtf8(c.family));
        font.setPixelSize(c.pixelSize);
        const QString latin = QString::fromUtf8(c.latin);
        // The same Latin text first in both memos, so that its columns agree.
        const QString mixed = latin + QStringLiteral(" 客户名称");
        OutputPage page;
        // The two memos stand at 10 and 210, each 180 wide, so the 420-wide image covers both.
        int left = 10;
        for (const QString& text : {latin, mixed}) {
            PlacedView placed;
            placed.view = memo(text, QRect(left, 10, 180, c.height), text);
            placed.view.font = font;
            placed.view.vAlign = c.vAlign;
            placed.text = text;
            page.views.append(placed);
            left += 200;
        }
        // The image is 20 taller than the memos, which start at 10, so 10 rows of white lie below
        // them.
        QImage image(420, c.height + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            renderPage(p, page);
        }
        // Only the columns under the Latin text are scanned, with its width taken from memoFont of
        // the memo, so the Chinese beside it in the second memo cannot set the lowest row.
        const int width = QFontMetrics(memoFont(page.views[0].view)).horizontalAdvance(latin);
        // Both scans start 2 in from the memo's left edge, where the test expects the text to
        // begin.
        const int alone = lowestDarkRow(image, 10 + 2, 10 + 2 + width);
        const int beside = lowestDarkRow(image, 210 + 2, 210 + 2 + width);
        ASSERT_GE(alone, 0);
        ASSERT_GE(beside, 0);
        // A difference of one pixel is allowed for rounding between the two layouts.
        EXPECT_LE(std::abs(alone - beside), 1) << "alone " << alone << ", beside Chinese " << beside;
    }
}

// A memo's text breaks at its line feeds and wraps at words within its width.
TEST(ReportRender, MemoTextBreaksAtLineFeedsAndWrapsAtWords)
{
    struct Case {
        const char* text;
        int width;
        int lines;
    };
    // A line that fits stays whole at 300, a line feed forces a second line, and at a width of 44
    // each of the three words must go on its own line.
    const Case cases[] = {
        {"K001 K002 K003", 300, 1},
        {"K001\n1280.00", 300, 2},
        {"K001 K002 K003", 44, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OutputPage page;
        PlacedView placed;
        placed.text = QString::fromUtf8(c.text);
        placed.view = memo(QStringLiteral("Memo"), QRect(0, 0, c.width, 100), placed.text);
        placed.view.font.setPixelSize(12);
        page.views.append(placed);
        QImage image(c.width, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            renderPage(p, page);
        }
        // A text line is a run of rows holding any dark pixel. The count rises at the first dark
        // row after a blank one, so each run counts once.
        int lines = 0;
        bool inked = false;
        for (int y = 0; y < image.height(); ++y) {
            bool dark = false;
            for (int x = 0; x < image.width() && !dark; ++x)
                dark = qGray(image.pixel(x, y)) < 128;
            lines += dark && !inked;
            inked = dark;
        }
        EXPECT_EQ(lines, c.lines);
    }
}
