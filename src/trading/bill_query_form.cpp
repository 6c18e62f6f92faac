/*
 * Runs the bill list window. The constructor builds a read-only grid over a data set opened from
 * BillListSql for the current list code, colours each row by its Type value, and wires the toolbar
 * actions. Each action reads the current row's ID, Mode or Type through rowInt, then calls the
 * editor or the copy, reversal or delete service. Afterwards it re-runs the query with reopenAt or
 * reopenAtBill so the cursor lands on a nearby row. ShowBillQuery resolves a group code through
 * the kind chooser, runs the form modally, stores the column widths and returns Result, which only
 * bbSelectClick sets.
 */
#include "trading/bill_query_form.h"

#include "frame/core/data_module.h"
#include "frame/core/login_context.h"
#include "frame/base/dispatch.h"
#include "frame/base/forwarders.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/bill_edit.h"
#include "trading/core/bill_copy.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_list.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"
#include "trading/exist_bill_edit.h"

#include <QKeyEvent>
#include <algorithm>
#include <QVBoxLayout>

namespace {

// The font colour of a row by the bill state: order, posted, draft, reversing.
QColor stateColor(int type)
{
    // Any Type value outside these four states returns an invalid QColor, which the row style hook
    // takes as a reason to leave the default foreground.
    switch (type) {
    case kBillOrder:
        return QColor(128, 128, 0);
    case kBillPosted:
        return QColor(0, 0, 255);
    case kBillDraft:
        return QColor(0, 0, 0);
    case kBillReversing:
        return QColor(255, 0, 0);
    default:
        return {};
    }
}

// Opens a bill of the mode (0: a new one) in its editor directly: the right of
// the list covers the bills it lists, without the editor's own right.
void showBillEditor(int mode, qint64 billId)
{
    // An unknown mode opens nothing. The kind's editor field picks the purchase-sale editor or the
    // other bill editor, and the editor's result string is discarded.
    const BillKind* kind = FindBillKind(mode);
    if (!kind)
        return;
    QString result;
    if (kind->editor == BillEditor::PurchaseSale)
        ShowBillEdit(mode, billId, result);
    else
        ShowExistBillEdit(mode, billId, result);
}

}  // namespace

int ChooseBillListCode(int code)
{
    // An empty item list means the code is not a group code, so it is its own answer. Otherwise
    // the user's pick in the chooser is mapped back to a list code by BillListChosenCode.
    const QString items = BillListChooserItems(code);
    if (items.isEmpty())
        return code;
    return BillListChosenCode(code, SelectListItem(QStringLiteral("单据类型选择"), items, 0, QString()));
}

TfrmBillQuery::TfrmBillQuery(int openCode, int listCode, int selectMode, QWidget* parent)
    : TfrmListForm(parent),
      ADOSetBillQuery(std::make_unique<db::DataSet>(frmData->ADOConnet)),
      OpenCode(openCode),
      CurCode(listCode),
      SelectMode(selectMode),
      CaptionKey(BillListCaption(listCode))
{
    setObjectName(QStringLiteral("frmBillQuery"));
    setWindowTitle(CaptionKey);
    resize(760, 460);
    // Changes reach the database only through the editors and the copy, reversal and delete
    // services, never through this set.
    ADOSetBillQuery->setLockType(db::LockType::ReadOnly);

    MainGrid = new ui::DataGrid(pnlForm);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setAccessibleName(QStringLiteral("单据"));
    MainGrid->setReadOnly(true);
    MainGrid->setFooterVisible(true);
    MainGrid->setSortOnHeaderClick(true);
    MainGrid->setRuledEmptyRows(ListFullGrid);
    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MainGrid);

    SetGridColumns(MainGrid, QStringLiteral("ID,BillDate,UserCode,Name,EName,UName,Memo,Type"),
                   QStringLiteral("ID,开单日期,单据编号,单据类型,经手人,相关单位,备注,类型"),
                   QStringLiteral("30,80,110,80,70,120,120,90"));
    // Column 0 is ID from the field list above. It stays in the set for rowInt and locate but is
    // not shown.
    MainGrid->columns()->at(0)->setVisible(false);
    if (ui::GridColumn* code = MainGrid->columns()->byField(QStringLiteral("UserCode"))) {
        // The footer of the code column counts the listed records.
        code->setSummaryType(ui::SummaryType::Count);
        code->setSummaryFormat(QStringLiteral("记录条数: 0"));
    }
    // The hook reads Type from the set's record at the painted row index. Rows past the record
    // count, such as the ruled empty filler rows, keep the default style.
    MainGrid->setRowStyleHook([this](int row, ui::CellStyle& style) {
        const db::Field* type = ADOSetBillQuery->findField(QStringLiteral("Type"));
        if (type && row >= 0 && row < ADOSetBillQuery->recordCount()) {
            const QColor color = stateColor(ADOSetBillQuery->valueAt(row, type->index()).toInt());
            if (color.isValid())
                style.foreground = color;
        }
    });

    bbEdit->setText(QStringLiteral("查看"));
    bbCopy->setToolTip(QStringLiteral("复制为草稿单据"));
    bbCopy->setStatusTip(QStringLiteral("复制为草稿单据"));
    for (QAction* item : {bbSelect, bbType, bbAdd, bbEdit, bbCopy, bbBlankout, bbDel, bbRefresh, bbFind, bbFilter,
                          bbSetCol, bbPrint, bbExit, pbbPrint, pbbPrintView, pbbPrintCustom, pbbPrintInit})
        LinkItem(item);
    // The select action exists only in pick mode, and MainGridDblClick makes the same split.
    bbSelect->setVisible(SelectMode == 1);
    bbBlankout->setVisible(true);
    bbDel->setVisible(true);

    // The actions that change or open data go through guardedSlot, while find, filter and column
    // setup are connected directly.
    connect(bbSelect, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbSelectClick));
    connect(bbType, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbTypeClick));
    connect(bbAdd, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbAddClick));
    connect(bbEdit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbEditClick));
    connect(bbCopy, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbCopyClick));
    connect(bbBlankout, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbBlankoutClick));
    connect(bbDel, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbDelClick));
    connect(bbRefresh, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBillQuery::bbRefreshClick));
    connect(bbFind, &QAction::triggered, this, &TfrmBillQuery::bbFindClick);
    connect(bbFilter, &QAction::triggered, this, &TfrmBillQuery::bbFilterClick);
    connect(bbSetCol, &QAction::triggered, this, &TfrmBillQuery::bbSetColClick);
    connect(MainGrid, &QAbstractItemView::doubleClicked, this, ui::guardedSlot(this, &TfrmBillQuery::MainGridDblClick));
    MainGrid->installEventFilter(this);

    openQuery();
    daBase2Info = new ui::DataSetSource(ADOSetBillQuery.get(), this);
    MainGrid->setSource(daBase2Info);
    OpenColSetup(CaptionKey, MainGrid, 1);
    // the state only colours the rows; it never shows, whatever the layout says
    if (ui::GridColumn* type = MainGrid->columns()->byField(QStringLiteral("Type")))
        type->setVisible(false);
    ui::applyAccessibleNames(this);
}

