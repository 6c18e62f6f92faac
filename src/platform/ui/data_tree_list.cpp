/*
 * Shows a data set's rows as a tree while the underlying view only sees the flat list of shown
 * nodes that DataTreeModel provides. TreeCellDelegate paints each tree-column cell in two parts: a
 * lead holding the indentation and the expand indicator, drawn with the view's style, then the
 * ordinary cell content shifted past it. leadWidth and indicatorRect give the delegate and the
 * mouse handlers the same geometry. Collapsing goes through setRowExpanded or collapseAll, which
 * first move the current node out of the rows about to be hidden. CurrentRowLink keeps the current
 * node and the data set's current row in step, and RefusedEditKeeper holds an editor open after a
 * refused edit.
 */
#include "platform/ui/data_tree_list.h"

#include "platform/ui/cell_editors.h"
#include "platform/ui/grid_view_support.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <utility>

namespace ui {

// The cell editors and painting of the grid, with the tree column's content
// moved past the indentation and expand indicator it draws first.
class TreeCellDelegate : public CellEditorDelegate {
public:
    TreeCellDelegate(GridColumns* columns, DataTreeList* view) : CellEditorDelegate(columns, view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The lead is zero outside the tree column, so those cells paint exactly as in the flat
        // grid.
        const int lead = m_view->leadWidth(index);
        if (lead <= 0) {
            CellEditorDelegate::paint(painter, option, index);
            return;
        }
        const QRect content = contentRect(option.rect, lead);
        painter->save();
        // Clipping to the cell keeps the lead's background and indicator from spilling into
        // neighbouring cells.
        painter->setClipRect(option.rect, Qt::IntersectClip);
        // The lead takes the row's background and selection, as the cell does.
        QStyleOptionViewItem back(option);
        // visualRect mirrors the lead to the cell's right edge in right-to-left layouts.
        back.rect = QStyle::visualRect(option.direction, option.rect,
                                       QRect(option.rect.left(), option.rect.top(), lead, option.rect.height()));
        if (const QVariant brush = index.data(Qt::BackgroundRole); brush.canConvert<QBrush>())
            painter->fillRect(back.rect, brush.value<QBrush>());
        // The row panel primitive gives the lead the same selection and hover look as the content
        // part.
        m_view->style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &back, painter, m_view);
        const DataTreeModel* model = m_view->treeModel();
        const int row = model->rowOf(index);
        if (model->hasChildren(row)) {
            QStyleOptionViewItem branch(option);
            branch.rect = m_view->indicatorRect(index, option.rect);
            // Only the enabled, active and selected bits are kept from the cell, plus Children
            // and, from the model's expansion, Open, so the style draws a collapsed or an expanded
            // indicator.
            branch.state = (option.state & (QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected)) |
                           QStyle::State_Children | (model->isExpanded(row) ? QStyle::State_Open : QStyle::State_None);
            m_view->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, m_view);
        }
        // Restored before the content is painted, so the base delegate starts without this clip.
        painter->restore();
        // A column narrower than its lead shows only the indentation and indicator.
        if (content.width() <= 0) return;
        QStyleOptionViewItem cell(option);
        cell.rect = content;
        CellEditorDelegate::paint(painter, cell, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        // Editors cover the content part only, so the indicator stays visible and clickable while
        // editing.
        cell.rect = contentRect(option.rect, m_view->leadWidth(index));
        CellEditorDelegate::updateEditorGeometry(editor, cell, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The hint widens by each row's lead, so sizing a column to its contents counts the
        // indentation.
        return CellEditorDelegate::sizeHint(option, index) + QSize(m_view->leadWidth(index), 0);
    }

private:
    QRect contentRect(const QRect& cell, int lead) const
    {
        // Built in unmirrored coordinates and mirrored for right-to-left layouts, as the lead is
        // in paint.
        return QStyle::visualRect(m_view->layoutDirection(), cell,
                                  QRect(cell.left() + lead, cell.top(), cell.width() - lead, cell.height()));
    }

    DataTreeList* m_view;
};

DataTreeList::DataTreeList(QWidget* parent) : QTreeView(parent)
{
    // The column model comes first because the model, header and footer all take it.
    m_columns = new GridColumns(this);
    m_model = new DataTreeModel(m_columns, this);
    m_header = new BandHeader(m_columns, this);
    m_header->setStretchLastSection(false);
    // The footer exists before the first call that lays out the view.
    m_footer = new FooterBar(m_columns, m_header, this);
    m_footer->hide();
    setHeader(m_header);
    // setModel runs before m_link exists, which is why currentChanged checks m_link.
    setModel(m_model);
    m_delegate = new TreeCellDelegate(m_columns, this);
    setItemDelegate(m_delegate);
    m_keeper = std::make_unique<RefusedEditKeeper>(this);
    // Refusals reported through editFailed, whether from the model or the data source, are noted
    // by the keeper so closeEditor can hold the editor open.
    connect(this, &DataTreeList::editFailed, this, [this](const QString& message) { m_keeper->noteRefusal(message); });
    m_sync = new ColumnHeaderSync(m_columns, m_header, this);
    m_link = new CurrentRowLink(
        this, m_columns,
        [this](int row, int column) {
            // showRow is called first so the row is among the shown nodes when its index is taken.
            m_model->showRow(row);
            return m_model->indexOfRow(row, column);
        },
        [this](const QModelIndex& i) { return m_model->rowOf(i); });
    // The model lays the tree out; the view sees rows without children. Its
    // indentation is the step of one level, which this view draws.
    setRootIsDecorated(false);
    // The base view never expands anything itself; expansion belongs to the model through
    // setRowExpanded.
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(m_model, &DataTreeModel::modelReset, this, &DataTreeList::modelWasReset);
    connect(m_model, &DataTreeModel::editFailed, this, &DataTreeList::editFailed);
    // A header whose height changes moves where the rows start, so the geometry is redone.
    connect(m_header, &BandHeader::heightChanged, this, &DataTreeList::updateGeometries);
    // The footer follows the columns' horizontal scroll, so it repaints on every scroll step.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // First of its receivers: tells the double-click handling which node it was on.
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { m_doubleClickedRow = m_model->rowOf(i); });
    connect(m_columns, &GridColumns::columnChanged, this, [this] {
        // A column shown or hidden can change which column is the tree column.
        placeTreeColumn();
        viewport()->update();
    });
}

