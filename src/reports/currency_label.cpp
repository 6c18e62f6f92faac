/*
 * Paints the digit-place header of a ledger amount column: a border, the cell separator lines
 * shared with the amount editor, and one symbol per cell. Most setters store the value and
 * schedule a repaint; the digit and decimal counts are only taken while the decimal count stays
 * between 0 and the digit count. paintEvent first fits the widget width to a fixed cell width,
 * then draws the border, computes the cell layout inside the edge, draws the separators through
 * DrawCurrencySeparators and places the symbols from cellSymbols at the height given by
 * symbolOffset.
 */
#include "reports/currency_label.h"

#include "reports/currency_paint.h"

#include <QFontMetrics>
#include <QPainter>

TsncCurrencyLabel::TsncCurrencyLabel(QWidget* parent) : QWidget(parent)
{
    // Digit symbols are listed from the units place upwards; cellSymbols reads them in reverse so
    // that entry 0 lands on the rightmost integer cell.
    m_digitalSymbols = QStringList{"元", "十", "百", "千", "万", "十", "百", "千", "亿", "十", "百", "千", "万"};
    m_decimalSymbols = QStringList{"角", "分"};
    m_color = palette().color(QPalette::Base);
    setFocusPolicy(Qt::NoFocus);
    // Initial size only; a non-negative CellWidth makes paintEvent replace the width.
    resize(121, 25);
}

void TsncCurrencyLabel::setBorderStyle(TBorderStyle value) { m_borderStyle = value; update(); }
void TsncCurrencyLabel::setCellWidth(int value) { m_cellWidth = value; update(); }
// Ctl3D changes only how a Single border is drawn, so other styles skip the repaint; edge() still
// reads it.
void TsncCurrencyLabel::setCtl3D(bool value)
{
    m_ctl3D = value;
    if (m_borderStyle == TBorderStyle::Single)
        update();
}
void TsncCurrencyLabel::setDecimalNumber(int value)
{
    // A rejected value keeps the old count and schedules nothing; with 10 digits, 11 and -1 are
    // both ignored.
    if (value >= 0 && value <= m_digits) {
        m_decimals = value;
        update();
    }
}
void TsncCurrencyLabel::setDigitalNumber(int value)
{
    // Only the lower bound is checked: with 2 decimals setDigitalNumber(1) is ignored, while any
    // larger count is taken.
    if (value >= m_decimals) {
        m_digits = value;
        update();
    }
}
void TsncCurrencyLabel::setDecimalSymbols(const QStringList& value) { m_decimalSymbols = value; update(); }
void TsncCurrencyLabel::setDigitalSymbols(const QStringList& value) { m_digitalSymbols = value; update(); }
void TsncCurrencyLabel::setDecimalSeparatorColor(const QColor& value) { m_decimalColor = value; update(); }
void TsncCurrencyLabel::setGridLineColor(const QColor& value) { m_gridColor = value; update(); }
void TsncCurrencyLabel::setGridLineWidth(int value) { m_lineWidth = value; update(); }
void TsncCurrencyLabel::setKilobitSeparatorColor(const QColor& value) { m_kilobitColor = value; update(); }
void TsncCurrencyLabel::setTextLayout(TTextLayout value) { m_layout = value; update(); }
void TsncCurrencyLabel::setColor(const QColor& value) { m_color = value; update(); }

int TsncCurrencyLabel::edge() const
{
    if (m_borderStyle == TBorderStyle::None)
        return 0;
    return m_ctl3D ? 2 : 1;
}

// Integer cells are filled from the units place outward: with 10 digits and 2 decimals there are 8
// integer cells, cell 0 takes entry 7 ("千") and cell 7 takes entry 0 ("元"); decimal cells 8 and 9
// take "角" and "分". A list shorter than the cells leaves the high places or the last decimal
// places blank.
QStringList TsncCurrencyLabel::cellSymbols() const
{
    QStringList cells;
    const int integerCells = m_digits - m_decimals;
    for (int b = 0; b < m_digits; ++b) {
        QString symbol;
        if (b < integerCells) {
            const int entry = integerCells - 1 - b;
            if (entry < m_digitalSymbols.size())
                symbol = m_digitalSymbols[entry];
        } else if (b - integerCells < m_decimalSymbols.size()) {
            symbol = m_decimalSymbols[b - integerCells];
        }
        cells << symbol;
    }
    return cells;
}

