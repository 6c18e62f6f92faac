/*
 * The purchase and sale bill editor. It builds every header field any mode can show plus a
 * point-of-sale panel, then lets the mode's entry (Entry, found by CurMode) decide which fields
 * are placed, which grid buttons exist and which checks run. ShowBillEdit fixes the call order:
 * InitBillEdit reads the entry and options and builds the grid, SetupBillHeader lays out the
 * header, and LoadBill opens the bill. Saving goes through CheckBill and PostBill, and the base
 * class reuses both when the user steps to another bill. Lines can also be filled from a picked
 * order (OrderID) or from a customer's open bills.
 */
#include "trading/bill_edit.h"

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
#include "platform/ui/modal_runner.h"
#include "trading/core/bill_entry.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_numbering.h"
#include "trading/core/bill_posting.h"
#include "trading/core/bill_setup_defaults.h"
#include "trading/core/stock_check.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// Puts a caption and its edit in row 0 of the till layout, as a pair of cells column*2 and
// column*2+1; for example, column 3 (收款) takes cells 6 and 7.
QLineEdit* posEdit(QWidget* panel, QGridLayout* layout, const char* name, const QString& caption, int column,
                   bool editable)
{
    auto* label = new QLabel(caption, panel);
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    font.setBold(true);
    edit->setFont(font);
    edit->setReadOnly(!editable);
    // A sum the window computes looks like a read-only grid column; its own
    // sheet, because the edits' border sheet of the application (and a skin)
    // paints over a palette colour.
    if (!editable)
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(ui::kReadOnlyColumnColor.name()));
    ui::bindLabel(label, edit);
    layout->addWidget(label, 0, column * 2);
    layout->addWidget(edit, 0, column * 2 + 1);
    return edit;
}

// The width a grid column needs to show the text whole: the style's cell for
// it in the grid's font, and the grid line.
int cellWidthFor(const ui::DataGrid* grid, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), grid).width() +
           (grid->showGrid() ? 1 : 0);
}

// An allocation line names the bill it pays by its number: the column is
// widened, never narrowed, to hold the longest number of that kind whole. The
// window opens large enough for it, and it is stored with the layout's widths.
void fitPaidBillNumbers(TfrmBillEdit& form)
{
    // Null when the mode's layout has no UserCode row, so the width is left alone.
    ui::GridColumn* number = form.layoutColumn(QStringLiteral("UserCode"));
    if (!number)
        return;
    int width = number->width();
    // The width starts at the stored width and only grows through qMax; an empty list of numbers
    // leaves it unchanged.
    for (const QString& text : LongestBillNumbers(frmData->ADOConnet, PaidBillMode(form.CurMode), 8))
        width = qMax(width, cellWidthFor(form.gridMain, text));
    number->setWidth(width);
}

}  // namespace

