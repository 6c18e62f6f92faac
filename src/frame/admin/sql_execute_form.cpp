/*
 * The DIY report window: a console limited to queries, with a table list, a field list, caption,
 * heading and sum edits, and a result grid. Choosing a table fills the field list through a
 * zero-row query on dSetField, and eventFilter lets fields be dragged into the SQL text or the sum
 * edit. Execute checks the text with CheckConsoleSQL, opens it read-only on dSetQuery under a
 * length limit and sets the grid columns. The Ran and Saved flags decide, through updateButtons,
 * which actions are enabled. Reports are saved, loaded and deleted by caption.
 */
#include "frame/admin/sql_execute_form.h"

#include "frame/core/account_admin.h"
#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/core/diy_report.h"
#include "frame/base/edit_services.h"
#include "frame/base/forwarders.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace {

// Each row pairs the shown label with the table name. listTable is filled in the same order, so a
// list row indexes both.
const char* const kTables[][2] = {
    {"商品(Ware)", "Ware"},
    {"单位(Unit)", "Unit"},
    {"科目(Subject)", "Subject"},
    {"仓库(Depot)", "Depot"},
    {"职员(Employe)", "Employe"},
    {"基本信息(BaseInfo)", "BaseInfo"},
    {"商品库存(WareStock)", "WareStock"},
    {"单据主表(BillIndex)", "BillIndex"},
    {"销售单据(BillSale)", "BillSale"},
    {"进货单据(BillStock)", "BillStock"},
    {"凭证主表(AccountIndex)", "AccountIndex"},
    {"凭证明细(AccountTable)", "AccountTable"},
    {"固定资产增加(FixedAssets)", "FixedAssets"},
    {"固定资产减少(FixedAssetsDec)", "FixedAssetsDec"},
    {"固定资产附件(FixedAssetsPlus)", "FixedAssetsPlus"},
};

// kNotQuery is shown when the checker finds a statement that is not a query, and kSqlError for any
// other failure.
const QString kNotQuery = QStringLiteral("请输入正确的SQL语句，DIY报表只能执行查询SQL语句！");
const QString kSqlError = QStringLiteral("SQL执行出错，请输入正确的SQL语句！");

// The longest text or blob one value of a console query may be (the
// connection's length limit while the query runs): a query that would build a
// longer value stops with a message. The rows and values together are not bounded.
constexpr int kConsoleLengthLimit = 100 * 1000 * 1000;
// The message states the kConsoleLengthLimit value of 100,000,000 bytes as 100 MB, so changing
// either means changing both.
const QString kTooBig = QStringLiteral("SQL执行出错：查询中的一个值超过了 100 MB，请缩小查询的范围！");

}  // namespace

