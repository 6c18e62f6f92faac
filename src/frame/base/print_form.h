#pragma once

#include "platform/report/core/report_data.h"
#include "platform/report/core/report_template.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QAbstractItemView;
class QWidget;
namespace ui {
class DataGrid;
class DataSource;
class DataTreeList;
class GridColumns;
}  // namespace ui

// The rows of a printed grid as the report sees them: the grid's data source,
// each field's text as the grid's column shows it.
class TGridReportData : public report::ReportData {
public:
    explicit TGridReportData(QAbstractItemView* grid);
    int rowCount() const override;
    QStringList fieldNames() const override;
    bool hasField(const QString& field) const override;
    QString text(int row, const QString& field) const override;
    QVariant value(int row, const QString& field) const override;

private:
    QPointer<QAbstractItemView> m_grid;
};

// The print holder of one print job ("通用打印窗口", never shown): it loads the
// template named after the window, or generates one from the window's controls
// and grids, binds the printed grid's rows, runs the action and saves a
// generated layout as the window's template.
class TfrmPrintForm : public QObject {
    Q_OBJECT
public:
    explicit TfrmPrintForm(QObject* parent = nullptr);
    ~TfrmPrintForm() override;

    // The job.
    QPointer<QWidget> SourceForm;
    int TitleMode = 1;     // 1 centred title, 2 left-aligned, 0 or less none
    int Action = 1;        // 1 preview, 2 print, 3 design, 4 rebuild and design
    QString FileBaseName;
    QString ChartSetting;  // "style,name field,value field" or empty
    int ChartStyle = -1;   // -1: not a chart print
    QString ChartNameField;
    QString ChartValueField;
    QString TemplatePath;
    bool Generated = false;
    bool PayslipMode = false;
    int ContentTop = 20;
    int GridTop = 0;
    int GridRowHeight = 0;
    QString ChartNameMemo;
    QString ChartValueMemo;
    // The memos made for the printed grid's cells (bands, headers, rows, footer).
    QStringList ColumnViews;
    // Where a template that failed to load was kept; empty when none was.
    QString BackupPath;

    report::ReportTemplate rmReport;
    std::unique_ptr<TGridReportData> RMDBDataSet1;

    bool isChartPrint() const { return ChartStyle >= 0; }

    // Builds the layout for the job; throws TPrintError when the report folder
    // cannot be made.
    void BuildReportLayout();
    void LoadReportTemplate();
    void CreateReportBands();
    void AddReportTitle();
    void AddTitleControl(QWidget* control);
    void AddSummaryControl(QWidget* control);
    void AddControlView(QWidget* control);
    void RefreshControlView(QWidget* control);
    void AddGridToReport(ui::DataGrid* grid);
    void AddTreeToReport(ui::DataTreeList* tree);
    void AddGridHeaderViews(ui::DataGrid* grid);
    void AddGridDetailViews(ui::DataGrid* grid);
    void AddGridFooterViews(ui::DataGrid* grid);
    void AddTreeHeaderViews(ui::DataTreeList* tree);
    void AddTreeDetailViews(ui::DataTreeList* tree);
    void AddTreeFooterViews(ui::DataTreeList* tree);
    void AddChartBand();
    // Lays the layout on its paper: a generated one on a landscape page when it
    // is wider than an upright one, with its columns narrowed when it is wider
    // still; of a loaded template only the cells made anew, to its page.
    void FitLayoutToPaper();
    void RunReportAction();
    // Saves a generated layout of a print that is not a chart print; true when it did.
    bool SaveReportTemplate();

    // The view a control prints as, with its look and content; false for a
    // control of no supported kind.
    static bool SetTextView(report::ReportView& view, QWidget* control, QWidget* form);

    report::ReportPage& page() { return rmReport.pages.front(); }
    report::ReportBand& band(const char* name);

private:
    struct GridPart;
    GridPart partOf(QAbstractItemView* view, bool tree) const;
    int rowHeightOf(QAbstractItemView* view) const;
    bool bindGrid(QAbstractItemView* view);
    void addHeaderViews(const GridPart& grid);
    void addDetailViews(const GridPart& grid);
    void addFooterViews(const GridPart& grid);
    void addColumnView(const report::ReportView& view);
    QList<QWidget*> visibleControls() const;
};

struct TPrintError {
    QString message;
};

// The print service (DoPrintForm): prints the window with the action, the
// template named by FileBaseName. Always false.
bool ShowPrintForm(QWidget* Form, int TitleMode, int Action, const QString& FileBaseName,
                   const QString& ChartSetting);
