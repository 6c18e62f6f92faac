#include "platform/report/core/report_render.h"

#include "platform/report/core/pdf_text_map.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kDesignDpi = 96.0;

}  // namespace

QFont designFont(const QFont& font)
{
    // A point size would be taken at the device's resolution and then scaled
    // again with the page; pixels of the 96 dpi page scale once.
    QFont f = font;
    if (f.pixelSize() <= 0 && f.pointSizeF() > 0)
        f.setPixelSize(qMax(1, qRound(f.pointSizeF() * kDesignDpi / 72.0)));
    return f;
}

QFont memoFont(const ReportView& view)
{
    // Shaping gives a digit after a Latin letter a glyph of the CJK font that
    // its character map does not reach ("A01"), and a PDF reads such glyphs as
    // nothing. Unshaped, every glyph is the character map's, so the PDF's text
    // holds every character; Chinese and Latin text look the same either way.
    QFont f = designFont(view.font);
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

Qt::Alignment memoAlignment(const ReportView& v)
{
    Qt::Alignment a = v.hAlign == AlignRight ? Qt::AlignRight : v.hAlign == AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    a |= v.vAlign == LayoutCenter ? Qt::AlignVCenter : v.vAlign == LayoutBottom ? Qt::AlignBottom : Qt::AlignTop;
    return a;
}

void drawMemoText(QPainter& p, const QRectF& rect, Qt::Alignment alignment, const QString& text)
{
    // Every line stands on the baseline of a line holding Chinese, whatever its
    // own characters: a line of Latin letters and digits alone would take the
    // ascent of the font and sit higher than the Chinese of the next memo, whose
    // stand-in face reaches higher.
    const QFont font = p.font();
    QTextLayout reference(QStringLiteral("中"), font, p.device());
    reference.beginLayout();
    const QTextLine sample = reference.createLine();
    reference.endLayout();
    const qreal leading = QFontMetricsF(font, p.device()).leading();

    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font, p.device());
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        if (line.lineNumber() > 0)
            height = std::ceil(height + leading);
        const qreal ascent = std::max(sample.ascent(), line.ascent());
        const qreal descent = std::max(sample.descent(), line.descent());
        line.setPosition(QPointF(0, height + ascent - line.ascent()));
        height += ascent + descent;
    }
    layout.endLayout();

    qreal top = rect.top();
    if (alignment & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    layout.draw(&p, QPointF(rect.left(), top));
    p.restore();
}

void drawViewFrame(QPainter& p, const QRectF& f, int frame)
{
    if (!frame)
        return;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    if (frame & FrameLeft)
        p.drawLine(f.topLeft(), f.bottomLeft());
    if (frame & FrameRight)
        p.drawLine(QPointF(f.right(), f.top()), QPointF(f.right(), f.bottom()));
    if (frame & FrameTop)
        p.drawLine(f.topLeft(), QPointF(f.right(), f.top()));
    if (frame & FrameBottom)
        p.drawLine(QPointF(f.left(), f.bottom()), QPointF(f.right(), f.bottom()));
    p.restore();
}

namespace {

void drawShape(QPainter& p, const ReportView& v)
{
    const QRect r = v.geometry;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(v.fillColor.isValid() ? QBrush(v.fillColor) : QBrush(Qt::NoBrush));
    switch (v.shape) {
    case ShapeKind::Rectangle: p.drawRect(r); break;
    case ShapeKind::RoundRect: p.drawRoundedRect(r, 6, 6); break;
    case ShapeKind::Ellipse: p.drawEllipse(r); break;
    case ShapeKind::HorizontalLine: p.drawLine(r.left(), r.center().y(), r.right(), r.center().y()); break;
    case ShapeKind::VerticalLine: p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom()); break;
    }
    p.restore();
}

}  // namespace

ChartPainter& chartPainter()
{
    static ChartPainter painter;
    return painter;
}

void drawPlainChart(QPainter& p, const QRectF& rect, const ChartSeries& series)
{
    p.save();
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.drawRect(rect);
    const int n = int(series.values.size());
    double top = 0;
    for (double v : series.values)
        top = std::max(top, v);
    if (n > 0 && top > 0) {
        const QRectF area = rect.adjusted(8, 8, -8, -28);
        const double slot = area.width() / n;
        for (int i = 0; i < n; ++i) {
            const double h = area.height() * std::max(0.0, series.values[i]) / top;
            p.fillRect(QRectF(area.left() + i * slot + slot * 0.15, area.bottom() - h, slot * 0.7, h), QColor(70, 110, 170));
            p.drawText(QRectF(area.left() + i * slot, area.bottom() + 4, slot, 20), Qt::AlignCenter, series.names.value(i));
        }
    }
    p.restore();
}

