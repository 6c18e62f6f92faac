/*
 * Paints the edges of header-like cells with QPainter in palette colours. edge() draws the top and
 * left sides in one colour and the bottom and right sides in another. Raised frames put the light
 * colour on top and left; sunken frames swap the colours. Each public function saves and restores
 * the painter, so its pen changes do not reach the caller.
 */
#include "platform/ui/header_paint.h"

#include <QPainter>

namespace ui {

namespace {
// Lines run along r's own edge pixels, with QRect's right() equal to left() + width() - 1, so the
// frame stays inside r.
void edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
}  // namespace

void drawRaisedFrame(QPainter& p, const QRect& r, HeaderLook look, const QPalette& pal)
{
    p.save();
    switch (look) {
    case HeaderLook::UltraFlat:
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        break;
    case HeaderLook::Flat:
        edge(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
        break;
    case HeaderLook::Standard:
        edge(p, r, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        // A second edge one pixel inside on every side forms the inner bevel.
        edge(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
        break;
    }
    p.restore();
}

void drawSunkenFrame(QPainter& p, const QRect& r, HeaderLook look, const QPalette& pal)
{
    p.save();
    if (look == HeaderLook::UltraFlat) {
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel on the right and bottom, because drawRect with a one-pixel pen
        // covers one pixel beyond the width and height.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        // Dark on top and left, light on bottom and right: the raised colours swapped.
        edge(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    }
    p.restore();
}

}  // namespace ui
