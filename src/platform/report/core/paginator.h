#pragma once

#include "platform/report/core/report_data.h"
#include "platform/report/core/report_template.h"

#include <QList>

namespace report {

// What a chart view shows once bound: one value per record, named.
struct ChartSeries {
    int style = 0;
    QStringList names;
    QList<double> values;
};

// A view placed on an output page, its memo text filled in.
struct PlacedView {
    ReportView view;   // geometry in page coordinates
    QString text;      // memos: the expanded text
    ChartSeries chart; // charts: the bound values
};

struct OutputPage {
    QList<PlacedView> views;
};

struct PreparedReport {
    ReportPageSetup setup;
    QList<OutputPage> pages;
};

// Lays the template's first page out over the data: the report title once at
// the top, the page header at the top of every page, the detail band once per
// record, the summary after the last record, the chart band after it, and the
// page footer at the bottom of every page. A band that does not fit in what is
// left of a page starts the next one. A view prints with the band whose span
// holds its top; invisible bands and views, and views of no band, print nothing.
// Without data the detail band prints once with its texts as they stand.
PreparedReport prepareReport(const ReportTemplate& tpl, const ReportData* data);

}  // namespace report