void renderPage(QPainter& p, const OutputPage& page)
{
    for (const PlacedView& placed : page.views) {
        const ReportView& v = placed.view;
        const QRect r = v.geometry;
        switch (v.kind) {
        case ViewKind::Memo:
            if (v.fillColor.isValid())
                p.fillRect(r, v.fillColor);
            p.save();
            p.setFont(memoFont(v));
            p.setPen(Qt::black);
            drawMemoText(p, QRectF(r.adjusted(v.gapX, v.gapY, -v.gapX, -v.gapY)), memoAlignment(v), placed.text);
            p.restore();
            break;
        case ViewKind::Picture:
            if (v.fillColor.isValid())
                p.fillRect(r, v.fillColor);
            if (!v.picture.isNull())
                p.drawImage(r, v.picture);
            break;
        case ViewKind::Shape:
            drawShape(p, v);
            break;
        case ViewKind::Chart:
            if (chartPainter())
                chartPainter()(p, QRectF(r), placed.chart);
            else
                drawPlainChart(p, QRectF(r), placed.chart);
            break;
        }
        if (v.kind != ViewKind::Shape)
            drawViewFrame(p, QRectF(r), v.frameTyp);
    }
}

QPageLayout paperLayout(const ReportPageSetup& setup)
{
    // The paper is named upright and turned, so a printer is given its A4 sheet
    // (a custom size wider than high would not match it).
    const QSizeF upright(std::min(setup.width, setup.height), std::max(setup.width, setup.height));
    return QPageLayout(QPageSize(upright * 72.0 / kDesignDpi, QPageSize::Point),
                       setup.width > setup.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool renderReport(const PreparedReport& report, QPagedPaintDevice& device)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    const QRect paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double scale = device.logicalDpiX() / kDesignDpi;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        p.save();
        p.translate(-paper.left(), -paper.top());  // template coordinates start at the paper's corner
        p.scale(scale, scale);
        renderPage(p, report.pages[i]);
        p.restore();
    }
    return p.end();
}

namespace {

// The characters of the report's memos and chart names with the fonts they are drawn in.
DrawnCharacters drawnCharacters(const PreparedReport& report)
{
    DrawnCharacters drawn;
    for (const OutputPage& page : report.pages)
        for (const PlacedView& placed : page.views) {
            if (placed.view.kind == ViewKind::Memo)
                drawn.add(memoFont(placed.view), placed.text);
            else if (placed.view.kind == ViewKind::Chart)
                drawn.add(QFont(), placed.chart.names.join(QString()));
        }
    return drawn;
}

}  // namespace

QByteArray correctPdfText(const PreparedReport& report, const QByteArray& pdf)
{
    const DrawnCharacters drawn = drawnCharacters(report);
    return correctTextMaps(pdf, [&drawn](char32_t code) { return drawn.preferred(code); });
}

bool writePdf(const PreparedReport& report, const QString& path, QString* error)
{
    // Drawn into memory, its text maps corrected to the characters drawn, then
    // written beside the target and renamed over it once complete.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(int(kDesignDpi));
        pdf.setCreator(QStringLiteral("Qarvelo"));
        pdf.setPageLayout(paperLayout(report.setup));
        if (!renderReport(report, pdf)) {
            if (error)
                *error = QStringLiteral("the PDF could not be drawn");
            return false;
        }
    }
    bytes = correctPdfText(report, bytes);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

namespace {

// Memo texts of a page by line (top), each line's cells left to right.
QList<QStringList> pageLines(const OutputPage& page)
{
    QMap<int, QMap<int, QString>> byTop;
    for (const PlacedView& placed : page.views)
        if (placed.view.kind == ViewKind::Memo)
            byTop[placed.view.geometry.top()].insert(placed.view.geometry.left(), placed.text);
    QList<QStringList> lines;
    for (const auto& row : byTop)
        lines.append(row.values());
    return lines;
}

QString csvCell(const QString& text, QChar delimiter)
{
    if (!text.contains(delimiter) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString reportText(const PreparedReport& report)
{
    QStringList pages;
    for (const OutputPage& page : report.pages) {
        QStringList lines;
        for (const QStringList& cells : pageLines(page))
            lines << cells.join(QStringLiteral("  "));
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages.join(QStringLiteral("\n\f")) + QLatin1Char('\n');
}

QString reportCsv(const PreparedReport& report, QChar delimiter)
{
    QString out;
    for (const OutputPage& page : report.pages)
        for (const QStringList& cells : pageLines(page)) {
            QStringList quoted;
            for (const QString& cell : cells)
                quoted << csvCell(cell, delimiter);
            out += quoted.join(delimiter) + QStringLiteral("\r\n");
        }
    return out;
}

int findInReport(const PreparedReport& report, const QString& text, int fromPage)
{
    if (text.isEmpty())
        return -1;
    for (int i = std::max(0, fromPage); i < report.pages.size(); ++i)
        for (const PlacedView& placed : report.pages[i].views)
            if (placed.view.kind == ViewKind::Memo && placed.text.contains(text, Qt::CaseInsensitive))
                return i;
    return -1;
}

}  // namespace report
