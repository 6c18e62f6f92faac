/*
 * A report window driven by a report number (Mode): its catalogue entry sets the caption, columns,
 * footer, grouping, bands and which toolbar items show, and its query fills one data set shown in
 * a grid or, when Kind is 2, in a tree. RunReadQuery fixes the order: ask the dates for a dated
 * report, InitReportLayout, OpenReportQuery, AddCalcField, ApplyIDFilter, then run the window
 * modally and store the column widths. The date, warehouse and clear-log actions reopen the query
 * only, while the type switch rebuilds the layout too. A report with edit columns opens in batch
 * mode; each posted row is bookmarked in m_edited, and 保存 recalculates and saves them together.
 */
#include "reports/read_query.h"

#include "frame/core/chart_setup.h"
#include "frame/core/comma_list.h"
#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "frame/base/dispatch.h"
#include "frame/base/forwarders.h"
#include "frame/base/grid_row_edit.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "frame/base/print_chart_setup.h"
#include "platform/db/db_error.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/control_marks.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "reports/core/report_edits.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Shown in the warehouse field whenever DepotID is 0.
const QString kAllDepots = QStringLiteral("全部仓库");
// A grid with this tag prints as payslips: the column headers repeat above every row.
constexpr int kPayslipTag = 5;

// Display-only fields: their text is set by code after the date or warehouse picker closes.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, QLabel* label)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    ui::bindLabel(label, edit);
    return edit;
}

QToolButton* ellipsisButton(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(accessibleName);
    return button;
}

// Dates are shown as year/month/day with a slash, e.g. 2-digit month and day padded with zeros.
QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