// Both data sets use the account connection; dSetField only ever reads column names.
TfrmSQLExecuteForm::TfrmSQLExecuteForm(QWidget* parent)
    : TfrmListForm(parent),
      dSetQuery(std::make_unique<db::DataSet>(frmData->ADOConnet)),
      dSetField(std::make_unique<db::DataSet>(frmData->ADOConnet))
{
    setObjectName(QStringLiteral("frmSQLExecuteForm"));
    setWindowTitle(QStringLiteral("DIY报表"));
    // Read-only, so the grid cannot write results back.
    dSetQuery->setLockType(db::LockType::ReadOnly);

    pnlTop = new QWidget(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    listTableName = new QListWidget(pnlTop);
    listTableName->setObjectName(QStringLiteral("listTableName"));
    for (const auto& t : kTables) {
        listTableName->addItem(QString::fromUtf8(t[0]));
        listTable << QLatin1String(t[1]);
    }
    ListField = new QListWidget(pnlTop);
    ListField->setObjectName(QStringLiteral("ListField"));
    // ListField is only a drag source; the drop targets accept drags in eventFilter.
    ListField->setDragEnabled(true);
    ListField->setDragDropMode(QAbstractItemView::DragOnly);
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(pnlTop);
        edit->setObjectName(QLatin1String(name));
        edit->setToolTip(QStringLiteral("请用，号隔开"));
        return edit;
    };
    edtCaption = makeEdit("edtCaption");
    edtFieldS = makeEdit("edtFieldS");
    edtSumField = makeEdit("edtSumField");
    edtSumField->setAcceptDrops(true);
    // The filter goes on edtSumField itself but on memSQL's viewport, because a plain text edit
    // receives mouse and drag events on its viewport.
    edtSumField->installEventFilter(this);
    memSQL = new QPlainTextEdit(pnlTop);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    memSQL->setAccessibleName(QStringLiteral("SQL语句"));
    memSQL->setAcceptDrops(true);
    memSQL->viewport()->installEventFilter(this);
    // Tab moves the focus instead of typing a tab character.
    memSQL->setTabChangesFocus(true);
    auto* lblTables = new QLabel(QStringLiteral("数据表："), pnlTop);
    ui::bindLabel(lblTables, listTableName);
    auto* lblFields = new QLabel(QStringLiteral("字段："), pnlTop);
    ui::bindLabel(lblFields, ListField);
    auto* lblCaption = new QLabel(QStringLiteral("窗口标题："), pnlTop);
    ui::bindLabel(lblCaption, edtCaption);
    auto* lblFieldS = new QLabel(QStringLiteral("表头字段："), pnlTop);
    ui::bindLabel(lblFieldS, edtFieldS);
    auto* lblSumField = new QLabel(QStringLiteral("合计字段："), pnlTop);
    ui::bindLabel(lblSumField, edtSumField);

    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(lblTables, 0, 0);
    top->addWidget(lblFields, 0, 1);
    top->addWidget(listTableName, 1, 0, 4, 1);
    top->addWidget(ListField, 1, 1, 4, 1);
    top->addWidget(lblCaption, 0, 2);
    top->addWidget(edtCaption, 0, 3);
    top->addWidget(lblFieldS, 1, 2);
    top->addWidget(edtFieldS, 1, 3);
    top->addWidget(lblSumField, 2, 2);
    top->addWidget(edtSumField, 2, 3);
    top->addWidget(memSQL, 3, 2, 2, 2);
    top->setColumnStretch(3, 1);
    top->setRowStretch(3, 1);
    top->setRowStretch(4, 1);

    MainGrid = new ui::DataGrid(pnlForm);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setAccessibleName(QStringLiteral("查询结果"));
    // The grid reads dSetQuery through m_source, a child of the form; the destructor detaches it
    // again.
    m_source = new ui::DataSetSource(dSetQuery.get(), this);
    MainGrid->setSource(m_source);
    MainGrid->setFooterVisible(true);
    auto* layout = new QVBoxLayout(pnlForm);
    layout->addWidget(pnlTop, 1);
    layout->addWidget(MainGrid, 2);

    bbExecute = new QAction(QStringLiteral("执行"), this);
    bbExecute->setObjectName(QStringLiteral("bbExecute"));
    bbExecute->setShortcut(QKeySequence(Qt::Key_F9));
    bbBrowse = new QAction(QStringLiteral("浏览"), this);
    bbBrowse->setObjectName(QStringLiteral("bbBrowse"));
    dxBarManager1->addAction(bbExecute);
    dxBarManager1->addAction(bbBrowse);
    LinkSeparator();
    // bbDel is shown here; whether it is enabled follows Saved.
    bbDel->setVisible(true);
    for (QAction* item : {bbSelect, bbDel, bbFind, bbFilter})
        LinkItem(item);
    LinkSeparator();
    for (QAction* item : {bbPrint, bbSave, bbExit})
        LinkItem(item);
    for (QAction* item : {pbbPrint, pbbPrintView, pbbPrintCustom, pbbPrintInit})
        LinkItem(item);

    connect(bbExecute, &QAction::triggered, this, ui::guardedSlot(this, &TfrmSQLExecuteForm::bbExecuteClick));
    connect(bbBrowse, &QAction::triggered, this, &TfrmSQLExecuteForm::bbBrowseClick);
    connect(bbSelect, &QAction::triggered, this, ui::guardedSlot(this, &TfrmSQLExecuteForm::bbSelectClick));
    connect(bbSave, &QAction::triggered, this, ui::guardedSlot(this, &TfrmSQLExecuteForm::bbSaveClick));
    connect(bbDel, &QAction::triggered, this, ui::guardedSlot(this, &TfrmSQLExecuteForm::bbDelClick));
    connect(bbFind, &QAction::triggered, this, &TfrmSQLExecuteForm::bbFindClick);
    connect(bbFilter, &QAction::triggered, this, &TfrmSQLExecuteForm::bbFilterClick);
    connect(listTableName, &QListWidget::itemClicked, this, &TfrmSQLExecuteForm::listTableNameClick);
    // Both signals refresh the field list, so moving through the list with the keyboard also
    // updates it.
    connect(listTableName, &QListWidget::currentRowChanged, this, &TfrmSQLExecuteForm::listTableNameClick);
    connect(listTableName, &QListWidget::itemActivated, this, &TfrmSQLExecuteForm::listTableNameDblClick);
    // The caption names the print template and the column layout: a file name.
    connect(edtCaption, &QLineEdit::textChanged, this, [this](const QString& text) {
        setWindowTitle(text);
        FormCaption = SafeFileName(text);
    });
    connect(memSQL, &QPlainTextEdit::textChanged, this, [this] {
        // Any edit of the SQL clears Ran, which disables Save and Browse until the next run, so a
        // saved report always holds the text that last ran.
        Ran = false;
        updateButtons();
    });
    ui::applyAccessibleNames(this);
}

