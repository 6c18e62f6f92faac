#pragma once

#include "platform/ui/band_header.h"
#include "platform/ui/cell_access.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/grid_footer.h"

#include <QTableView>
#include <memory>

namespace ui {

class CellEditorDelegate;
class RefusedEditKeeper;
class ColumnHeaderSync;
class CurrentRowLink;
class GroupRowsModel;
class IndicatorHeader;

// A data grid: a table view over a data set, with the column model, a two-tier
// band header, a footer bar, an indicator column, row and cell style hooks and
// ruled empty rows below the last row. Its current row follows the data set
// and moves it; edits go through the data set.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    GridColumns* columns() const { return m_columns; }
    DataSetModel* dataModel() const { return m_model; }
    BandHeader* bandHeader() const { return m_header; }
    FooterBar* footer() const { return m_footer; }
    IndicatorHeader* indicator() const { return m_indicator; }

    void setSource(DataSource* source);
    DataSource* source() const;

    bool bandsVisible() const;
    void setBandsVisible(bool visible);
    bool footerVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    bool indicatorVisible() const { return m_indicatorVisible; }
    void setIndicatorVisible(bool visible);
    bool ruledEmptyRows() const { return m_ruled; }
    void setRuledEmptyRows(bool ruled);
    HeaderLook look() const { return m_header->look(); }
    void setLook(HeaderLook look);
    // Header and indicator fill colour, band fill colour.
    void setHeaderColor(const QColor& color);
    void setBandColor(const QColor& color);
    // A click on a column header sorts the rows by that column (again: the other
    // way); the data set keeps its own order. Off by default.
    void setSortOnHeaderClick(bool on);
    // Groups the rows by a column: a group row with the column's caption and
    // the value leads the rows of each value. -1 ends the grouping. The view's
    // model (and its selection model) changes.
    void setGroupColumn(int column);
    int groupColumn() const;
    // The group rows shown over the data model; null while not grouped.
    GroupRowsModel* groupModel() const { return m_groups; }
    // No cell can be edited (check boxes included). A read-only grid is a
    // list to choose a row from: Tab and Shift+Tab leave it and keep its
    // current row.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_model->isReadOnly(); }

    void setRowStyleHook(RowStyleHook hook);
    void setCellStyleHook(CellStyleHook hook);
    void setCellPaintHook(CellPaintHook hook);

    // The column of the focused cell, null when none.
    GridColumn* focusedColumn() const;
    using QTableView::edit;
    // The text a data-set row shows in a column.
    QString cellText(int row, int column) const;
    // Visible columns in display order, captions first, all rows of the data set.
    QList<QVariantList> exportRows() const;

signals:
    // An edit or a move was refused; the text is the data set's message.
    void editFailed(const QString& message);
    // A cell editor was opened: the user is changing a value.
    void editorOpened();

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void modelWasReset();
    void groupsWereReset();
    // View row of a data-set row and back (-1: none, or a group row).
    int viewRow(int sourceRow) const;
    int sourceRowOfView(int row) const;

    GridColumns* m_columns = nullptr;
    DataSetModel* m_model = nullptr;
    GroupRowsModel* m_groups = nullptr;
    BandHeader* m_header = nullptr;
    IndicatorHeader* m_indicator = nullptr;
    FooterBar* m_footer = nullptr;
    CellEditorDelegate* m_delegate = nullptr;
    std::unique_ptr<RefusedEditKeeper> m_keeper;
    ColumnHeaderSync* m_sync = nullptr;
    CurrentRowLink* m_link = nullptr;
    bool m_footerVisible = false;
    bool m_indicatorVisible = true;
    bool m_ruled = false;
    bool m_inGeometry = false;
    QMetaObject::Connection m_errorLink;
};

}  // namespace ui
