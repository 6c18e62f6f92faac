/*
 * Computes and paints a row of per-column summaries under a grid: a count of rows, a sum of a
 * numeric field, or the text of a column's hook, each cell placed at its header section's viewport
 * position. FooterBar caches formatted texts in m_texts and, for sum columns, a list of per-row
 * parts in m_sums, which sumOf builds at the first cellText after a reset. The source's row
 * notifications then patch only the affected row's part instead of rescanning every row.
 * invalidate drops both caches, and any notification that finds a cache out of step with the
 * source's row count falls back to it.
 */
#include "platform/ui/grid_footer.h"

#include "platform/text/delphi_format.h"
#include "platform/ui/cell_values.h"
#include "platform/ui/data_source.h"
#include "platform/ui/header_paint.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

namespace {
// Without a summary format the value goes through FloatToStr; otherwise the column's mask is
// handed to FormatFloat.
QString formatFooter(const GridColumn& column, double value)
{
    if (column.summaryFormat().isEmpty()) return text::FloatToStr(value);
    return text::FormatFloat(column.summaryFormat(), value);
}
}  // namespace

// No source, or a field kind other than Date and DateTime, means the column is not treated as a
// date column.
bool isDateColumn(const GridColumn& column, const DataSource* source)
{
    if (!source) return false;
    const FieldKind kind = source->fieldKind(column.fieldName());
    return kind == FieldKind::Date || kind == FieldKind::DateTime;
}

QString footerText(const GridColumn& column, const DataSource* source)
{
    // A hook wins over the summary type, even None.
    if (column.footerTextHook()) return column.footerTextHook()(column);
    double value = 0;
    switch (column.summaryType()) {
    case SummaryType::None: return {};
    // With no source Count still yields 0, which is formatted, so the cell shows a zero rather
    // than nothing.
    case SummaryType::Count: value = source ? source->rowCount() : 0; break;
    case SummaryType::Sum:
        if (isDateColumn(column, source)) return {};  // dates add up to nothing
        if (source) {
            // Rows where numberAt fails add nothing; e.g. values 2, null and 3.5 give 5.5.
            const int field = source->fieldIndex(column.fieldName());
            for (int r = 0, n = source->rowCount(); r < n; ++r) {
                double v = 0;
                if (source->numberAt(r, field, &v)) value += v;
            }
        }
        break;
    }
    return formatFooter(column, value);
}