TfrmReadQuery::TfrmReadQuery(QWidget* parent) : TfrmListForm(parent)
{
    setObjectName(QStringLiteral("frmReadQuery"));
    setWindowTitle(QStringLiteral("只读查询"));
    resize(800, 520);

    // One data set serves every report; the lock type set here is replaced per report in
    // OpenReportQuery.
    DataSetQuery = std::make_unique<db::DataSet>(frmData->ADOConnet);
    DataSetQuery->setLockType(db::LockType::ReadOnly);
    // The single source both views attach to; OpenReportQuery gives it to whichever view is
    // visible.
    daBase2Info = new ui::DataSetSource(DataSetQuery.get(), this);

    pnlDate = new QFrame(pnlForm);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    auto* startLabel = new QLabel(QStringLiteral("起始日期："), pnlDate);
    auto* endLabel = new QLabel(QStringLiteral("结束日期："), pnlDate);
    edtStartDate = readOnlyEdit(pnlDate, "edtStartDate", startLabel);
    edtEndDate = readOnlyEdit(pnlDate, "edtEndDate", endLabel);
    sbDateEx = ellipsisButton(pnlDate, "sbDateEx", QStringLiteral("日期"));
    auto* dateRow = new QHBoxLayout(pnlDate);
    dateRow->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{startLabel, edtStartDate, endLabel, edtEndDate, sbDateEx})
        dateRow->addWidget(w);
    dateRow->addStretch();
    // Hidden until a dated report asks for its range.
    pnlDate->hide();

    pnlDepot = new QFrame(pnlForm);
    pnlDepot->setObjectName(QStringLiteral("pnlDepot"));
    auto* depotLabel = new QLabel(QStringLiteral("仓  库："), pnlDepot);
    edtDepot = readOnlyEdit(pnlDepot, "edtDepot", depotLabel);
    edtDepot->setText(kAllDepots);
    sbSelectEx = ellipsisButton(pnlDepot, "sbSelectEx", QStringLiteral("仓库"));
    lblEditDepot = new QLabel(QStringLiteral("必需选择仓库才能修改库存数量"), pnlDepot);
    lblEditDepot->setObjectName(QStringLiteral("lblEditDepot"));
    lblEditDepot->setStyleSheet(QStringLiteral("color: red"));
    lblEditDepot->hide();
    auto* depotRow = new QHBoxLayout(pnlDepot);
    depotRow->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{depotLabel, edtDepot, sbSelectEx, lblEditDepot})
        depotRow->addWidget(w);
    depotRow->addStretch();
    // Hidden until a report with a warehouse picker shows it.
    pnlDepot->hide();

    MainGrid = new ui::DataGrid(pnlForm);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setAccessibleName(QStringLiteral("报表"));
    MainGrid->setSortOnHeaderClick(true);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setRuledEmptyRows(ListFullGrid);
    TreeMain = new ui::DataTreeList(pnlForm);
    TreeMain->setObjectName(QStringLiteral("TreeMain"));
    TreeMain->setAccessibleName(QStringLiteral("报表"));
    // Rows are linked into the tree through their ID and TreeParent fields.
    TreeMain->setKeyFields(QStringLiteral("ID"), QStringLiteral("TreeParent"), 0);
    // A closed folder for leaves and collapsed nodes, an open one for expanded nodes with children.
    TreeMain->setNodeImages(style()->standardIcon(QStyle::SP_DirClosedIcon),
                            style()->standardIcon(QStyle::SP_DirOpenIcon));
    TreeMain->hide();

    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlDate);
    layout->addWidget(pnlDepot);
    layout->addWidget(MainGrid, 1);
    layout->addWidget(TreeMain, 1);

    bbDepot = new QAction(QStringLiteral("仓库"), this);
    bbDepot->setObjectName(QStringLiteral("bbDepot"));
    for (QAction* item : {bbDate, bbDepot, bbType, bbRefresh, bbFind, bbFilter, bbDetaled, bbBands, bbSetCol, bbPrint,
                          bbChart, bbSaveAs, bbSave, bbAlldel, bbExit})
        LinkItem(item);
    LinkItem(pbbPrint);
    LinkItem(pbbPrintView);
    LinkItem(pbbPrintCustom);
    LinkItem(pbbPrintInit);
    LinkItem(pbbPrintChart);
    LinkItem(pbbChartView);
    LinkItem(pbbChartSetup);
    // The report-specific items start hidden; InitReportLayout and AskDateRange show the ones a
    // report needs.
    for (QAction* item : {bbDate, bbDepot, bbType, bbBands, bbSave, bbAlldel})
        item->setVisible(false);

    connect(bbDate, &QAction::triggered, this, &TfrmReadQuery::bbDateClick);
    connect(sbDateEx, &QToolButton::clicked, this, &TfrmReadQuery::bbDateClick);
    connect(bbDepot, &QAction::triggered, this, &TfrmReadQuery::bbDepotClick);
    connect(sbSelectEx, &QToolButton::clicked, this, &TfrmReadQuery::bbDepotClick);
    connect(bbType, &QAction::triggered, this, &TfrmReadQuery::bbTypeClick);
    connect(bbRefresh, &QAction::triggered, this, &TfrmReadQuery::bbRefreshClick);
    connect(bbFind, &QAction::triggered, this, &TfrmReadQuery::bbFindClick);
    connect(bbFilter, &QAction::triggered, this, &TfrmReadQuery::bbFilterClick);
    connect(bbDetaled, &QAction::triggered, this, &TfrmReadQuery::bbDetaledClick);
    connect(bbBands, &QAction::triggered, this, &TfrmReadQuery::bbBandsClick);
    connect(bbSetCol, &QAction::triggered, this, &TfrmReadQuery::bbSetColClick);
    connect(bbSaveAs, &QAction::triggered, this, &TfrmReadQuery::bbSaveAsClick);
    connect(bbSave, &QAction::triggered, this, &TfrmReadQuery::bbSaveClick);
    connect(bbAlldel, &QAction::triggered, this, &TfrmReadQuery::bbAlldelClick);
    connect(pbbChartSetup, &QAction::triggered, this, &TfrmReadQuery::pbbChartSetupClick);
    // Any existing connection from bbExit to this window is dropped so the exit runs once, through
    // bbExitClick.
    disconnect(bbExit, nullptr, this, nullptr);
    connect(bbExit, &QAction::triggered, this, &TfrmReadQuery::bbExitClick);
    connect(MainGrid, &QAbstractItemView::doubleClicked, this, &TfrmReadQuery::MainGridDblClick);
    connect(TreeMain, &QAbstractItemView::doubleClicked, this, &TfrmReadQuery::MainGridDblClick);
    // The filters on the views and the three fields handle Enter in eventFilter.
    MainGrid->installEventFilter(this);
    TreeMain->installEventFilter(this);
    for (QLineEdit* field : {edtStartDate, edtEndDate, edtDepot})
        field->installEventFilter(this);
    connect(TreeMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmReadQuery::TreeMainChangeNodeEx);
    // Connected now for the initial model and again whenever grouping changes it.
    linkGridCurrent();

    // Every posted row is recorded for 保存.
    DataSetQuery->afterPost = [this](db::DataSet&) { MainGridEdited(); };
    // Typing into a cell is an edit already: 保存 takes the value still being typed.
    connect(MainGrid, &ui::DataGrid::editorOpened, this, [this] {
        if (!DataSetQuery->isReadOnly())
            bbSave->setEnabled(true);
    });
    // Fills the two-unit column for each row as the data set calculates fields.
    DataSetQuery->onCalcFields = [this](db::DataSet& rows) { CalcTwoNumber(rows); };
}

