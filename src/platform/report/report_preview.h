#pragma once

#include "platform/report/core/paginator.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;

namespace report {

// Sets a printer to the report's page size, without margins of its own (the
// template holds them).
void setupPrinter(QPrinter& printer, const PreparedReport& report);

// The preview of a prepared report: the pages fit to width, zoom, print (with
// the print dialog), save as PDF, text or CSV, find, exit. Shown modally through
// the modal runner.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(PreparedReport report, const QString& title, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PreparedReport& prepared() const { return m_report; }
    QPrintPreviewWidget* view() const { return m_view; }
    QLineEdit* findEdit() const { return m_find; }
    int currentPage() const;

    // Goes to the next page (from the current one) with the text; false when none.
    bool findNext(const QString& text);
    // Writes the report by the file's extension: ".pdf", ".csv" or any other as text.
    bool exportTo(const QString& path, QString* error = nullptr);

public slots:
    void printReport();
    void saveReport();

private:
    PreparedReport m_report;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QLineEdit* m_find = nullptr;
    int m_found = -1;
};

// Prepares the template over the data and shows the preview.
void showPreview(const ReportTemplate& tpl, const ReportData* data, const QString& title);
// Prints through the print dialog; true when the report was sent to the printer.
bool printReport(const ReportTemplate& tpl, const ReportData* data, QWidget* parent = nullptr);

}  // namespace report