TfrmBillEdit::TfrmBillEdit(int mode, qint64 billId, QWidget* parent) : TfrmBaseBillEdit(parent)
{
    setObjectName(QStringLiteral("frmBillEdit"));
    CurMode = mode;
    CurBillID = billId;
    resize(653, 507);

    lblBillDate = fieldLabel("lblBillDate", QStringLiteral("录单日期："));
    edtBillDate = fieldEdit<ui::DbDateEdit>("edtBillDate");
    lblUserCode = fieldLabel("lblUserCode", QStringLiteral("单据编号："));
    edtUserCode = fieldEdit<ui::DbLineEdit>("edtUserCode");
    lblUnit = fieldLabel("lblUnit");
    edtUnit = fieldEdit<ui::ButtonEdit>("edtUnit");
    lblEmploye = fieldLabel("lblEmploye", QStringLiteral("经 手 人："));
    edtEmploye = fieldEdit<ui::ButtonEdit>("edtEmploye");
    lblDepot = fieldLabel("lblDepot");
    edtDepot = fieldEdit<ui::ButtonEdit>("edtDepot");
    lblToDate = fieldLabel("lblToDate");
    edtToDate = fieldEdit<ui::DbDateEdit>("edtToDate");
    lblAddress = fieldLabel("lblAddress");
    edtAddress = fieldEdit<ui::DbLineEdit>("edtAddress");
    lblPayment = fieldLabel("lblPayment", QStringLiteral("付款方式："));
    edtPayment = fieldEdit<ui::DbButtonEdit>("edtPayment");
    lblInvoice = fieldLabel("lblInvoice", QStringLiteral("发票类型："));
    edtInvoice = fieldEdit<ui::DbComboBox>("edtInvoice");
    lblBillNum = fieldLabel("lblBillNum", QStringLiteral("票    号："));
    edtBillNum = fieldEdit<ui::DbLineEdit>("edtBillNum");
    lblMoney = fieldLabel("lblMoney");
    edtMoney = fieldEdit<ui::DbMoneyEdit>("edtMoney");
    lblMemo = fieldLabel("lblMemo", QStringLiteral("备    注："));
    edtMemo = fieldEdit<ui::DbLineEdit>("edtMemo");
    bbSelect = dialogButton(pnlButtons, QStringLiteral("选择订单"), "bbSelect");
    // The order-pick button is inserted left of OK in the button row.
    static_cast<QHBoxLayout*>(pnlButtons->layout())->insertWidget(0, bbSelect);
    setTabOrder(bbSelect, bbOk);  // Tab takes the buttons as they stand, left to right
    setTabOrder(bbOk, bbExit);

    // Unit, employee and depot are not bound: the header stores their IDs, set by the picks, while
    // the edits show names filled in by ShowHeaderNames.
    edtBillDate->bind(dsMaster, QStringLiteral("BillDate"));
    edtUserCode->bind(dsMaster, QStringLiteral("UserCode"));
    edtToDate->bind(dsMaster, QStringLiteral("ToDate"));
    edtAddress->bind(dsMaster, QStringLiteral("Address"));
    edtPayment->bind(dsMaster, QStringLiteral("MoneyMode"));
    edtInvoice->bind(dsMaster, QStringLiteral("Invoice"));
    edtBillNum->bind(dsMaster, QStringLiteral("InvoiceNum"));
    edtMoney->bind(dsMaster, QStringLiteral("Total"));
    edtMemo->bind(dsMaster, QStringLiteral("Memo"));

    // The till panel sits under the grid and stays hidden unless the entry is a point-of-sale one.
    pnlPOS = new QWidget(pnlBelowGrid);
    pnlPOS->setObjectName(QStringLiteral("pnlPOS"));
    auto* pos = new QGridLayout(pnlPOS);
    edtPosAll1 = posEdit(pnlPOS, pos, "edtPosAll1", QStringLiteral("总金额"), 0, false);
    edtPosDime = posEdit(pnlPOS, pos, "edtPosDime", QStringLiteral("打折"), 1, true);
    edtPosAll2 = posEdit(pnlPOS, pos, "edtPosAll2", QStringLiteral("应收金额"), 2, false);
    edtReceipt = posEdit(pnlPOS, pos, "edtReceipt", QStringLiteral("收款"), 3, true);
    edtGive = posEdit(pnlPOS, pos, "edtGive", QStringLiteral("找零"), 4, false);
    belowLayout->addWidget(pnlPOS);
    pnlPOS->hide();

    for (QWidget* w : pnlBillTop->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    bbSelect->hide();

    connect(edtUnit, &ui::ButtonEdit::buttonClicked, this, ui::guardedSlot(this, &TfrmBillEdit::edtUnitButtonClick));
    connect(edtEmploye, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmBillEdit::edtEmployeButtonClick));
    connect(edtDepot, &ui::ButtonEdit::buttonClicked, this, ui::guardedSlot(this, &TfrmBillEdit::edtDepotButtonClick));
    connect(edtPayment, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmBillEdit::edtPaymentButtonClick));
    // Registers the picked edits that checkHeaderPicks verifies before saving.
    addHeaderPick(edtUnit, "UnitID", "Unit");
    addHeaderPick(edtEmploye, "EmployeID", "Employe");
    addHeaderPick(edtDepot, "DepotID", "Depot");
    connect(bbSelect, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBillEdit::bbSelectClick));
    // These connections form a chain. A new line total changes edtPosAll1, which recomputes the
    // amount due (edtPosAll2), which in turn recomputes the change (edtGive); typing a discount or
    // cash rejoins the chain at its own step.
    connect(edtPosDime, &QLineEdit::textChanged, this, &TfrmBillEdit::edtPosDimeChange);
    connect(edtReceipt, &QLineEdit::textChanged, this, &TfrmBillEdit::edtReceiptChange);
    connect(edtPosAll1, &QLineEdit::textChanged, this, &TfrmBillEdit::edtPosAll1Change);
    connect(edtPosAll2, &QLineEdit::textChanged, this, &TfrmBillEdit::edtReceiptChange);
    // Each posted line refreshes the till's total.
    ADOSetList->afterPost = [this](db::DataSet&) { updatePosTotal(); };
}