TfrmReadQuery::~TfrmReadQuery()
{
    // The views are detached and the data-set callbacks cleared first, so the data set keeps no
    // callback into this window while its members are destroyed.
    MainGrid->setSource(nullptr);
    TreeMain->setSource(nullptr);
    DataSetQuery->afterPost = nullptr;
    DataSetQuery->onCalcFields = nullptr;
}

QAbstractItemView* TfrmReadQuery::VisibleView() const
{
    // Kind 2 is the tree; any other value shows the grid.
    if (Kind == 2)
        return TreeMain;
    return MainGrid;
}

// Built fresh on each call, so a changed date range or warehouse reaches the next query.
TReportParams TfrmReadQuery::ReportParams() const
{
    TReportParams params;
    params.startDate = StartDate;
    params.endDate = EndDate;
    params.depotId = DepotID;
    params.costing = OutOrder;
    params.kind = Kind;
    params.period = GetCurPeriod();
    params.accountStarted = AccountStarted;
    params.twoUnit = TwoUnitMode;
    return params;
}

// Returns false without showing the window when Mode is 0 or a dated report's range dialog is
// cancelled; otherwise it blocks until the window closes.
bool TfrmReadQuery::RunReadQuery()
{
    bbDate->setVisible(false);
    bbDepot->setVisible(false);
    if (Mode == 0)
        return false;
    const TReportEntry* entry = FindReportEntry(Mode);
    bbType->setVisible(entry && entry->has(RoTypeSwitch));
    if (entry && entry->has(RoDated) && !AskDateRange())
        return false;
    InitReportLayout();
    OpenReportQuery();
    AddCalcField();
    ApplyIDFilter();
    ui::runModal(this);
    // Column widths are stored after the modal run, under the caption the layout set.
    SaveGridColWidths(windowTitle(), VisibleView());
    return true;
}

// The dates are stored and the date panel shown even when the dialog is cancelled; only the return
// value tells RunReadQuery to stop.
bool TfrmReadQuery::AskDateRange()
{
    QDate start = StartDate;
    QDate end = EndDate;
    const bool ok = SelectDateRange(start, end);
    StartDate = start;
    EndDate = end;
    bbDate->setVisible(true);
    pnlDate->show();
    edtStartDate->setText(DateText(StartDate));
    edtEndDate->setText(DateText(EndDate));
    return ok;
}

