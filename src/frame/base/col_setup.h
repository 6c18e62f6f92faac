#pragma once

#include "frame/base/edit_form.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QToolButton;
namespace db { class DataSet; }
namespace ui {
class DataGrid;
class DataSetSource;
class GridColumns;
}
class QAbstractItemView;

// "通用表格列设置": the stored column layout of a window's grid (table
// ColSetup of the account set, keyed by the window caption and the column's
// field name): names, visibility and order, and the widths kept at close.
// Column 0 of every such grid is the hidden "ID" column; the layout covers
// columns 1 and up.
class TfrmColSetup : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmColSetup(QWidget* parent = nullptr);
    ~TfrmColSetup() override;

    QGroupBox* SeSkinPanel1 = nullptr;
    ui::DataGrid* gridMain = nullptr;
    QToolButton* sbRevert = nullptr;
    QToolButton* sbUnName = nullptr;
    QToolButton* sbVisible = nullptr;
    QToolButton* sbUp = nullptr;
    QToolButton* sbDown = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbExit = nullptr;

    QString CaptionKey;
    ui::GridColumns* Columns = nullptr;
    int ApplyFlag = 0;
    // The stored rows of the window, in ColOrder order; edits stay in memory until saved.
    std::unique_ptr<db::DataSet> DataSet;

    // Opens DataSet with the rows of CaptionKey; false when it cannot.
    bool OpenSetup();
    // Applies the stored rows to the grid, rebuilding them first when their
    // number does not match the grid. Errors end the apply silently.
    void ApplyColSetup();
    void RebuildColSetup();
    // Exchanges the ColOrder of the current row and its neighbour and stores at once.
    void MoveColSetupRow(bool up);

public slots:
    void bbOkClick();
    void bbExitClick();
    void sbRevertClick();
    void sbUnNameClick();
    void sbVisibleClick();
    void sbUpClick();
    void sbDownClick();

private:
    void save();
    ui::DataSetSource* m_source = nullptr;
    void deleteRows();
};

// Runs the column setup of a grid: with applyFlag not 0 the stored layout is
// applied without showing anything, else the dialog is shown. Always false.
bool ShowColSetupForm(const QString& caption, ui::GridColumns* columns, int applyFlag);
// Stores the width of every column of the grid in its row of the layout; 1.
int SaveColSetupWidths(const QString& caption, const ui::GridColumns* columns);
// The same for a data grid or tree list.
bool ShowColSetupForm(const QString& caption, QAbstractItemView* grid, int applyFlag);
int SaveColSetupWidths(const QString& caption, QAbstractItemView* grid);
