/*
 * Lists the vouchers between StartDate and EndDate in a read-only grid, and lets the user pick,
 * open, add or delete one. ShowAccountQuery first asks for the date range, giving 0 if that is
 * refused. It then sets up the select button and the column layout, opens the query and runs the
 * form modally, returning Result, which bbSelectClick fills with the current ID. After a voucher
 * is opened or deleted, the query is reopened and the cursor is put back on its row, so the grid
 * shows the change. Column widths are saved when the form closes.
 */
#include "reports/account_query.h"

#include "frame/base/forwarders.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "reports/account_voucher.h"
#include "reports/core/voucher_store.h"

#include <QFrame>
#include <QVBoxLayout>

TfrmAccountQuery::TfrmAccountQuery(QWidget* parent) : TfrmListForm(parent)
{
    setObjectName(QStringLiteral("frmAccountQuery"));
    resize(640, 420);
    // The data set is read-only. Changes go through ShowAccountVoucher or DeleteVoucher, and the
    // query is then reopened.
    ADOSetBillQuery = new db::DataSet(frmData->ADOConnet, this);
    ADOSetBillQuery->setLockType(db::LockType::ReadOnly);
    m_source = new ui::DataSetSource(ADOSetBillQuery, this);
    MainGrid = new ui::DataGrid(pnlForm);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setAccessibleName(QStringLiteral("凭证查询"));
    MainGrid->setSource(m_source);
    MainGrid->setReadOnly(true);
    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MainGrid);

    LinkItem(bbSelect);
    LinkSeparator();
    LinkItem(bbAdd);
    LinkItem(bbEdit);
    LinkItem(bbDel);
    LinkItem(bbRefresh);
    LinkSeparator();
    LinkItem(bbDate);
    LinkItem(bbFind);
    LinkItem(bbFilter);
    LinkItem(bbSetCol);
    LinkSeparator();
    LinkItem(bbPrint);
    LinkItem(pbbPrint);
    LinkItem(pbbPrintView);
    LinkItem(pbbPrintCustom);
    LinkItem(pbbPrintInit);
    LinkItem(bbExit);

    connect(bbSelect, &QAction::triggered, this, &TfrmAccountQuery::bbSelectClick);
    connect(bbAdd, &QAction::triggered, this, &TfrmAccountQuery::bbAddClick);
    connect(bbEdit, &QAction::triggered, this, &TfrmAccountQuery::bbEditClick);
    connect(bbDel, &QAction::triggered, this, &TfrmAccountQuery::bbDelClick);
    connect(bbRefresh, &QAction::triggered, this, &TfrmAccountQuery::bbRefreshClick);
    connect(bbDate, &QAction::triggered, this, &TfrmAccountQuery::bbDateClick);
    connect(bbFind, &QAction::triggered, this, &TfrmAccountQuery::bbFindClick);
    connect(bbFilter, &QAction::triggered, this, &TfrmAccountQuery::bbFilterClick);
    connect(bbSetCol, &QAction::triggered, this, &TfrmAccountQuery::bbSetColClick);
    connect(MainGrid, &QAbstractItemView::doubleClicked, this, &TfrmAccountQuery::bbEditClick);

    setWindowTitle(QStringLiteral("凭证查询"));
    // Fields, captions and pixel widths pair up by position in the three comma-separated lists.
    SetGridColumns(MainGrid, QStringLiteral("ID,Date,UserCode,Accessory,Memo,EName1"),
                   QStringLiteral("ID,日期,凭证编号,附件,备注,制单人"), QStringLiteral("30,80,100,70,120,90"));
    // ID is read through the data set, not shown in the grid.
    MainGrid->columns()->at(0)->setVisible(false);
    ui::GridColumn* date = MainGrid->columns()->byField(QStringLiteral("Date"));
    // The footer under Date shows the number of records.
    date->setSummaryType(ui::SummaryType::Count);
    date->setSummaryFormat(QStringLiteral("记录条数: 0"));
    MainGrid->setFooterVisible(true);
}