// Per-report state (result, bands, grouping, warehouse back to all) is reset before resolving, so
// a type switch starts from defaults too; without a catalogue entry the not-built notice is shown
// and Layout stays empty.
void TfrmReadQuery::InitReportLayout()
{
    db::Connection& account = frmData->ADOConnet;
    Layout = TReportLayout();
    Result = 0;
    HasBands = false;
    GroupColumn.clear();
    DepotID = 0;
    edtDepot->setText(kAllDepots);
    // OutOrder and ReportGroup come from the account's settings on every layout, so a changed
    // setting applies at the next rebuild.
    OutOrder = TextToInt(GetSysIni(account, QStringLiteral("OutOrder")));
    ReportGroup = TextToBool(GetSysIni(account, QStringLiteral("ReportGroup")));
    if (!DataSetQuery->isOpen())
        DataSetQuery->setLockType(db::LockType::ReadOnly);

    const TReportEntry* entry = FindReportEntry(Mode);
    if (!entry) {
        ShowWindowNotBuilt();
        return;
    }
    Layout = ResolveReportLayout(*entry, ReportParams(), account);
    // A layout error is shown but the window is still built from what was resolved.
    if (!Layout.error.isEmpty())
        ShowMsg(Layout.error, QStringLiteral("提示"), 48);
    setWindowTitle(Layout.caption);
    // A setting the user stored for the report replaces the catalogue's default.
    const QString storedChart = GetChartSetup(Mode);
    ChartSetting = storedChart.trimmed().isEmpty() ? Layout.chart : storedChart;

    bbDetaled->setVisible(!entry->has(RoHideDetail));
    bbChart->setVisible(!entry->has(RoHideChart));
    bbDepot->setVisible(entry->has(RoDepotPicker));
    pnlDepot->setVisible(entry->has(RoDepotPicker));
    bbSave->setVisible(entry->has(RoSaveButton));
    bbSave->setEnabled(false);
    bbAlldel->setVisible(entry->has(RoClearLog));
    // The payslip print reads the grid's tag.
    ui::setTag(MainGrid, entry->has(RoPayslip) ? kPayslipTag : 0);
    // The warning label belongs to report 304 only, and its text says which rule blocks editing:
    // the started accounts or the missing warehouse.
    lblEditDepot->setVisible(Mode == 304);
    lblEditDepot->setText(AccountStarted ? QStringLiteral("启用账套以后不能修改库存数量")
                                         : QStringLiteral("必需选择仓库才能修改库存数量"));
    // Report 361 shows operation-log rows, so it warns when logging is switched off.
    if (Mode == 361 && !TextToBool(GetSysIni(account, QStringLiteral("OperateLog"))))
        ShowInfo(QStringLiteral("你没有启用操作日志记录功能，请在账套信息的账套设置里启用！"));

    QAbstractItemView* view = VisibleView();
    MainGrid->setVisible(Kind != 2);
    TreeMain->setVisible(Kind == 2);
    bbSaveAs->setEnabled(Kind != 2);
    ui::GridColumns* columns = nullptr;
    if (Kind == 2) {
        SetTreeColumns(TreeMain, Layout.fields, Layout.captions, Layout.widths, Layout.moneyMarks);
        columns = TreeMain->columns();
    } else {
        SetGridColumns(MainGrid, Layout.fields, Layout.captions, Layout.widths, Layout.moneyMarks);
        columns = MainGrid->columns();
    }
    // The key column stays in the data for drilling down but is not shown.
    if (ui::GridColumn* id = columns->byField(QStringLiteral("ID")))
        id->setVisible(false);
    // The second column's footer counts the records.
    if (columns->count() > 1) {
        columns->at(1)->setSummaryType(ui::SummaryType::Count);
        columns->at(1)->setSummaryFormat(QStringLiteral("记录条数: 0"));
    }
    SetFooterType(view, Layout.footer, 1);
    if (Kind != 2) {
        // GroupColumn was cleared above, so a report groups only when ReportGroup is on and the
        // layout names a group field.
        if (ReportGroup && !Layout.group.isEmpty())
            GroupColumn = Layout.group;
        const ui::GridColumn* group = GroupColumn.isEmpty() ? nullptr : MainGrid->columns()->byField(GroupColumn);
        // -1 means no grouping, also used when the named field has no column.
        MainGrid->setGroupColumn(group ? group->index() : -1);
        // Grouping may have replaced the grid's model, so the current-row hook is reconnected.
        linkGridCurrent();
        if (!Layout.bandCaptions.isEmpty())
            HasBands = SetGridBands(MainGrid, Layout.bandCaptions, Layout.bandSpans);
        bbBands->setVisible(HasBands);
        // Bands show only when the report has them and the stored choice GridVBand is 1.
        MainGrid->setBandsVisible(HasBands && GridVBand == 1);
    }
    OpenColSetup(Layout.caption, view, 1);
}

