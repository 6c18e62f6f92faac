// A generated layout laid on its paper: upright when it fits, landscape when
// it fits there, otherwise landscape with its table narrowed to the page.
#include "platform/report/core/page_fit.h"
#include "platform/report/core/paginator.h"
#include "platform/report/core/report_file.h"
#include "platform/report/core/report_render.h"
#include "support/pdf_text.h"

#include <QPageLayout>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

constexpr int kMargin = 20;

ReportView memo(const QString& name, QRect geometry, int pixelSize = 12)
{
    ReportView v;
    v.name = name;
    v.geometry = geometry;
    v.lines = {name};
    v.font.setPixelSize(pixelSize);
    return v;
}

// A title 800 wide over the window, a date edit above the table, and a table
// of `widths` side by side from the margin: a header and a detail cell for
// each column.
ReportPage tablePage(const QList<int>& widths)
{
    ReportPage page;
    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("BandReportTitle");
    title.top = 20;
    title.height = 80;
    ReportBand header = title;
    header.kind = BandKind::PageHeader;
    header.name = QStringLiteral("BandPageHeader");
    header.top = 100;
    header.height = 24;
    ReportBand detail = header;
    detail.kind = BandKind::MasterData;
    detail.name = QStringLiteral("BandDetail");
    detail.top = 140;
    page.bands = {title, header, detail};
    page.views << memo(QStringLiteral("TiTtlefrm"), {20, 20, 800, 40}) << memo(QStringLiteral("edtDate"), {90, 70, 200, 24});
    int x = kMargin;
    for (int i = 0; i < widths.size(); ++i) {
        page.views << memo(QStringLiteral("Row0c%1").arg(i), {x, 100, widths[i], 24})
                   << memo(QStringLiteral("Row1c%1").arg(i), {x, 140, widths[i], 24});
        x += widths[i];
    }
    return page;
}

QStringList columnsOf(const ReportPage& page)
{
    QStringList names;
    for (const ReportView& v : page.views)
        if (v.name.startsWith(QStringLiteral("Row")))
            names << v.name;
    return names;
}

const QStringList kTitle{QStringLiteral("TiTtlefrm")};

}  // namespace

