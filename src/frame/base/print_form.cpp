/*
 * Runs one print job for a window. ShowPrintForm fills a TfrmPrintForm holder with the job.
 * BuildReportLayout then loads the window's template from the Report folder or marks it for
 * generation, and builds bands and views from the window's visible controls and grids.
 * RunReportAction previews, prints or designs the result, and SaveReportTemplate writes a
 * generated layout back. TGridReportData serves a bound grid's rows to the report through the
 * grid's data source and columns. Generated, set in LoadReportTemplate, decides in every later
 * step whether views are created or only refreshed.
 */
#include "frame/base/print_form.h"

#include "frame/core/app_path.h"
#include "frame/core/comma_list.h"
#include "frame/core/text_convert.h"
#include "frame/base/grid_services.h"
#include "platform/report/core/report_file.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TGridReportData::TGridReportData(QAbstractItemView* grid) : m_grid(grid) {}

int TGridReportData::rowCount() const
{
    // A grid that is gone (the QPointer is null) or has no data source reports zero rows, so the
    // report prints no detail lines.
    const ui::DataSource* source = m_grid ? GridSourceOf(m_grid) : nullptr;
    return source ? source->rowCount() : 0;
}

QStringList TGridReportData::fieldNames() const
{
    QStringList names;
    // Names follow column order, skipping columns without a field and names that differ only in
    // letter case; e.g. columns bound to Name, name and Qty give Name, Qty.
    if (ui::GridColumns* columns = m_grid ? GridColumnsOf(m_grid) : nullptr)
        for (const ui::GridColumn* c : columns->all())
            if (!c->fieldName().isEmpty() && !names.contains(c->fieldName(), Qt::CaseInsensitive))
                names << c->fieldName();
    return names;
}

bool TGridReportData::hasField(const QString& field) const
{
    const ui::DataSource* source = m_grid ? GridSourceOf(m_grid) : nullptr;
    return source && source->hasField(field);
}

QString TGridReportData::text(int row, const QString& field) const
{
    if (!m_grid)
        return {};
    // A field shown by a column prints as the column's displayed text, so formatting matches the
    // screen; a field with no column falls back to its raw value as a string.
    if (ui::GridColumns* columns = GridColumnsOf(m_grid))
        if (const ui::GridColumn* column = columns->byField(field))
            return GetNodeText(m_grid, column->index(), row);
    return value(row, field).toString();
}

QVariant TGridReportData::value(int row, const QString& field) const
{
    const ui::DataSource* source = m_grid ? GridSourceOf(m_grid) : nullptr;
    return source ? source->value(row, field) : QVariant();
}

TfrmPrintForm::TfrmPrintForm(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("frmPrintForm"));
    setProperty("caption", QStringLiteral("通用打印窗口"));
}

TfrmPrintForm::~TfrmPrintForm() = default;

// Precondition: the first page exists and holds a band of this name, as the pointer is
// dereferenced directly; CreateReportBands and hasAllBands guarantee the five names of kBandNames.
report::ReportBand& TfrmPrintForm::band(const char* name)
{
    return *page().band(QString::fromLatin1(name));
}

namespace {

// Band names in the order CreateReportBands pairs them with band kinds.
const char* const kBandNames[] = {"BandReportTitle", "BandPageHeader", "BandDetail", "BandPageFooter",
                                  "BandReportSummary"};

bool hasAllBands(const report::ReportTemplate& tpl)
{
    // Only the first page is checked; a template without a page fails and is regenerated.
    const report::ReportPage* page = tpl.firstPage();
    if (!page)
        return false;
    for (const char* name : kBandNames)
        if (!page->band(QString::fromLatin1(name)))
            return false;
    return true;
}

}  // namespace

void TfrmPrintForm::LoadReportTemplate()
{
    Generated = false;
    // The app path is trimmed and loses a trailing slash, so 'C:/App/' and 'C:/App' both give
    // 'C:/App/Report'.
    QString folder = GetAppPath().trimmed();
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    folder += QStringLiteral("/Report");
    // mkpath also succeeds when the folder already exists; a failure ends the whole job through
    // TPrintError, which ShowPrintForm catches.
    if (!QDir().mkpath(folder))
        throw TPrintError{QStringLiteral("不能新建目录,请手工新建这目录。") + QStringLiteral("\r\n") + folder};
    // A chart print reads a different file name from a plain print of the same window, with its
    // suffix placed before .Rep.
    TemplatePath = folder + QLatin1Char('/') + FileBaseName + (isChartPrint() ? QStringLiteral("图形.Rep") : QStringLiteral(".Rep"));
    // A missing file, or action 4, means generating; an existing file is left as it is here.
    if (!QFileInfo::exists(TemplatePath) || Action == 4) {
        Generated = true;
        return;
    }
    report::ReportTemplate loaded;
    // A template is used only if it loads and has all five named bands; anything else takes the
    // backup path below.
    if (report::loadTemplate(TemplatePath, loaded) && hasAllBands(loaded)) {
        rmReport = loaded;
        return;
    }
    // A file the engine cannot read is generated anew; the user's file is kept
    // beside it before anything is written over it.
    Generated = true;
    BackupPath = TemplatePath + QStringLiteral(".bak");
    // The old backup is removed first because QFile::copy does not overwrite; if the copy still
    // fails, BackupPath is emptied to show no backup exists.
    QFile::remove(BackupPath);
    if (!QFile::copy(TemplatePath, BackupPath))
        BackupPath.clear();
}