void TfrmReadQuery::OpenReportQuery()
{
    // Both views are detached before the source is attached to the visible one, so the hidden view
    // never tracks the data set.
    MainGrid->setSource(nullptr);
    TreeMain->setSource(nullptr);
    if (Kind == 2)
        TreeMain->setSource(daBase2Info);
    else
        MainGrid->setSource(daBase2Info);
    if (!Layout.entry || !Layout.entry->query)
        return;
    const TReportQuery query = Layout.entry->query(ReportParams());
    // 304 edits only before the start and with a warehouse chosen.
    const bool editable =
        !Layout.edit.columns.isEmpty() && (Mode != 304 || (!AccountStarted && DepotID != 0));
    DataSetQuery->close();
    // The lock type is set between close and open, so the reopened rows use it.
    DataSetQuery->setLockType(editable ? db::LockType::Batch : db::LockType::ReadOnly);
    // Reopening drops unsaved rows, so the pending bookmarks go with them.
    m_edited.clear();
    // Some reports read the login database instead of the account's.
    OpenConnQuery(query.loginDatabase ? frmData->ADOConnetLogin : frmData->ADOConnet, *DataSetQuery, query.sql);
    bbSave->setEnabled(false);
    if (Kind != 2) {
        // An empty column list leaves no editable column.
        SetEditColumns(MainGrid, editable ? Layout.edit.columns : QString());
        // A read-only report selects whole rows, which also makes double click and Enter drill
        // down.
        if (!editable)
            MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (!GroupColumn.isEmpty()) {
            // Rows are sorted by the group column so each group's rows sit together.
            if (ui::GridColumn* column = MainGrid->columns()->byField(GroupColumn))
                MainGrid->dataModel()->sort(column->index());
        }
    }
}

void TfrmReadQuery::AddCalcField()
{
    // Skipped with no calc field, a closed data set or the field already present, so repeated
    // calls after each reopen add it no more than once.
    if (Layout.calcField.isEmpty() || !DataSetQuery->isOpen() || DataSetQuery->findField(Layout.calcField))
        return;
    AddDataSetField(DataSetQuery.get(), Layout.calcField, QStringLiteral("S"));
}

// A non-empty Param restricts rows to one ID, e.g. Param 15 gives the filter ID = 15; an empty
// Param clears the filter. Returns the visible row count, or 0 when the data set throws DbError.
int TfrmReadQuery::ApplyIDFilter()
{
    try {
        if (!Param.isEmpty()) {
            DataSetQuery->setFilter(QStringLiteral("ID = ") + Param);
            DataSetQuery->setFiltered(true);
        } else {
            DataSetQuery->setFiltered(false);
            DataSetQuery->setFilter(QString());
        }
        return DataSetQuery->recordCount();
    } catch (const db::DbError&) {
        return 0;
    }
}

void TfrmReadQuery::CalcTwoNumber(db::DataSet& rows)
{
    db::Field* two = rows.findField(Layout.calcField);
    db::Field* quantity = rows.findField(Layout.quantityField);
    // Without the calc field or the quantity field nothing is written.
    if (Layout.calcField.isEmpty() || !two || !quantity)
        return;
    auto text = [&](const char* name) {
        const db::Field* f = rows.findField(QLatin1String(name));
        return f ? f->asString() : QString();
    };
    const db::Field* scale = rows.findField(QStringLiteral("Scale"));
    // A null quantity or scale counts as 0, and a missing Unit or Unit2 field gives empty text.
    two->setValue(FormatTwoUnit(text("Unit"), text("Unit2"), quantity->isNull() ? 0 : quantity->asFloat(),
                                scale && !scale->isNull() ? scale->asFloat() : 0));
}

void TfrmReadQuery::CalcWageFormulas()
{
    // Wage items are recalculated only on an editable, non-empty data set whose layout has
    // expressions; only the current row is touched.
    if (Layout.wage.expressions.isEmpty() || DataSetQuery->isReadOnly() || DataSetQuery->isEmpty())
        return;
    CalcWageRow(*DataSetQuery, Layout.wage);
}