DataTreeList::~DataTreeList() = default;

void DataTreeList::setSource(DataSource* source)
{
    // The old source's error connection is dropped first, so a source no longer shown reports
    // nothing here.
    if (m_errorLink) disconnect(m_errorLink);
    m_link->setSource(source);
    m_model->setSource(source);
    m_footer->setSource(source);
    if (source) m_errorLink = connect(source, &DataSource::errorOccurred, this, &DataTreeList::editFailed);
}

DataSource* DataTreeList::source() const { return m_model->source(); }

void DataTreeList::setKeyFields(const QString& keyField, const QString& parentField, const QVariant& rootValue)
{
    m_model->setKeyFields(keyField, parentField, rootValue);
}

void DataTreeList::placeTreeColumn()
{
    // The indentation, indicators and node images go into the first visible column (the "ID" column is hidden).
    int column = 0;
    // Falls back to column 0 when no column is visible.
    for (int i = 0; i < m_columns->count(); ++i)
        if (m_columns->at(i)->isVisible()) { column = i; break; }
    m_model->setTreeColumn(column);
}

void DataTreeList::modelWasReset()
{
    // A reset rebuilds the node list, so the header, the tree column, the current node and the
    // footer are brought back in line with the new data.
    m_sync->apply();
    placeTreeColumn();
    m_link->showSourceCurrent();
    m_footer->invalidate();
}

void DataTreeList::setNodeImages(const QIcon& normal, const QIcon& expanded)
{
    m_model->setNodeImages(normal, expanded);
    viewport()->update();
}

void DataTreeList::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    updateGeometries();
}

void DataTreeList::setLook(HeaderLook look)
{
    m_header->setLook(look);
    m_footer->setLook(look);
}

