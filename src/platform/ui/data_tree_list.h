#pragma once

#include "platform/ui/band_header.h"
#include "platform/ui/cell_access.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/tree_model.h"

#include <QTreeView>
#include <memory>

namespace ui {

class CellEditorDelegate;
class RefusedEditKeeper;
class ColumnHeaderSync;
class CurrentRowLink;

// A data tree list: a tree view over a data set's rows by "ID" and "TreeParent"
// (root value -1), with the column model of the data grid, a band header, a
// footer bar, node images and style hooks. Its current node follows the data
// set's current row and moves it (opening the node's path); edits go through
// the data set.
//
// The view is handed a flat list of the visible nodes (see DataTreeModel) and
// draws the tree itself: in the tree column, the indentation by depth, the
// expand indicator and the node image. A click on the indicator or a double
// click on a node toggles it; Right and plus expand (or go to the first
// child), Left and minus collapse (or go to the parent), asterisk expands the
// whole branch.
class DataTreeList : public QTreeView {
    Q_OBJECT
public:
    explicit DataTreeList(QWidget* parent = nullptr);
    ~DataTreeList() override;

    GridColumns* columns() const { return m_columns; }
    DataTreeModel* treeModel() const { return m_model; }
    BandHeader* bandHeader() const { return m_header; }
    FooterBar* footer() const { return m_footer; }

    void setSource(DataSource* source);
    DataSource* source() const;
    void setKeyFields(const QString& keyField, const QString& parentField, const QVariant& rootValue);

    // `normal` for leaves and collapsed nodes, `expanded` for open nodes with children.
    void setNodeImages(const QIcon& normal, const QIcon& expanded);
    bool footerVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    void setBandsVisible(bool visible) { m_header->setBandsVisible(visible); }
    void setLook(HeaderLook look);
    void setReadOnly(bool readOnly) { m_model->setReadOnly(readOnly); }
    void setRowStyleHook(RowStyleHook hook);
    void setCellStyleHook(CellStyleHook hook);
    void setCellPaintHook(CellPaintHook hook);

    GridColumn* focusedColumn() const;
    // Data-set row of the focused node, -1 when none.
    int focusedRow() const;
    bool isRowExpanded(int sourceRow) const;
    void setRowExpanded(int sourceRow, bool expanded);
    QString cellText(int sourceRow, int column) const;
    QList<QVariantList> exportRows() const;

public slots:
    void expandAll();
    void collapseAll();

signals:
    void editFailed(const QString& message);

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class TreeCellDelegate;
    void modelWasReset();
    void placeTreeColumn();
    // The space before a cell's content: the indentation and the indicator in
    // the tree column, else 0.
    int leadWidth(const QModelIndex& index) const;
    QRect indicatorRect(const QModelIndex& index, const QRect& cell) const;
    // The node whose expand indicator lies under the point, -1 when none.
    int indicatorAt(const QPoint& pos) const;
    void toggle(int sourceRow);
    // Makes `node` current when the current node lies under it, before its
    // rows are hidden; false when the current node stays there (the data set
    // refused to move).
    bool leaveRowsUnder(int node);

    GridColumns* m_columns = nullptr;
    DataTreeModel* m_model = nullptr;
    BandHeader* m_header = nullptr;
    FooterBar* m_footer = nullptr;
    CellEditorDelegate* m_delegate = nullptr;
    std::unique_ptr<RefusedEditKeeper> m_keeper;
    ColumnHeaderSync* m_sync = nullptr;
    CurrentRowLink* m_link = nullptr;
    bool m_footerVisible = false;
    bool m_inGeometry = false;
    int m_doubleClickedRow = -1;
    QMetaObject::Connection m_errorLink;
};

}  // namespace ui