void TfrmPrintForm::CreateReportBands()
{
    if (!Generated)
        return;  // a loaded template has all five bands (checked when it was read)
    // The report is rebuilt from nothing: one page holding the five bands in kBandNames order,
    // each paired with its kind.
    rmReport.clear();
    report::ReportPage& p = rmReport.addPage();
    const report::BandKind kinds[] = {report::BandKind::ReportTitle, report::BandKind::PageHeader,
                                      report::BandKind::MasterData, report::BandKind::PageFooter,
                                      report::BandKind::ReportSummary};
    for (int i = 0; i < 5; ++i) {
        report::ReportBand b;
        b.kind = kinds[i];
        b.name = QString::fromLatin1(kBandNames[i]);
        // Provisional tops 20, 40, … 100 keep the bands in order until the layout steps place them
        // by their content.
        b.top = 20 * (i + 1);
        p.bands.append(b);
    }
}

void TfrmPrintForm::BuildReportLayout()
{
    // ChartSetting is read as a comma list whose items 1 to 3 hold style, name field and value
    // field. If either field is missing, the style becomes -1, which turns isChartPrint off.
    ChartStyle = TextToInt(GetListItem(ChartSetting, 1));
    ChartNameField = GetListItem(ChartSetting, 2);
    ChartValueField = GetListItem(ChartSetting, 3);
    if (ChartNameField.isEmpty() || ChartValueField.isEmpty())
        ChartStyle = -1;
    // Order matters: the template decides Generated, the bands must exist before any view is
    // added, and the title sets ContentTop, which every control view uses.
    LoadReportTemplate();
    CreateReportBands();
    if (Generated)
        AddReportTitle();

    // The controls are collected once and walked in several passes, so GridTop and GridRowHeight
    // are known before any control is placed above or below the grid. With several grids, the last
    // one found sets both.
    const QList<QWidget*> controls = visibleControls();
    for (QWidget* control : controls)
        if (qobject_cast<ui::DataGrid*>(control) || qobject_cast<ui::DataTreeList*>(control)) {
            auto* view = static_cast<QAbstractItemView*>(control);
            GridTop = control->mapTo(SourceForm, QPoint(0, 0)).y();
            GridRowHeight = rowHeightOf(view);
        }
    // Passes run as title, grids, trees, then summary. A control exactly at GridTop is offered to
    // both the title and the summary pass.
    for (QWidget* control : controls)
        Generated ? AddTitleControl(control) : RefreshControlView(control);
    for (QWidget* control : controls)
        if (auto* grid = qobject_cast<ui::DataGrid*>(control))
            AddGridToReport(grid);
    for (QWidget* control : controls)
        if (auto* tree = qobject_cast<ui::DataTreeList*>(control))
            AddTreeToReport(tree);
    for (QWidget* control : controls)
        Generated ? AddSummaryControl(control) : RefreshControlView(control);
    // The chart band is added only when the detail pass found memos for both chart fields, that
    // is, when the grid shows both columns.
    if (Generated && !ChartNameMemo.isEmpty() && !ChartValueMemo.isEmpty())
        AddChartBand();
    FitLayoutToPaper();
}

QList<QWidget*> TfrmPrintForm::visibleControls() const
{
    QList<QWidget*> list;
    if (!SourceForm)
        return list;
    // Only descendants that would show with the form are taken; top-level child windows are left
    // out.
    for (QWidget* w : SourceForm->findChildren<QWidget*>())
        if (w->isVisibleTo(SourceForm) && !w->isWindow())
            list << w;
    return list;
}

void TfrmPrintForm::RunReportAction()
{
    // The window title names the preview and the designer; FileBaseName is used when the form is
    // gone.
    const QString title = SourceForm ? SourceForm->windowTitle() : FileBaseName;
    switch (Action) {
    case 1: report::showPreview(rmReport, RMDBDataSet1.get(), title); break;
    case 2: report::printReport(rmReport, RMDBDataSet1.get(), SourceForm); break;
    case 3:
    // Actions 3 and 4 both open the designer on TemplatePath; 4 differs only in having forced a
    // generated layout in LoadReportTemplate.
    case 4: report::showDesigner(rmReport, TemplatePath, RMDBDataSet1.get(), title); break;
    default: break;
    }
}

bool TfrmPrintForm::SaveReportTemplate()
{
    // Only a generated, non-chart layout is written, so a template that loaded is not overwritten
    // here.
    if (isChartPrint() || !Generated)
        return false;
    QString error;
    if (report::saveTemplate(rmReport, TemplatePath, &error))
        return true;
    ui::showErrorBox(QStringLiteral("不能保存报表模板 %1：%2").arg(TemplatePath, error));
    return false;
}

bool ShowPrintForm(QWidget* Form, int TitleMode, int Action, const QString& FileBaseName, const QString& ChartSetting)
{
    if (!Form)
        return false;
    TfrmPrintForm holder;
    holder.SourceForm = Form;
    holder.TitleMode = TitleMode;
    holder.Action = Action;
    holder.FileBaseName = FileBaseName;
    holder.ChartSetting = ChartSetting;
    ui::runGuarded([&] {
        try {
            // Only TPrintError is caught here; it shows its message and skips both the action and
            // the save.
            holder.BuildReportLayout();
        } catch (const TPrintError& error) {
            ui::showErrorBox(error.message);
            return;
        }
        holder.RunReportAction();
        holder.SaveReportTemplate();
    });
    return false;
}