void DataTreeList::setRowStyleHook(RowStyleHook hook)
{
    m_model->cells().rowStyleHook = std::move(hook);
    viewport()->update();
}

void DataTreeList::setCellStyleHook(CellStyleHook hook)
{
    m_model->cells().cellStyleHook = std::move(hook);
    viewport()->update();
}

void DataTreeList::setCellPaintHook(CellPaintHook hook)
{
    m_delegate->setCellPaintHook(std::move(hook));
    viewport()->update();
}

GridColumn* DataTreeList::focusedColumn() const
{
    return currentIndex().isValid() ? m_columns->at(currentIndex().column()) : nullptr;
}

int DataTreeList::focusedRow() const { return m_model->rowOf(currentIndex()); }

bool DataTreeList::isRowExpanded(int sourceRow) const { return m_model->isExpanded(sourceRow); }

void DataTreeList::setRowExpanded(int sourceRow, bool expanded)
{
    // Collapsing first moves focus out of the branch; if the data set refuses the move, the node
    // stays open.
    if (!expanded && !leaveRowsUnder(sourceRow)) return;
    m_model->setExpanded(sourceRow, expanded);
}

void DataTreeList::expandAll() { m_model->setAllExpanded(true); }

void DataTreeList::collapseAll()
{
    // Collapsing all hides every row below the top level, so focus climbs to the root of its
    // branch: current row 7 under 5 under 2 gives 2.
    int top = focusedRow();
    while (m_model->parentRow(top) >= 0) top = m_model->parentRow(top);
    // A negative top, with no focused node, skips the move.
    if (top >= 0 && !leaveRowsUnder(top)) return;
    m_model->setAllExpanded(false);
}

bool DataTreeList::leaveRowsUnder(int node)
{
    const int current = focusedRow();
    bool under = false;
    // The walk starts at the current node's parent, so collapsing the current node itself needs no
    // move: with current 7 under 5 under 2, node 2 is found and node 7 is not.
    for (int p = m_model->parentRow(current); p >= 0 && !under; p = m_model->parentRow(p)) under = p == node;
    if (!under) return true;
    // Keeps the focused column; the result is checked afterwards because the data set may refuse
    // to leave its row.
    setCurrentIndex(m_model->indexOfRow(node, currentIndex().column()));
    return focusedRow() == node;
}

void DataTreeList::toggle(int sourceRow) { setRowExpanded(sourceRow, !isRowExpanded(sourceRow)); }

QString DataTreeList::cellText(int sourceRow, int column) const
{
    return m_model->rowData(sourceRow, column, Qt::DisplayRole).toString();
}

QList<QVariantList> DataTreeList::exportRows() const { return ui::exportRows(*m_columns, source()); }

void DataTreeList::commitData(QWidget* editor)
{
    // The keeper runs the base commit itself, so it sees whether the edit was refused.
    m_keeper->commit([&] { QTreeView::commitData(editor); });
}

void DataTreeList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refused edit keeps its editor open; any other close goes to the base view.
    if (!m_keeper->keeps(editor, hint)) QTreeView::closeEditor(editor, hint);
}

void DataTreeList::updateGeometries()
{
    // Setting the viewport margins can lead back here; the flag stops the nested call.
    if (m_inGeometry) return;
    m_inGeometry = true;
    QTreeView::updateGeometries();
    const QMargins m = viewportMargins();
    // Only the bottom margin changes, reserving the footer strip at the height the footer gives
    // for the visible flag.
    setViewportMargins(m.left(), m.top(), m.right(), m_footer->stripHeight(m_footerVisible));
    // Placed after the margins are set, so the footer sits in the freed strip under the viewport.
    m_footer->placeUnder(viewport(), m_footerVisible);
    m_inGeometry = false;
}

void DataTreeList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // Null only while the constructor's setModel runs.
    if (m_link) m_link->viewCurrentChanged(current);
}

int DataTreeList::leadWidth(const QModelIndex& index) const
{
    if (index.column() != m_model->treeColumn()) return 0;
    // With indentation 20, depth 0 gives 20 px (the indicator alone) and depth 2 gives 60 px (two
    // steps, then the indicator).
    return (m_model->depth(m_model->rowOf(index)) + 1) * indentation();
}

