/*
 * Helpers shared by grid and tree views. RefusedEditKeeper holds a cell editor open when the model
 * refuses a committed value. ColumnHeaderSync mirrors column widths, visibility and order between
 * the column list and a header, and CurrentRowLink ties the view's current index to the data set's
 * current row. ExportRows resolves each visible column's field, kind and storage class once;
 * readRow then writes stored cells directly when it can and otherwise falls back to exportValue on
 * the cell's value. Row 0 of every export holds the captions, so export row r reads source row
 * r-1.
 */
#include "platform/ui/grid_view_support.h"

#include "platform/ui/cell_values.h"
#include "platform/ui/header_paint.h"
#include "platform/ui/message_service.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScopeGuard>

namespace ui {

// The flags bracket viewCommit: each commit first forgets any earlier refusal, and noteRefusal
// counts only while m_committing is set.
void RefusedEditKeeper::commit(const std::function<void()>& viewCommit)
{
    m_refused = false;
    m_message.clear();
    m_committing = true;
    viewCommit();
    m_committing = false;
}

void RefusedEditKeeper::noteRefusal(const QString& message)
{
    // Refusals reported outside a commit are ignored.
    if (!m_committing) return;
    m_refused = true;
    m_message = message;
}

bool RefusedEditKeeper::keeps(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // the message box takes the focus from the editor, which would close it
    if (m_telling) return true;
    // This call consumes the refusal, so a second keeps for the same edit returns false unless
    // another commit was refused.
    const bool refused = m_refused;
    m_refused = false;
    if (!refused || !editor) return false;
    switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem:
    case QAbstractItemDelegate::SubmitModelCache: {  // Tab, Shift+Tab, Enter
        // The editor is held by a QPointer so the focus is restored only if the editor still
        // exists after the message is shown.
        const QPointer<QWidget> kept(editor);
        if (!m_message.isEmpty()) {
            m_telling = true;
            // The guard resets m_telling when the block ends, including by an exception.
            const auto told = qScopeGuard([this] { m_telling = false; });
            showMessage(m_message, QStringLiteral("提示"), msg::Ok);
        }
        if (kept) kept->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case QAbstractItemDelegate::NoHint: {
        // the focus went to another window (a message box telling of the
        // refusal): the editor stays, and has the focus when the window is back
        if (QApplication::activeWindow() == m_view->window()) return false;
        const QPointer<QWidget> kept(editor);
        // The focus is set through a queued call rather than now, and only if the editor still
        // exists when the call runs.
        QMetaObject::invokeMethod(
            editor, [kept] { if (kept) kept->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

ColumnHeaderSync::ColumnHeaderSync(GridColumns* columns, QHeaderView* header, QObject* parent)
    : QObject(parent), m_columns(columns), m_header(header)
{
    // A user resize is copied into the column's width. Resizes made by applyColumn (m_applying)
    // and resizes of hidden sections are not copied.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applying) return;
        if (GridColumn* c = m_columns->at(logical); c && !m_header->isSectionHidden(logical)) c->setWidth(size);
    });
    // Queued: the header is still inside its own drag handling when it reports the move.
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_applying) return;
        m_applying = true;
        // The header's own move is reverted at once, with m_applying set so the sectionMoved this
        // emits is ignored. Visual and logical section order thus stay equal, and the column list
        // makes the move later from the event queue.
        m_header->moveSection(to, from);
        m_applying = false;
        QMetaObject::invokeMethod(this, [this, from, to] { m_columns->move(from, to); }, Qt::QueuedConnection);
    });
    connect(columns, &GridColumns::columnChanged, this, &ColumnHeaderSync::applyColumn);
}

void ColumnHeaderSync::applyColumn(int index)
{
    GridColumn* c = m_columns->at(index);
    // Indexes past the header's section count are skipped, since the header may have fewer
    // sections than there are columns.
    if (!c || index >= m_header->count()) return;
    m_applying = true;
    m_header->setSectionHidden(index, !c->isVisible());
    // A hidden section keeps its last size; the width is applied only while the column is visible.
    if (c->isVisible()) m_header->resizeSection(index, c->width());
    m_applying = false;
}

void ColumnHeaderSync::apply()
{
    for (int i = 0; i < m_columns->count(); ++i) applyColumn(i);
}

CurrentRowLink::CurrentRowLink(QAbstractItemView* view, GridColumns* columns, IndexOfRow indexOfRow, RowOfIndex rowOf)
    : QObject(view), m_view(view), m_columns(columns), m_indexOfRow(std::move(indexOfRow)), m_rowOf(std::move(rowOf))
{
}

void CurrentRowLink::setSource(DataSource* source)
{
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_source = source;
    if (!source) return;
    // Source moves made while controls are disabled are skipped; controlsEnabled then shows the
    // current row once.
    m_links << connect(source, &DataSource::currentRowChanged, this, [this] {
        if (!m_source->controlsDisabled()) showSourceCurrent();
    });
    m_links << connect(source, &DataSource::controlsEnabled, this, &CurrentRowLink::showSourceCurrent);
}

void CurrentRowLink::viewCurrentChanged(const QModelIndex& current)
{
    // m_syncing stops the echo: setCurrentRow below emits currentRowChanged, whose
    // showSourceCurrent would otherwise move the view again.
    if (m_syncing || !m_source || m_source->controlsDisabled() || !current.isValid()) return;
    const int row = m_rowOf(current);
    // Indexes that map to no row, and moves within the same row (e.g. to another column), leave
    // the data set alone.
    if (row < 0 || row == m_source->currentRow()) return;
    m_syncing = true;
    m_source->setCurrentRow(row);
    m_syncing = false;
    // The data set may have stayed where it was (a refused post): show where it is.
    if (m_source->currentRow() != row) showSourceCurrent();
}

void CurrentRowLink::showSourceCurrent()
{
    if (!m_source || m_syncing) return;
    // The focused column is kept. If there is none, or it is unknown or invisible, the first
    // visible column is used, or column 0 when no column is visible.
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    if (column < 0 || !m_columns->at(column) || !m_columns->at(column)->isVisible()) {
        column = 0;
        for (int i = 0; i < m_columns->count(); ++i)
            if (m_columns->at(i)->isVisible()) { column = i; break; }
    }
    const QModelIndex target = m_indexOfRow(m_source->currentRow(), column);
    // Set so that the view's currentChanged, reaching viewCurrentChanged, does not write the row
    // back to the source.
    m_syncing = true;
    if (target.isValid()) {
        m_view->setCurrentIndex(target);
        m_view->scrollTo(target);
    } else if (m_view->selectionModel()) {
        // When m_indexOfRow gives no valid index for the current row, the view's current index is
        // cleared instead.
        m_view->selectionModel()->clearCurrentIndex();
    }
    m_syncing = false;
}

IndicatorHeader::IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    // Fixed, non-clickable rows, each six pixels taller than the font.
    setDefaultSectionSize(fontMetrics().height() + 6);
}

