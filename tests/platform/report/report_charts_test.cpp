/*
 * Tests the chart support. With the chart painter installed, every style, including ones out of
 * range, must draw the series in colour. Deleting a chart made by createChart must also delete
 * every series it made. chartPainter gives a shared painter that can be assigned, so the first
 * test saves it and puts it back.
 */
#include "platform/report/core/report_render.h"
#include "platform/report/report_charts.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <gtest/gtest.h>

using namespace report;

// Every style of the chart setup draws its values through Qt Charts.
TEST(ReportCharts, EveryStyleDrawsTheSeries)
{
    ChartPainter previous = chartPainter();
    installChartPainter();
    ChartSeries series;
    series.names = {QStringLiteral("苹果"), QStringLiteral("香蕉"), QStringLiteral("梨")};
    series.values = {12.5, 3, 8};
    // Styles run from -1 to kChartStyleCount inclusive, one below and one past the valid 0 to
    // kChartStyleCount - 1, and each must still give exactly one series.
    for (int style = -1; style <= kChartStyleCount; ++style) {
        SCOPED_TRACE(style);
        series.style = style;
        std::unique_ptr<QChart> chart(createChart(series));
        ASSERT_EQ(chart->series().size(), 1);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            chartPainter()(painter, QRectF(0, 0, 400, 300), series);
        }
        // Every fourth pixel in both directions is sampled. White and grey have low saturation, so
        // only the coloured parts of a chart count.
        int coloured = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                coloured += image.pixelColor(x, y).saturation() > 60;
        EXPECT_GT(coloured, 5);  // a blank chart has none
    }
    chartPainter() = previous;
}

// A chart leaves nothing behind when it goes: every series it made, the line
// under an area included, is deleted with it.
TEST(ReportCharts, EverySeriesGoesWithTheChart)
{
    ChartSeries series;
    series.names = {QStringLiteral("一月"), QStringLiteral("二月")};
    series.values = {4, 9};
    for (int style = 0; style < kChartStyleCount; ++style) {
        SCOPED_TRACE(style);
        series.style = style;
        auto* chart = createChart(series);
        QList<QPointer<QObject>> made;
        // QPointer clears itself when its object is deleted. Keeping one for each series, and for
        // the line above an area, shows after the delete whether any of them survived.
        for (QAbstractSeries* shown : chart->series()) {
            made << shown;
            if (auto* area = qobject_cast<QAreaSeries*>(shown)) {
                made << area->upperSeries();
                EXPECT_TRUE(area->upperSeries());
            }
        }
        delete chart;
        for (const QPointer<QObject>& object : made)
            EXPECT_TRUE(object.isNull());
    }
}
