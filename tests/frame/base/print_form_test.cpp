/*
 * Tests ShowPrintForm, whose actions appear here as 1 preview, 2 print dialog, 3 designer on the
 * loaded template and 4 designer on a freshly generated one. The first print generates a report
 * template from the window's layout and saves it under the window's title. Later prints load that
 * template and fill in the window's current values, while tree-list memos are rebuilt every time.
 * Grids too wide for the page switch to landscape and are narrowed with a smaller font. Unreadable
 * templates are backed up, chart settings print a chart without writing a template, and designer
 * edits are undoable and saved.
 */
#include "frame/base/forwarders.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/base/list_form.h"
#include "frame/base/print_chart_setup.h"
#include "frame/base/print_fixture.h"
#include "platform/report/core/report_render.h"
#include "platform/report/report_designer.h"
#include "platform/ui/message_service.h"
#include "support/pdf_text.h"

#include <QComboBox>
#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "platform/ui/data_tree_list.h"

using report::ReportView;
using testsupport::pdfText;

namespace {

// Returns a static empty view when the name is missing, so after the failed EXPECT the test
// continues instead of dereferencing null.
const ReportView& viewOf(const report::ReportTemplate& tpl, const QString& name)
{
    static const ReportView none;
    const ReportView* v = tpl.pages.front().view(name);
    EXPECT_TRUE(v) << name.toStdString();
    return v ? *v : none;
}

QRect bandRect(const report::ReportTemplate& tpl, const char* name)
{
    const report::ReportBand* b = tpl.pages.front().band(QString::fromLatin1(name));
    EXPECT_TRUE(b) << name;
    // An empty rect stands for a missing band, which makes the caller's comparison fail.
    return b ? QRect(b->left, b->top, b->width, b->height) : QRect();
}

}  // namespace

using PrintForm = PrintFixture;

