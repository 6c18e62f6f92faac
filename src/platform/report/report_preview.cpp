/*
 * Previews, prints and exports a PreparedReport. setupPrinter gives any printer the report's
 * paper. The preview widget asks for its pages through paintRequested and draws them with
 * renderReport, while printing goes through printOn, which writes a PDF file directly when the
 * user prints to one. The dialog keeps its prepared report for finding, printing and exporting, so
 * none of these prepares it again. showPreview and printReport first prepare the report from a
 * template and its data.
 */
#include "platform/report/report_preview.h"

#include "platform/report/core/report_render.h"
#include "platform/report/report_settings.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

void setupPrinter(QPrinter& printer, const PreparedReport& report)
{
    // With full page on, the painter's origin is the paper's corner and the printer adds no margin
    // of its own; size and orientation come from the report's setup.
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(report.setup));
}

namespace {

// Prints on the chosen printer; a print to a PDF file writes it as writePdf
// does, so its text can be searched and copied.
bool printOn(QPrinter& printer, const PreparedReport& report)
{
    // Only PDF output to a named file is diverted; every other output renders through the printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdf(report, printer.outputFileName());
    return renderReport(report, printer);
}

}  // namespace

ReportPreview::ReportPreview(PreparedReport report, const QString& title, QWidget* parent)
    : QDialog(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);
    resize(900, 700);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewBar"));
    // The dialog owns this printer, so it outlives the preview widget that draws on it.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setupPrinter(*m_printer, m_report);
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("PreviewView"));
    connect(m_view, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { renderReport(m_report, *printer); });
    m_view->fitToWidth();

    auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("放大"), QKeySequence::ZoomIn, [this] { m_view->zoomIn(); });
    add(QStringLiteral("缩小"), QKeySequence::ZoomOut, [this] { m_view->zoomOut(); });
    add(QStringLiteral("页宽"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_view->fitToWidth(); });
    bar->addSeparator();
    add(QStringLiteral("打印"), QKeySequence::Print, [this] { printReport(); });
    add(QStringLiteral("保存"), QKeySequence::Save, [this] { saveReport(); });
    bar->addSeparator();
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edtFind"));
    m_find->setAccessibleName(QStringLiteral("查找"));
    m_find->setMaximumWidth(160);
    bar->addWidget(m_find);
    add(QStringLiteral("查找"), QKeySequence::FindNext, [this] {
        if (!findNext(m_find->text()))
            ui::showMessage(QStringLiteral("没有找到\"%1\"。").arg(m_find->text()), QStringLiteral("提示"),
                            ui::msg::Ok | ui::msg::IconInformation);
    });
    bar->addSeparator();
    add(QStringLiteral("退出"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::currentPage() const { return m_view->currentPage(); }

bool ReportPreview::findNext(const QString& text)
{
    // The search starts on the page after the last hit and wraps to the first page once: in 5
    // pages with a hit on index 3, the next search starts at 4, then at 0.
    int page = findInReport(m_report, text, m_found + 1);
    if (page < 0)
        page = findInReport(m_report, text, 0);  // wrap around once
    if (page < 0)
        return false;
    m_found = page;
    // The preview widget counts pages from 1, and the found index from 0.
    m_view->setCurrentPage(page + 1);
    return true;
}

bool ReportPreview::exportTo(const QString& path, QString* error)
{
    // The suffix is lowercased, so "Out.CSV" exports CSV; any suffix other than pdf or csv gives
    // plain text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return writePdf(m_report, path, error);
    QSaveFile file(path);
    const QString content = suffix == QLatin1String("csv") ? reportCsv(m_report) : reportText(m_report);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
    // unchanged.
    if (file.open(QIODevice::WriteOnly) && file.write(content.toUtf8()) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, m_report);
    QPrintDialog dialog(&printer, this);
    if (ui::runModal(&dialog) == QDialog::Accepted)
        printOn(printer, m_report);
}

void ReportPreview::saveReport()
{
    // The dialog opens in the folder of the last export.
    QFileDialog dialog(this, QStringLiteral("保存报表"), reportSetting(QStringLiteral("ExportFolder")).toString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("文本文件 (*.txt)"),
                           QStringLiteral("CSV 文件 (*.csv)")});
    // A name typed without a suffix gets .pdf.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (ui::runModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    // The folder is remembered before exporting, even if the export then fails.
    setReportSetting(QStringLiteral("ExportFolder"), QFileInfo(path).absolutePath());
    QString error;
    if (!exportTo(path, &error))
        ui::showErrorBox(QStringLiteral("不能保存文件 %1：%2").arg(path, error));
}

void showPreview(const ReportTemplate& tpl, const ReportData* data, const QString& title)
{
    ReportPreview preview(prepareReport(tpl, data), title);
    ui::runModal(&preview);
}

bool printReport(const ReportTemplate& tpl, const ReportData* data, QWidget* parent)
{
    const PreparedReport prepared = prepareReport(tpl, data);
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, prepared);
    QPrintDialog dialog(&printer, parent);
    // Cancelling the print dialog returns false without printing.
    if (ui::runModal(&dialog) != QDialog::Accepted)
        return false;
    return printOn(printer, prepared);
}

}  // namespace report