TEST(PageFit, PaperTurnsOnlyWhenTheLayoutIsWiderThanTheUprightPage)
{
    const struct {
        const char* label;
        QList<int> widths;
        bool landscape;
    } cases[] = {
        {"fits upright to the edge", {300, 300, 154}, false},
        {"a pixel past it", {300, 300, 155}, true},
        {"fits landscape to the edge", {300, 300, 300, 183}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ReportPage page = tablePage(c.widths);
        const ReportPage before = page;
        fitToPaper(page, columnsOf(page), kTitle, kMargin);
        EXPECT_EQ(page.setup.landscape, c.landscape);
        EXPECT_EQ(page.setup.width, c.landscape ? 1123 : 794);
        EXPECT_EQ(page.setup.height, c.landscape ? 794 : 1123);
        // The table and the controls stay as laid out; the title, wider than
        // the window's page, is cut to the printable width.
        for (int i = 1; i < page.views.size(); ++i) {
            EXPECT_EQ(page.views[i].geometry, before.views[i].geometry) << page.views[i].name.toStdString();
            EXPECT_EQ(page.views[i].font, before.views[i].font);
        }
        EXPECT_EQ(page.views[0].geometry, QRect(20, 20, page.setup.width - 2 * kMargin, 40).intersected(before.views[0].geometry));
    }
}

TEST(PageFit, TableWiderThanLandscapeIsNarrowedToThePageWithASmallerFont)
{
    const QList<int> widths{200, 300, 400, 300, 300};  // 1500 wide
    ReportPage page = tablePage(widths);
    page.view(QStringLiteral("Row1c4"))->font = QFont();
    page.view(QStringLiteral("Row1c4"))->font.setPointSizeF(9);
    page.view(QStringLiteral("Row1c3"))->font.setPixelSize(7);  // already below the least size
    fitToPaper(page, columnsOf(page), kTitle, kMargin);
    ASSERT_TRUE(page.setup.landscape);
    const double factor = (1123.0 - 2 * kMargin) / 1500;
    for (const char* row : {"Row0c", "Row1c"}) {
        SCOPED_TRACE(row);
        int x = kMargin;
        for (int i = 0; i < 5; ++i) {
            const QRect r = page.view(QLatin1String(row) + QString::number(i))->geometry;
            EXPECT_EQ(r.left(), x) << i;  // side by side, no gap and no overlap
            EXPECT_NEAR(r.width(), widths[i] * factor, 1) << i;
            x = r.left() + r.width();
        }
        EXPECT_EQ(x, 1123 - kMargin);
    }
    EXPECT_EQ(page.view(QStringLiteral("Row0c0"))->font.pixelSize(), 9);     // 12 × 0.72
    EXPECT_EQ(page.view(QStringLiteral("Row1c3"))->font.pixelSize(), 7);     // already small: not made larger
    EXPECT_EQ(page.view(QStringLiteral("Row1c4"))->font.pointSizeF(), 6.5);  // 9 × 0.72 to the half point
    // The controls keep their place and look.
    EXPECT_EQ(page.view(QStringLiteral("edtDate"))->geometry, QRect(90, 70, 200, 24));
    EXPECT_EQ(page.view(QStringLiteral("edtDate"))->font.pixelSize(), 12);

    // Very narrow: the font stops at 6 points (8 pixels).
    ReportPage wide = tablePage({3000, 3000});
    EXPECT_NEAR(narrowToPage(wide, columnsOf(wide), kMargin), 754.0 / 6000, 1e-9);
    EXPECT_EQ(wide.views[2].font.pixelSize(), 8);
}

TEST(PageFit, WhatDoesNotPrintIsNotMeasuredAndNothingStandsOutOfThePage)
{
    // A chart print: the table's band is hidden, so its width turns nothing.
    ReportPage chart = tablePage({600, 600});
    chart.band(QStringLiteral("BandPageHeader"))->visible = false;
    for (ReportView& v : chart.views)
        if (v.name.startsWith(QStringLiteral("Row1")))
            v.visible = false;
    fitToPaper(chart, columnsOf(chart), kTitle, kMargin);
    EXPECT_FALSE(chart.setup.landscape);
    EXPECT_EQ(chart.view(QStringLiteral("Row0c1"))->geometry.left(), 620);

    // A control past the landscape page's edge is moved onto it; one wider
    // than the page is cut to it.
    ReportPage controls = tablePage({300});
    controls.view(QStringLiteral("edtDate"))->geometry = QRect(1000, 70, 200, 24);
    controls.views << memo(QStringLiteral("edtMemo"), {20, 40, 1500, 24});
    fitToPaper(controls, columnsOf(controls), kTitle, kMargin);
    EXPECT_TRUE(controls.setup.landscape);
    EXPECT_EQ(controls.view(QStringLiteral("edtDate"))->geometry, QRect(903, 70, 200, 24));
    EXPECT_EQ(controls.view(QStringLiteral("edtMemo"))->geometry, QRect(20, 40, 1083, 24));
    EXPECT_EQ(controls.view(QStringLiteral("Row0c0"))->geometry, QRect(20, 100, 300, 24));
}

TEST(PageFit, LandscapePaperIsKeptInTheFileAndPrintsLandscape)
{
    ReportTemplate tpl;
    tpl.pages << tablePage({600, 600});
    fitToPaper(tpl.pages[0], columnsOf(tpl.pages[0]), kTitle, kMargin);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.Rep"));
    ASSERT_TRUE(saveTemplate(tpl, path));
    ReportTemplate back;
    ASSERT_TRUE(loadTemplate(path, back));
    EXPECT_TRUE(back.pages[0].setup.landscape);
    EXPECT_EQ(QSize(back.pages[0].setup.width, back.pages[0].setup.height), QSize(1123, 794));

    const QPageLayout paper = paperLayout(back.pages[0].setup);
    EXPECT_EQ(paper.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(paper.pageSize().id(), QPageSize::A4);
    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(writePdf(prepareReport(back, nullptr), pdf));
    const QSizeF size = testsupport::pdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 842, 1);
    EXPECT_NEAR(size.height(), 595, 1);
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("Row0c1")));

    // A page written before landscape was stored, and an upright one, load upright.
    for (const char* page : {"<Page width=\"794\" height=\"1123\">", "<Page width=\"794\" height=\"1123\" landscape=\"0\">"}) {
        SCOPED_TRACE(page);
        ReportTemplate old;
        ASSERT_TRUE(templateFromXml(QByteArray("<?xml version=\"1.0\"?><QarveloReport version=\"1\">") + page +
                                        "</Page></QarveloReport>",
                                    old));
        EXPECT_FALSE(old.pages[0].setup.landscape);
        EXPECT_EQ(paperLayout(old.pages[0].setup).orientation(), QPageLayout::Portrait);
    }
}
