#pragma once

#include "platform/ui/grid_column.h"

#include <QPalette>
#include <QRect>

class QPainter;

namespace ui {

// Edges of header, band, indicator and footer cells in the three looks:
// standard (raised inner and outer edges), flat (one raised edge all round)
// and ultra-flat (a flat line on the right and bottom).
void drawRaisedFrame(QPainter& p, const QRect& r, HeaderLook look, const QPalette& pal);
void drawSunkenFrame(QPainter& p, const QRect& r, HeaderLook look, const QPalette& pal);

}  // namespace ui
