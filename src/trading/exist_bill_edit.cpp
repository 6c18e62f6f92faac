/*
 * Edits one stock or money bill in the window of its mode. The constructor builds every header
 * field hidden. InitExistBillEdit then finds the mode's entry and builds the grid,
 * SetupExistBillHeader places and shows the fields the entry's flags ask for, and LoadExistBill
 * opens the bill and locks it when its stored type is locked; ShowExistBillEdit calls these in
 * that order. Entry is set by the first step and checked by the later ones. Saving runs the header
 * and line checks, asks whether to post or draft, and saves with the assembly direction and change
 * type shown.
 */
#include "trading/exist_bill_edit.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_context.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "frame/base/dispatch.h"
#include "frame/base/edit_services.h"
#include "frame/base/forwarders.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/pending_edits.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/widget_colors.h"
#include "trading/core/bill_entry.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_numbering.h"
#include "trading/core/bill_posting.h"
#include "trading/core/bill_setup_defaults.h"
#include "trading/core/stock_check.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Labels and edits for every mode are created here. The fields all modes bind go to dsMaster now;
// BatchNo and ChangeType are bound later, and only when the mode's flags include them.
TfrmExistBillEdit::TfrmExistBillEdit(int mode, qint64 billId, QWidget* parent) : TfrmBaseBillEdit(parent)
{
    setObjectName(QStringLiteral("frmExistBillEdit"));
    CurMode = mode;
    CurBillID = billId;
    resize(648, 410);
    lblBillDate = fieldLabel("lblBillDate");
    lblBillDate->setText(QStringLiteral("录单日期："));
    edtBillDate = fieldEdit<ui::DbDateEdit>("edtBillDate");
    lblUserCode = fieldLabel("lblUserCode");
    lblUserCode->setText(QStringLiteral("单据编号："));
    edtUserCode = fieldEdit<ui::DbLineEdit>("edtUserCode");
    lblDepot = fieldLabel("lblDepot");
    edtDepot = fieldEdit<ui::ButtonEdit>("edtDepot");
    lblDepot2 = fieldLabel("lblDepot2");
    edtDepot2 = fieldEdit<ui::ButtonEdit>("edtDepot2");
    lblUnit = fieldLabel("lblUnit");
    edtUnit = fieldEdit<ui::ButtonEdit>("edtUnit");
    lblEmploye = fieldLabel("lblEmploye");
    edtEmploye = fieldEdit<ui::ButtonEdit>("edtEmploye");
    lblWare = fieldLabel("lblWare");
    lblWare->setText(QStringLiteral("商    品："));
    edtWare = fieldEdit<ui::ButtonEdit>("edtWare");
    lblPrice = fieldLabel("lblPrice");
    lblPrice->setText(QStringLiteral("成本单价："));
    edtPrice = fieldEdit<ui::DbLineEdit>("edtPrice");
    lblNumber = fieldLabel("lblNumber");
    lblNumber->setText(QStringLiteral("数    量："));
    edtNumber = fieldEdit<ui::DbLineEdit>("edtNumber");
    lblTotal = fieldLabel("lblTotal");
    lblTotal->setText(QStringLiteral("金    额："));
    edtTotal = fieldEdit<ui::DbMoneyEdit>("edtTotal");
    // Total is reckoned by CalcAssemblyTotal, so it is never typed into.
    edtTotal->setReadOnly(true);
    // computed from quantity and cost: neither Tab nor Enter stops there
    edtTotal->setFocusPolicy(Qt::ClickFocus);
    lblBillNum = fieldLabel("lblBillNum");
    lblBillNum->setText(QStringLiteral("批    号："));
    edtBillNum = fieldEdit<ui::DbLineEdit>("edtBillNum");
    lblInvoice = fieldLabel("lblInvoice");
    lblInvoice->setText(QStringLiteral("变动类型："));
    edtInvoice = fieldEdit<ui::DbComboBox>("edtInvoice");
    // The text chosen here, 入库类 or 出库类, is passed as it stands to BillStockIssue in the checks and
    // to saveBill.
    edtInvoice->addItems({QStringLiteral("入库类"), QStringLiteral("出库类")});
    lblAddress = fieldLabel("lblAddress");
    lblAddress->setText(QStringLiteral("变动信息"));
    edtAddress = fieldEdit<ui::DbLineEdit>("edtAddress");
    lblMemo = fieldLabel("lblMemo");
    edtMemo = fieldEdit<ui::DbLineEdit>("edtMemo");

    // The assembly direction starts on 组装. Its state feeds the stock check and the save, and it is
    // shown only for modes with ehAssembly.
    boxCombin = new QGroupBox(pnlBelowGrid);
    boxCombin->setObjectName(QStringLiteral("boxCombin"));
    rbZh = new QRadioButton(QStringLiteral("组装↑"), boxCombin);
    rbZh->setObjectName(QStringLiteral("rbZh"));
    rbZh->setChecked(true);
    rbCx = new QRadioButton(QStringLiteral("拆卸↓"), boxCombin);
    rbCx->setObjectName(QStringLiteral("rbCx"));
    auto* combin = new QHBoxLayout(boxCombin);
    combin->addWidget(rbZh);
    combin->addWidget(rbCx);
    // This red note is shown only for modes flagged ehStockCountNote.
    lblMessage = new QLabel(QStringLiteral("如发生盘损、盘溢，请执行库存－报损单、库存－报溢单"), pnlBelowGrid);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    ui::setWidgetColor(lblMessage, QPalette::WindowText, Qt::red);
    belowLayout->addWidget(boxCombin);
    belowLayout->addWidget(lblMessage);
    boxCombin->hide();
    lblMessage->hide();

    edtBillDate->bind(dsMaster, QStringLiteral("BillDate"));
    edtUserCode->bind(dsMaster, QStringLiteral("UserCode"));
    edtPrice->setDisplayFormat(QStringLiteral("0.####"));  // a moving-average cost reads as money
    edtPrice->bind(dsMaster, QStringLiteral("Price"));
    edtNumber->bind(dsMaster, QStringLiteral("Number"));
    edtTotal->bind(dsMaster, QStringLiteral("Total"));
    edtAddress->bind(dsMaster, QStringLiteral("Address"));
    edtMemo->bind(dsMaster, QStringLiteral("Memo"));
    // Every direct child of the top panel is hidden so that a mode shows only what
    // SetupExistBillHeader places; that method shows again exactly the widgets that ended up in
    // topLayout.
    for (QWidget* w : pnlBillTop->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();

    connect(edtUnit, &ui::ButtonEdit::buttonClicked, this, ui::guardedSlot(this, &TfrmExistBillEdit::edtUnitButtonClick));
    connect(edtEmploye, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmExistBillEdit::edtEmployeButtonClick));
    connect(edtDepot, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmExistBillEdit::edtDepotButtonClick));
    connect(edtDepot2, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmExistBillEdit::edtDepot2ButtonClick));
    connect(edtWare, &ui::ButtonEdit::buttonClicked, this, ui::guardedSlot(this, &TfrmExistBillEdit::edtWareButtonClick));
    addHeaderPick(edtDepot, "DepotID", "Depot");
    addHeaderPick(edtDepot2, "DepotID2", "Depot");
    addHeaderPick(edtUnit, "UnitID", "Unit");
    addHeaderPick(edtEmploye, "EmployeID", "Employe");
    addHeaderPick(edtWare, "WareID", "Ware");
    // the assembled value follows its quantity and cost
    connect(edtNumber, &QLineEdit::editingFinished, this, &TfrmExistBillEdit::CalcAssemblyTotal);
    connect(edtPrice, &QLineEdit::editingFinished, this, &TfrmExistBillEdit::CalcAssemblyTotal);
}

