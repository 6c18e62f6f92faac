/*
 * Paginator lays one template page over the data, keeping a vertical cursor m_y and appending
 * placed views to the last page of m_out. run opens the first page, places each detail band once
 * per record (once without data), then the summary and chart bands, and closes with the footer.
 * place starts a new page when a band would cross bottomLimit, which keeps the footer's height
 * free at the bottom of every page. printBand turns each view of a band into page coordinates and
 * fills memos and charts.
 */
#include "platform/report/core/paginator.h"

#include <algorithm>

namespace report {

namespace {

class Paginator {
public:
    Paginator(const ReportPage& page, const ReportData* data) : m_page(page), m_data(data)
    {
        m_out.setup = page.setup;
        for (const ReportBand& b : page.bands) {
            // With several visible page footers the last one in template order is used.
            if (b.kind == BandKind::PageFooter && b.visible)
                m_footer = &b;
        }
    }

    PreparedReport run()
    {
        const int rows = m_data ? m_data->rowCount() : 0;
        startPage(0, true);
        for (const ReportBand* b : bandsOf(BandKind::MasterData)) {
            // A detail band of no height is left out entirely, so it cannot start pages.
            if (b->height <= 0)
                continue;
            if (!m_data) {
                place(*b, -1);
                continue;
            }
            for (int row = 0; row < rows; ++row)
                place(*b, row);
        }
        // Summary, chart and the closing footer expand their memos with the last record, or -1
        // when there are none.
        const int last = rows > 0 ? rows - 1 : -1;
        for (BandKind kind : {BandKind::ReportSummary, BandKind::Chart})
            for (const ReportBand* b : bandsOf(kind))
                place(*b, last);
        // Only the last page gets its footer here; earlier pages get theirs in place before the
        // next page starts.
        finishPage(last);
        return m_out;
    }

private:
    QList<const ReportBand*> bandsOf(BandKind kind) const
    {
        QList<const ReportBand*> list;
        for (const ReportBand& b : m_page.bands)
            if (b.kind == kind && b.visible)
                list << &b;
        // A stable sort keeps bands that share a top in template order.
        std::stable_sort(list.begin(), list.end(),
                         [](const ReportBand* a, const ReportBand* b) { return a->top < b->top; });
        return list;
    }

    int bottomLimit() const
    {
        // Example: height 1100, bottom margin 40 and a footer of 60 leave body bands until y 1000.
        return m_page.setup.height - m_page.setup.marginBottom - (m_footer ? m_footer->height : 0);
    }

    // The report title heads the first page, above the page header.
    void startPage(int row, bool first = false)
    {
        // Title and header print without a space check; clearing m_pageHasBody afterwards lets the
        // first body band print even when it does not fit, instead of opening empty pages without
        // end.
        m_out.pages.append(OutputPage{});
        m_y = m_page.setup.marginTop;
        if (first)
            for (const ReportBand* b : bandsOf(BandKind::ReportTitle))
                printBand(*b, row);
        for (const ReportBand* b : bandsOf(BandKind::PageHeader))
            printBand(*b, row);
        m_pageHasBody = false;
    }

    void finishPage(int row)
    {
        if (m_footer) {
            // The footer is pinned to the limit, so it sits at the same height however much body
            // the page holds.
            m_y = bottomLimit();
            printBand(*m_footer, row);
        }
    }

    void place(const ReportBand& band, int row)
    {
        if (m_pageHasBody && m_y + band.height > bottomLimit()) {
            // The closing footer is expanded with the record before the one that opens the next
            // page; row 0 or -1 is passed unchanged.
            finishPage(row > 0 ? row - 1 : row);
            startPage(row);
        }
        printBand(band, row);
        m_pageHasBody = true;
    }

    void printBand(const ReportBand& band, int row)
    {
        for (const ReportView& v : m_page.views) {
            // The same test as isPrinted, with bandOf deciding which band a view belongs to.
            if (!v.visible || v.geometry.height() <= 0 || m_page.bandOf(v) != &band)
                continue;
            PlacedView placed;
            placed.view = v;
            // Template positions are made relative to the band's top, then put under the cursor:
            // band top 200, view top 210, m_y 500 and left margin 30 place a view with left 50 at
            // (80, 510).
            placed.view.geometry.moveTo(m_page.setup.marginLeft + v.geometry.left(), m_y + v.geometry.top() - band.top);
            if (v.kind == ViewKind::Memo)
                placed.text = expandMemo(v.text(), m_data, row);
            else if (v.kind == ViewKind::Chart)
                placed.chart = bindChart(v);
            m_out.pages.back().views.append(placed);
        }
        m_y += band.height;
    }

    ChartSeries bindChart(const ReportView& v) const
    {
        ChartSeries series;
        series.style = v.chartStyle;
        // A chart without data or without either field gets an empty series that still carries its
        // style.
        if (!m_data || !m_data->hasField(v.chartNameField) || !m_data->hasField(v.chartValueField))
            return series;
        // A chart takes every record, whatever row its band prints with.
        for (int row = 0; row < m_data->rowCount(); ++row) {
            series.names << m_data->text(row, v.chartNameField);
            series.values << m_data->value(row, v.chartValueField).toDouble();
        }
        return series;
    }

    const ReportPage& m_page;
    const ReportData* m_data;
    const ReportBand* m_footer = nullptr;
    PreparedReport m_out;
    int m_y = 0;
    bool m_pageHasBody = false;
};

}  // namespace

PreparedReport prepareReport(const ReportTemplate& tpl, const ReportData* data)
{
    if (const ReportPage* page = tpl.firstPage())
        return Paginator(*page, data).run();
    PreparedReport empty;
    empty.pages.append(OutputPage{});
    return empty;
}

}  // namespace report
