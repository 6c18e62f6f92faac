/*
 * Looks up and edits the bands and views of template pages, and maps band kinds to the names
 * stored in files. Bands and views are found by name with case ignored, through findNamed, which
 * gives a const pointer for a const list. The kBandNames table is the one table that both
 * bandKindName and bandKindFromName walk.
 */
#include "platform/report/core/report_template.h"

#include <array>
#include <utility>

namespace report {

namespace {

// Returns the first item whose name matches with case ignored, or nullptr.
template <typename List, typename T = typename List::value_type>
auto findNamed(List& list, const QString& name) -> decltype(&list.front())
{
    for (auto& item : list)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

constexpr std::array<std::pair<BandKind, const char*>, 6> kBandNames{{
    {BandKind::ReportTitle, "ReportTitle"},
    {BandKind::PageHeader, "PageHeader"},
    {BandKind::MasterData, "MasterData"},
    {BandKind::PageFooter, "PageFooter"},
    {BandKind::ReportSummary, "ReportSummary"},
    {BandKind::Chart, "Chart"},
}};

}  // namespace

void ReportPageSetup::setLandscape(bool on)
{
    landscape = on;
    // Swaps only when the requested orientation differs from the current one: 794x1123 with on
    // true swaps to 1123x794, and calling it again with true leaves it as it is.
    if (on == (width < height))
        std::swap(width, height);
}

ReportBand* ReportPage::band(const QString& name) { return findNamed(bands, name); }
const ReportBand* ReportPage::band(const QString& name) const { return findNamed(bands, name); }
ReportView* ReportPage::view(const QString& name) { return findNamed(views, name); }
const ReportView* ReportPage::view(const QString& name) const { return findNamed(views, name); }

void ReportPage::addOrReplace(const ReportView& v)
{
    if (ReportView* existing = view(v.name)) {
        // The stored name's spelling is kept, so replacing through a name that differs only in
        // case does not rename the view.
        const QString keep = existing->name;
        *existing = v;
        existing->name = keep;
    } else {
        views.append(v);
    }
}

bool ReportPage::removeView(const QString& name)
{
    for (int i = 0; i < views.size(); ++i)
        if (views[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            views.removeAt(i);
            return true;
        }
    return false;
}

const ReportBand* ReportPage::bandOf(const ReportView& v) const
{
    const ReportBand* found = nullptr;
    for (const ReportBand& b : bands)
        if (b.holds(v.geometry.top()) && (!found || b.top > found->top))
            found = &b;
    return found;
}

QString ReportPage::freeName(const QString& prefix) const
{
    // Tries prefix1, prefix2 and so on until a name is used by no band and no view, with case
    // ignored: with Memo1 and Memo2 taken, it gives Memo3.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!band(name) && !view(name))
            return name;
    }
}

ReportPage& ReportTemplate::addPage()
{
    pages.append(ReportPage{});
    return pages.back();
}

QString bandKindName(BandKind kind)
{
    for (const auto& [k, name] : kBandNames)
        if (k == kind)
            return QString::fromLatin1(name);
    return {};
}

bool bandKindFromName(const QString& name, BandKind& kind)
{
    // The comparison is exact and case-sensitive.
    for (const auto& [k, n] : kBandNames)
        if (name == QLatin1String(n)) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace report