QRect DataTreeList::indicatorRect(const QModelIndex& index, const QRect& cell) const
{
    // The indicator fills the last step of the lead: depth 2, indentation 20 and cell left 100
    // give x 140, 20 px wide.
    const int x = cell.left() + m_model->depth(m_model->rowOf(index)) * indentation();
    return QStyle::visualRect(layoutDirection(), cell, QRect(x, cell.top(), indentation(), cell.height()));
}

int DataTreeList::indicatorAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    const int row = m_model->rowOf(index);
    // Only tree-column cells of nodes with children have an indicator.
    if (index.column() != m_model->treeColumn() || !m_model->hasChildren(row)) return -1;
    return indicatorRect(index, visualRect(index)).contains(pos) ? row : -1;
}

QModelIndex DataTreeList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int row = m_model->rowOf(current);
    CursorAction action = cursorAction;
    // Left and Right are swapped in right-to-left layouts so they keep meaning toward the children
    // or the parent; the base view still gets the original action.
    if (isRightToLeft() && (action == MoveLeft || action == MoveRight)) action = action == MoveLeft ? MoveRight : MoveLeft;
    if (row >= 0 && action == MoveRight && m_model->hasChildren(row)) {
        // Right on a collapsed node only opens it; on an open one it steps to the first child.
        if (!m_model->isExpanded(row)) {
            setRowExpanded(row, true);
            return current;
        }
        return m_model->indexOfRow(m_model->childRows(row).constFirst(), current.column());
    }
    if (row >= 0 && action == MoveLeft) {
        // Left closes an open node, else steps to the parent; a closed top-level node falls
        // through to the base move.
        if (m_model->isExpanded(row) && m_model->hasChildren(row)) {
            setRowExpanded(row, false);
            return current;
        }
        if (const int parent = m_model->parentRow(row); parent >= 0) return m_model->indexOfRow(parent, current.column());
    }
    return QTreeView::moveCursor(cursorAction, modifiers);
}

void DataTreeList::keyPressEvent(QKeyEvent* event)
{
    // Plus, minus and asterisk act on the focused node, and the key still goes to the base view
    // afterwards.
    if (const int row = focusedRow(); row >= 0) {
        switch (event->key()) {
        case Qt::Key_Plus: setRowExpanded(row, true); break;
        case Qt::Key_Minus: setRowExpanded(row, false); break;
        // Expanding a whole branch hides nothing, so it goes straight to the model without moving
        // focus.
        case Qt::Key_Asterisk: m_model->expandSubtree(row); break;
        default: break;
        }
    }
    QTreeView::keyPressEvent(event);
}

void DataTreeList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press on an indicator toggles the node and is swallowed, so it neither selects nor
        // starts editing.
        if (const int node = indicatorAt(event->position().toPoint()); node >= 0) {
            toggle(node);
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void DataTreeList::mouseReleaseEvent(QMouseEvent* event)
{
    // The matching release is swallowed too when no drag or edit is under way, so the base view
    // does not act on a click whose press it never saw.
    if (state() == NoState && indicatorAt(event->position().toPoint()) >= 0) return;
    QTreeView::mouseReleaseEvent(event);
}

void DataTreeList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && indicatorAt(event->position().toPoint()) >= 0) {
        // A double click on an indicator counts as one more press, so two quick clicks toggle the
        // node twice.
        mousePressEvent(event);
        return;
    }
    // Cleared first so that a double click which emits no doubleClicked leaves no stale row.
    m_doubleClickedRow = -1;
    QTreeView::mouseDoubleClickEvent(event);
    // A double click on a node that opened no editor opens or closes the node.
    const int node = std::exchange(m_doubleClickedRow, -1);
    // NoState means the base view opened no editor; the node is checked again for being shown and
    // having children, since the double click may have changed the data.
    if (node >= 0 && state() == NoState && m_model->isShown(node) && m_model->hasChildren(node)) toggle(node);
}

}  // namespace ui