void IndicatorHeader::setCurrentRow(int row)
{
    m_current = row;
    viewport()->update();
}

// Always twelve pixels wide; only the height of the base size hint is kept.
QSize IndicatorHeader::sizeHint() const { return QSize(12, QHeaderView::sizeHint().height()); }

void IndicatorHeader::drawCell(QPainter& p, const QRect& r) const
{
    // An unset color falls back to the palette's button color.
    p.fillRect(r, m_color.isValid() ? m_color : palette().button().color());
    drawRaisedFrame(p, r.adjusted(0, 0, -1, -1), m_look, palette());
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    drawCell(*painter, rect);
    if (logicalIndex == m_current) {
        const QPoint c = rect.center();
        // A right-pointing triangle, 4 pixels wide and 8 tall, centred in the section.
        const QPoint tri[3] = {QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()), QPoint(c.x() - 2, c.y() + 4)};
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().text());
        painter->drawPolygon(tri, 3);
    }
    painter->restore();
}

void IndicatorHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!m_ruled || count() == 0) return;
    const int last = count() - 1;
    const int h = sectionSize(last);
    // Without this check, a zero height would never advance y and the loop below would not end.
    if (h <= 0) return;
    QPainter p(viewport());
    // The last section's height is repeated to fill the rest of the viewport, e.g. last section
    // ending at y 200 with h 22 and a viewport 260 tall: cells at 200, 222 and 244.
    for (int y = sectionViewportPosition(last) + h; y < viewport()->height(); y += h)
        drawCell(p, QRect(0, y, viewport()->width(), h));
}

