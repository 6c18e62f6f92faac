#pragma once

#include "platform/report/core/report_template.h"

#include <QStringList>

namespace report {

// Narrowing makes a memo's font no smaller than this: smaller print is hard to read.
constexpr double kNarrowedFontPoints = 6.0;

// Whether a view reaches the paper: visible, of some height, in a visible band.
bool isPrinted(const ReportPage& page, const ReportView& view);

// Narrows the named views (the cells of a table) to the printable width of the
// page, its width less `margin` on either side. When the printed ones reach
// past it, every named view's left and right edge, measured from `margin`, is
// scaled by one factor, so that cells side by side stay side by side and the
// last ends at the edge, and memo fonts are made smaller by that factor, down
// to kNarrowedFontPoints. Returns the factor: 1 when they fit.
double narrowToPage(ReportPage& page, const QStringList& names, int margin);

// Lays a generated layout on its paper. A layout whose printed views reach past
// the printable width of the upright page turns to landscape; one that reaches
// past that too has its `columns` narrowed (narrowToPage). The `spanning` views
// (a title over the whole layout) are not measured. Afterwards no view reaches
// past the edge: a wider one is cut to the printable width, one standing out is
// moved left onto the page.
void fitToPaper(ReportPage& page, const QStringList& columns, const QStringList& spanning, int margin);

}  // namespace report