TfrmSQLExecuteForm::~TfrmSQLExecuteForm()
{
    // Members such as dSetQuery are destroyed before the base class deletes its child widgets, so
    // the grid is detached first and never holds a source over a destroyed data set.
    MainGrid->setSource(nullptr);
}

// Returns the window to edit mode: panel shown, flags cleared, button texts reset.
void TfrmSQLExecuteForm::Prepare()
{
    setWindowTitle(QStringLiteral("万能查询-SQL执行器"));
    Ran = false;
    Saved = false;
    pnlTop->setVisible(true);
    bbBrowse->setText(QStringLiteral("浏览"));
    updateButtons();
}

void TfrmSQLExecuteForm::updateButtons()
{
    bbSave->setEnabled(Ran);
    bbBrowse->setEnabled(Ran);
    bbDel->setEnabled(Saved);
    // Execute works only while the editor panel is shown, and Print only in browse mode.
    bbExecute->setEnabled(pnlTop->isVisibleTo(this));
    bbPrint->setEnabled(!pnlTop->isVisibleTo(this));
}

void TfrmSQLExecuteForm::bbExecuteClick()
{
    const QString sql = memSQL->toPlainText();
    // The text is classified first, so a statement that is not a query never reaches the data set.
    switch (CheckConsoleSQL(frmData->ADOConnet, sql)) {
    case TConsoleSQL::NotQuery:
        ShowInfo(kNotQuery);
        return;
    case TConsoleSQL::Error:
        ShowInfo(kSqlError);
        return;
    case TConsoleSQL::Query:
        break;
    }
    try {
        // The limit object is scoped to this try block, so it covers only the opening of the
        // query.
        const db::LengthLimit limit(frmData->ADOConnet, kConsoleLengthLimit);
        dSetQuery->close();
        dSetQuery->setConnection(frmData->ADOConnet);
        dSetQuery->open(sql);
    } catch (const db::DbError& error) {
        dSetQuery->close();
        // The set is closed so the grid keeps no partial result. SQLITE_TOOBIG is the SQLite code
        // for a value over the length limit.
        ShowInfo(error.code() == SQLITE_TOOBIG ? kTooBig : kSqlError);
        return;
    }
    const QString fields = dSetQuery->fieldNames().join(QLatin1Char(','));
    // Empty headings fall back to the field names: a query on a and b with no headings gets the
    // captions "a,b".
    const QString captions = edtFieldS->text().trimmed().isEmpty() ? fields : edtFieldS->text();
    SetGridColumns(MainGrid, fields, captions);
    Ran = true;
    updateButtons();
}

void TfrmSQLExecuteForm::bbBrowseClick()
{
    // Hiding the panel enters browse mode, and the button then offers to return to editing.
    const bool show = !pnlTop->isVisibleTo(this);
    pnlTop->setVisible(show);
    bbBrowse->setText(show ? QStringLiteral("浏览") : QStringLiteral("编辑"));
    updateButtons();
}

void TfrmSQLExecuteForm::bbSelectClick()
{
    const std::vector<TDiyReport> list = DiyReportList(frmData->ADOConnet);
    // With no saved reports nothing happens.
    if (list.empty())
        return;
    QString names;
    for (const TDiyReport& r : list)
        names += r.name + QLatin1Char('\n');
    // The names are joined one per line; a negative or out-of-range index is ignored.
    const int chosen = SelectListItem(QStringLiteral("自定义报表选择"), names, 0, QString());
    if (chosen < 0 || chosen >= int(list.size()))
        return;
    const TDiyReport report = LoadDiyReport(frmData->ADOConnet, list[size_t(chosen)].id);
    // An id of 0 is treated as nothing loaded.
    if (report.id == 0)
        return;
    edtCaption->setText(report.name);
    edtFieldS->setText(report.topField);
    edtSumField->setText(report.sumField);
    // Setting the text clears Ran through textChanged. Saved is set afterwards so it survives, and
    // the report is then run at once so the grid matches it.
    memSQL->setPlainText(report.sqlText);
    Saved = true;
    updateButtons();
    bbExecuteClick();
}