void TfrmBillEdit::InitBillEdit()
{
    // The defaults are set before the entry lookup, so a mode without an entry leaves a plain
    // window; SetupBillHeader then reports it and ShowBillEdit stops.
    setWindowTitle(QStringLiteral("XXXX 单据"));
    UseBatch = false;
    IsPOS = false;
    LineTable.clear();
    SaveBeforePrint = TextToBool(GetSysIni(frmData->ADOConnet, QStringLiteral("BillSavePrint")));
    PriceCanBeZero = TextToBool(GetSysIni(frmData->ADOConnet, QStringLiteral("BillPriceCan0")));
    MinusStockAllowed = TextToBool(GetSysIni(frmData->ADOConnet, QStringLiteral("CanMinusWare")));
    Entry = FindPurchaseSaleEntry(CurMode);
    if (!Entry)
        return;
    // The grid has to exist before fitPaidBillNumbers, because that looks up its UserCode column.
    BuildGridFromLayout();
    if (Entry->allocation)
        fitPaidBillNumbers(*this);
    auto columns = gridMain->columns();
    // Only goods-line modes get the button columns for goods and preset price and a money editor
    // for Total.
    if (Entry->wareButtons) {
        for (const char* field : {"WareCode", "WareName"})
            makeButtonColumn(field, [this] { PickWareIntoLine(); });
        makeButtonColumn("Price", [this] { PickPresetPrice(); });
        if (ui::GridColumn* total = columns->byField(QStringLiteral("Total")))
            ChangeColumnClass(columns, total, ui::EditorKind::Money);
    }
    // Runs after the columns have their final editors.
    showMoneyColumns(Entry->allocation);
    const QString caption = QString::fromUtf8(FindBillKind(CurMode)->caption);
    setWindowTitle(caption);
    SetGridFooter(gridMain, QString::fromUtf8(Entry->footer));
    UseBatch = Entry->useBatch;
    IsPOS = Entry->pos;
    lblCaption->setText(caption);
    HookFooterTexts(gridMain);
    edtInvoice->clear();
    // The invoice choices come from a text with one type per line; for example, "A\r\nB\r\n" gives
    // A and B, with the empty pieces skipped.
    edtInvoice->addItems(GetInvoiceTypes().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts));
}