// A derived destructor runs before the base destroys the child widgets, and that destruction is
// when a focused edit would emit editingFinished.
TfrmExistBillEdit::~TfrmExistBillEdit()
{
    // a window closed while a header field holds the focus (a value it
    // refused) loses it as it is destroyed: nothing is reckoned then
    edtNumber->disconnect(this);
    edtPrice->disconnect(this);
}

void TfrmExistBillEdit::InitExistBillEdit()
{
    // This placeholder title stays when the mode has no entry.
    setWindowTitle(QStringLiteral("XXXX 单据"));
    UseBatch = false;
    IsPOS = false;
    LineTable.clear();
    // Entry is null for a mode outside the stock and money table. Every later step checks it, and
    // ShowExistBillEdit then returns without showing the window.
    Entry = FindStockMoneyEntry(CurMode);
    if (!Entry)
        return;
    // The grid's columns must exist before the code, name and price columns are turned into button
    // columns.
    BuildGridFromLayout();
    // goods for stock bills, accounting subjects for money bills
    for (const char* field : {"WareCode", "WareName"})
        makeButtonColumn(field, [this] { PickWareIntoLine(); });
    // Only modes with a preset price get a button on the line price, which runs PickPresetPrice.
    if (Entry->presetPrice)
        makeButtonColumn("Price", [this] { PickPresetPrice(); });
    showMoneyColumns(false);
    // The kind's caption serves both as the window title and as the caption label.
    const QString caption = QString::fromUtf8(FindBillKind(CurMode)->caption);
    setWindowTitle(caption);
    SetGridFooter(gridMain, QString::fromUtf8(Entry->footer));
    lblCaption->setText(caption);
    HookFooterTexts(gridMain);
}

