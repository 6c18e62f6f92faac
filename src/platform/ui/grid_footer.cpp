#include "platform/ui/grid_footer.h"

#include "platform/text/delphi_format.h"
#include "platform/ui/cell_values.h"
#include "platform/ui/data_source.h"
#include "platform/ui/header_paint.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

QString footerText(const GridColumn& column, const DataSource* source)
{
    if (column.footerTextHook()) return column.footerTextHook()(column);
    double value = 0;
    switch (column.summaryType()) {
    case SummaryType::None: return {};
    case SummaryType::Count: value = source ? source->rowCount() : 0; break;
    case SummaryType::Sum:
        if (source) {
            for (int r = 0, n = source->rowCount(); r < n; ++r) {
                bool ok = false;
                double v = valueAsNumber(source->value(r, column.fieldName()), &ok);
                if (ok) value += v;
            }
        }
        break;
    }
    if (column.summaryFormat().isEmpty()) return text::FloatToStr(value);
    return text::FormatFloat(column.summaryFormat(), value);
}

FooterBar::FooterBar(GridColumns* columns, QHeaderView* header, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_header(header)
{
    setObjectName(QStringLiteral("footer"));
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(columns, &GridColumns::columnChanged, this, &FooterBar::invalidate);
    connect(columns, &GridColumns::structureChanged, this, &FooterBar::invalidate);
}

void FooterBar::setSource(const DataSource* source)
{
    m_source = source;
    invalidate();
}

void FooterBar::invalidate()
{
    m_texts.clear();
    update();
}

int FooterBar::barHeight() const { return fontMetrics().height() + 8; }

QString FooterBar::cellText(int columnIndex) const
{
    GridColumn* c = m_columns->at(columnIndex);
    if (!c) return {};
    auto it = m_texts.constFind(columnIndex);
    if (it == m_texts.constEnd()) it = m_texts.insert(columnIndex, footerText(*c, m_source));
    return *it;
}

QRect FooterBar::cellRect(int i) const
{
    GridColumn* c = m_columns->at(i);
    if (!c || !c->isVisible() || i >= m_header->count() || m_header->isSectionHidden(i)) return {};
    return QRect(m_header->sectionViewportPosition(i), 1, m_header->sectionSize(i), height() - 2);
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    for (int i = 0; i < m_columns->count(); ++i) {
        GridColumn* c = m_columns->at(i);
        const QRect cell = cellRect(i);
        if (cell.isEmpty() || cell.right() < 0 || cell.left() > width()) continue;
        const QString text = cellText(i);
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
    if (!shown)
        return;
    const QRect vp = viewport->geometry();
    setGeometry(vp.left(), vp.bottom() + 1, vp.width(), barHeight());
    raise();
    update();
}

}  // namespace ui