// The source is detached here because the owned data set is destroyed before the child grid.
// Without this the grid could read from a freed set.
TfrmBillQuery::~TfrmBillQuery() { MainGrid->setSource(nullptr); }

// Every refresh re-runs the SQL for CurCode, so a kind switched by bbTypeClick takes effect here.
void TfrmBillQuery::openQuery() { ADOSetBillQuery->open(BillListSql(CurCode)); }

void TfrmBillQuery::reopenAt(int recNo)
{
    openQuery();
    if (ADOSetBillQuery->isEmpty())
        return;
    // Record numbers count from 1. Clamping keeps the target on an existing record: with 4 records
    // left, reopenAt(6) lands on record 4.
    ADOSetBillQuery->setRecNo(std::clamp(recNo, 1, ADOSetBillQuery->recordCount()));
}

void TfrmBillQuery::reopenAtBill(qint64 billId)
{
    openQuery();
    ADOSetBillQuery->locate(QStringLiteral("ID"), billId);
}

int TfrmBillQuery::rowInt(const char* field) const
{
    const db::Field* f = ADOSetBillQuery->findField(QLatin1String(field));
    // A missing field or a null value reads as 0, which the callers treat as no bill or no mode.
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

void TfrmBillQuery::bbSelectClick()
{
    // An empty list still closes with "0", so callers can tell a pick on an empty list from a
    // cancel, which leaves Result empty.
    Result = QString::number(ADOSetBillQuery->isEmpty() ? 0 : rowInt("ID"));
    accept();
}

void TfrmBillQuery::bbTypeClick()
{
    // The chooser is built from OpenCode, not CurCode, so it keeps offering the kinds of the group
    // the list was opened with. Cancelling keeps the current kind.
    const int code = ChooseBillListCode(OpenCode);
    if (code == 0)
        return;
    CurCode = code;
    openQuery();
}

void TfrmBillQuery::bbAddClick()
{
    // The current bill is remembered before the editor opens, because the new bill's ID is not
    // known here. The re-query then returns the cursor to that bill.
    const qint64 current = ADOSetBillQuery->isEmpty() ? 0 : rowInt("ID");
    // The chooser offers the kinds under CurCode, and BillListMode turns the chosen list code into
    // a bill mode. A mode of 0 opens nothing.
    const int mode = BillListMode(ChooseBillListCode(CurCode));
    if (mode == 0)
        return;
    showBillEditor(mode, 0);
    reopenAtBill(current);
}

void TfrmBillQuery::bbEditClick()
{
    if (ADOSetBillQuery->isEmpty())
        return;
    const qint64 id = rowInt("ID");
    // The row's own Mode picks the editor, since a group list can mix bills of several kinds.
    showBillEditor(rowInt("Mode"), id);
    reopenAtBill(id);
}

namespace {

// The copy or reversal of a listed bill; 0 when it failed, after its message:
// the in-use message when another program kept the set busy beyond the wait.
qint64 copyListedBill(int mode, int newState, qint64 billId, const QString& failure)
{
    // CopyBillData returns the new bill's ID. Each known failure shows its own message, and any
    // other std::exception shows the caller's failure text. Every caught failure returns 0, so
    // callers stop without re-querying. Exceptions not derived from std::exception pass through.
    db::Connection& connection = frmData->ADOConnet;
    try {
        return CopyBillData(connection, mode, newState, billId, CurrentLoginContext(connection));
    } catch (const db::FileInUseError& busy) {
        ShowInfo(DbErrorText(busy));
    } catch (const BillStateChangedError& changed) {
        ShowInfo(changed.message());
    } catch (const StockShortageError& shortage) {
        ShowInfo(shortage.message());
    } catch (const std::exception&) {
        ShowInfo(failure);
    }
    return 0;
}

}  // namespace

void TfrmBillQuery::bbCopyClick()
{
    if (ADOSetBillQuery->isEmpty())
        return;
    const int recNo = ADOSetBillQuery->recNo();
    // The copy is made in the draft state. On success the list is re-queried one record past the
    // copied one.
    if (copyListedBill(rowInt("Mode"), kBillDraft, rowInt("ID"), QStringLiteral("复制单据出错，请退出后重试！")) <= 0)
        return;
    reopenAt(recNo + 1);
}

void TfrmBillQuery::bbBlankoutClick()
{
    if (ADOSetBillQuery->isEmpty())
        return;
    // BillMayBeReversed decides from the row's state. The reversal is a copy in the reversing
    // state, and the list re-queries at the same record number.
    if (!BillMayBeReversed(rowInt("Type"))) {
        ShowInfo(QStringLiteral("只能红冲过账单据和非订单单据，请重新选择单据！"));
        return;
    }
    if (ShowMsg(QStringLiteral("红冲单据会使此张单据作废，你确定要红冲此单据？"), QStringLiteral("提示"),
                ui::msg::OkCancel) != ui::msg::IdOk)
        return;
    const int recNo = ADOSetBillQuery->recNo();
    if (copyListedBill(rowInt("Mode"), kBillReversing, rowInt("ID"), QStringLiteral("红冲单据出错，请退出后重试！")) <= 0)
        return;
    reopenAt(recNo);
}

void TfrmBillQuery::bbDelClick()
{
    if (ADOSetBillQuery->isEmpty())
        return;
    // The record number is taken before the checks so the re-query can return near it.
    const int recNo = ADOSetBillQuery->recNo();
    if (!BillMayBeDeleted(rowInt("Type"))) {
        ShowInfo(QStringLiteral("只能删除订单、草稿单据，不能删除过账单据！"));
        return;
    }
    if (ShowMsg(QStringLiteral("数据删除后不可恢复，确认要删除？"), QStringLiteral("提示"), ui::msg::OkCancel) !=
        ui::msg::IdOk)
        return;
    const int mode = rowInt("Mode");
    const qint64 id = rowInt("ID");
    try {
        DeleteBill(frmData->ADOConnet, mode, id);
    } catch (...) {
        // nothing was deleted; the list is shown again as it is
        reopenAt(recNo);
        // The rethrow hands the error on to the guarded slot wrapper of this action.
        throw;
    }
    // The cursor steps back one record after a delete. Deleting record 3 leaves record 2 current,
    // and deleting record 1 stays at 1.
    reopenAt(recNo > 1 ? recNo - 1 : 1);
}

void TfrmBillQuery::bbRefreshClick() { openQuery(); }

void TfrmBillQuery::bbFindClick() { OpenFind(MainGrid, FindText, FindColumn); }

void TfrmBillQuery::bbFilterClick() { OpenFilter(MainGrid); }

void TfrmBillQuery::bbSetColClick() { OpenColSetup(CaptionKey, MainGrid, 0); }

void TfrmBillQuery::MainGridDblClick()
{
    // Both double click and Enter pick the bill in pick mode and open it in browse mode.
    if (SelectMode == 1)
        bbSelectClick();
    else
        bbEditClick();
}

bool TfrmBillQuery::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the grid is handled here, before the grid's own key handling. It runs through
    // runGuarded because it bypasses the guarded connections. Returning true consumes the key.
    if (watched == MainGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::runGuarded([this] { MainGridDblClick(); });
            return true;
        }
    }
    return TfrmListForm::eventFilter(watched, event);
}

QString ShowBillQuery(int Code, int Select, bool /*Flag*/)
{
    const int listCode = ChooseBillListCode(Code);
    // Cancelling the chooser returns an empty string without building the form.
    if (listCode == 0)
        return {};
    TfrmBillQuery form(Code, listCode, Select);
    ui::runModal(&form);
    // Column widths are stored under the caption key after the modal form closes, whatever its
    // result.
    SaveGridColWidths(form.CaptionKey, form.MainGrid);
    return form.Result;
}
