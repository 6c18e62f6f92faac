#include "platform/ui/data_tree_list.h"

#include "platform/ui/cell_editors.h"
#include "platform/ui/grid_view_support.h"

#include <QScrollBar>

namespace ui {

DataTreeList::DataTreeList(QWidget* parent) : QTreeView(parent)
{
    m_columns = new GridColumns(this);
    m_model = new DataTreeModel(m_columns, this);
    m_header = new BandHeader(m_columns, this);
    m_header->setStretchLastSection(false);
    // The footer exists before the first call that lays out the view.
    m_footer = new FooterBar(m_columns, m_header, this);
    m_footer->hide();
    setHeader(m_header);
    setModel(m_model);
    m_delegate = new CellEditorDelegate(m_columns, this);
    setItemDelegate(m_delegate);
    m_sync = new ColumnHeaderSync(m_columns, m_header, this);
    m_link = new CurrentRowLink(
        this, m_columns,
        [this](int row, int column) {
            // Open the ancestors so the row can be shown: with the layout put
            // off, each expand only notes the node, and the view lays out once.
            bool shown = true;
            for (int p = m_model->parentRow(row); p >= 0 && shown; p = m_model->parentRow(p))
                shown = isExpanded(m_model->indexOfRow(p));
            if (!shown) {
                // A repaint of each node's image would lay out the view at every step.
                scheduleDelayedItemsLayout();
                m_openingPath = true;
                for (int p = m_model->parentRow(row); p >= 0; p = m_model->parentRow(p)) expand(m_model->indexOfRow(p));
                m_openingPath = false;
            }
            return m_model->indexOfRow(row, column);
        },
        [this](const QModelIndex& i) { return m_model->rowOf(i); });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(m_model, &DataTreeModel::modelReset, this, &DataTreeList::modelWasReset);
    connect(m_model, &DataTreeModel::editFailed, this, &DataTreeList::editFailed);
    connect(m_header, &BandHeader::heightChanged, this, &DataTreeList::updateGeometries);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { m_model->setExpanded(m_model->rowOf(i), true, !m_openingPath); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { m_model->setExpanded(m_model->rowOf(i), false); });
    connect(m_columns, &GridColumns::columnChanged, this, [this] {
        placeTreeColumn();
        viewport()->update();
    });
}

DataTreeList::~DataTreeList() = default;

void DataTreeList::setSource(DataSource* source)
{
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
    // The branch lines and node images go into the first visible column (the "ID" column is hidden).
    int column = 0;
    for (int i = 0; i < m_columns->count(); ++i)
        if (m_columns->at(i)->isVisible()) { column = i; break; }
    if (treePosition() != column) setTreePosition(column);
    m_model->setTreeColumn(column);
}

void DataTreeList::modelWasReset()
{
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

bool DataTreeList::isRowExpanded(int sourceRow) const { return isExpanded(m_model->indexOfRow(sourceRow)); }

void DataTreeList::setRowExpanded(int sourceRow, bool expanded) { setExpanded(m_model->indexOfRow(sourceRow), expanded); }

QString DataTreeList::cellText(int sourceRow, int column) const
{
    return m_model->data(m_model->indexOfRow(sourceRow, column), Qt::DisplayRole).toString();
}

QList<QVariantList> DataTreeList::exportRows() const { return ui::exportRows(*m_columns, source()); }

void DataTreeList::updateGeometries()
{
    if (m_inGeometry) return;
    m_inGeometry = true;
    QTreeView::updateGeometries();
    const QMargins m = viewportMargins();
    setViewportMargins(m.left(), m.top(), m.right(), m_footer->stripHeight(m_footerVisible));
    m_footer->placeUnder(viewport(), m_footerVisible);
    m_inGeometry = false;
}

void DataTreeList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_link) m_link->viewCurrentChanged(current);
}

}  // namespace ui