int TsncCurrencyLabel::symbolOffset() const
{
    // Measured on the first digit symbol; a label without digit symbols
    // measures "0" so that its decimal symbols still sit where they should.
    const QString probe = m_digitalSymbols.isEmpty() ? QStringLiteral("0") : m_digitalSymbols.first();
    // The height of the probe's bounding box, not the font's full line height, is what gets
    // centred.
    const int textHeight = QFontMetrics(font()).boundingRect(probe).height();
    // Both edges are taken off the widget height so the offset is measured from the inner top.
    return CurrencyTextOffset(m_layout, height() - 2 * edge(), textHeight);
}

void TsncCurrencyLabel::paintEvent(QPaintEvent*)
{
    const int e = edge();
    if (m_cellWidth >= 0) {
        // The fitted width is the cells' width plus both edges; resizing only when it differs
        // keeps a paint from asking for a resize every time.
        const int width = CurrencyCellsWidth(m_digits, m_lineWidth, m_cellWidth) + 2 * e;
        if (width != this->width())
            resize(width, height());
    }
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The 3D border: two dark lines on the top and left and two light lines on the bottom and
    // right, each pair one pixel inside the other; the fill then covers only the area inside the
    // two-pixel edge.
    if (m_borderStyle == TBorderStyle::Single && m_ctl3D) {
        p.setPen(QColor(128, 128, 128));
        p.drawPolyline(QPolygon({QPoint(0, h - 1), QPoint(0, 0), QPoint(w, 0)}));
        p.setPen(Qt::black);
        p.drawPolyline(QPolygon({QPoint(1, h - 2), QPoint(1, 1), QPoint(w - 1, 1)}));
        p.setPen(Qt::white);
        p.drawPolyline(QPolygon({QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w - 1, -1)}));
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawPolyline(QPolygon({QPoint(0, h - 2), QPoint(w - 2, h - 2), QPoint(w - 2, 0)}));
        p.fillRect(QRect(QPoint(e, e), QPoint(w - e - 1, h - e - 1)), m_color);
    } else {
        // Flat or no border: the whole rectangle is filled, and with None the frame is drawn in
        // the background colour so it does not show.
        p.fillRect(rect(), m_color);
        p.setPen(m_borderStyle == TBorderStyle::Single ? QColor(Qt::black) : m_color);
        p.drawRect(0, 0, w - 1, h - 1);
    }
    // The cells span the inner width and start after the left edge.
    const CurrencyCellLayout layout = LayoutCurrencyCells(e, w - 2 * e, m_digits, m_lineWidth, m_cellWidth);
    DrawCurrencySeparators(p, layout, m_digits, m_decimals, {m_decimalColor, m_kilobitColor, m_gridColor}, e, h - e);
    // Without any symbols only the lines are painted.
    if (m_digitalSymbols.isEmpty() && m_decimalSymbols.isEmpty())
        return;
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int v = symbolOffset();
    const QStringList symbols = cellSymbols();
    const int integerCells = m_digits - m_decimals;
    // Each symbol is clipped to its own cell, so an over-wide symbol is cut at the cell's edges
    // instead of spilling into its neighbours.
    for (int b = 0; b < m_digits; ++b) {
        if (symbols[b].isEmpty())
            continue;
        const int left = layout.cellLeft(b);
        const int extra = b >= integerCells ? 1 : 0;  // decimal symbols sit one pixel in
        const QRect clip(QPoint(left + extra, e + extra), QPoint(layout.cellRight(b), h - e - 1));
        // Save and restore keep one cell's clip from carrying into the next cell or past this
        // paint.
        p.save();
        p.setClipRect(clip);
        // Horizontal centring: a 20-pixel cell and a 12-pixel advance put the text 4 pixels in
        // from the cell's left.
        const int x = left + extra + (layout.cellWidth - metrics.horizontalAdvance(symbols[b])) / 2;
        // drawText takes a baseline, so the ascent is added to the text's top.
        p.drawText(x, e + extra + v + metrics.ascent(), symbols[b]);
        p.restore();
    }
}