void TfrmAccountQuery::OpenBillQuery()
{
    // Repaints are held off while the query reopens, so the grid draws once at the end.
    MainGrid->setUpdatesEnabled(false);
    OpenQuery(*ADOSetBillQuery, AccountQuerySQL(StartDate, EndDate));
    MainGrid->setUpdatesEnabled(true);
}

int TfrmAccountQuery::currentID() const
{
    // A closed or empty query gives 0, which the edit and delete actions take as no voucher
    // chosen.
    if (!ADOSetBillQuery->isOpen() || ADOSetBillQuery->isEmpty())
        return 0;
    return int(ADOSetBillQuery->fieldByName(QStringLiteral("ID")).asInteger());
}

void TfrmAccountQuery::bbSelectClick()
{
    Result = currentID();
    accept();
}

void TfrmAccountQuery::openVoucher(int id)
{
    // The record number is taken before the voucher form runs because reopening the query moves
    // the cursor; restoring it keeps the user on the same row.
    const int row = ADOSetBillQuery->recNo();
    ShowAccountVoucher(VoucherModeOfQuery(Mode), id, 0);
    OpenBillQuery();
    ADOSetBillQuery->setRecNo(row);
}

void TfrmAccountQuery::bbAddClick() { openVoucher(0); }

void TfrmAccountQuery::bbEditClick()
{
    if (const int id = currentID())
        openVoucher(id);
}

void TfrmAccountQuery::bbDelClick()
{
    const int id = currentID();
    if (id == 0)
        return;
    if (ShowMsg(QStringLiteral("数据删除后不可恢复，确认要删除？"), QStringLiteral("提示"), ui::msg::OkCancel)
        != ui::msg::IdOk)
        return;
    // Header and lines go together or not at all.
    if (!DeleteVoucher(frmData->ADOConnet, id))
        ShowMsg(QStringLiteral("凭证删除失败，凭证没有删除！"), QStringLiteral("提示"), 0);
    // Deleting shortens the list, so the old row is capped at the new count: deleting row 5 of 5
    // leaves 4 records, and setRecNo(min(5, 4)) lands on row 4.
    const int row = ADOSetBillQuery->recNo();
    OpenBillQuery();
    ADOSetBillQuery->setRecNo(std::min(row, ADOSetBillQuery->recordCount()));
}

// Only clears the data set's filter; OpenBillQuery is not called.
void TfrmAccountQuery::bbRefreshClick() { ADOSetBillQuery->setFilter(QString()); }

void TfrmAccountQuery::bbDateClick()
{
    // The query reopens only when the user confirms a range.
    if (SelectDateRange(StartDate, EndDate))
        OpenBillQuery();
}

void TfrmAccountQuery::bbFindClick() { OpenFind(MainGrid, FindText, FindColumn); }
void TfrmAccountQuery::bbFilterClick() { OpenFilter(MainGrid); }
void TfrmAccountQuery::bbSetColClick() { OpenColSetup(windowTitle(), MainGrid, 0); }

int ShowAccountQuery(int Mode, int SelectMode, int Flag)
{
    TfrmAccountQuery form;
    form.Mode = Mode;
    form.SelectMode = SelectMode;
    form.Flag = Flag;
    // Refusing the date dialog returns 0 before the form is shown.
    if (!SelectDateRange(form.StartDate, form.EndDate))
        return 0;
    // Any other SelectMode leaves bbSelect as the form created it.
    if (SelectMode == 0)
        form.bbSelect->setVisible(false);
    else if (SelectMode == 1)
        form.bbSelect->setVisible(true);
    OpenColSetup(form.windowTitle(), form.MainGrid, 1);
    form.OpenBillQuery();
    ui::runModal(&form);
    // Widths are saved after the modal loop ends, however the form was closed.
    SaveGridColWidths(form.windowTitle(), form.MainGrid);
    return form.Result;
}
