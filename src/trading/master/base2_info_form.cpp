/*
 * Shows one kind of ID-keyed master data, chosen by Mode, in a tree list that is used either to
 * maintain the rows or to pick one. ShowBase2Info fills the public fields, and OpenKind then
 * configures columns, tabs, buttons and the update table before opening the query. Add, child and
 * edit actions append or edit a row of ADOSetBase2Info and pass it to the kind's editor through
 * editRow; saveOrCancel then keeps or drops the row. NewParent, RootID and ClassID are filled just
 * before the editor or the new-record hook reads them. Result carries the pick back to the caller.
 */
#include "trading/master/base2_info_form.h"

#include "frame/base/col_setup.h"
#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/base/dispatch.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/core/base2_info_kinds.h"
#include "trading/batch_choice.h"
#include "trading/core/master_rules.h"
#include "trading/master/depot_edit_form.h"
#include "trading/master/emp_edit_form.h"
#include "trading/master/fixed_asset_add_form.h"
#include "trading/master/fixed_asset_dec_form.h"
#include "trading/master/subject_edit_form.h"
#include "trading/master/tree_list_keys.h"
#include "trading/master/unit_edit_form.h"
#include "trading/master/wage_item_edit_form.h"
#include "trading/master/wage_procedure_edit_form.h"
#include "trading/master/ware_edit_form.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 420;

// Kinds whose rows bills and vouchers refer to.
bool checksUsage(int code) { return (code >= 41 && code <= 46) || code == 112; }

}  // namespace

TfrmBase2Info::TfrmBase2Info(QWidget* parent) : TfrmMasterTreeList("gridMain", parent)
{
    setObjectName(QStringLiteral("frmBase2Info"));
    setWindowTitle(QStringLiteral("复杂基础信息维护"));
    resize(kDesignWidth, kDesignHeight);
    // Tree, Rows and Source belong to the base list; these aliases give them the names the rest of
    // this form uses.
    gridMain = Tree;
    ADOSetBase2Info = Rows.get();
    daBase2Info = Source;

    tabCtrl = new QTabBar(pnlForm);
    tabCtrl->setObjectName(QStringLiteral("tabCtrl"));
    tabCtrl->setAccessibleName(QStringLiteral("科目类别"));
    // Puts the subject-class tab bar above the grid. This assumes pnlForm already has a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlForm->layout())->insertWidget(0, tabCtrl);
    gridMain->setAccessibleName(QStringLiteral("基础资料"));
    gridMain->setFooterVisible(true);
    // Every appended row passes through ADOSetBase2InfoAfterInsert. That is where TreeParent and
    // the wage-item Order get their values.
    ADOSetBase2Info->onNewRecord = [this](db::DataSet&) { ADOSetBase2InfoAfterInsert(); };

    for (QAction* item : {bbSelect, bbAll, bbAdd, bbSub, bbEdit, bbDel, bbRefresh, bbFind, bbFilter, bbSetCol,
                          bbPrint, bbExit})
        LinkItem(item);
    bbDate->setVisible(false);
    bbType->setVisible(false);

    // Drops every connection from bbExit to this form, so that leaving runs only bbExitClick,
    // which clears Result before reject.
    disconnect(bbExit, &QAction::triggered, this, nullptr);
    connect(bbExit, &QAction::triggered, this, &TfrmBase2Info::bbExitClick);
    connect(bbSelect, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBase2Info::bbSelectClick));
    connect(bbAll, &QAction::triggered, this, &TfrmBase2Info::bbAllClick);
    connect(bbAdd, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBase2Info::bbAddClick));
    connect(bbSub, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBase2Info::bbSubClick));
    connect(bbEdit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBase2Info::bbEditClick));
    connect(bbDel, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBase2Info::bbDelClick));
    connect(bbSetCol, &QAction::triggered, this, &TfrmBase2Info::bbSetColClick);
    connect(tabCtrl, &QTabBar::currentChanged, this, ui::guardedSlot(this, &TfrmBase2Info::tabCtrlChange));
    connect(daBase2Info, &ui::DataSource::currentRowChanged, this, &TfrmBase2Info::gridMainChangeNodeEx);
    connect(daBase2Info, &ui::DataSource::dataReset, this, &TfrmBase2Info::gridMainChangeNodeEx);
    connect(gridMain, &QAbstractItemView::doubleClicked, this, &TfrmBase2Info::gridMainDblClick);
    // The four callbacks are, in order: enter in SelectMode, exit, add and delete.
    new TreeListKeys(gridMain, {[this] { enter(SelectMode); }, [this] { bbExitClick(); }, [this] { bbAddClick(); },
                                [this] { bbDelClick(); }});
}

