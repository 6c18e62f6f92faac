/*
 * A table view over a data set: DataSetModel supplies the cells, possibly sorted, and an optional
 * GroupRowsModel between it and the view adds group rows. Rows thus have data-set, model and view
 * numbers, mapped by viewRow and sourceRowOfView, which CurrentRowLink uses to keep the view's
 * current cell and the data set's current row together. A footer strip is kept under the viewport
 * by updateGeometries, and a keeper decides whether a refused edit keeps its editor open.
 */
#include "platform/ui/data_grid.h"

#include "platform/ui/cell_editors.h"
#include "platform/ui/grid_view_support.h"
#include "platform/ui/group_rows_model.h"

#include <QPainter>
#include <QScrollBar>

namespace ui {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    m_columns = new GridColumns(this);
    m_model = new DataSetModel(m_columns, this);
    m_header = new BandHeader(m_columns, this);
    m_indicator = new IndicatorHeader(this);
    // The footer exists before the first call that lays out the view
    // (setting the headers and the model runs updateGeometries).
    m_footer = new FooterBar(m_columns, m_header, this);
    m_footer->hide();
    setHorizontalHeader(m_header);
    setVerticalHeader(m_indicator);
    setModel(m_model);
    m_delegate = new CellEditorDelegate(m_columns, this);
    setItemDelegate(m_delegate);
    m_keeper = std::make_unique<RefusedEditKeeper>(this);
    // Refusals from the model and from the data source both arrive as editFailed, so the keeper
    // hears every refused edit that commitData and closeEditor then consult.
    connect(this, &DataGrid::editFailed, this, [this](const QString& message) { m_keeper->noteRefusal(message); });
    m_sync = new ColumnHeaderSync(m_columns, m_header, this);
    // The link maps a data-set row and column to a view index, and a view index back to a data-set
    // row, across sorting and grouping.
    m_link = new CurrentRowLink(
        this, m_columns, [this](int row, int column) { return model()->index(viewRow(row), column); },
        [this](const QModelIndex& i) { return sourceRowOfView(i.row()); });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(m_model, &DataSetModel::modelReset, this, &DataGrid::modelWasReset);
    connect(m_model, &DataSetModel::editFailed, this, &DataGrid::editFailed);
    connect(m_header, &BandHeader::heightChanged, this, &DataGrid::updateGeometries);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

DataGrid::~DataGrid() = default;

void DataGrid::setSource(DataSource* source)
{
    // Drops the previous source's error connection so only the current source's errors reach
    // editFailed.
    if (m_errorLink) disconnect(m_errorLink);
    m_link->setSource(source);
    m_model->setSource(source);
    m_footer->setSource(source);
    if (source) m_errorLink = connect(source, &DataSource::errorOccurred, this, &DataGrid::editFailed);
}

DataSource* DataGrid::source() const { return m_model->source(); }

void DataGrid::modelWasReset()
{
    // When the reset leaves no sort, the header's indicator is cleared with signals blocked, so
    // clearing it starts no sort of its own.
    if (m_model->sortColumn() < 0 && m_header->sortIndicatorSection() >= 0) {
        const QSignalBlocker block(m_header);
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    m_sync->apply();
    // The row marker is then cleared and the link selects the data set's current row again among
    // the rebuilt rows.
    m_indicator->setCurrentRow(-1);
    m_link->showSourceCurrent();
    m_footer->invalidate();
}

int DataGrid::viewRow(int sourceRow) const
{
    // Data-set row to model row, then to the grouped row when grouping is on.
    const int row = m_model->modelRow(sourceRow);
    return m_groups ? m_groups->rowOfSource(row) : row;
}

int DataGrid::sourceRowOfView(int row) const
{
    if (m_groups) row = m_groups->sourceRowOf(row);
    // A negative row from the grouping gives -1 instead of reaching the model.
    return row < 0 ? -1 : m_model->sourceRow(row);
}

void DataGrid::setGroupColumn(int column)
{
    if (column < 0) {
        if (!m_groups) return;
        // The plain model goes back into the view before the grouping model is deleted, so the
        // view never holds a deleted model.
        setModel(m_model);
        delete m_groups;
        m_groups = nullptr;
    } else if (m_groups) {
        // An existing grouping only changes its column here; the span rebuild is left to
        // groupsWereReset, connected to its reset signal.
        m_groups->setGroupColumn(column);
        return;
    } else {
        m_groups = new GroupRowsModel(this);
        m_groups->setSourceModel(m_model);
        m_groups->setGroupColumn(column);
        setModel(m_groups);
        connect(m_groups, &QAbstractItemModel::modelReset, this, &DataGrid::groupsWereReset);
    }
    groupsWereReset();
}

int DataGrid::groupColumn() const { return m_groups ? m_groups->groupColumn() : -1; }

void DataGrid::groupsWereReset()
{
    // Old spans are cleared first because group rows move whenever the grouping resets.
    clearSpans();
    if (m_groups) {
        // A group row's text spans the row from the first visible column.
        int first = 0;
        while (first < m_columns->count() && !m_columns->at(first)->isVisible()) ++first;
        // For example 6 columns with the first two hidden give spans 4 wide from column 2; with
        // all hidden the width is 0 and no span is set.
        const int width = m_groups->columnCount() - first;
        for (int r = 0; width > 1 && r < m_groups->rowCount(); ++r)
            if (m_groups->isGroupRow(r)) setSpan(r, first, 1, width);
    }
    m_sync->apply();
    m_link->showSourceCurrent();
}

bool DataGrid::bandsVisible() const { return m_header->bandsVisible(); }
void DataGrid::setBandsVisible(bool visible) { m_header->setBandsVisible(visible); }

void DataGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    updateGeometries();
}

void DataGrid::setIndicatorVisible(bool visible)
{
    m_indicatorVisible = visible;
    m_indicator->setVisible(visible);
    updateGeometries();
}

void DataGrid::setRuledEmptyRows(bool ruled)
{
    m_ruled = ruled;
    m_indicator->setRuledRows(ruled);
    viewport()->update();
}

void DataGrid::setLook(HeaderLook look)
{
    m_header->setLook(look);
    m_indicator->setLook(look);
    m_footer->setLook(look);
}

void DataGrid::setHeaderColor(const QColor& color)
{
    m_header->setHeaderColor(color);
    m_indicator->setColor(color);
}

void DataGrid::setBandColor(const QColor& color) { m_header->setBandColor(color); }

void DataGrid::setSortOnHeaderClick(bool on)
{
    if (on) {
        // Enabling sorts by the indicator's column at once: start from none.
        const QSignalBlocker block(m_header);
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    setSortingEnabled(on);
    m_header->setSortIndicatorShown(on);
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    // Rows are chosen here, not typed: Tab leaves the grid, never walking its
    // cells into another row that Enter or a button would then act on.
    setTabKeyNavigation(!readOnly);
}

void DataGrid::setRowStyleHook(RowStyleHook hook)
{
    m_model->cells().rowStyleHook = std::move(hook);
    viewport()->update();
}

void DataGrid::setCellStyleHook(CellStyleHook hook)
{
    m_model->cells().cellStyleHook = std::move(hook);
    viewport()->update();
}

void DataGrid::setCellPaintHook(CellPaintHook hook)
{
    m_delegate->setCellPaintHook(std::move(hook));
    viewport()->update();
}

GridColumn* DataGrid::focusedColumn() const
{
    return currentIndex().isValid() ? m_columns->at(currentIndex().column()) : nullptr;
}

QString DataGrid::cellText(int row, int column) const
{
    // row is a data-set row, mapped through the model only, not through grouping.
    return m_model->data(m_model->index(m_model->modelRow(row), column), Qt::DisplayRole).toString();
}

QList<QVariantList> DataGrid::exportRows() const { return ui::exportRows(*m_columns, source()); }

void DataGrid::commitData(QWidget* editor)
{
    m_keeper->commit([&] { QTableView::commitData(editor); });
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // When the keeper keeps the editor the base close is skipped and the editor stays open.
    if (!m_keeper->keeps(editor, hint)) QTableView::closeEditor(editor, hint);
}

void DataGrid::updateGeometries()
{
    // The base lays out the headers and resets the viewport margins; the footer
    // takes its strip under the viewport after it. Nested calls (from the
    // viewport resizing) are left to the outer one.
    if (m_inGeometry) return;
    m_inGeometry = true;
    QTableView::updateGeometries();
    const QMargins m = viewportMargins();
    // Left, top and right margins stay as the base set them; only the bottom is given to the
    // footer strip.
    setViewportMargins(m.left(), m.top(), m.right(), m_footer->stripHeight(m_footerVisible));
    m_footer->placeUnder(viewport(), m_footerVisible);
    m_inGeometry = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Both members are checked, since the view can report a current change while the constructor
    // is still setting up.
    if (m_indicator) m_indicator->setCurrentRow(current.isValid() ? current.row() : -1);
    if (m_link) m_link->viewCurrentChanged(current);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool wasEditing = state() == EditingState;
    const bool editing = QTableView::edit(index, trigger, event);
    // editorOpened fires only when the view moves into editing, not when edit is called with an
    // editor already open.
    if (editing && !wasEditing && state() == EditingState) emit editorOpened();
    return editing;
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const int rows = model()->rowCount();
    // Rules are drawn only when switched on and at least one row exists, whose height sets the
    // spacing.
    if (!m_ruled || rows == 0) return;
    const int last = rows - 1;
    const int h = rowHeight(last);
    if (h <= 0) return;
    QPainter p(viewport());
    p.setPen(QColor(192, 192, 192));
    // Light grey cells of the last row's height repeat under it to the viewport bottom, one per
    // visible column: a last row at 100 with height 20 in a viewport 150 high gives rules at 120
    // and 140.
    for (int y = rowViewportPosition(last) + h; y < viewport()->height(); y += h) {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            p.drawRect(columnViewportPosition(c), y, columnWidth(c) - 1, h - 1);
        }
    }
}

}  // namespace ui
