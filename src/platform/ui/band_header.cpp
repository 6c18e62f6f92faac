/*
 * Draws a horizontal grid header that can have two rows: a band row on top and the column row
 * below it. Qt paints each column section through paintSection, which clips the cell to
 * columnRect. paintEvent then draws the band cells over the viewport after the base painting.
 * Showing or hiding either row changes the height reported by sizeHint and emits heightChanged;
 * colour and look changes only repaint. Any band or column change in the shared GridColumns also
 * repaints, because band spans depend on the columns.
 */
#include "platform/ui/band_header.h"

#include "platform/ui/header_paint.h"

#include <QPainter>

namespace ui {

BandHeader::BandHeader(GridColumns* columns, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_columns(columns)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    // Band spans and captions come from the columns, so any band or column change has to repaint
    // the viewport.
    connect(columns, &GridColumns::bandsChanged, this, [this] { viewport()->update(); });
    connect(columns, &GridColumns::columnChanged, this, [this] { viewport()->update(); });
}

void BandHeader::setBandsVisible(bool visible)
{
    // An unchanged value returns early, so heightChanged is not emitted and the view does not lay
    // itself out again for nothing.
    if (m_bandsVisible == visible) return;
    m_bandsVisible = visible;
    // updateGeometry makes the layout ask sizeHint again; the height depends on which rows are
    // shown.
    updateGeometry();
    viewport()->update();
    emit heightChanged();
}

void BandHeader::setColumnRowVisible(bool visible)
{
    if (m_columnRowVisible == visible) return;
    m_columnRowVisible = visible;
    updateGeometry();
    viewport()->update();
    emit heightChanged();
}

void BandHeader::setLook(HeaderLook look)
{
    m_look = look;
    viewport()->update();
}

void BandHeader::setHeaderColor(const QColor& color)
{
    m_headerColor = color;
    viewport()->update();
}

void BandHeader::setBandColor(const QColor& color)
{
    m_bandColor = color;
    viewport()->update();
}

// An invalid colour falls back: header to the palette's button colour, band to the header colour,
// and so on down that chain.
QColor BandHeader::headerColor() const { return m_headerColor.isValid() ? m_headerColor : palette().button().color(); }
QColor BandHeader::bandColor() const { return m_bandColor.isValid() ? m_bandColor : headerColor(); }

// One header row is the font height plus 8 pixels, e.g. 14 + 8 = 22.
int BandHeader::rowHeight() const { return fontMetrics().height() + 8; }

QSize BandHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    const bool bands = m_bandsVisible;
    // The column row counts when it is shown or when the bands are hidden, so the header never has
    // zero rows. Bands and column row both shown gives 2 × 22 = 44; both hidden gives one row, 22.
    const bool cols = m_columnRowVisible || !bands;
    s.setHeight(rowHeight() * ((bands ? 1 : 0) + (cols ? 1 : 0)));
    return s;
}

bool BandHeader::bandIsBlank(int band) const
{
    const auto& bands = m_columns->bands();
    return band >= 0 && band < bands.size() && isBlankBandCaption(bands[band].caption);
}

QRect BandHeader::bandSpan(int band) const
{
    // The first visible column of the band sets both edges. If no column matched, left stays at
    // INT_MAX, which is at least right, and an empty rect comes back.
    int left = INT_MAX, right = INT_MIN;
    for (int i = 0; i < m_columns->count() && i < count(); ++i) {
        if (m_columns->at(i)->bandIndex() != band || isSectionHidden(i)) continue;
        // Viewport positions follow moved and scrolled sections. The span runs from the leftmost
        // to the rightmost visible member, including any columns lying between them.
        const int x = sectionViewportPosition(i);
        left = qMin(left, x);
        right = qMax(right, x + sectionSize(i));
    }
    if (left >= right) return {};
    // With the column row shown the band takes the top row only; with it hidden the band fills the
    // whole header height.
    const int h = m_columnRowVisible ? rowHeight() : height();
    return QRect(left, 0, right - left, h);
}

QRect BandHeader::bandRect(int band) const
{
    if (!m_bandsVisible || band < 0 || band >= m_columns->bands().size()) return {};
    // A blank band draws no cell only while the column row shows. With the column row hidden it
    // still gets a cell, drawn without text.
    if (m_columnRowVisible && bandIsBlank(band)) return {};
    return bandSpan(band);
}

QRect BandHeader::columnRect(int column) const
{
    if (column < 0 || column >= count() || isSectionHidden(column)) return {};
    QRect r(sectionViewportPosition(column), 0, sectionSize(column), height());
    if (!m_bandsVisible) return r;
    GridColumn* c = m_columns->at(column);
    const bool merged = c && bandIsBlank(c->bandIndex());
    // With bands shown and the column row hidden, every column cell is empty, whatever its band.
    if (!m_columnRowVisible) return {};
    // A column under a blank band keeps its full-height rect, reaching up through the band row.
    if (merged) return r;
    r.setTop(rowHeight());
    return r;
}

void BandHeader::drawCell(QPainter& p, const QRect& r, const QString& text, const QColor& fill) const
{
    p.fillRect(r, fill);
    // The frame is drawn one pixel inside, so its right and bottom edges stay within r.
    drawRaisedFrame(p, r.adjusted(0, 0, -1, -1), m_look, palette());
    p.setPen(palette().buttonText().color());
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
}

void BandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QRect r = columnRect(logicalIndex);
    if (r.isEmpty()) return;
    // Only the vertical extent is taken from columnRect; the horizontal extent is the rect Qt
    // passes in.
    r.setLeft(rect.left());
    r.setWidth(rect.width());
    GridColumn* c = m_columns->at(logicalIndex);
    painter->save();
    drawCell(*painter, r, c ? c->caption() : QString(), headerColor());
    // The indicator is drawn only in cells wider than 16 pixels.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex && r.width() > 16) {
        // A small triangle at the right: up for ascending, down for descending.
        const int x = r.right() - 8, y = r.center().y();
        const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
        // The triangle is 6 pixels wide and 4 high, centred 8 pixels in from the right edge.
        const QPoint tri[3] = {QPoint(x - 3, up ? y + 2 : y - 2), QPoint(x + 3, up ? y + 2 : y - 2),
                               QPoint(x, up ? y - 2 : y + 2)};
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().buttonText());
        painter->drawPolygon(tri, 3);
    }
    painter->restore();
}

void BandHeader::paintEvent(QPaintEvent* event)
{
    // The base class paints the column sections first; the band cells are then drawn over the top
    // row.
    QHeaderView::paintEvent(event);
    if (!m_bandsVisible) return;
    QPainter p(viewport());
    const auto& bands = m_columns->bands();
    for (int b = 0; b < bands.size(); ++b) {
        QRect r = bandRect(b);
        // A blank caption shows as empty text, which happens only when the column row is hidden.
        if (!r.isEmpty()) drawCell(p, r, isBlankBandCaption(bands[b].caption) ? QString() : bands[b].caption, bandColor());
    }
}

}  // namespace ui