void TfrmReadQuery::CalcOpeningTotal()
{
    if (DataSetQuery->isReadOnly() || DataSetQuery->isEmpty())
        return;
    const db::Field& number = DataSetQuery->fieldByName(QStringLiteral("Number"));
    const db::Field& price = DataSetQuery->fieldByName(QStringLiteral("Price"));
    const db::Field& total = DataSetQuery->fieldByName(QStringLiteral("Total"));
    const double product = number.asFloat() * price.asFloat();
    // No grid recalculation when Total already equals Number × Price, or all three are null:
    // Number 3, Price 2.5 and Total 7.5 stay, while Total 7 is recalculated.
    if (total.isNull() ? (number.isNull() && price.isNull()) : total.asFloat() == product)
        return;
    CalcGridFields(MainGrid, QStringLiteral("Number,Price"), QStringLiteral("Total"), 1, false);
}

void TfrmReadQuery::TreeMainChangeNodeEx()
{
    // The tree lists every node regardless of range and warehouse.
    bbDate->setVisible(false);
    bbDepot->setVisible(false);
}

void TfrmReadQuery::linkGridCurrent()
{
    // Grouping gives the grid another model and so another selection model.
    disconnect(m_gridCurrent);
    // The handle is kept so the next call can drop this exact connection.
    m_gridCurrent = connect(MainGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                            &TfrmReadQuery::rowOrColumnChanged);
}

void TfrmReadQuery::rowOrColumnChanged()
{
    // m_applying holds back these recalculations while 保存 walks the edited rows itself.
    if (m_applying || !DataSetQuery->isOpen())
        return;
    if (Mode == 304)
        CalcOpeningTotal();
    else if (Mode == 59)
        CalcWageFormulas();
}

void TfrmReadQuery::MainGridEdited()
{
    const db::Bookmark row = DataSetQuery->bookmark();
    // Each posted row is bookmarked once, so a row edited twice is saved once.
    if (std::find(m_edited.begin(), m_edited.end(), row) == m_edited.end())
        m_edited.push_back(row);
    bbSave->setEnabled(true);
}

bool TfrmReadQuery::SaveReportEdits()
{
    // With all warehouses chosen, 304 refuses to save and keeps the edits pending.
    if (Mode == 304 && DepotID == 0) {
        ShowMsg(QStringLiteral("为全部仓库时不能保存，必需选择仓库才能修改库存数量！"), QStringLiteral("提示"), 0);
        return false;
    }
    return SaveReportRows(*DataSetQuery, Layout.edit, m_edited);
}

void TfrmReadQuery::bbSaveClick()
{
    if (!DataSetQuery->isOpen())
        return;
    // Repaints and the current-row hook are held back while the save moves from row to row.
    setUpdatesEnabled(false);
    m_applying = true;
    // The row still being edited is posted first, so its value is part of the save.
    if (DataSetQuery->state() != db::DataSetState::Browse)
        DataSetQuery->post();
    // Every edited row is recalculated, not only the current one: the wage
    // items of 59, the opening stock value of 304.
    std::function<void()> recalc;
    std::optional<TWageCalculator> wages;
    if (Mode == 59 && !Layout.wage.expressions.isEmpty()) {
        // One wage calculator is built and used for every edited row.
        wages.emplace(Layout.wage);
        recalc = [&] { wages->calcRow(*DataSetQuery); };
    } else if (Mode == 304) {
        recalc = [&] { CalcOpeningTotalRow(*DataSetQuery); };
    }
    if (recalc) {
        // The loop runs over a copy, since posting calls MainGridEdited, which may add to
        // m_edited.
        for (const db::Bookmark row : std::vector<db::Bookmark>(m_edited)) {
            DataSetQuery->gotoBookmark(row);
            recalc();
            if (DataSetQuery->state() != db::DataSetState::Browse)
                DataSetQuery->post();
        }
    }
    // On success the rows are reread and the pending list cleared; on failure the bookmarks and
    // the enabled 保存 stay for another attempt.
    if (SaveReportEdits()) {
        DataSetQuery->open();
        m_edited.clear();
        bbSave->setEnabled(false);
    }
    // The flag and repaints are restored on both outcomes.
    m_applying = false;
    setUpdatesEnabled(true);
}