void TfrmSQLExecuteForm::bbSaveClick()
{
    // Matches Save's enabled state, which also follows Ran.
    if (!Ran)
        return;
    TDiyReport report;
    report.name = edtCaption->text().trimmed();
    if (report.name.isEmpty()) {
        ShowInfo(QStringLiteral("请输入窗口标题"));
        return;
    }
    // Reports are keyed by name; an existing one is overwritten only after OK.
    if (DiyReportExists(frmData->ADOConnet, report.name) &&
        ShowMsg(QStringLiteral("已存在相同名称的DIY报表，是否覆盖？"), QStringLiteral("提示"), 1) != ui::msg::IdOk)
        return;
    report.topField = edtFieldS->text().trimmed();
    report.sumField = edtSumField->text().trimmed();
    report.sqlText = memSQL->toPlainText().trimmed();
    try {
        SaveDiyReport(frmData->ADOConnet, report);
        ShowInfo(QStringLiteral("已成功保存DIY报表，下次你可以通过窗口标题真接选择此报表！"));
        // Saved is set only on success, which enables Delete.
        Saved = true;
    } catch (const db::DbError&) {
        ShowInfo(QStringLiteral("保存DIY报表出错，请检查后重新保存！"));
    }
    updateButtons();
}

void TfrmSQLExecuteForm::bbDelClick()
{
    const QString name = edtCaption->text().trimmed();
    // Deletes whatever report carries the current caption text, which may have been edited since
    // the report was loaded.
    if (ShowMsg({QStringLiteral("DIY报表[%1]保存在数据库中，你确定要从数据库中删除它？"), {name}},
                QStringLiteral("提示"), 1) != ui::msg::IdOk)
        return;
    try {
        DeleteDiyReport(frmData->ADOConnet, name);
    } catch (const db::DbError& e) {
        ShowInfo(DbErrorText(e));
        return;
    }
    // Clearing memSQL also clears Ran through textChanged; both flags are still set explicitly
    // below.
    edtCaption->clear();
    edtFieldS->clear();
    edtSumField->clear();
    memSQL->clear();
    dSetQuery->close();
    MainGrid->columns()->clear();
    Ran = false;
    Saved = false;
    updateButtons();
}

void TfrmSQLExecuteForm::bbFindClick() { OpenFind(MainGrid, FindText, FindColumn); }

void TfrmSQLExecuteForm::bbFilterClick() { OpenFilter(MainGrid); }

void TfrmSQLExecuteForm::listTableNameClick()
{
    const int row = listTableName->currentRow();
    // currentRow is -1 when nothing is selected.
    if (row < 0 || row >= listTable.size())
        return;
    ListField->clear();
    // Only the columns are wanted: no row is read.
    if (OpenQuery(*dSetField, QStringLiteral("Select * From ") + listTable[row] + QStringLiteral(" Where 1=0")))
        ListField->addItems(dSetField->fieldNames());
}

void TfrmSQLExecuteForm::listTableNameDblClick()
{
    const int row = listTableName->currentRow();
    if (row >= 0 && row < listTable.size())
        InsertMemoText(memSQL, QStringLiteral("SELECT * FROM ") + listTable[row]);
}

void TfrmSQLExecuteForm::DropField(QWidget* target, const QString& field)
{
    if (field.isEmpty())
        return;
    if (target == memSQL || target == memSQL->viewport()) {
        // A comma is put before the field: dropping b with the cursor after "SELECT a" gives
        // "SELECT a,b".
        InsertMemoText(memSQL, QStringLiteral(",") + field);
    } else if (target == edtSumField) {
        // Fields are joined with commas: "Price" and then "Total" give "Price,Total".
        edtSumField->setText(edtSumField->text().isEmpty() ? field
                                                            : edtSumField->text() + QStringLiteral(",") + field);
    }
}

bool TfrmSQLExecuteForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool target = widget && (widget == memSQL->viewport() || widget == edtSumField);
    // DragEnter and DragMove must both be accepted, or no Drop follows.
    if (target && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto* drag = static_cast<QDropEvent*>(event);
        // Only drags from ListField with a current item are taken; everything else goes to the
        // base filter.
        if (drag->source() == ListField && ListField->currentItem()) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (target && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == ListField && ListField->currentItem()) {
            if (widget == memSQL->viewport())
                memSQL->setTextCursor(memSQL->cursorForPosition(drop->position().toPoint()));
            // The dropped text is taken from ListField's current item, not from the drag's mime
            // data.
            DropField(widget, ListField->currentItem()->text());
            drop->acceptProposedAction();
            return true;
        }
    }
    return TfrmListForm::eventFilter(watched, event);
}

void ShowSQLExecuteForm()
{
    TfrmSQLExecuteForm form;
    // Prepare sets the title, the flags and the button states before the window is shown.
    form.Prepare();
    ui::runModal(&form);
}
