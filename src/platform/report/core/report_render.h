#pragma once

#include "platform/report/core/paginator.h"

#include <QFont>
#include <QString>
#include <functional>

class QPageLayout;
class QPainter;
class QPagedPaintDevice;

namespace report {

// A view's font in pixels of the 96 dpi page, so that it scales with the page
// on any device.
QFont designFont(const QFont& font);
// The font a memo is drawn in: its design font, drawn without shaping.
QFont memoFont(const ReportView& view);
// A memo's alignment as Qt flags, and the frame lines of a view (FrameTyp).
Qt::Alignment memoAlignment(const ReportView& view);
// Draws a memo's text in the painter's font, wrapped at words and clipped to
// rect; every line stands on the baseline a line of Chinese would have, so that
// memos of one row share their baseline whatever their characters.
void drawMemoText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);
void drawViewFrame(QPainter& painter, const QRectF& rect, int frameTyp);

// Draws one output page in template pixels (96 per inch); the caller scales the
// painter to its device.
void renderPage(QPainter& painter, const OutputPage& page);

// Draws a bound chart into a rectangle. The window layer installs one drawn by
// Qt Charts; without it a chart prints as a plain bar chart.
using ChartPainter = std::function<void(QPainter&, const QRectF&, const ChartSeries&)>;
ChartPainter& chartPainter();
void drawPlainChart(QPainter& painter, const QRectF& rect, const ChartSeries& series);

// The paper a page prints on, without margins: its size, and landscape when
// the page is wider than high.
QPageLayout paperLayout(const ReportPageSetup& setup);

// Renders every page to a paged device (a PDF writer or a printer) whose page
// size and margins the caller has set; the pages are scaled from 96 dpi.
bool renderReport(const PreparedReport& report, QPagedPaintDevice& device);
// A PDF that QPdfWriter drew of the report, with its text maps corrected so
// that its text reads back as the characters the report drew.
QByteArray correctPdfText(const PreparedReport& report, const QByteArray& pdf);
// Writes the report as a PDF file whose text reads back as the characters drawn.
bool writePdf(const PreparedReport& report, const QString& path, QString* error = nullptr);

// The memo texts of a report, page after page: the views of one line (same top)
// left to right. Text: cells separated by blanks, pages by a form feed. CSV:
// cells separated by the delimiter, quoted when needed.
QString reportText(const PreparedReport& report);
QString reportCsv(const PreparedReport& report, QChar delimiter = QLatin1Char(','));

// The first page, from `fromPage` on, with a memo containing the text
// (without case); -1 when none.
int findInReport(const PreparedReport& report, const QString& text, int fromPage = 0);

}  // namespace report