FooterBar::FooterBar(GridColumns* columns, QHeaderView* header, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_header(header)
{
    setObjectName(QStringLiteral("footer"));
    // Only a repaint is needed on geometry changes: cellRect reads section positions at paint
    // time, and texts do not depend on geometry.
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    // Column edits can change summary type, format or field, so both caches are dropped.
    connect(columns, &GridColumns::columnChanged, this, &FooterBar::invalidate);
    connect(columns, &GridColumns::structureChanged, this, &FooterBar::invalidate);
}

void FooterBar::setSource(const DataSource* source)
{
    // Connections to the previous source are cut first so its notifications no longer reach this
    // bar.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_source = source;
    if (source) {
        m_links << connect(source, &DataSource::dataReset, this, &FooterBar::invalidate);
        m_links << connect(source, &DataSource::controlsEnabled, this, &FooterBar::invalidate);
        m_links << connect(source, &DataSource::rowChanged, this, &FooterBar::rowChanged);
        m_links << connect(source, &DataSource::rowInserted, this, &FooterBar::rowInserted);
        m_links << connect(source, &DataSource::rowRemoved, this, &FooterBar::rowRemoved);
    }
    // Caches built from the old source are cleared even when the new source is null.
    invalidate();
}

void FooterBar::invalidate()
{
    m_texts.clear();
    m_sums.clear();
    update();
}

int FooterBar::barHeight() const { return fontMetrics().height() + 8; }

double FooterBar::partOf(int field, int row) const
{
    double v = 0;
    return m_source && m_source->numberAt(row, field, &v) ? v : 0;
}

FooterBar::Sum* FooterBar::sumOf(int columnIndex) const
{
    GridColumn* c = m_columns->at(columnIndex);
    // Only a plain Sum column of a non-date field with a source gets an incremental sum; the
    // others fall back to footerText in cellText.
    if (!c || c->footerTextHook() || c->summaryType() != SummaryType::Sum || !m_source ||
        isDateColumn(*c, m_source))
        return nullptr;
    auto it = m_sums.find(columnIndex);
    // Built once per column after an invalidate by scanning every row and keeping each row's part,
    // so later notifications can subtract exactly what was added.
    if (it == m_sums.end()) {
        Sum sum;
        sum.field = m_source->fieldIndex(c->fieldName());
        const int n = m_source->rowCount();
        sum.parts.resize(size_t(n));
        for (int r = 0; r < n; ++r) {
            sum.parts[size_t(r)] = partOf(sum.field, r);
            sum.total += sum.parts[size_t(r)];
        }
        it = m_sums.insert(columnIndex, std::move(sum));
    }
    return &*it;
}

void FooterBar::rowChanged(int row)
{
    // Notifications are ignored while controls are disabled; controlsEnabled then calls invalidate
    // and everything is rebuilt.
    if (!m_source || m_source->controlsDisabled()) return;
    forgetHookTexts();
    for (auto it = m_sums.begin(); it != m_sums.end(); ++it) {
        Sum& sum = *it;
        // A row outside the cached parts, or a part count that no longer equals the source's row
        // count, means the cache cannot be patched, so it is rebuilt.
        if (row < 0 || size_t(row) >= sum.parts.size() || int(sum.parts.size()) != m_source->rowCount()) {
            invalidate();
            return;
        }
        const double part = partOf(sum.field, row);
        if (part == sum.parts[size_t(row)]) continue;
        // Worked case: parts[row] is 4 and the new part is 6, so the total grows by 2. Only this
        // column's text is dropped; cached Count texts stay, since the count has not changed.
        sum.total += (long double)part - sum.parts[size_t(row)];
        sum.parts[size_t(row)] = part;
        m_texts.remove(it.key());
        update();
    }
}

void FooterBar::forgetHookTexts()
{
    // a hook may read any row: its text is computed again at the next paint
    for (int i = 0; i < m_columns->count(); ++i) {
        const GridColumn* c = m_columns->at(i);
        if (c && c->footerTextHook() && m_texts.remove(i)) update();
    }
}

void FooterBar::rowInserted(int row)
{
    if (!m_source || m_source->controlsDisabled()) return;
    m_texts.clear();  // counts change too
    for (Sum& sum : m_sums) {
        // Inserting at row == parts.size() appends. The source must already hold one row more than
        // the cache, e.g. 10 cached parts with rowCount 11.
        if (row < 0 || size_t(row) > sum.parts.size() || int(sum.parts.size()) + 1 != m_source->rowCount()) {
            invalidate();
            return;
        }
        const double part = partOf(sum.field, row);
        sum.parts.insert(sum.parts.begin() + row, part);
        sum.total += part;
    }
    update();
}

void FooterBar::rowRemoved(int row)
{
    if (!m_source || m_source->controlsDisabled()) return;
    m_texts.clear();
    for (Sum& sum : m_sums) {
        // The source must already hold one row fewer. The removed part comes from the cache
        // because the source no longer has that row.
        if (row < 0 || size_t(row) >= sum.parts.size() || int(sum.parts.size()) - 1 != m_source->rowCount()) {
            invalidate();
            return;
        }
        sum.total -= sum.parts[size_t(row)];
        sum.parts.erase(sum.parts.begin() + row);
    }
    update();
}

QString FooterBar::cellText(int columnIndex) const
{
    GridColumn* c = m_columns->at(columnIndex);
    if (!c) return {};
    auto it = m_texts.constFind(columnIndex);
    if (it == m_texts.constEnd()) {
        const Sum* sum = sumOf(columnIndex);
        // The result is cached even when empty. A sum column formats its incremental total; every
        // other column computes footerText again.
        it = m_texts.insert(columnIndex, sum ? formatFooter(*c, double(sum->total)) : footerText(*c, m_source));
    }
    return *it;
}

QRect FooterBar::cellRect(int i) const
{
    GridColumn* c = m_columns->at(i);
    // Empty when the column is hidden in the model or in the header, or when the index is past the
    // header's sections.
    if (!c || !c->isVisible() || i >= m_header->count() || m_header->isSectionHidden(i)) return {};
    // Inset by one pixel at top and bottom; x follows sectionViewportPosition, so the cell shifts
    // with horizontal scrolling.
    return QRect(m_header->sectionViewportPosition(i), 1, m_header->sectionSize(i), height() - 2);
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    for (int i = 0; i < m_columns->count(); ++i) {
        GridColumn* c = m_columns->at(i);
        const QRect cell = cellRect(i);
        // Cells entirely left or right of the bar are skipped.
        if (cell.isEmpty() || cell.right() < 0 || cell.left() > width()) continue;
        const QString text = cellText(i);
        // A None column without hook text draws no box; a Count or Sum column draws its box even
        // when its text is empty (a date Sum).
        if (c->summaryType() == SummaryType::None && text.isEmpty()) continue;
        QRect box = cell.adjusted(1, 1, -1, -1);
        p.fillRect(box, palette().base());
        drawSunkenFrame(p, box, m_look, palette());
        p.setPen(palette().text().color());
        const Qt::Alignment align =
            cellAlignment(*c, m_source ? m_source->fieldKind(c->fieldName()) : FieldKind::Text);
        p.drawText(box.adjusted(3, 0, -3, 0), int(align), text);
    }
}

void FooterBar::placeUnder(const QWidget* viewport, bool shown)
{
    // A hidden bar is left where it is; stripHeight reports 0 for that case.
    if (!shown)
        return;
    const QRect vp = viewport->geometry();
    setGeometry(vp.left(), vp.bottom() + 1, vp.width(), barHeight());
    // Raised so it stays above sibling widgets overlapping the strip under the viewport.
    raise();
    update();
}

}  // namespace ui
