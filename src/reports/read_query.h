#pragma once

#include "frame/base/list_form.h"
#include "platform/db/data_set.h"
#include "reports/core/report_catalogue.h"

#include <QDate>
#include <memory>
#include <vector>

class QAbstractItemView;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DataGrid;
class DataSetSource;
class DataTreeList;
}  // namespace ui

// "只读查询": the one window of every statistic, detail list and editable
// report. It applies the catalogue entry of its report code (caption, columns,
// bands, footers, grouping, options, query) and adds the date range, the
// warehouse, grid or tree display, drill-down, editing and saving.
class TfrmReadQuery : public TfrmListForm {
    Q_OBJECT
public:
    explicit TfrmReadQuery(QWidget* parent = nullptr);
    ~TfrmReadQuery() override;

    int Mode = 0;
    int Kind = 0;  // 0 or 1 grid, 2 tree
    QString Param;
    int Result = 0;
    QDate StartDate;
    QDate EndDate;
    int DepotID = 0;
    int OutOrder = 0;
    bool ReportGroup = false;
    TReportLayout Layout;
    bool HasBands = false;
    // The column the grid is grouped by (ReportGroup on, grid display): group
    // rows lead the rows of each value, all open.
    QString GroupColumn;

    std::unique_ptr<db::DataSet> DataSetQuery;
    ui::DataSetSource* daBase2Info = nullptr;
    ui::DataGrid* MainGrid = nullptr;
    ui::DataTreeList* TreeMain = nullptr;
    QFrame* pnlDate = nullptr;
    QLineEdit* edtStartDate = nullptr;
    QLineEdit* edtEndDate = nullptr;
    QToolButton* sbDateEx = nullptr;
    QFrame* pnlDepot = nullptr;
    QLineEdit* edtDepot = nullptr;
    QToolButton* sbSelectEx = nullptr;
    QLabel* lblEditDepot = nullptr;
    QAction* bbDepot = nullptr;  // 仓库

    // The driver: asks the range, lays out, opens the query; then shows the
    // window modally. False when nothing was shown.
    bool RunReadQuery();
    bool AskDateRange();
    void InitReportLayout();
    void OpenReportQuery();
    void AddCalcField();
    int ApplyIDFilter();
    void CalcTwoNumber(db::DataSet& rows);
    bool SaveReportEdits();
    void CalcWageFormulas();
    void CalcOpeningTotal();
    // The rows edited since the last save or query.
    const std::vector<db::Bookmark>& EditedRows() const { return m_edited; }
    // What the catalogue's layout and query read of the window's state.
    TReportParams ReportParams() const;
    // The view shown: the grid or the tree.
    QAbstractItemView* VisibleView() const;

public slots:
    void bbExitClick();
    void bbFindClick();
    void bbFilterClick();
    void bbTypeClick();
    void bbDateClick();
    void bbDepotClick();
    void bbRefreshClick();
    void bbSetColClick();
    void bbSaveClick();
    void bbSaveAsClick();
    void bbBandsClick();
    void bbAlldelClick();
    void bbDetaledClick();
    void pbbChartSetupClick();
    void MainGridDblClick();
    void MainGridEdited();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a double click on a row drills down rather than edits it: the
    // tree display, or a grid or data set that cannot be edited.
    bool drillsOnDoubleClick() const;
    // Whether Enter in the view drills down from its current row: where a
    // double click would, while no cell is being edited.
    bool drillsOnEnter(const QAbstractItemView* view) const;
    // The "..." button beside a date or warehouse field; nullptr for another object.
    QToolButton* fieldButton(const QObject* field) const;
    void rowOrColumnChanged();
    void TreeMainChangeNodeEx();
    void linkGridCurrent();
    QMetaObject::Connection m_gridCurrent;
    void markEdited();
    std::vector<db::Bookmark> m_edited;
    bool m_applying = false;
};

// Creates the window for the report code, runs it and frees it; Result gets "0".
void ShowReadQuery(int Mode, int Kind, const QString& Param, QString& Result);