void TfrmExistBillEdit::SetupExistBillHeader()
{
    // Reached when InitExistBillEdit found no entry for the mode; nothing is placed.
    if (!Entry) {
        ShowInfo(QStringLiteral("内部参数出错,请与开发商联系！"));
        return;
    }
    // f is the mode's set of eh flags; each flag adds one field or a group of fields.
    const unsigned f = Entry->fields;
    int row = 0;
    placeField(lblBillDate, edtBillDate, row, 0);
    // Date and number share row 0, and the increment puts the first shown field on row 1.
    placeField(lblUserCode, edtUserCode, row++, 1);
    // the shown fields fill the rows in the order of the mode's table
    QList<std::pair<QLabel*, QWidget*>> shown;
    if (f & ehDepot)
        lblDepot->setText(QString::fromUtf8(Entry->depotLabel)), shown << std::make_pair(lblDepot, edtDepot);
    if (f & ehDepot2)
        lblDepot2->setText(QString::fromUtf8(Entry->depot2Label)), shown << std::make_pair(lblDepot2, edtDepot2);
    if (f & ehUnit)
        lblUnit->setText(QString::fromUtf8(Entry->unitLabel)), shown << std::make_pair(lblUnit, edtUnit);
    // The employee field is present in every mode; only its label text comes from the entry.
    lblEmploye->setText(QString::fromUtf8(Entry->employeLabel));
    shown << std::make_pair(lblEmploye, static_cast<QWidget*>(edtEmploye));
    // The ware flag brings four fields at once: ware, cost, quantity and amount.
    if (f & ehWare)
        shown << std::make_pair(lblWare, static_cast<QWidget*>(edtWare))
              << std::make_pair(lblPrice, static_cast<QWidget*>(edtPrice))
              << std::make_pair(lblNumber, static_cast<QWidget*>(edtNumber))
              << std::make_pair(lblTotal, static_cast<QWidget*>(edtTotal));
    if (f & ehBatchNo) {
        edtBillNum->bind(dsMaster, QStringLiteral("BatchNo"));
        shown << std::make_pair(lblBillNum, static_cast<QWidget*>(edtBillNum));
    }
    if (f & ehChangeType) {
        edtInvoice->bind(dsMaster, QStringLiteral("ChangeType"));
        shown << std::make_pair(lblInvoice, static_cast<QWidget*>(edtInvoice))
              << std::make_pair(lblAddress, static_cast<QWidget*>(edtAddress));
    }
    int column = 0;
    // Fields fill two columns per row. For example, employee, ware, price, number and total with
    // no depot or unit flag give employee and ware on row 1, price and number on row 2, and total
    // on row 3 at column 0, leaving column at 1.
    for (const auto& [label, edit] : shown) {
        placeField(label, edit, row, column);
        if (++column == 2)
            column = 0, ++row;
    }
    // Memo gets a row of its own. A half-filled last row (column 1) moves it down one, as in row 3
    // plus 1 = row 4; otherwise row already points at an empty row.
    if (f & ehMemo) {
        lblMemo->setText(QString::fromUtf8(Entry->memoLabel));
        placeField(lblMemo, edtMemo, column ? row + 1 : row, 0, 2);
    }
    for (QWidget* w : pnlBillTop->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(topLayout->indexOf(w) >= 0);
    boxCombin->setVisible(f & ehAssembly);
    lblMessage->setVisible(f & ehStockCountNote);
    // Accessible names are set after the labels have their mode texts.
    ui::applyAccessibleNames(this);
}

void TfrmExistBillEdit::LoadExistBill()
{
    if (!Entry)
        return;
    openBill();
    ShowExistHeaderNames();
    // The lock runs last, once the bill is open and its names are shown.
    ApplyExistBillLock();
}

void TfrmExistBillEdit::showStoredBill()
{
    // A nonzero isUnite selects 组装 and zero selects 拆卸. A header without that column leaves the
    // buttons as they were.
    if (db::Field* unite = ADOSetMaster->findField(QStringLiteral("isUnite")))
        (unite->asInteger() != 0 ? rbZh : rbCx)->setChecked(true);
}

void TfrmExistBillEdit::fillNewBill() { rbZh->setChecked(true); }

// The header holds IDs, and each is shown by name from its table. The second depot and the ware
// are looked up only when the header data set has those columns.
void TfrmExistBillEdit::ShowExistHeaderNames()
{
    edtUnit->setText(headerName("Unit", "UnitID"));
    edtEmploye->setText(headerName("Employe", "EmployeID"));
    edtDepot->setText(headerName("Depot", "DepotID"));
    if (ADOSetMaster->findField(QStringLiteral("DepotID2")))
        edtDepot2->setText(headerName("Depot", "DepotID2"));
    if (ADOSetMaster->findField(QStringLiteral("WareID")))
        edtWare->setText(headerName("Ware", "WareID"));
}

void TfrmExistBillEdit::ApplyExistBillLock()
{
    // A new bill (ID 0) is never locked. A stored bill is locked when its loaded type counts as
    // locked.
    const bool locked = CurBillID > 0 && isLockedType(LoadedType);
    bbIns->setEnabled(!locked);
    bbDel->setEnabled(!locked);
    bbOk->setEnabled(!locked);
    SetEditsReadOnly(pnlBillTop, locked);
    // SetEditsReadOnly sets every top edit, so an unlocked bill would make Total typeable; it is
    // made read-only again here.
    edtTotal->setReadOnly(true);
    gridMain->setEnabled(!locked);
    boxCombin->setEnabled(!locked);
}

bool TfrmExistBillEdit::CheckExistBill()
{
    // The date, number, unit and employee fields are checked by their label and edit names; a
    // failure ends the check.
    if (!CheckEditFields(1, this,
                         {QStringLiteral("lblBillDate"), QStringLiteral("lblUserCode"), QStringLiteral("lblUnit"),
                          QStringLiteral("lblEmploye")},
                         {QStringLiteral("edtBillDate"), QStringLiteral("edtUserCode"), QStringLiteral("edtUnit"),
                          QStringLiteral("edtEmploye")}))
        return false;
    if (!checkHeaderPicks())
        return false;
    leaveLine();
    // An empty text means every line names its goods, or its subject for money bills.
    const QString noGoods = CheckLineGoods(*ADOSetList, Entry->money);
    if (!noGoods.isEmpty()) {
        ShowInfo(noGoods);
        return false;
    }
    // a money line is an amount on a subject: it has no quantity to check
    const QString message =
        Entry->money
            ? CheckLineValues(*ADOSetList)
            : CheckBillLines(*ADOSetList,
                             {.stock = !TextToBool(GetSysIni(frmData->ADOConnet, QStringLiteral("CanMinusWare"))),
                              .costing = CurrentLoginContext(frmData->ADOConnet).costing,
                              .issue = BillStockIssue(CurMode, *ADOSetMaster, rbZh->isChecked(),
                                                      edtInvoice->currentText())});
    // For stock bills, stock is checked only when the CanMinusWare setting reads false. The issue
    // checked comes from the mode, the header, the assembly direction and the change type shown.
    // An empty message means the lines passed.
    if (!message.isEmpty()) {
        ShowInfo(message);
        return false;
    }
    return true;
}

void TfrmExistBillEdit::CalcAssemblyTotal()
{
    // The value is reckoned only in mode 132, and only while the header is being edited or
    // inserted.
    if (CurMode != 132 || ADOSetMaster->state() == db::DataSetState::Browse)
        return;
    // a typed text that is no number stays in its field, which refuses it as
    // it is left; the value is reckoned from numbers only
    for (ui::DbLineEdit* edit : {edtNumber, edtPrice})
        if (!ui::commitTypedText(edit, nullptr))
            return;
    // For example, Number 3 and Price 2.5 store 7.5 in Total and show "7.50".
    const double total = ADOSetMaster->fieldByName(QStringLiteral("Number")).asFloat() *
                         ADOSetMaster->fieldByName(QStringLiteral("Price")).asFloat();
    ADOSetMaster->fieldByName(QStringLiteral("Total")).setValue(total);
    edtTotal->setText(QString::number(total, 'f', 2));
}

qint64 TfrmExistBillEdit::PostExistBill(int Type)
{
    // The direction and change type are passed even for modes that do not show them; the last text
    // is empty.
    return saveBill(Type, rbZh->isChecked(), edtInvoice->currentText(), QString());
}

void TfrmExistBillEdit::bbOkClick()
{
    if (!Entry || !CheckExistBill())
        return;
    // A type of 0 means the question was cancelled.
    const int type = AskPostOrDraft();
    if (type == 0)
        return;
    // Only a stored ID above 0 moves the window on to a new bill; after a failed save the bill
    // stays shown for correction.
    if (PostExistBill(type) > 0)
        showNewBill();
}

bool TfrmExistBillEdit::checkShownBill() { return Entry && CheckExistBill(); }
qint64 TfrmExistBillEdit::saveShownBill(int type) { return PostExistBill(type); }
void TfrmExistBillEdit::reloadBill() { LoadExistBill(); }
// The header query is built for the mode with ID 0, the line query for the current bill, which
// also fills in the line table name.
QString TfrmExistBillEdit::headersSql() const { return BuildExistBillSQL(1, CurMode, 0); }
QString TfrmExistBillEdit::linesSql(QString* table) const
{
    return BuildExistBillSQL(2, CurMode, CurBillID, table);
}

void TfrmExistBillEdit::pickDepot(ui::ButtonEdit* edit, const char* field, const char* otherField)
{
    // A locked bill has read-only header edits, so its depot cannot be picked.
    if (edit->lineEdit()->isReadOnly())
        return;
    QString result;
    // The picker starts from the shown text and returns an ID as text; 0 or less means nothing was
    // picked.
    OpenBaseInfo(45, 1, edit->text(), 0, 0, QString(), result);
    const int id = TextToInt(result);
    if (id <= 0)
        return;
    // Out and in depots must differ. With 3 in the other column, picking 3 is refused, while 0
    // there lets any depot through.
    if (id == ADOSetMaster->fieldByName(QLatin1String(otherField)).asInteger()) {
        ShowInfo(QStringLiteral("调出仓库与调入仓库不能相同！"));
        return;
    }
    ADOSetMaster->fieldByName(QLatin1String(field)).setValue(id);
    edit->setText(GetNameByID(QStringLiteral("Depot"), QString::number(id), QStringLiteral("Name")));
}

// Each depot handler passes the other depot's column, so the same-depot rule holds whichever side
// is picked.
void TfrmExistBillEdit::edtUnitButtonClick() { pickHeader(edtUnit, 41, "UnitID", "Unit"); }
void TfrmExistBillEdit::edtEmployeButtonClick() { pickHeader(edtEmploye, 43, "EmployeID", "Employe"); }
void TfrmExistBillEdit::edtDepotButtonClick() { pickDepot(edtDepot, "DepotID", "DepotID2"); }
void TfrmExistBillEdit::edtDepot2ButtonClick() { pickDepot(edtDepot2, "DepotID2", "DepotID"); }

void TfrmExistBillEdit::edtWareButtonClick()
{
    const int ware = pickHeader(edtWare, 44, "WareID", "Ware");
    if (ware <= 0)
        return;
    // Mode 132 takes the ware's current cost under the login's costing method; other modes take
    // its Pos_Price. CalcAssemblyTotal then does nothing outside mode 132.
    const double price =
        CurMode == 132 ? WareCost(frmData->ADOConnet, ware, CurrentLoginContext(frmData->ADOConnet).costing)
                       : TextToFloat(GetNameByID(QStringLiteral("Ware"), QString::number(ware), QStringLiteral("Pos_Price")));
    ADOSetMaster->fieldByName(QStringLiteral("Price")).setValue(price);
    CalcAssemblyTotal();
}

void TfrmExistBillEdit::calcCurrentLine()
{
    // Each line is valued by the calculation the mode's entry names.
    if (Entry)
        SetLineValue(*ADOSetList, Entry->calc);
}

// Names on lines are read from Subject for money modes and from Ware otherwise.
const char* TfrmExistBillEdit::lineGoodsTable() const { return Entry && Entry->money ? "Subject" : "Ware"; }

void TfrmExistBillEdit::PickWareIntoLine()
{
    if (!Entry || !Entry->money) {
        TfrmBaseBillEdit::PickWareIntoLine();
        return;
    }
    // money lines name an accounting subject
    if (!ADOSetList->isOpen() || !gridMain->isEnabled())
        return;
    QString result;
    OpenBaseInfo(46, 1, QString(), 0, 0, QString(), result);
    const int subject = TextToInt(result);
    if (subject <= 0)
        return;
    // The open cell editor is dropped before the row is changed.
    ui::discardCellEditor(gridMain);
    // An empty list gets a new line, a browsed row goes into edit, and a row already being edited
    // is written as it stands.
    if (ADOSetList->isEmpty())
        appendLine();
    else if (ADOSetList->state() == db::DataSetState::Browse)
        ADOSetList->edit();
    // The subject's ID goes into the WareID column, with its code and name from Subject.
    ADOSetList->fieldByName(QStringLiteral("WareID")).setValue(subject);
    setLineText("WareCode", GetNameByID(QStringLiteral("Subject"), QString::number(subject), QStringLiteral("UserCode")));
    setLineText("WareName", GetNameByID(QStringLiteral("Subject"), QString::number(subject), QStringLiteral("Name")));
}

void ShowExistBillEdit(int Mode, qint64 BillID, QString& Result)
{
    // Result is cleared and never set: callers get an empty text.
    Result.clear();
    if (Mode == 0 || !frmData)
        return;
    // The mode's bill setup is prepared before the form is built.
    InitBillSetup(Mode);
    TfrmExistBillEdit form(Mode, BillID);
    form.InitExistBillEdit();
    form.SetupExistBillHeader();
    // SetupExistBillHeader has already shown the parameter message when there is no entry, so the
    // window is not run.
    if (!form.Entry)
        return;
    form.LoadExistBill();
    ui::runModal(&form);
}