void TfrmReadQuery::bbDetaledClick()
{
    if (!Layout.entry || !DataSetQuery->isOpen() || DataSetQuery->isEmpty())
        return;
    // A positive drill opens another report for the current row's ID; kDrillBill opens the row's
    // bill; any other value does nothing.
    const int drill = Layout.entry->drill;
    if (drill > 0) {
        OpenReport(drill, 0, DataSetQuery->fieldByName(QStringLiteral("ID")).asString());
    } else if (drill == kDrillBill) {
        const QString mode = DataSetQuery->fieldByName(QStringLiteral("BillMode")).asString();
        // A row without a bill mode has no bill to open.
        if (!mode.isEmpty())
            OpenBill(TextToInt(mode), DataSetQuery->fieldByName(QStringLiteral("BillID")).asInteger());
    }
}

bool TfrmReadQuery::drillsOnDoubleClick() const
{
    // Only an editable grid selecting single cells keeps double click for editing; the tree always
    // drills.
    return Kind == 2 || MainGrid->selectionBehavior() == QAbstractItemView::SelectRows || MainGrid->isReadOnly() ||
           DataSetQuery->isReadOnly();
}

void TfrmReadQuery::MainGridDblClick()
{
    if (drillsOnDoubleClick())
        bbDetaledClick();
    else
        ShowGridRowEdit(MainGrid);
}

bool TfrmReadQuery::drillsOnEnter(const QAbstractItemView* view) const
{
    const QModelIndex current = view->currentIndex();
    // Enter drills only on the visible view, with a valid current cell and no cell editor open on
    // it.
    return view == VisibleView() && current.isValid() && !view->indexWidget(current) && drillsOnDoubleClick();
}

QToolButton* TfrmReadQuery::fieldButton(const QObject* field) const
{
    if (field == edtStartDate || field == edtEndDate)
        return sbDateEx;
    if (field == edtDepot)
        return sbSelectEx;
    return nullptr;
}

bool TfrmReadQuery::eventFilter(QObject* watched, QEvent* event)
{
    // The date and warehouse fields above the rows: Enter moves on towards the
    // grid as between the fields of every window, Ctrl+Enter presses the
    // field's "..." button (the date range, the warehouse list).
    if (QToolButton* button = fieldButton(watched); button && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                button->click();
            else
                FocusNextField();
            // The Enter press is consumed so the field itself never sees it.
            return true;
        }
    }
    // Enter on a row does what a double click does where that drills down;
    // an editable report keeps Enter for its cells.
    if ((watched == MainGrid || watched == TreeMain) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            drillsOnEnter(static_cast<QAbstractItemView*>(watched))) {
            // A failure while drilling is caught by the guard instead of leaving the event filter.
            ui::runGuarded([this] { bbDetaledClick(); });
            return true;
        }
    }
    // Every other event goes to the base window's filter.
    return TfrmListForm::eventFilter(watched, event);
}

void TfrmReadQuery::bbDepotClick()
{
    QString answer;
    OpenBaseInfo(45, 1, QString(), 0, 0, QString(), answer);
    // An empty answer means the picker was cancelled, so the current warehouse stays.
    if (answer.isEmpty())
        return;
    DepotID = TextToInt(answer);
    // The answer "0" stands for all warehouses; any other ID is shown by its name.
    edtDepot->setText(answer == QLatin1String("0") ? kAllDepots
                                                   : GetNameByID(QStringLiteral("Depot"), answer, QStringLiteral("Name")));
    // The query is reopened for the new warehouse and the calc field added again.
    OpenReportQuery();
    AddCalcField();
}

void TfrmReadQuery::bbTypeClick()
{
    // Any choice but 2 falls back to the grid (1).
    Kind = SelectRadio(QStringLiteral("网格结构显示表格\r树状结构显示表格"), Kind) == 2 ? 2 : 1;
    // A full rebuild, since the columns move between grid and tree; this also resets the warehouse
    // to all.
    InitReportLayout();
    OpenReportQuery();
    AddCalcField();
}

