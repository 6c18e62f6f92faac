#pragma once

#include "platform/report/core/paginator.h"

class QChart;

namespace report {

// A Qt Charts chart of the series in its style (ChartStyle, 0 to 10; others
// draw as bars): the names on the category axis, one value each.
QChart* createChart(const ChartSeries& series);

// Makes charts in printed and previewed reports draw through Qt Charts.
void installChartPainter();

}  // namespace report