int TfrmBase2Info::currentInt(const QString& field) const
{
    const db::Field* f = ADOSetBase2Info->findField(field);
    // Gives 0 when the field is missing or null, so callers never see a null ID.
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

// Maps tab index 0 to 4 onto subject classes 1 to 5. When there are no tabs, currentIndex is -1,
// so the result is 0.
int TfrmBase2Info::subjectClass() const { return tabCtrl->currentIndex() + 1; }

bool TfrmBase2Info::OpenKind()
{
    // With Mode 0 there is no kind, so the window is not shown at all.
    if (Mode == 0)
        return false;
    const bool pick = SelectMode != 0;
    bbSelect->setVisible(pick);
    bbAll->setVisible(pick);
    bbDel->setVisible(!pick);
    gridMainChangeNodeEx();

    {
        // Blocks signals while the old tabs are removed, so currentChanged cannot start
        // tabCtrlChange and requery halfway through setup.
        const QSignalBlocker quiet(tabCtrl);
        while (tabCtrl->count() > 0)
            tabCtrl->removeTab(0);
    }
    if (pick)
        resize(kDesignWidth - 40, kDesignHeight - 40);
    const TBase2InfoKind* kind = FindBase2InfoKind(Mode);
    // For an unknown Mode the user is told, but true is still returned. The window then opens with
    // no columns and no rows.
    if (!kind) {
        ShowInfo(QStringLiteral("内部参数出错,请与开发商联系！"));
        tabCtrl->hide();
        return true;
    }
    setWindowTitle(QString::fromUtf8(kind->caption));
    KindTable = QString::fromLatin1(kind->kindTable);
    SetTreeColumns(gridMain, QStringLiteral("ID,") + QString::fromLatin1(kind->fields),
                   QStringLiteral("ID,") + QString::fromUtf8(kind->captions),
                   QStringLiteral("30,") + QString::fromLatin1(kind->widths));
    // Column 0 is the hidden ID. Column 1 shows the row count in the footer.
    gridMain->columns()->at(0)->setVisible(false);
    gridMain->columns()->at(1)->setSummaryType(ui::SummaryType::Count);
    gridMain->columns()->at(1)->setSummaryFormat(QStringLiteral("记录条数: 0"));
    if (*kind->sumFields)
        SetFooterType(gridMain, QString::fromLatin1(kind->sumFields), 1);
    // Only subjects (46) get class tabs, and the first class is selected with signals blocked. The
    // query below then opens with class 1.
    if (Mode == 46) {
        const QSignalBlocker quiet(tabCtrl);
        for (int classId = 1; classId <= 5; ++classId)
            tabCtrl->addTab(SubjectClassCaption(classId));
        tabCtrl->setCurrentIndex(0);
    }
    tabCtrl->setVisible(Mode == 46);
    bbSub->setVisible(Mode != 58);
    ShowColSetupForm(windowTitle(), gridMain, 1);

    // Writes for kinds 41/42 go to Unit, and writes for 44/112 go to Ware.
    if (Mode == 41 || Mode == 42)
        ADOSetBase2Info->setUpdateTable(QStringLiteral("Unit"));
    else if (Mode == 44 || Mode == 112)
        ADOSetBase2Info->setUpdateTable(QStringLiteral("Ware"));
    OpenQuery(*ADOSetBase2Info, Base2InfoQuery(Mode, subjectClass(), ExtraWhere));
    gridMainChangeNodeEx();

    // With an auto pick, a search that leaves exactly one row chooses that row and skips the
    // window. Result keeps whatever chooseCurrent wrote, even when a batch choice was cancelled.
    if (pick && applySearch() == 1 && AutoPickSingle == 1) {
        chooseCurrent();
        return false;
    }
    return true;
}

int TfrmBase2Info::applySearch()
{
    if (!ADOSetBase2Info->isOpen())
        return 0;
    const QString filter = Base2InfoSearchFilter(Mode, SearchText);
    try {
        // A filter the data set rejects counts as 0 matches. An empty filter turns filtering off,
        // so the count is then every row.
        ADOSetBase2Info->setFilter(filter);
        ADOSetBase2Info->setFiltered(!filter.isEmpty());
    } catch (const db::DbError&) {
        return 0;
    }
    return ADOSetBase2Info->recordCount();
}

void TfrmBase2Info::gridMainChangeNodeEx() { setRowButtons(); }

bool TfrmBase2Info::chooseCurrent()
{
    if (!hasRow())
        return false;
    const int id = currentInt(QStringLiteral("ID"));
    Result = QString::number(id);
    // Goods picked with batches go through ChooseWareBatch. Its result, which the caller may get
    // with ",batch" appended, replaces the bare ID. A cancelled batch choice keeps the window
    // open.
    if (WithBatch == 1 && (Mode == 44 || Mode == 112)) {
        // the goods of one warehouse (112) are searched by its ID: batches are taken there
        const int depot = Mode == 112 ? TextToInt(SearchText) : 0;
        const BatchChoice choice = ChooseWareBatch(ADOSetBase2Info->connection(), id, depot);
        Result = choice.result;
        if (choice.cancelled)
            return false;
    }
    return true;
}

void TfrmBase2Info::bbSelectClick()
{
    if (chooseCurrent())
        accept();
}

void TfrmBase2Info::bbAllClick()
{
    // "0" is the answer for 全部 (all rows), not a row ID.
    Result = QStringLiteral("0");
    accept();
}

void TfrmBase2Info::bbExitClick()
{
    Result.clear();
    reject();
}

void TfrmBase2Info::ADOSetBase2InfoAfterInsert()
{
    // Processes and wage items are no trees.
    if (db::Field* parent = ADOSetBase2Info->findField(QStringLiteral("TreeParent")))
        parent->setValue(NewParent);
    // A new wage item (58) gets the next free Order from WageItem.
    if (Mode == 58)
        ADOSetBase2Info->fieldByName(QStringLiteral("Order"))
            .setValue(GetFreeNumber(QStringLiteral("WageItem"), QStringLiteral("Order")));
}

bool TfrmBase2Info::editRow()
{
    // Each kind has its own editor. Kinds not listed here give false, so the caller cancels the
    // appended row.
    switch (Mode) {
    case 41:
    case 42: return EditBase2InfoUnit(daBase2Info, Mode);
    case 43: return EditBase2InfoEmp(daBase2Info, Mode);
    case 44:
    case 112: return EditBase2InfoWare(daBase2Info, Mode);
    case 45: return EditBase2InfoDepot(daBase2Info, Mode);
    case 46: return EditBase2InfoSubject(daBase2Info, Mode, ClassID, RootID);
    case 57: return EditBase2InfoWageProcedure(daBase2Info, Mode);
    case 58: return EditBase2InfoWageItem(daBase2Info, Mode);
    case 51: return EditBase2InfoFixAdd(daBase2Info, Mode);
    case 52: return EditBase2InfoFixDec(daBase2Info, Mode);
    default: return false;
    }
}

void TfrmBase2Info::bbAddClick()
{
    if (!ADOSetBase2Info->isOpen())
        return;
    // The new row becomes a sibling of the current row: it takes the current row's parent. With no
    // row, or a null parent, NewParent is 0.
    NewParent = 0;
    RootID = 0;
    const db::Field* parent = hasRow() ? ADOSetBase2Info->findField(QStringLiteral("TreeParent")) : nullptr;
    if (parent && !parent->isNull()) {
        NewParent = currentInt(QStringLiteral("TreeParent"));
        if (Mode == 46)
            RootID = currentInt(QStringLiteral("RootID"));
    }
    // Clears the search before appending.
    clearSearch();
    ADOSetBase2Info->last();
    ADOSetBase2Info->append();
    ClassID = subjectClass();
    saveOrCancel(editRow());
}

void TfrmBase2Info::bbSubClick()
{
    if (!hasRow())
        return;
    const int id = currentInt(QStringLiteral("ID"));
    // A row already used in bills or vouchers cannot become a category.
    if (checksUsage(Mode) && IsBaseInfoUsed(ADOSetBase2Info->connection(), Mode, id)) {
        ShowInfo(QStringLiteral("该基础资料在单据或凭证中有使用，不能分类，请先删除相应单据！"));
        return;
    }
    NewParent = id;
    if (Mode == 46)
        RootID = currentInt(QStringLiteral("RootID"));
    ADOSetBase2Info->last();
    ADOSetBase2Info->append();
    // Processes (57) and wage items (58) get no child row; the appended row is dropped at once.
    if (Mode == 57 || Mode == 58) {
        ADOSetBase2Info->cancel();
        return;
    }
    ClassID = subjectClass();
    if (!editRow()) {
        saveOrCancel(false);
        return;
    }
    // Saving the child and updating the parent's seed count happen under one transaction and are
    // committed together.
    db::Transaction transaction(ADOSetBase2Info->connection());
    SaveDataSet(*ADOSetBase2Info, false);
    UpdateSeedCount(KindTable, currentInt(QStringLiteral("TreeParent")));
    transaction.commit();
}

void TfrmBase2Info::bbEditClick()
{
    if (!hasRow())
        return;
    if (Mode == 46)
        RootID = currentInt(QStringLiteral("RootID"));
    ClassID = subjectClass();
    ADOSetBase2Info->edit();
    saveOrCancel(editRow());
}

void TfrmBase2Info::bbDelClick()
{
    // Rows that have children are ignored without a message.
    if (!hasRow() || rowHasChildren())
        return;
    const int id = currentInt(QStringLiteral("ID"));
    const QString inUse = QStringLiteral("该基础资料在单据或凭证中有使用，不能删除，请先删除相应单据！");
    if (checksUsage(Mode) && IsBaseInfoUsed(ADOSetBase2Info->connection(), Mode, id)) {
        ShowInfo(inUse);
        return;
    }
    if (ShowMsg(QStringLiteral("数据删除后不可恢复，确认要删除？"), QStringLiteral("提示"), ui::msg::OkCancel)
        != ui::msg::IdOk)
        return;
    db::Connection& account = ADOSetBase2Info->connection();
    db::Transaction transaction(account);
    // another program may have named the row in a bill while the question was open
    if (checksUsage(Mode) && IsBaseInfoUsed(account, Mode, id)) {
        transaction.rollback();  // the write lock is not held while the message shows
        ShowInfo(inUse);
        return;
    }
    // Deleting a decrease row (52) first clears the Delete flag of its FixedAssets row in the same
    // transaction, so the asset is active again.
    if (Mode == 52)
        // The decreased asset is active again.
        account.exec(QStringLiteral("UPDATE FixedAssets SET [Delete]=False WHERE ID=?"), db::Dialect::Jet,
                     {currentInt(QStringLiteral("FixedID"))});
    ADOSetBase2Info->deleteRecord();
    transaction.commit();
}

void TfrmBase2Info::bbSetColClick() { ShowColSetupForm(windowTitle(), gridMain, 0); }

void TfrmBase2Info::tabCtrlChange()
{
    if (Mode == 0 || !ADOSetBase2Info->isOpen())
        return;
    // A class change reruns the query with the new class. The search filter and its on/off state
    // are put back afterwards, and a filter the new rows reject is ignored.
    const QString filter = ADOSetBase2Info->filter();
    const bool filtered = ADOSetBase2Info->isFiltered();
    OpenQuery(*ADOSetBase2Info, Base2InfoQuery(Mode, subjectClass(), ExtraWhere));
    if (ADOSetBase2Info->isOpen() && !filter.isEmpty()) {
        try {
            ADOSetBase2Info->setFilter(filter);
            ADOSetBase2Info->setFiltered(filtered);
        } catch (const db::DbError&) {
        }
    }
}

void TfrmBase2Info::gridMainDblClick() { pickOrEdit(SelectMode); }

QString ShowBase2Info(int Mode, int SelectMode, const QString& SearchText, int WithBatch, int AutoPickSingle,
                      const QString& ExtraWhere)
{
    if (Mode == 0)
        return QString();
    TfrmBase2Info form;
    form.Mode = Mode;
    form.SelectMode = SelectMode;
    form.SearchText = SearchText;
    form.ExtraWhere = ExtraWhere;
    form.AutoPickSingle = AutoPickSingle;
    form.WithBatch = WithBatch;
    form.Result.clear();
    // Column widths are saved even when OpenKind decided not to show the window.
    if (form.OpenKind())
        ui::runModal(&form);
    SaveColSetupWidths(form.windowTitle(), form.gridMain);
    return form.Result;
}