void TfrmReadQuery::bbDateClick()
{
    QDate start = StartDate;
    QDate end = EndDate;
    // Cancelling keeps the previous range and the rows already shown.
    if (!SelectDateRange(start, end))
        return;
    StartDate = start;
    EndDate = end;
    edtStartDate->setText(DateText(StartDate));
    edtEndDate->setText(DateText(EndDate));
    OpenReportQuery();
    AddCalcField();
}

void TfrmReadQuery::bbRefreshClick()
{
    if (!DataSetQuery->isOpen())
        return;
    // The ID filter from Param is cleared as well, so every row of the query comes back.
    DataSetQuery->setFiltered(false);
    DataSetQuery->setFilter(QString());
    // Reopening drops unsaved edits, so their bookmarks and 保存 are cleared.
    m_edited.clear();
    bbSave->setEnabled(false);
    try {
        DataSetQuery->open();
    } catch (const db::DbError& e) {
        // A database error is shown in a box instead of leaving the handler.
        ui::showErrorBox(e);
    }
}

// The last search text and column are handed back so the search dialog can reuse them.
void TfrmReadQuery::bbFindClick() { OpenFind(VisibleView(), FindText, FindColumn); }
void TfrmReadQuery::bbFilterClick() { OpenFilter(VisibleView()); }
void TfrmReadQuery::bbSetColClick() { OpenColSetup(windowTitle(), VisibleView(), 0); }
// Always exports the grid; the action is disabled while the tree shows.
void TfrmReadQuery::bbSaveAsClick() { ExportGridToExcel(windowTitle(), MainGrid); }

void TfrmReadQuery::pbbChartSetupClick()
{
    // ChartSetting holds style, name field and value field as a comma list, in the order this
    // method writes them, e.g. "3,Name,Total".
    int style = TextToInt(GetListItem(ChartSetting, 1));
    QString nameField = GetListItem(ChartSetting, 2);
    QString valueField = GetListItem(ChartSetting, 3);
    // A cancelled setup keeps both the window's setting and the stored one.
    if (!ShowPrintChartSetup(VisibleView(), style, nameField, valueField))
        return;
    ChartSetting = QString::number(style) + QLatin1Char(',') + nameField + QLatin1Char(',') + valueField;
    // Stored per report, so the next InitReportLayout prefers it to the catalogue's default.
    SetChartSetup(Mode, ChartSetting);
}

void TfrmReadQuery::bbBandsClick()
{
    const bool show = !MainGrid->bandsVisible();
    MainGrid->setBandsVisible(show);
    // The choice is remembered for InitReportLayout and FormShow.
    GridVBand = show ? 1 : 0;
}

void TfrmReadQuery::bbAlldelClick()
{
    // Only a confirmed answer (1) clears the log.
    if (ShowMsg(QStringLiteral("你确定要清空所有日志吗？"), QStringLiteral("提示"), 1) != 1)
        return;
    // Every row of OperateLog in the login database is deleted, then the query is reopened to show
    // the empty log.
    ExecConnSQL(frmData->ADOConnetLogin, QStringLiteral("DELETE FROM OperateLog"));
    OpenReportQuery();
}

void TfrmReadQuery::bbExitClick()
{
    // Leaving through the exit item reports 0.
    Result = 0;
    TfrmListForm::bbExitClick();
}

void TfrmReadQuery::FormShow()
{
    TfrmListForm::FormShow();
    // Band visibility is applied again after the base show.
    MainGrid->setBandsVisible(HasBands && GridVBand == 1);
}

// Runs one report window to completion and hands back Result as decimal text; InitReportLayout and
// bbExitClick set it to 0.
void ShowReadQuery(int Mode, int Kind, const QString& Param, QString& Result)
{
    TfrmReadQuery form;
    form.Mode = Mode;
    form.Kind = Kind;
    form.Param = Param;
    form.RunReadQuery();
    Result = QString::number(form.Result);
}
