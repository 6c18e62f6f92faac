/*
 * Fits report views into the printable width of a page. reach finds how far the printed views
 * among or outside a set of names extend. narrowToPage scales the named views about the left
 * margin by one factor and shrinks memo fonts. fitToPaper first turns an upright page to landscape
 * when the views other than the spanning ones are too wide, then narrows the columns against the
 * width after that turn, then cuts or moves every other view that still stands out.
 */
#include "platform/report/core/page_fit.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

int rightOf(const ReportView& v) { return v.geometry.left() + v.geometry.width(); }

// The right edge of the printed views among (or, `among` false, outside) the names; `margin` when none.
int reach(const ReportPage& page, const QStringList& names, bool among, int margin)
{
    // Starting at the margin lets a page with no matching printed view read as reaching only the
    // left margin.
    int right = margin;
    for (const ReportView& v : page.views)
        if (names.contains(v.name, Qt::CaseInsensitive) == among && isPrinted(page, v))
            right = std::max(right, rightOf(v));
    return right;
}

QFont narrowedFont(QFont font, double factor)
{
    // A font already below the least size keeps its size.
    if (font.pixelSize() > 0) {
        // Six points at 96 pixels per inch is 8 pixels: a 20-pixel font at factor 0.3 becomes
        // max(8, 6) = 8, while a 7-pixel font keeps 7, since the least is then 7.
        const int least = std::min(font.pixelSize(), int(std::ceil(kNarrowedFontPoints * 96.0 / 72.0)));
        font.setPixelSize(std::max(least, int(std::lround(font.pixelSize() * factor))));
    } else if (font.pointSizeF() > 0) {
        const double least = std::min(font.pointSizeF(), kNarrowedFontPoints);
        // Sizes round to half points: 11 pt at factor 0.8 gives 17.6 half points, rounded to 18,
        // so 9 pt.
        font.setPointSizeF(std::max(least, std::round(font.pointSizeF() * factor * 2) / 2));
    }
    return font;
}

}  // namespace

bool isPrinted(const ReportPage& page, const ReportView& view)
{
    const ReportBand* band = page.bandOf(view);
    return view.visible && view.geometry.height() > 0 && band && band->visible;
}

double narrowToPage(ReportPage& page, const QStringList& names, int margin)
{
    const int edge = page.setup.width - margin;
    const int right = reach(page, names, true, margin);
    if (right <= edge)
        return 1.0;
    // Example: page width 600 and margin 20 give edge 580; named views reaching 740 give factor
    // 560 / 720 ≈ 0.778, and a view from 380 to 740 becomes 300 to 580, ending at the edge.
    const double factor = double(edge - margin) / (right - margin);
    const auto scaled = [&](int x) { return margin + int(std::lround((x - margin) * factor)); };
    // Unprinted named views are scaled too, so they keep their place among the printed ones.
    for (ReportView& v : page.views) {
        if (!names.contains(v.name, Qt::CaseInsensitive))
            continue;
        const int left = scaled(v.geometry.left());
        // Both edges are scaled and the width taken from them, so cells that touched before still
        // touch after rounding.
        v.geometry.setWidth(scaled(rightOf(v)) - left);
        v.geometry.moveLeft(left);
        if (v.kind == ViewKind::Memo)
            v.font = narrowedFont(v.font, factor);
    }
    return factor;
}

void fitToPaper(ReportPage& page, const QStringList& columns, const QStringList& spanning, int margin)
{
    if (reach(page, spanning, false, margin) > page.setup.width - margin && page.setup.width < page.setup.height)
        page.setup.setLandscape(true);
    narrowToPage(page, columns, margin);
    const int edge = page.setup.width - margin;
    for (ReportView& v : page.views) {
        // Named columns were narrowed above; other views are touched only when they reach past the
        // edge.
        if (columns.contains(v.name, Qt::CaseInsensitive) || rightOf(v) <= edge)
            continue;
        // The width is capped before the move so the move lands on the page: with edge 580 and
        // margin 20, a view 100 wide at 520 moves to 480.
        v.geometry.setWidth(std::min(v.geometry.width(), edge - margin));
        v.geometry.moveLeft(std::min(v.geometry.left(), edge - v.geometry.width()));
    }
}

}  // namespace report