TEST_F(PrintForm, FirstPreviewGeneratesTheLayoutOfTheWindowAndSavesIt)
{
    ASSERT_FALSE(QFile::exists(templatePath()));
    const report::PreparedReport shown = preview();
    ASSERT_EQ(lastShown.size(), 1u);
    EXPECT_EQ(lastShown[0].className, QStringLiteral("report::ReportPreview"));
    ASSERT_TRUE(QFile::exists(templatePath()));

    const report::ReportTemplate tpl = savedTemplate();
    const int h = rowHeight;
    const QString col1 = grid->columns()->at(1)->objectName();
    const QString col2 = grid->columns()->at(2)->objectName();
    const QString col3 = grid->columns()->at(3)->objectName();
    // Title, then the controls above the grid at their window places (+20, +60).
    const ReportView& title = viewOf(tpl, QStringLiteral("TiTtlefrmFixture"));
    // The title is 600 wide, the window's width, and starts at (20,20).
    EXPECT_EQ(title.geometry, QRect(20, 20, 600, 40));
    EXPECT_EQ(title.text(), QStringLiteral("商品清单"));
    EXPECT_EQ(title.hAlign, report::AlignCenter);
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.font.pointSize(), 22);
    // Window (10,10) plus (20,60) gives (30,70).
    EXPECT_EQ(viewOf(tpl, QStringLiteral("lblUnit")).geometry, QRect(30, 70, 50, 20));
    // The accelerator ampersand is dropped from label text.
    EXPECT_EQ(viewOf(tpl, QStringLiteral("lblUnit")).text(), QStringLiteral("单位(U)："));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("edtUnit")).text(), QStringLiteral("红星商店"));
    // The band runs from 20 with height 90, which covers the title and the controls above the
    // grid.
    EXPECT_EQ(bandRect(tpl, "BandReportTitle"), QRect(0, 20, 0, 90));
    // A control at the grid's top: once, where it stands.
    int atTop = 0;
    for (const ReportView& v : tpl.pages.front().views)
        atTop += v.name == QStringLiteral("edtAtTop");
    EXPECT_EQ(atTop, 1);
    // Window (450,40) plus (20,60) gives (470,100).
    EXPECT_EQ(viewOf(tpl, QStringLiteral("edtAtTop")).geometry, QRect(470, 100, 80, 20));
    // Page header: bands over the column captions.
    EXPECT_EQ(bandRect(tpl, "BandPageHeader"), QRect(0, 130, 0, 2 * h + 8));
    // The hidden ID adds nothing; each column takes its width plus 1, so the band spans 81 + 121.
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Grid_Band_0")).geometry, QRect(20, 130, 80 + 120 + 2, h + 4));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Grid_Band_0")).text(), QStringLiteral("商品"));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Grid_Band_1")).geometry, QRect(222, 130, 71, h + 4));
    // The caption row starts h + 4 below the band row, at 130 + 4 + h.
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Row0") + col2).geometry, QRect(101, 134 + h, 121, h + 4));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Row0") + col2).text(), QStringLiteral("商品名称"));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Row0") + col1).frameTyp, report::FrameAll);
    // Detail: one memo per column naming its field.
    const int detailTop = 130 + 2 * h + 8 + 20;
    EXPECT_EQ(bandRect(tpl, "BandDetail"), QRect(0, detailTop, 0, h + 4));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Row1") + col1).geometry, QRect(20, detailTop, 81, h + 4));
    // Each detail memo names its window, data set and field.
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Row1") + col1).text(), QStringLiteral("[frmFixture.ADOSetList.\"UserCode\"]"));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Row1") + col3).hAlign, report::AlignRight);
    // Footer and the summary with the controls below the grid on one line.
    const int footerTop = detailTop + h + 4 + 20;
    EXPECT_EQ(bandRect(tpl, "BandPageFooter"), QRect(0, footerTop, 0, 0));
    const int summaryTop = footerTop + 20;
    // Height h + 8 for the footer cells plus 20 for the controls placed below the grid.
    EXPECT_EQ(bandRect(tpl, "BandReportSummary"), QRect(0, summaryTop, 0, h + 8 + 20));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Summary") + col2).geometry, QRect(101, summaryTop, 121, h + 4));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Summary") + col2).text(), grid->footer()->cellText(2));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("Summary") + col3).text(), grid->footer()->cellText(3));
    // Controls below the grid share one line at summaryTop + h + 8, each keeping its window x plus
    // 20.
    EXPECT_EQ(viewOf(tpl, QStringLiteral("lblTotal")).geometry, QRect(30, summaryTop + h + 8, 60, 20));
    EXPECT_EQ(viewOf(tpl, QStringLiteral("edtMaker")).geometry, QRect(320, summaryTop + h + 8, 80, 20));
    EXPECT_FALSE(tpl.pages.front().band(QStringLiteral("BandDetailChart")));

    // What the preview showed: the rows of the data set, the footer, the controls.
    ASSERT_EQ(shown.pages.size(), 1);
    const QString text = report::reportText(shown);
    for (const char* expected : {"商品清单", "红星商店", "红富士苹果", "apple pie", "12.5", "合  计", "25.75", "张三"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // One printed copy per data-set row, so 4.
    EXPECT_EQ(placed(shown, QStringLiteral("Row1") + col2).size(), 4);
}

TEST_F(PrintForm, SecondPrintLoadsTheTemplateWithTheWindowsCurrentValues)
{
    preview();
    report::ReportTemplate tpl = savedTemplate();
    tpl.pages.front().view(QStringLiteral("TiTtlefrmFixture"))->lines = {QStringLiteral("我的商品表")};
    ASSERT_TRUE(report::saveTemplate(tpl, templatePath()));
    const QByteArray before = report::templateToXml(tpl);

    edtUnit->setText(QStringLiteral("新华书店"));
    set->close();
    // Only rows whose UserCode starts with A remain.
    set->open(QStringLiteral("SELECT ID, UserCode, Name, Pos_Price FROM Ware WHERE UserCode LIKE 'A%' ORDER BY ID"));
    const QString text = report::reportText(preview());
    EXPECT_TRUE(text.contains(QStringLiteral("我的商品表")));
    EXPECT_TRUE(text.contains(QStringLiteral("新华书店")));
    EXPECT_FALSE(text.contains(QStringLiteral("香蕉")));
    EXPECT_TRUE(text.contains(QStringLiteral("Apple Juice")));
    // Its footer sums the rows printed now (12.5 + 3), not those of the first print.
    EXPECT_TRUE(text.contains(QStringLiteral("15.5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("25.75")));
    // A loaded template is not written by the print.
    EXPECT_EQ(report::templateToXml(savedTemplate()), before);
}

TEST_F(PrintForm, RebuildGeneratesOpensTheDesignerAndSaves)
{
    preview();
    report::ReportTemplate tpl = savedTemplate();
    tpl.pages.front().view(QStringLiteral("TiTtlefrmFixture"))->lines = {QStringLiteral("旧的")};
    ASSERT_TRUE(report::saveTemplate(tpl, templatePath()));

    // Design (3) opens the loaded template, rebuild (4) a generated one.
    QString designed;
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto* designer = qobject_cast<report::ReportDesigner*>(&dialog);
        ASSERT_TRUE(designer);
        designed = designer->page().view(QStringLiteral("TiTtlefrmFixture"))->text();
    });
    ShowPrintForm(&window, 1, 3, QStringLiteral("商品清单"), {});
    EXPECT_EQ(designed, QStringLiteral("旧的"));
    // A rebuild replaces the edited title with the window's title and saves over the template;
    // only an unreadable template leaves a .bak.
    ShowPrintForm(&window, 1, 4, QStringLiteral("商品清单"), {});
    EXPECT_EQ(designed, QStringLiteral("商品清单"));
    EXPECT_EQ(viewOf(savedTemplate(), QStringLiteral("TiTtlefrmFixture")).text(), QStringLiteral("商品清单"));
    EXPECT_FALSE(QFile::exists(templatePath(QStringLiteral(".Rep.bak"))));
}

// The right edge of the memos printed for the grid's cells, and their number.
std::pair<int, int> cellsReach(const report::ReportPage& page)
{
    int right = 0, count = 0;
    for (const ReportView& v : page.views)
        if (v.name.startsWith(QStringLiteral("Row")) || v.name.startsWith(QStringLiteral("Summary")) ||
            v.name.startsWith(QStringLiteral("Grid_Band_"))) {
            right = std::max(right, v.geometry.left() + v.geometry.width());
            ++count;
        }
    return {right, count};
}

TEST_F(PrintForm, GridTooWideForLandscapeIsNarrowedToThePageWithASmallerFont)
{
    for (int i = 1; i <= 3; ++i)
        grid->columns()->at(i)->setWidth(450);
    const QString pdf = folder.file(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(report::writePdf(preview(), pdf));
    const report::ReportTemplate tpl = savedTemplate();
    const report::ReportPage& page = tpl.pages.front();
    EXPECT_TRUE(page.setup.landscape);
    // The cells end 20 short of the landscape width. The count is 2 band memos plus 3 columns
    // times 3 rows (captions, detail, summary), which is 11.
    EXPECT_EQ(cellsReach(page), std::make_pair(1123 - 20, 2 + 3 * 3));
    const ReportView& header = viewOf(tpl, QStringLiteral("Row0") + grid->columns()->at(2)->objectName());
    const int narrowed = report::designFont(header.font).pixelSize();
    EXPECT_LT(narrowed, report::designFont(grid->font()).pixelSize());
    // The font shrinks, but to no less than 8 pixels.
    EXPECT_GE(narrowed, 8);
    // The controls stay where the window has them; the title spans the page.
    EXPECT_EQ(viewOf(tpl, QStringLiteral("edtMaker")).geometry.left(), 320);
    EXPECT_EQ(viewOf(tpl, QStringLiteral("TiTtlefrmFixture")).geometry, QRect(20, 20, 600, 40));
    const QString text = pdfText(pdf);
    for (const char* caption : {"商品", "价格", "商品编号", "商品名称", "参考售价", "红富士苹果", "12.5", "25.75", "张三"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << "\n" << text.toStdString();
    const QSizeF paper = testsupport::pdfPageSize(pdf);
    EXPECT_GT(paper.width(), paper.height());

    // The printer is given the sheet turned.
    QPageLayout printed;
    ui::ModalDriver printDialog([&](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
            printed = print->printer()->pageLayout();
    });
    // Action 2 hands the printer a landscape A4 page.
    ShowPrintForm(&window, 1, 2, QStringLiteral("商品清单"), {});
    EXPECT_EQ(printed.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printed.pageSize().id(), QPageSize::A4);
}

// A template saved upright with its columns past the page edge (as the user
// left it) prints as it is; the rebuild lays a new one on a landscape page.
TEST_F(PrintForm, SavedTemplateStaysAsItIsAndTheRebuildFitsItToThePaper)
{
    for (int i = 1; i <= 3; ++i)
        grid->columns()->at(i)->setWidth(300);
    preview();
    report::ReportTemplate tpl = savedTemplate();
    ASSERT_TRUE(tpl.pages.front().setup.landscape);
    EXPECT_EQ(cellsReach(tpl.pages.front()).first, 20 + 3 * 301);  // fits landscape: not narrowed
    // The template is saved upright even though its columns reach past the upright width of 794.
    tpl.pages.front().setup.setLandscape(false);
    ASSERT_TRUE(report::saveTemplate(tpl, templatePath()));
    const QByteArray saved = report::templateToXml(tpl);

    const report::PreparedReport shown = preview();
    EXPECT_EQ(shown.setup.width, 794);
    EXPECT_EQ(placed(shown, QStringLiteral("Row1") + grid->columns()->at(3)->objectName()).value(0).view.geometry.left(),
              20 + 2 * 301);
    EXPECT_EQ(report::templateToXml(savedTemplate()), saved);

    bool designedLandscape = false;
    ui::ModalDriver designer([&](QDialog& dialog) {
        designedLandscape = static_cast<report::ReportDesigner&>(dialog).page().setup.landscape;
    });
    // A rebuild ignores the saved setup and lays the columns out on landscape again, then saves
    // that.
    ShowPrintForm(&window, 1, 4, QStringLiteral("商品清单"), {});
    EXPECT_TRUE(designedLandscape);
    EXPECT_TRUE(savedTemplate().pages.front().setup.landscape);
}

TEST_F(PrintForm, UnreadableTemplateIsKeptAsBackupAndGeneratedAgain)
{
    // One file is not XML and the other is XML with an empty page; each is kept byte for byte in
    // .Rep.bak and replaced by a generated template that has a detail band.
    for (const QByteArray& content : {QByteArray("not a template"),
                                      QByteArray("<?xml version=\"1.0\"?><QarveloReport version=\"1\"><Page/></QarveloReport>")}) {
        SCOPED_TRACE(content.constData());
        QDir().mkpath(folder.file(QStringLiteral("Report")));
        QFile file(templatePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_TRUE(report::reportText(preview()).contains(QStringLiteral("红富士苹果")));
        QFile backup(templatePath(QStringLiteral(".Rep.bak")));
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), content);
        EXPECT_TRUE(savedTemplate().firstPage()->band(QStringLiteral("BandDetail")));
    }
}

TEST_F(PrintForm, ChartPrintDrawsTheChartAndWritesNoTemplate)
{
    // The setting is style, name field and value field.
    const report::PreparedReport shown = preview(QStringLiteral("3,Name,Pos_Price"));
    EXPECT_FALSE(QFile::exists(templatePath(QStringLiteral("图形.Rep"))));
    EXPECT_FALSE(QFile::exists(templatePath()));
    const QList<report::PlacedView> charts = placed(shown, QStringLiteral("ChartDetail"));
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0].chart.style, 3);
    // Names and values follow the data set's row order.
    EXPECT_EQ(charts[0].chart.names, (QStringList{"红富士苹果", "Apple Juice", "香蕉", "apple pie"}));
    EXPECT_EQ(charts[0].chart.values, (QList<double>{12.5, 3, 2.25, 8}));
    EXPECT_EQ(charts[0].view.geometry.height(), 300);
    // No table rows, header or summary; the title and the controls stay.
    const QString text = report::reportText(shown);
    EXPECT_FALSE(text.contains(QStringLiteral("香蕉")));
    EXPECT_FALSE(text.contains(QStringLiteral("商品名称")));
    EXPECT_TRUE(text.contains(QStringLiteral("红星商店")));

    // The chart reaches the PDF.
    const QString pdf = folder.file(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(report::writePdf(shown, pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("红富士苹果")));

    // A setting without a value field is no chart print.
    EXPECT_TRUE(report::reportText(preview(QStringLiteral("3,Name"))).contains(QStringLiteral("香蕉")));
}

TEST_F(PrintForm, PayslipPrintsTheHeadersWithEveryRecord)
{
    // The grid's Tag set to 5 selects the payslip layout; the bands are removed so each record
    // carries only the caption row.
    grid->setProperty("Tag", 5);
    grid->columns()->setBands({});
    grid->setBandsVisible(false);
    const report::PreparedReport shown = preview();
    const QString header = QStringLiteral("Row0") + grid->columns()->at(2)->objectName();
    const QList<report::PlacedView> headers = placed(shown, header);
    const QList<report::PlacedView> values = placed(shown, QStringLiteral("Row1") + grid->columns()->at(2)->objectName());
    ASSERT_EQ(headers.size(), 4);
    ASSERT_EQ(values.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(headers[i].text, QStringLiteral("商品名称"));
        // Each record's captions print above its values and below the previous record's values.
        EXPECT_LT(headers[i].view.geometry.top(), values[i].view.geometry.top());
        if (i > 0) {
            EXPECT_GT(headers[i].view.geometry.top(), values[i - 1].view.geometry.top());
        }
    }
    // The loaded payslip template prints the same way.
    EXPECT_EQ(placed(preview(), header).size(), 4);
}

TEST_F(PrintForm, PdfOfThePreviewHoldsTheReport)
{
    report::ReportPreview* shownPreview = nullptr;
    const QString pdf = folder.file(QStringLiteral("list.pdf"));
    ui::ModalDriver driver([&](QDialog& dialog) {
        shownPreview = qobject_cast<report::ReportPreview*>(&dialog);
        ASSERT_TRUE(shownPreview);
        EXPECT_TRUE(shownPreview->exportTo(pdf));
        EXPECT_TRUE(shownPreview->exportTo(folder.file(QStringLiteral("list.csv"))));
        // The search ignores case and finds the row on page 1; a missing text returns false.
        EXPECT_TRUE(shownPreview->findNext(QStringLiteral("APPLE pie")));
        EXPECT_EQ(shownPreview->currentPage(), 1);
        EXPECT_FALSE(shownPreview->findNext(QStringLiteral("不存在")));
    });
    ShowPrintForm(&window, 1, 1, QStringLiteral("商品清单"), {});
    const QString text = pdfText(pdf, true);
    for (const char* expected : {"商品清单", "单位", "红星商店", "商品编号", "商品名称", "A01", "红富士苹果", "12.5", "25.75", "制单人："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    QFile csv(folder.file(QStringLiteral("list.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV is comma separated with CRLF line ends and leaves out the hidden ID.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("A02,Apple Juice,3\r\n")));
}

TEST_F(PrintForm, ReportFolderThatCannotBeMadeStopsThePrint)
{
    // A plain file named Report stops the report folder from being created.
    QFile blocker(folder.file(QStringLiteral("Report")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::MessageDriver messages([](const ui::ShownMessage&) { return ui::msg::IdOk; });
    preview();
    // The print stops after one message, and no preview or print dialog is shown.
    EXPECT_TRUE(lastShown.empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("不能新建目录,请手工新建这目录。\r\n")));
}

TEST_F(PrintForm, WindowWithoutAGridPrintsItsControls)
{
    delete grid;
    // Nulled so that nothing later uses the deleted grid.
    grid = nullptr;
    const QString text = report::reportText(preview());
    EXPECT_TRUE(text.contains(QStringLiteral("红星商店")));
    EXPECT_TRUE(text.contains(QStringLiteral("张三")));
}

TEST_F(PrintForm, DesignerEditsAreUndoableAndSavedToTheTemplate)
{
    preview();
    ui::MessageDriver messages([](const ui::ShownMessage&) { return ui::msg::IdNo; });
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& d = static_cast<report::ReportDesigner&>(dialog);
        d.selectView(QStringLiteral("edtUnit"));
        d.moveSelected(5, 0);
        d.resizeSelected(10, 2);
        d.setSelectedText(QStringLiteral("单位名称"));
        d.insertField(QStringLiteral("Name"));
        d.setSelectedAlignment(report::AlignRight);
        d.toggleSelectedFrame();
        d.setSelectedFill(QColor(Qt::yellow));
        d.addMemo();
        const QString added = d.selectedName();
        EXPECT_EQ(added, QStringLiteral("Memo1"));
        // One undo entry per edit: move, resize, text, field, alignment, frame, fill and the new
        // memo; selecting adds none.
        EXPECT_EQ(d.undoStack()->count(), 8);
        d.undoStack()->undo();  // the added memo goes again
        EXPECT_FALSE(d.page().view(added));
        d.selectView(QStringLiteral("lblUnit"));
        d.deleteSelected();
        EXPECT_FALSE(d.page().view(QStringLiteral("lblUnit")));
        d.undoStack()->undo();
        EXPECT_TRUE(d.page().view(QStringLiteral("lblUnit")));
        d.selectView(QStringLiteral("edtUnit"));
        d.setSelectedGeometry(QRect(1, 2, 3, 4));
        d.undoStack()->undo();
        ASSERT_TRUE(d.save());
    });
    ShowPrintForm(&window, 1, 3, QStringLiteral("商品清单"), {});
    const report::ReportTemplate saved = savedTemplate();
    const ReportView& v = viewOf(saved, QStringLiteral("edtUnit"));
    // The template's (80,70,120,20) moved by 5 and grown by (10,2).
    EXPECT_EQ(v.geometry, QRect(85, 70, 130, 22));
    // Inserting a field appends it in brackets to the text.
    EXPECT_EQ(v.text(), QStringLiteral("单位名称[Name]"));
    EXPECT_EQ(v.hAlign, report::AlignRight);
    EXPECT_EQ(v.frameTyp, report::FrameAll);
    EXPECT_EQ(v.fillColor, QColor(Qt::yellow));
    // A saved design closes without asking.
    EXPECT_TRUE(messages.shown().empty());

    // Edits left without saving are dropped when the user says so.
    ui::ModalDriver discard([&](QDialog& dialog) {
        auto& d = static_cast<report::ReportDesigner&>(dialog);
        d.selectView(QStringLiteral("edtUnit"));
        d.setSelectedText(QStringLiteral("不要了"));
    });
    ShowPrintForm(&window, 1, 3, QStringLiteral("商品清单"), {});
    // The unsaved edit raises one question; the driver answers No and the template keeps the saved
    // text.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(viewOf(savedTemplate(), QStringLiteral("edtUnit")).text(), QStringLiteral("单位名称[Name]"));
}

TEST_F(PrintForm, ListWindowMenuPrintsThroughTheOnePrintService)
{
    // The hooks are installed before the form's print action is triggered.
    InstallFrameHooks();
    TfrmListForm form;
    form.setObjectName(QStringLiteral("frmList"));
    form.setWindowTitle(QStringLiteral("商品列表"));
    grid->setParent(form.pnlForm);
    auto* layout = new QVBoxLayout(form.pnlForm);
    layout->addWidget(grid);
    form.show();
    form.FormCaption = QStringLiteral("商品列表");
    report::PreparedReport shown;
    ui::ModalDriver driver([&](QDialog& dialog) {
        if (auto* p = qobject_cast<report::ReportPreview*>(&dialog))
            shown = p->prepared();
    });
    form.pbbPrintView->trigger();
    // The template is named after FormCaption, and the title memo after the form's object name.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Report/商品列表.Rep"))));
    EXPECT_TRUE(report::reportText(shown).contains(QStringLiteral("香蕉")));
    EXPECT_EQ(placed(shown, QStringLiteral("TiTtlefrmList")).value(0).text, QStringLiteral("商品列表"));
    // Gives the grid back to the fixture's window.
    grid->setParent(&window);
}

using PrintChartSetup = PrintFixture;

TEST_F(PrintChartSetup, DialogOffersTheVisibleColumnsAndNeedsBothFields)
{
    // 42 is out of range, so the dialog starts on the first style.
    int style = 42;
    QString name = QStringLiteral("Name"), value;
    bool okEnabled = true;
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& form = static_cast<TfrmPrintChartSetup&>(dialog);
        EXPECT_TRUE(form.SB[0]->isChecked());  // a style out of range is the first
        // Only the 3 visible columns are offered; the hidden ID is left out.
        EXPECT_EQ(form.cbxName->count(), 3);
        EXPECT_EQ(form.cbxName->currentText(), QStringLiteral("商品名称"));
        EXPECT_EQ(form.cbxValue->currentIndex(), -1);
        EXPECT_EQ(form.cbxName->accessibleName(), QStringLiteral("名称字段"));
        // OK stays disabled until both a name and a value field are chosen.
        okEnabled = form.bbOk->isEnabled();
        // Index 2 is the price column; the result returns its field name.
        form.cbxValue->setCurrentIndex(2);
        EXPECT_TRUE(form.bbOk->isEnabled());
        form.SB[3]->click();
        ui::clickButton(&form, QStringLiteral("确 定"));
    });
    EXPECT_TRUE(ShowPrintChartSetup(grid, style, name, value));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(name, QStringLiteral("Name"));
    EXPECT_EQ(value, QStringLiteral("Pos_Price"));

    // 取 消 gives the values back unchanged.
    driver.setHandler([](QDialog& dialog) {
        auto& form = static_cast<TfrmPrintChartSetup&>(dialog);
        EXPECT_TRUE(form.SB[3]->isChecked());
        form.SB[5]->click();
        // Cancel returns false and leaves style and value unchanged, even though another style was
        // clicked.
        ui::clickButton(&form, QStringLiteral("取 消"));
    });
    EXPECT_FALSE(ShowPrintChartSetup(grid, style, name, value));
    EXPECT_EQ(style, 3);
    EXPECT_EQ(value, QStringLiteral("Pos_Price"));
}

TEST_F(PrintForm, TreeListMemosFollowTheTreeEvenInALoadedTemplate)
{
    ui::DataTreeList* tree = showTree(QStringLiteral("30,140,70"));
    const QString header = QStringLiteral("Row0") + tree->columns()->at(1)->objectName();
    const QString value = QStringLiteral("Row1") + tree->columns()->at(1)->objectName();

    const report::PreparedReport first = preview();
    EXPECT_EQ(placed(first, value).size(), 4);
    report::ReportTemplate tpl = savedTemplate();
    // Captions get a full frame regardless of the tree's lines, and the hidden grid adds no memos.
    EXPECT_EQ(viewOf(tpl, header).frameTyp, report::FrameAll);  // whatever the tree's lines
    EXPECT_FALSE(tpl.pages.front().view(QStringLiteral("Row0") + grid->columns()->at(1)->objectName()));
    // The user moves the detail band; the next print keeps that and takes the
    // tree's captions as they are now.
    report::ReportBand* detail = tpl.pages.front().band(QStringLiteral("BandDetail"));
    // The band height edited in the saved template survives the next print; only the tree memos
    // are rebuilt.
    detail->height += 10;
    const int height = detail->height;
    ASSERT_TRUE(report::saveTemplate(tpl, templatePath()));
    tree->columns()->at(1)->setCaption(QStringLiteral("名称"));
    const report::PreparedReport second = preview();
    EXPECT_EQ(placed(second, header).value(0).text, QStringLiteral("名称"));
    EXPECT_EQ(placed(second, value).size(), 4);
    EXPECT_EQ(savedTemplate().pages.front().band(QStringLiteral("BandDetail"))->height, height);
}

// A tree's memos are made anew for every print, in a loaded template too: they
// are narrowed to that template's page each time.
TEST_F(PrintForm, WideTreeIsNarrowedInItsLoadedTemplateToo)
{
    // 30 + 900 + 900 forces landscape and narrowing, to 1123 - 20.
    ui::DataTreeList* tree = showTree(QStringLiteral("30,900,900"));
    const QString value = QStringLiteral("Row1") + tree->columns()->at(2)->objectName();
    const report::PreparedReport first = preview();
    const report::ReportTemplate tpl = savedTemplate();
    EXPECT_TRUE(tpl.pages.front().setup.landscape);
    EXPECT_EQ(cellsReach(tpl.pages.front()).first, 1123 - 20);
    const report::PreparedReport second = preview();
    ASSERT_EQ(placed(second, value).size(), 4);
    // Rebuilt from the loaded template, the memos come out with the same geometry and font as the
    // first time.
    EXPECT_EQ(placed(second, value)[0].view.geometry, placed(first, value)[0].view.geometry);
    EXPECT_EQ(placed(second, value)[0].view.font, placed(first, value)[0].view.font);
}

TEST_F(PrintForm, PrintShowsThePrintDialogAndSavesTheGeneratedLayout)
{
    // Action 2 shows the print dialog and still saves the generated template.
    preview(QString(), 2);
    ASSERT_EQ(lastShown.size(), 1u);
    EXPECT_TRUE(lastShown[0].className.contains(QStringLiteral("PrintDialog"))) << lastShown[0].className.toStdString();
    EXPECT_TRUE(QFile::exists(templatePath()));
}