// Lays the header out in two columns. Row 0 holds date and number, row 1 unit and employee, and
// row 2 starts with the entry's third field. After that, either address beside it and memo below,
// or bill number, invoice and money with a full-width memo, or just a full-width memo in row 3.
void TfrmBillEdit::SetupBillHeader()
{
    if (!Entry) {
        ShowInfo(QStringLiteral("内部参数出错,请与开发商联系！"));
        return;
    }
    int row = 0;
    placeField(lblBillDate, edtBillDate, row, 0);
    placeField(lblUserCode, edtUserCode, row++, 1);
    lblUnit->setText(QString::fromUtf8(Entry->unitLabel));
    placeField(lblUnit, edtUnit, row, 0);
    placeField(lblEmploye, edtEmploye, row++, 1);
    switch (Entry->third) {
    case EntryThirdRow::Depot:
        lblDepot->setText(QString::fromUtf8(Entry->thirdLabel));
        placeField(lblDepot, edtDepot, row, 0);
        break;
    case EntryThirdRow::ToDate:
        lblToDate->setText(QString::fromUtf8(Entry->thirdLabel));
        placeField(lblToDate, edtToDate, row, 0);
        break;
    case EntryThirdRow::Payment:
        lblPayment->setText(QString::fromUtf8(Entry->thirdLabel));
        placeField(lblPayment, edtPayment, row, 0);
        break;
    }
    if (*Entry->addressLabel) {
        lblAddress->setText(QString::fromUtf8(Entry->addressLabel));
        placeField(lblAddress, edtAddress, row++, 1);
        placeField(lblMemo, edtMemo, row++, 0);
    } else if (Entry->allocation) {
        placeField(lblBillNum, edtBillNum, row++, 1);
        placeField(lblInvoice, edtInvoice, row, 0);
        lblMoney->setText(QString::fromUtf8(Entry->moneyLabel));
        placeField(lblMoney, edtMoney, row++, 1);
        placeField(lblMemo, edtMemo, row++, 0, 2);
    } else {
        // Skips the rest of row 2, so the third field stands alone there.
        ++row;
        placeField(lblMemo, edtMemo, row++, 0, 2);
    }
    for (QWidget* w : pnlBillTop->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(topLayout->indexOf(w) >= 0);
    bbSelect->setVisible(Entry->selectsOrder);
    pnlPOS->setVisible(Entry->pos);
    ui::applyAccessibleNames(this);
}

void TfrmBillEdit::LoadBill()
{
    // Cleared so that an order picked for the previous bill is not saved with this one.
    OrderID.clear();
    if (!Entry)
        return;
    // At the till, these header fields are preset by fillNewBill and cannot be edited.
    if (IsPOS)
        for (QWidget* edit : {static_cast<QWidget*>(edtBillDate), static_cast<QWidget*>(edtUserCode),
                              static_cast<QWidget*>(edtUnit), static_cast<QWidget*>(edtEmploye),
                              static_cast<QWidget*>(edtDepot)})
            edit->setEnabled(false);
    openBill();
    // Runs after openBill, because it reads the IDs of the header just opened.
    ShowHeaderNames();
    // Also after openBill, which sets CurBillID to 0 when the stored bill is gone.
    ApplyBillLock();
    // the cash received and the discount belong to the bill just typed, never
    // to the one shown now: a saved bill's lines hold its discount
    edtReceipt->clear();
    edtPosDime->clear();
    updatePosTotal();
}

// openBill calls this for a new bill only. The till's customer and warehouse come from the set's
// options, and CheckBill refuses a value of 0 or less.
void TfrmBillEdit::fillNewBill()
{
    if (!IsPOS)
        return;
    db::Connection& connection = frmData->ADOConnet;
    ADOSetMaster->fieldByName(QStringLiteral("UnitID")).setValue(TextToInt(GetSysIni(connection, QStringLiteral("POSUnitID"))));
    ADOSetMaster->fieldByName(QStringLiteral("DepotID")).setValue(TextToInt(GetSysIni(connection, QStringLiteral("POSDepotID"))));
    // the operator at the till (an employee) is the bill's employee
    ADOSetMaster->fieldByName(QStringLiteral("EmployeID")).setValue(CurUserID);
}

void TfrmBillEdit::ShowHeaderNames()
{
    // headerName gives an empty text when no ID is set, which clears the edit.
    edtUnit->setText(headerName("Unit", "UnitID"));
    edtEmploye->setText(headerName("Employe", "EmployeID"));
    edtDepot->setText(headerName("Depot", "DepotID"));
}

void TfrmBillEdit::ApplyBillLock()
{
    // Kinds saved as orders are never locked here. Their controls stay as they are because the
    // mode never changes.
    if (FindBillKind(CurMode)->savedAsOrder)
        return;
    const bool locked = CurBillID > 0 && isLockedType(LoadedType);
    bbIns->setEnabled(!locked);
    bbDel->setEnabled(!locked);
    bbOk->setEnabled(!locked);
    bbSelect->setEnabled(!locked);
    SetEditsReadOnly(pnlBillTop, locked);
    gridMain->setEnabled(!locked);
}

// Runs the checks in order and stops at the first failure: required header fields, header picks,
// till settings, discount and cash, then the lines. Allocation lines get their value check and the
// payment check; goods lines get the goods and bill-line checks.
bool TfrmBillEdit::CheckBill()
{
    // the required header fields, in order; disabled ones (point of sale) are preset
    const QStringList labels = {QStringLiteral("lblBillDate"), QStringLiteral("lblUserCode"), QStringLiteral("lblUnit"),
                                QStringLiteral("lblEmploye"), QStringLiteral("lblMoney"), QStringLiteral("lblDepot")};
    QStringList checkedLabels, checkedEdits;
    for (const QString& label : labels) {
        // Derives the edit's name from the label's name, for example "lblDepot" to "edtDepot"; a
        // label whose edit is missing or disabled is not checked.
        QString edit = label;
        edit.replace(0, 3, QStringLiteral("edt"));
        QWidget* control = findChild<QWidget*>(edit);
        if (control && control->isEnabled()) {
            checkedLabels << label;
            checkedEdits << edit;
        }
    }
    if (!CheckEditFields(1, this, checkedLabels, checkedEdits))
        return false;
    if (!checkHeaderPicks())
        return false;
    if (IsPOS) {
        // the retail customer and warehouse come from the account options
        const QString where = QStringLiteral("，请在 账套选项 → 零售单 中设置！");
        if (ADOSetMaster->fieldByName(QStringLiteral("UnitID")).asInteger() <= 0) {
            ShowInfo(QStringLiteral("没有设置零售单的客户") + where);
            return false;
        }
        if (ADOSetMaster->fieldByName(QStringLiteral("DepotID")).asInteger() <= 0) {
            ShowInfo(QStringLiteral("没有设置零售单的仓库") + where);
            return false;
        }
        if (const QString message = CheckPosDiscount(edtPosDime->text()); !message.isEmpty()) {
            ShowInfo(message);
            edtPosDime->setFocus();
            return false;
        }
        if (!takeField(edtReceipt))
            return false;
    }
    if (Entry->allocation) {
        // A line still being edited is posted, so the checks and the Total sum include it.
        if (ADOSetList->state() != db::DataSetState::Browse)
            ADOSetList->post();
        if (const QString message = CheckLineValues(*ADOSetList); !message.isEmpty()) {
            ShowInfo(message);
            return false;
        }
        // The payment typed in the header has to match the sum of the Total column over every
        // line.
        if (!PaymentMatchesLines(TextToFloat(edtMoney->text()), ColumnSum(*ADOSetList, QStringLiteral("Total")))) {
            ShowInfo(QStringLiteral("本次付款金额合计与付款金额不符！"));
            return false;
        }
        return true;
    }
    // an untouched new line is dropped like the grid drops it on leaving
    leaveLine();
    QString message = CheckLineGoods(*ADOSetList, false);
    // The goods check runs first. The line checks then need a price unless the option allows zero,
    // and stock that stays non-negative unless negative stock is allowed.
    if (message.isEmpty())
        message = CheckBillLines(*ADOSetList, {Entry->priceRequired && !PriceCanBeZero,
                                               !MinusStockAllowed,
                                               CurrentLoginContext(frmData->ADOConnet).costing,
                                               BillStockIssue(CurMode, *ADOSetMaster, true, QString())});
    if (!message.isEmpty()) {
        ShowInfo(message);
        return false;
    }
    return true;
}

qint64 TfrmBillEdit::PostBill(int Type)
{
    // the till stores what it charges, posted or draft: the discount goes into the lines
    const std::vector<PosLineAmount> typed =
        IsPOS ? ApplyPosDiscount(*ADOSetList, edtPosDime->text()) : std::vector<PosLineAmount>();
    // Saved with the picked order, if any; a result of 0 or less means the save failed.
    const qint64 saved = saveBill(Type, true, QString(), OrderID);
    if (saved <= 0)
        RestorePosLines(*ADOSetList, typed);  // the bill stays on screen as typed
    return saved;
}

bool TfrmBillEdit::takeField(QWidget* field)
{
    // cash received that is no amount is refused as a discount is
    if (field == edtReceipt) {
        if (const QString message = CheckPosReceipt(edtReceipt->text()); !message.isEmpty()) {
            ShowInfo(message);
            edtReceipt->setFocus();
            return false;
        }
        return true;
    }
    return TfrmBaseBillEdit::takeField(field);
}

void TfrmBillEdit::bbOkClick()
{
    if (!Entry || !CheckBill())
        return;
    // Kinds saved as orders save as an order without asking; all others ask, and 0 means the user
    // cancelled.
    int type = kBillOrder;
    if (!FindBillKind(CurMode)->savedAsOrder) {
        type = AskPostOrDraft();
        if (type == 0)
            return;
    }
    // a failed save keeps the bill on screen as it was typed
    if (PostBill(type) > 0)
        showNewBill();
}

// These overrides let the base class check, save and reload when stepping between bills. Headers
// are queried with ID 0, and the lines of CurBillID also report the table they write to.
bool TfrmBillEdit::checkShownBill() { return Entry && CheckBill(); }
qint64 TfrmBillEdit::saveShownBill(int type) { return PostBill(type); }
void TfrmBillEdit::reloadBill() { LoadBill(); }
QString TfrmBillEdit::headersSql() const { return BuildBillSQL(1, CurMode, 0); }
QString TfrmBillEdit::linesSql(QString* table) const { return BuildBillSQL(2, CurMode, CurBillID, table); }

bool TfrmBillEdit::MustSaveBeforePrint()
{
    // Applies only when the option is on and the header is still being inserted, that is, not yet
    // stored.
    if (SaveBeforePrint && ADOSetMaster->state() == db::DataSetState::Insert) {
        ShowInfo(QStringLiteral("你在账套选项里设置有[开单据时必需保存后再能打印单据]，\r请您先保存单据！"));
        return true;
    }
    return false;
}

void TfrmBillEdit::edtUnitButtonClick()
{
    // pickHeader gives 0 when nothing was chosen or the edit is locked; a chosen customer fills
    // the lines with its open bills.
    if (const int unit = pickHeader(edtUnit, Entry->unitPicker, "UnitID", "Unit"))
        LoadOpenBills(unit, CurMode);
}

void TfrmBillEdit::edtEmployeButtonClick() { pickHeader(edtEmploye, 43, "EmployeID", "Employe"); }
void TfrmBillEdit::edtDepotButtonClick() { pickHeader(edtDepot, 45, "DepotID", "Depot"); }

void TfrmBillEdit::edtPaymentButtonClick()
{
    // A read-only payment edit opens no picker.
    if (edtPayment->lineEdit()->isReadOnly())
        return;
    QString result;
    OpenBaseInfo(18, 1, edtPayment->text(), 0, 0, QString(), result);
    // An empty result keeps the current payment; otherwise the picked text itself is stored in
    // MoneyMode.
    if (result.isEmpty())
        return;
    ADOSetMaster->fieldByName(QStringLiteral("MoneyMode")).setValue(result);
    edtPayment->setText(result);
}

void TfrmBillEdit::calcCurrentLine()
{
    // Only goods-line modes compute a line's Total.
    if (Entry && Entry->wareButtons)
        SetLineValue(*ADOSetList, ExistLineCalc::Total);
}

void TfrmBillEdit::updatePosTotal()
{
    // Setting the text starts the chain from amount due to change.
    if (IsPOS)
        edtPosAll1->setText(PosTotalText(*ADOSetList));
}

void TfrmBillEdit::edtPosAll1Change() { edtPosDimeChange(); }

void TfrmBillEdit::edtPosDimeChange()
{
    // With no discount, the amount due equals the total; otherwise it is rounded to four decimals.
    if (edtPosDime->text().trimmed().isEmpty())
        edtPosAll2->setText(edtPosAll1->text());
    else
        edtPosAll2->setText(RoundFloat(QStringLiteral("0.0000"),
                                       PosAmountDue(TextToFloat(edtPosAll1->text()), edtPosDime->text())));
}

// The change follows the cash received and the amount due (a discount or a
// line changed after the cash was typed); nothing received, or cash that is
// no amount, no change.
void TfrmBillEdit::edtReceiptChange()
{
    if (edtReceipt->text().trimmed().isEmpty() || !CheckPosReceipt(edtReceipt->text()).isEmpty()) {
        edtGive->clear();
        return;
    }
    edtGive->setText(RoundFloat(QStringLiteral("0.0000"),
                                PosChange(PosTypedNumber(edtReceipt->text()), TextToFloat(edtPosAll2->text()))));
}

void TfrmBillEdit::bbSelectClick()
{
    // A mode with no order list keeps no order.
    if (!Entry || !Entry->orderListCode) {
        OrderID.clear();
        return;
    }
    QString result;
    OpenBill(Entry->orderListCode, 1, false, result);
    // OrderID is kept as returned; the order is loaded only for a positive ID.
    OrderID = result;
    if (TextToInt(OrderID) > 0)
        LoadOrder(TextToInt(OrderID));
}

// Returns 1 on every path. The order's header fields are copied even when it has no lines.
int TfrmBillEdit::LoadOrder(qint64 orderId)
{
    db::DataSet order(frmData->ADOConnet);
    order.setLockType(db::LockType::ReadOnly);
    order.open(QStringLiteral(" SELECT * FROM BillIndex B where b.ID=") + QString::number(orderId));
    if (order.isEmpty())
        return 1;
    if (ADOSetMaster->state() == db::DataSetState::Browse)
        ADOSetMaster->edit();
    for (const char* field : {"UnitID", "EmployeID", "ToDate", "Address", "Memo"})
        ADOSetMaster->fieldByName(QLatin1String(field)).setValue(order.fieldByName(QLatin1String(field)).value());
    ShowHeaderNames();
    const int orderMode = int(order.fieldByName(QStringLiteral("Mode")).asInteger());
    db::DataSet lines(frmData->ADOConnet);
    lines.setLockType(db::LockType::ReadOnly);
    // The order's lines are read with the order's own mode.
    lines.open(BuildBillSQL(2, orderMode, orderId));
    if (lines.isEmpty())
        return 1;
    // the untouched new line gives way to the order's lines
    if (ADOSetList->state() == db::DataSetState::Insert && !ADOSetList->isModified())
        ADOSetList->cancel();
    else if (ADOSetList->state() != db::DataSetState::Browse)
        ADOSetList->post();
    const QStringList copied = {QStringLiteral("WareID"), QStringLiteral("WareCode"), QStringLiteral("WareName"),
                                QStringLiteral("WareUnit"), QStringLiteral("Model"), QStringLiteral("Spec"),
                                QStringLiteral("Area"), QStringLiteral("Number"), QStringLiteral("Price"),
                                QStringLiteral("Total"), QStringLiteral("Memo")};
    for (lines.first(); !lines.eof(); lines.next()) {
        appendLine();
        // Each copied line records the order and mode it came from.
        ADOSetList->fieldByName(QStringLiteral("IndexID")).setValue(orderId);
        ADOSetList->fieldByName(QStringLiteral("Mode")).setValue(orderMode);
        for (const QString& field : copied)
            if (db::Field* target = ADOSetList->findField(field))
                target->setValue(lines.fieldByName(field).value());
        // the line is costed as a pick of its ware would cost it
        setLineCost(CopiedLineCost(frmData->ADOConnet, CurMode, int(lines.fieldByName(QStringLiteral("WareID")).asInteger()),
                                   int(ADOSetMaster->fieldByName(QStringLiteral("DepotID")).asInteger()),
                                   CurrentLoginContext(frmData->ADOConnet).costing));
        ADOSetList->post();
    }
    return 1;
}

void TfrmBillEdit::LoadOpenBills(int UnitID, int Mode)
{
    // An empty statement or no open bills leaves the current lines as they are.
    const QString sql = OpenBillsSQL(UnitID, Mode);
    if (sql.isEmpty())
        return;
    db::DataSet open(frmData->ADOConnet);
    open.setLockType(db::LockType::ReadOnly);
    open.open(sql);
    if (open.isEmpty())
        return;
    // A pending edit is dropped, then every line is deleted, so the list holds only the customer's
    // open bills.
    if (ADOSetList->state() != db::DataSetState::Browse)
        ADOSetList->cancel();
    while (!ADOSetList->isEmpty()) {
        ADOSetList->first();
        ADOSetList->deleteRecord();
    }
    for (open.first(); !open.eof(); open.next()) {
        appendLine();
        // One allocation line per open bill: OtherID is that bill's ID, followed by its number,
        // date and amounts.
        ADOSetList->fieldByName(QStringLiteral("OtherID")).setValue(open.fieldByName(QStringLiteral("ID")).value());
        ADOSetList->fieldByName(QStringLiteral("UserCode")).setValue(open.fieldByName(QStringLiteral("UserCode")).value());
        ADOSetList->fieldByName(QStringLiteral("Date")).setValue(open.fieldByName(QStringLiteral("BillDate")).value());
        const AllocationAmounts amounts = OpenBillAmounts(open.fieldByName(QStringLiteral("AllTotal")).asFloat(),
                                                          open.fieldByName(QStringLiteral("YFTotal")).asFloat());
        ADOSetList->fieldByName(QStringLiteral("Number")).setValue(amounts.total);
        ADOSetList->fieldByName(QStringLiteral("ToNumber")).setValue(amounts.paid);
        ADOSetList->fieldByName(QStringLiteral("UnNumber")).setValue(amounts.open);
        ADOSetList->post();
    }
    // The first line becomes the current one.
    ADOSetList->first();
}

void ShowBillEdit(int Mode, qint64 BillID, QString& Result)
{
    // Result is only cleared here. Mode 0 or no data module opens nothing.
    Result.clear();
    if (Mode == 0 || !frmData)
        return;
    // The layout setup of the mode is prepared before the form builds its grid from it.
    InitBillSetup(Mode);
    TfrmBillEdit form(Mode, BillID);
    form.InitBillEdit();
    form.SetupBillHeader();
    // SetupBillHeader has already reported the missing entry, so the form closes without being
    // shown.
    if (!form.Entry)
        return;
    form.LoadBill();
    ui::runModal(&form);
}