QVariant exportValue(const GridColumn& column, FieldKind kind, const QVariant& value)
{
    // Invalid and null values export as empty.
    if (!value.isValid() || value.isNull()) return {};
    const EditorKind e = column.editorKind();
    if (e == EditorKind::CheckBox || kind == FieldKind::Boolean) {
        // A check-box column holding text exports that text unchanged. Other check-box values go
        // through isChecked, and a Boolean field through toBool.
        if (e == EditorKind::CheckBox && value.typeId() == QMetaType::QString) return value;
        return e == EditorKind::CheckBox ? QVariant(column.isChecked(value)) : QVariant(value.toBool());
    }
    if (e == EditorKind::Number || e == EditorKind::Money || kind == FieldKind::Integer ||
        kind == FieldKind::Float || kind == FieldKind::Money) {
        bool ok = false;
        double d = valueAsNumber(value, &ok);
        // A value that does not read as a number falls through to the date test and then to the
        // display text.
        if (ok) return d;
    }
    if (e == EditorKind::Date || kind == FieldKind::Date || kind == FieldKind::DateTime) {
        QDate date;
        QTime time;
        if (isoDateParts(value, &date, &time))
            return time == QTime(0, 0) ? QVariant(date) : QVariant(QDateTime(date, time));
        QDateTime dt = valueAsDateTime(value);
        if (dt.isValid()) return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    return displayText(column, kind, value);
}

ExportRows::ExportRows(const GridColumns& columns, const DataSource* source)
    : m_visible(columns.visibleColumns()), m_source(source), m_pool(source ? source->textPool() : nullptr)
{
    for (GridColumn* c : m_visible) {
        m_fields.push_back(source ? source->fieldIndex(c->fieldName()) : -1);
        const FieldKind kind = source ? source->fieldKindAt(m_fields.back()) : FieldKind::Other;
        m_kinds.push_back(kind);
        // The branches of exportValue, decided once per column.
        const EditorKind e = c->editorKind();
        Stored stored = Stored::Other;
        // The Text class applies only to text, button and pick-list editors on text, memo or
        // unknown fields; every other combination stays Other.
        if (e == EditorKind::CheckBox || kind == FieldKind::Boolean)
            stored = Stored::Other;
        else if (e == EditorKind::Number || e == EditorKind::Money || kind == FieldKind::Integer ||
                 kind == FieldKind::Float || kind == FieldKind::Money)
            stored = Stored::Number;
        else if (e == EditorKind::Date || kind == FieldKind::Date || kind == FieldKind::DateTime)
            stored = Stored::Date;
        else if ((e == EditorKind::Text || e == EditorKind::Button || e == EditorKind::PickList) &&
                 (kind == FieldKind::Text || kind == FieldKind::Memo || kind == FieldKind::Other))
            stored = Stored::Text;
        m_stored.push_back(stored);
    }
}

std::size_t ExportRows::pooledTextCount() const { return m_pool ? m_pool->size() : 0; }

// An id at or past the pool's size gives an empty string.
QString ExportRows::pooledText(quint32 id) const { return m_pool && id < m_pool->size() ? m_pool->text(id) : QString(); }

bool ExportRows::writeStored(int row, qsizetype k, XlsRow& cells) const
{
    db::StoredCell cell;
    // False sends the caller to valueAt and exportValue: there is no pool, or the source keeps no
    // stored form for this cell.
    if (!m_pool || !m_source->storedCellAt(row, m_fields[size_t(k)], &cell)) return false;
    const int column = int(k);
    // A stored null writes nothing and leaves the cell empty, as exportValue's empty result would.
    if (cell.type == db::StoredCell::Null) return true;
    switch (m_stored[size_t(k)]) {
    case Stored::Text:
        // A stored cell of another type, such as a number in a text column, is not written here.
        if (cell.type != db::StoredCell::Text) return false;
        cells.pooledText(column, cell.textId());
        return true;
    case Stored::Number:
        if (cell.type == db::StoredCell::Integer) cells.number(column, double(cell.integer()));
        else if (cell.type == db::StoredCell::Real) cells.number(column, cell.real());
        else return false;
        return true;
    case Stored::Date: {
        if (cell.type != db::StoredCell::Text || cell.textId() >= m_pool->size()) return false;
        // Sized to the pool on first use and indexed by text id, so each distinct pool text is
        // parsed once however many rows share it.
        if (m_dates.empty()) m_dates.resize(m_pool->size());
        PooledDate& d = m_dates[cell.textId()];
        if (d.state == 0) {
            QDate date;
            QTime time;
            const bool iso = isoDateParts(QVariant(m_pool->text(cell.textId())), &date, &time);
            d.state = iso ? 1 : 2;
            if (iso) d.value = QDateTime(date, time);
        }
        // A pool text that is not an ISO date falls back to exportValue, which may still convert
        // it or show it as text.
        if (d.state != 1) return false;
        if (d.value.time() == QTime(0, 0)) cells.date(column, d.value.date());
        else cells.dateTime(column, d.value);
        return true;
    }
    case Stored::Other: break;
    }
    return false;
}

void ExportRows::readRow(int row, XlsRow& cells) const
{
    if (row == 0) {
        for (qsizetype k = 0; k < m_visible.size(); ++k) cells.text(int(k), m_visible[k]->caption());
        return;
    }
    for (qsizetype k = 0; k < m_visible.size(); ++k) {
        // Other columns never try the stored path.
        if (m_stored[size_t(k)] != Stored::Other && writeStored(row - 1, k, cells)) continue;
        cells.value(int(k), exportValue(*m_visible[k], m_kinds[size_t(k)], m_source->valueAt(row - 1, m_fields[size_t(k)])));
    }
}

// One caption row plus the source's rows; with no source, only the caption row.
int ExportRows::count() const { return 1 + (m_source ? m_source->rowCount() : 0); }

void ExportRows::read(int row, QVariantList& cells) const
{
    if (row == 0) {
        for (GridColumn* c : m_visible) cells << c->caption();
        return;
    }
    for (qsizetype k = 0; k < m_visible.size(); ++k)
        cells << exportValue(*m_visible[k], m_kinds[size_t(k)], m_source->valueAt(row - 1, m_fields[size_t(k)]));
}

bool exportToXls(const GridColumns& columns, const DataSource* source, const QString& path,
                 const QList<int>& columnWidthsPx, QString* error)
{
    // The temporary ExportRows lives until writeXlsWorkbook returns.
    return writeXlsWorkbook(path, QStringLiteral("Sheet1"), ExportRows(columns, source), columnWidthsPx, error);
}

QList<QVariantList> exportRows(const GridColumns& columns, const DataSource* source)
{
    const ExportRows reader(columns, source);
    // Sized by count(), so row 0 takes the captions; read appends each row's cells to the empty
    // list at its index.
    QList<QVariantList> rows(reader.count());
    for (int r = 0; r < rows.size(); ++r) reader.read(r, rows[r]);
    return rows;
}

}  // namespace ui
