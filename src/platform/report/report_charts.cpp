/*
 * Turns a ChartSeries into a Qt Charts QChart and, through installChartPainter, plugs that into
 * the report renderer's chartPainter hook. createChart sorts the style into one of three families:
 * pie and donut, lines and points on numbered x positions, or bars. The painter builds a throwaway
 * scene for every chart it draws. On a plain 96 dpi device it renders the scene as vectors;
 * anywhere else it renders into a finer image and scales that onto the page.
 */
#include "platform/report/report_charts.h"

#include "platform/report/core/report_render.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace report {

namespace {

// The category axis carries the names and the value axis the numbers; a horizontal chart swaps
// their sides so the names run down the left edge.
void addAxes(QChart* chart, QAbstractSeries* series, const QStringList& names, bool horizontal)
{
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    auto* values = new QValueAxis;
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
}

// Any style reaching here other than horizontal, stacked or percent bars, Bar itself included,
// gets a plain grouped bar series.
QAbstractBarSeries* barSeries(ChartStyle style)
{
    switch (style) {
    case ChartStyle::HorizontalBar: return new QHorizontalBarSeries;
    case ChartStyle::StackedBar: return new QStackedBarSeries;
    case ChartStyle::PercentBar: return new QPercentBarSeries;
    default: return new QBarSeries;
    }
}

}  // namespace

QChart* createChart(const ChartSeries& data)
{
    auto* chart = new QChart;
    chart->legend()->setVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    // Style numbers outside 0 to 10, such as -1 or 11, draw as plain bars.
    const ChartStyle style = data.style >= 0 && data.style < kChartStyleCount ? ChartStyle(data.style) : ChartStyle::Bar;
    // Names and values pair up by index, and entries beyond the shorter list are dropped: 5 names
    // and 3 values give 3 points.
    const int n = int(std::min(data.names.size(), data.values.size()));

    switch (style) {
    case ChartStyle::Pie:
    case ChartStyle::Donut: {
        auto* pie = new QPieSeries;
        // A slice cannot be negative, so negative values are clamped to 0; every slice shows its
        // label.
        for (int i = 0; i < n; ++i)
            pie->append(data.names[i], std::max(0.0, data.values[i]))->setLabelVisible(true);
        if (style == ChartStyle::Donut)
            pie->setHoleSize(0.4);
        chart->addSeries(pie);
        // Pie and donut are the only styles with a legend, which names their slices.
        chart->legend()->setVisible(true);
        break;
    }
    case ChartStyle::Line:
    case ChartStyle::Spline:
    case ChartStyle::Scatter:
    case ChartStyle::StepLine:
    case ChartStyle::Area: {
        // Spline and Scatter get their own series; Line, StepLine and Area all use a plain line
        // series, which Area then wraps.
        QXYSeries* xy = style == ChartStyle::Spline ? new QSplineSeries
                        : style == ChartStyle::Scatter ? static_cast<QXYSeries*>(new QScatterSeries)
                                                       : new QLineSeries;
        for (int i = 0; i < n; ++i) {
            // A step line adds, before each point after the first, a point at the new x with the
            // previous value: values 3, 5 give (0,3), (1,3), (1,5), a flat run and then a vertical
            // jump.
            if (style == ChartStyle::StepLine && i > 0)
                xy->append(i, data.values[i - 1]);
            xy->append(i, data.values[i]);
        }
        QAbstractSeries* shown = xy;
        if (style == ChartStyle::Area) {
            // An area series does not own its line: the line goes with the area.
            shown = new QAreaSeries(static_cast<QLineSeries*>(xy));
            xy->setParent(shown);
        }
        chart->addSeries(shown);
        auto* categories = new QValueAxis;
        // x runs from 0 to n-1 but at least to 1, so zero or one point still gives a real range;
        // ticks are clamped to 2..12, so n=20 gives 12 ticks.
        categories->setRange(0, std::max(1, n - 1));
        categories->setTickCount(std::clamp(n, 2, 12));
        categories->setLabelFormat(QStringLiteral("%d"));
        auto* values = new QValueAxis;
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        shown->attachAxis(categories);
        shown->attachAxis(values);
        // The value range always includes 0: values 4 and -2 give -2..4, and all zeros (or no
        // values) give 0..1 so the axis is never empty.
        double low = 0, high = 0;
        for (int i = 0; i < n; ++i)
            low = std::min(low, data.values[i]), high = std::max(high, data.values[i]);
        values->setRange(low, high > low ? high : low + 1);
        // The names under the points, as a bar chart shows them.
        QStringList labels;
        for (int i = 0; i < n; ++i)
            labels << data.names[i];
        // The numeric x axis cannot show names, so the names, joined by two spaces, become the
        // chart's title instead.
        chart->setTitle(labels.join(QStringLiteral("  ")));
        break;
    }
    default: {
        QAbstractBarSeries* bars = barSeries(style);
        auto* set = new QBarSet(QString());
        for (int i = 0; i < n; ++i)
            *set << data.values[i];
        bars->append(set);
        chart->addSeries(bars);
        // Only the first n names go on the axis, one per bar.
        addAxes(chart, bars, data.names.mid(0, n), style == ChartStyle::HorizontalBar);
        break;
    }
    }
    return chart;
}

void installChartPainter()
{
    // Each draw builds a fresh scene and chart. The scene takes the chart item and deletes it when
    // the lambda returns; the chart gets the target rectangle's size at the origin.
    chartPainter() = [](QPainter& painter, const QRectF& rect, const ChartSeries& series) {
        QGraphicsScene scene;
        QChart* chart = createChart(series);
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), rect.size()));
        scene.setSceneRect(chart->geometry());
        // A null device, another logical dpi or a scaling world transform all take the image path
        // below.
        const bool plainPage = painter.device() && painter.device()->logicalDpiX() == 96 &&
                               !painter.worldTransform().isScaling();
        if (plainPage) {
            scene.render(&painter, rect, scene.sceneRect());  // vector, as on the 96 dpi page
            return;
        }
        // On a device of another resolution the chart's point-sized fonts would be
        // scaled twice: draw it at the page's resolution, three times finer, and
        // scale the picture instead.
        constexpr int kFine = 3;
        // The image has three times the rectangle's pixels; with a device pixel ratio of 3,
        // painting on it still uses rectangle units. A 200x100 rect gives a 600x300 image.
        QImage image((rect.size() * kFine).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(kFine);
        image.setDotsPerMeterX(3780);  // 96 dpi
        image.setDotsPerMeterY(3780);
        // The image starts uninitialised, so it is filled white to give the chart an opaque
        // background.
        image.fill(Qt::white);
        {
            // This painter is scoped so it has finished before the image is drawn onto the page.
            QPainter fine(&image);
            fine.setRenderHint(QPainter::Antialiasing);
            scene.render(&fine, QRectF(QPointF(0, 0), rect.size()), scene.sceneRect());
        }
        // drawImage scales the fine image down into the rectangle on the target device.
        painter.drawImage(rect, image);
    };
}

}  // namespace report
