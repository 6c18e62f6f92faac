/*
 * Builds and runs the account-set settings dialog, covering company data bound to the
 * CoAccountInfo row, options, start-up alerts, the bill-number format and the retail bill's
 * customer and warehouse. ShowAccountInfo checks right 362, locks the option controls once the set
 * is started, then calls LoadOptions to fill the controls from the stored settings and open the
 * company row. bbOkClick writes every setting and the company row in one transaction and sets
 * Result, which ShowAccountInfo returns. Cancel discards unsaved edits of the company row.
 */
#include "frame/login/account_info_form.h"

#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/base/dispatch.h"
#include "frame/base/expression_form.h"
#include "frame/base/forwarders.h"
#include "frame/core/login_state.h"
#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "frame/core/user_limit.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/tab_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Pairs each bill kind's caption with its mode, which is stored as the combo item's data and read
// back by ChosenBillMode.
struct BillKind {
    const char* name;
    int mode;
};
const BillKind kBillKinds[] = {
    {"进货订单", 101}, {"进货单", 102},   {"进货付款单", 103}, {"进货退货单", 104}, {"销售订单", 111},
    {"销售单", 112},   {"销售收款单", 113}, {"现款销售单", 114}, {"销售退货单", 115}, {"零售单(POS)", 116},
    {"领料单", 121},   {"退料单", 122},   {"报损单", 123},     {"报溢单", 124},     {"赠送单", 125},
    {"获赠单", 126},   {"产品进仓", 127}, {"库存盘点", 128},   {"存货调价", 129},   {"仓库调拨", 130},
    {"变价调拨", 131}, {"组装拆卸", 132}, {"库存变动", 133},   {"其它费用单", 140}, {"其它收入单", 141},
    {"银行存取款", 142},
};

// Same order as the option boxes in LoadOptions, because index i pairs a key with its box; both
// lists must change together.
const char* const kOptionKeys[] = {"OperateLog", "BillSavePrint", "UseTwoUnit", "ReportGroup", "BillPriceCan0",
                                   "CanMinusWare"};
// The alert keys follow the same order as cbxStock, cbxAR and cbxAP.
const char* const kAlertKeys[] = {"StockAnnunct", "ARAnnunct", "APAnnunct"};

// The settings store true as "-1" and false as "0".
QString boolText(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

QWidget* page(QTabWidget* tabs, const QString& caption)
{
    auto* widget = new QWidget(tabs);
    // The grid is created with the widget as its parent, so gridOf can find it later through
    // layout().
    new QGridLayout(widget);
    tabs->addTab(widget, caption);
    return widget;
}

// Valid only for pages built by page(), whose layout is a QGridLayout.
QGridLayout* gridOf(QWidget* page) { return static_cast<QGridLayout*>(page->layout()); }

// A labelled control at a row of a page.
template <typename Control>
Control* labelled(QWidget* on, int row, const QString& caption, const char* name, Control* control)
{
    control->setObjectName(QLatin1String(name));
    auto* label = new QLabel(caption, on);
    ui::bindLabel(label, control);
    gridOf(on)->addWidget(label, row, 0);
    gridOf(on)->addWidget(control, row, 1);
    return control;
}

QCheckBox* check(QWidget* on, int row, const QString& caption, const char* name)
{
    auto* box = new QCheckBox(caption, on);
    box->setObjectName(QLatin1String(name));
    // The box spans both columns because it has no separate label.
    gridOf(on)->addWidget(box, row, 0, 1, 2);
    return box;
}

// Shows the name of a master record by its ID.
void showName(ui::ButtonEdit* edit, const char* table, int id)
{
    edit->setText(GetNameByID(QLatin1String(table), QString::number(id), QStringLiteral("Name")));
}

// Picks a master record from its list, searched by the edit's text; a choice
// is kept in id and its name shown.
void pickInto(ui::ButtonEdit* edit, int code, const char* table, int& id)
{
    QString chosen;
    OpenBaseInfo(code, 1, edit->text(), 0, 0, QString(), chosen);
    // A result that converts to 0 or below, such as "0" for 全部, keeps the previous ID and name.
    const int picked = TextToInt(chosen);
    if (picked <= 0)
        return;
    id = picked;
    showName(edit, table, id);
}

}  // namespace

TfrmAccountInfo::TfrmAccountInfo(QWidget* parent) : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmAccountInfo"));
    setWindowTitle(QStringLiteral("账套信息"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Every tab in sight: the window is never narrower than its tabs, whatever
    // padding the skin gives them.
    PageControl->tabBar()->setUsesScrollButtons(false);
    PageControl->tabBar()->setElideMode(Qt::ElideNone);

    // The data set runs on the account connection and is owned by the form; dsSource binds the
    // company edits to it.
    DataSet = std::make_unique<db::DataSet>(frmData->ADOConnet);
    dsSource = new ui::DataSetSource(DataSet.get(), this);
    QWidget* company = page(PageControl, QStringLiteral("账套信息"));
    const struct {
        const char* caption;
        const char* field;
    } companyFields[] = {{"企业名称：", "Name"},   {"电话：", "Phone"},       {"法人代表：", "LinkMan"},
                         {"邮编：", "PostalCode"}, {"传真：", "PhoneFax"},    {"地址：", "Address"},
                         {"开户银行：", "Banking"}, {"银行帐号：", "Accounts"}, {"电子邮件：", "EMail"},
                         {"网址：", "WWW"}};
    int row = 0;
    for (const auto& f : companyFields) {
        auto* edit = new ui::DbLineEdit(company);
        edit->bind(dsSource, QString::fromLatin1(f.field));
        // Each edit is named "edt" plus its field, e.g. edtPhone for Phone.
        labelled(company, row++, QString::fromUtf8(f.caption), (QByteArray("edt") + f.field).constData(), edit);
    }
    auto* memo = new ui::DbMemo(company);
    memo->bind(dsSource, QStringLiteral("Memo"));
    labelled(company, row, QStringLiteral("备注："), "edtMemo", memo);

    QWidget* options = page(PageControl, QStringLiteral("账套配置"));
    edtOutOrder = labelled(options, 0, QStringLiteral("商品出库顺序："), "edtOutOrder", new QComboBox(options));
    // The item index is the stored OutOrder value, so this order must match the stored numbers:
    // index 1 is saved as "1".
    edtOutOrder->addItems({QStringLiteral("移动平均法"), QStringLiteral("先进先出法"), QStringLiteral("后进先出法"),
                           QStringLiteral("手工指定法")});
    cbxLog = check(options, 1, QStringLiteral("启用操作日志记录功能"), "cbxLog");
    cbxPrintSave = check(options, 2, QStringLiteral("单据必需保存再能打印"), "cbxPrintSave");
    cbxTwoUnit = check(options, 3, QStringLiteral("使用商品辅助单位(双单位)"), "cbxTwoUnit");
    cbxRepGroup = check(options, 4, QStringLiteral("明细报表使用分组功能"), "cbxRepGroup");
    cbxPriceCan0 = check(options, 5, QStringLiteral("录单时商品单价可以为零"), "cbxPriceCan0");
    cbxMinusWare = check(options, 6, QStringLiteral("允许产生负库存商品"), "cbxMinusWare");

    QWidget* alerts = page(PageControl, QStringLiteral("启动报警"));
    cbxStock = check(alerts, 0, QStringLiteral("使用库存报警"), "cbxStock");
    cbxAR = check(alerts, 1, QStringLiteral("使用应收款报警"), "cbxAR");
    cbxAP = check(alerts, 2, QStringLiteral("使用应付款报警"), "cbxAP");

    QWidget* numbers = page(PageControl, QStringLiteral("单据编号"));
    pkBillName = labelled(numbers, 0, QStringLiteral("单据类型："), "pkBillName", new QComboBox(numbers));
    for (const BillKind& kind : kBillKinds)
        pkBillName->addItem(QStringLiteral("  ") + QString::fromUtf8(kind.name), kind.mode);
    // SpeedButton2 sits beside the bill kind and resets that kind's counter.
    SpeedButton2 = dialogButton(numbers, QStringLiteral("重设起始序号"), "SpeedButton2");
    gridOf(numbers)->addWidget(SpeedButton2, 0, 2);
    edtBillSerialSp = labelled(numbers, 1, QStringLiteral("分割符："), "edtBillSerialSp", new QLineEdit(numbers));
    edtBillSerialNum = labelled(numbers, 2, QStringLiteral("自增序号："), "edtBillSerialNum", new QLineEdit(numbers));
    edtBillSerialUser = labelled(numbers, 3, QStringLiteral("自定义："), "edtBillSerialUser", new QLineEdit(numbers));
    edtBillSerialExp = labelled(numbers, 4, QStringLiteral("编号格式："), "edtBillSerialExp", new ui::ButtonEdit(numbers));
    SpeedButton1 = dialogButton(numbers, QStringLiteral("默认格式"), "SpeedButton1");
    gridOf(numbers)->addWidget(SpeedButton1, 4, 2);
    // lblBillAutoDemo shows a sample number built from the current numbering fields.
    lblBillAutoDemo = new QLabel(numbers);
    lblBillAutoDemo->setObjectName(QStringLiteral("lblBillAutoDemo"));
    gridOf(numbers)->addWidget(lblBillAutoDemo, 5, 1);

    QWidget* retail = page(PageControl, QStringLiteral("零售单"));
    edtUnit = labelled(retail, 0, QStringLiteral("客  户："), "edtUnit", new ui::ButtonEdit(retail));
    edtDepot = labelled(retail, 1, QStringLiteral("仓  库："), "edtDepot", new ui::ButtonEdit(retail));
    // The inner line edits take the accessible names of their button edits.
    for (ui::ButtonEdit* edit : {edtBillSerialExp, edtUnit, edtDepot})
        edit->lineEdit()->setAccessibleName(edit->accessibleName());
    // The customer and warehouse change only through the pick buttons, which keep UnitID and
    // DepotID in step with the names shown.
    edtUnit->lineEdit()->setReadOnly(true);
    edtDepot->lineEdit()->setReadOnly(true);

    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmAccountInfo::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmAccountInfo::bbNoClick);
    connect(edtUnit, &ui::ButtonEdit::buttonClicked, this, ui::guardedSlot(this, &TfrmAccountInfo::edtUnitButtonClick));
    connect(edtDepot, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmAccountInfo::edtDepotButtonClick));
    connect(edtBillSerialExp, &ui::ButtonEdit::buttonClicked, this,
            ui::guardedSlot(this, &TfrmAccountInfo::edtBillSerialExpButtonClick));
    // The sample is redrawn on edits of the format field only; the separator, counter and custom
    // edits are not connected.
    connect(edtBillSerialExp, &ui::ButtonEdit::textEdited, this, &TfrmAccountInfo::edtBillSerialExpChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmAccountInfo::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmAccountInfo::SpeedButton2Click));
}

TfrmAccountInfo::~TfrmAccountInfo() = default;

QList<QWidget*> TfrmAccountInfo::LockedControls() const
{
    // These options are disabled once the account set is started; the alert and numbering settings
    // stay editable.
    return {edtOutOrder, cbxLog, cbxPrintSave, cbxTwoUnit, cbxRepGroup, cbxPriceCan0, cbxMinusWare};
}

int TfrmAccountInfo::ChosenBillMode() const
{
    // Returns -1 when no bill kind is selected, else the mode, e.g. 112 for the sales bill at
    // index 5.
    return pkBillName->currentIndex() < 0 ? -1 : pkBillName->currentData().toInt();
}

void TfrmAccountInfo::LoadOptions()
{
    db::Connection& account = frmData->ADOConnet;
    auto setting = [&](const char* key) { return GetSysIni(account, QString::fromLatin1(key)); };
    // Result starts false, so closing the dialog any way other than OK reports no change.
    Result = false;
    pkBillName->setCurrentIndex(0);
    PageControl->setCurrentIndex(0);
    // The stored order is capped at the last of the four methods; for example, "7" selects index
    // 3.
    edtOutOrder->setCurrentIndex(std::min(TextToInt(setting("OutOrder")), 3));
    const QList<QCheckBox*> optionBoxes = {cbxLog, cbxPrintSave, cbxTwoUnit, cbxRepGroup, cbxPriceCan0, cbxMinusWare};
    for (int i = 0; i < optionBoxes.size(); ++i)
        optionBoxes[i]->setChecked(TextToBool(setting(kOptionKeys[i])));
    const QList<QCheckBox*> alertBoxes = {cbxStock, cbxAR, cbxAP};
    for (int i = 0; i < alertBoxes.size(); ++i)
        alertBoxes[i]->setChecked(TextToBool(setting(kAlertKeys[i])));
    edtBillSerialSp->setText(setting("BillSerialSp"));
    edtBillSerialNum->setText(setting("BillSerialNum"));
    edtBillSerialUser->setText(setting("BillSerialUser"));
    edtBillSerialExp->setText(setting("BillSerialExp"));
    // An ID of 0 or below leaves its name edit as it is.
    UnitID = TextToInt(setting("POSUnitID"));
    DepotID = TextToInt(setting("POSDepotID"));
    if (UnitID > 0)
        showName(edtUnit, "Unit", UnitID);
    if (DepotID > 0)
        showName(edtDepot, "Depot", DepotID);
    // A set without company data gets its row when the dialog is saved.
    if (OpenQuery(*DataSet, QStringLiteral("SELECT * FROM CoAccountInfo")) && DataSet->isEmpty())
        DataSet->append();
    // Draws the number sample for the first bill kind using the loaded format.
    edtBillSerialExpChange();
}

void TfrmAccountInfo::FormShow()
{
    TfrmEditForm::FormShow();
    // The start-up alerts are not set here: their page is out of reach.
    ui::setTabShown(PageControl, 2, false);
}

void TfrmAccountInfo::bbOkClick()
{
    db::Connection& account = frmData->ADOConnet;
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("OutOrder"), QString::number(edtOutOrder->currentIndex())},
        {QStringLiteral("OperateLog"), boolText(cbxLog->isChecked())},
        {QStringLiteral("BillSavePrint"), boolText(cbxPrintSave->isChecked())},
        {QStringLiteral("UseTwoUnit"), boolText(cbxTwoUnit->isChecked())},
        {QStringLiteral("ReportGroup"), boolText(cbxRepGroup->isChecked())},
        {QStringLiteral("BillPriceCan0"), boolText(cbxPriceCan0->isChecked())},
        {QStringLiteral("CanMinusWare"), boolText(cbxMinusWare->isChecked())},
        {QStringLiteral("StockAnnunct"), boolText(cbxStock->isChecked())},
        {QStringLiteral("ARAnnunct"), boolText(cbxAR->isChecked())},
        {QStringLiteral("APAnnunct"), boolText(cbxAP->isChecked())},
        {QStringLiteral("BillSerialSp"), edtBillSerialSp->text()},
        {QStringLiteral("BillSerialNum"), edtBillSerialNum->text()},
        {QStringLiteral("BillSerialUser"), edtBillSerialUser->text()},
        {QStringLiteral("BillSerialExp"), edtBillSerialExp->text()},
        {QStringLiteral("POSUnitID"), QString::number(UnitID)},
        {QStringLiteral("POSDepotID"), QString::number(DepotID)},
    };
    // The settings and the company row are written under one transaction, which is committed only
    // after both are written.
    db::Transaction transaction(account);
    // The alert keys are written back with their loaded values, since their page is hidden.
    for (const auto& [key, value] : values)
        SetSysIni(account, key, value);
    // The company row is saved only when the query opened it.
    if (DataSet->isOpen())
        SaveDataSet(*DataSet, false);
    transaction.commit();
    // TwoUnitMode follows the saved option immediately.
    TwoUnitMode = cbxTwoUnit->isChecked();
    Result = true;
    accept();
}

void TfrmAccountInfo::bbNoClick()
{
    // An appended or edited company row is cancelled so it is not left pending on the data set.
    if (DataSet->isOpen() && DataSet->state() != db::DataSetState::Browse)
        DataSet->cancel();
    reject();
}

// 41 is a complex list kind, so OpenBaseInfo returns the chosen customer's ID; 45 does the same
// for the warehouse.
void TfrmAccountInfo::edtUnitButtonClick() { pickInto(edtUnit, 41, "Unit", UnitID); }

void TfrmAccountInfo::edtDepotButtonClick() { pickInto(edtDepot, 45, "Depot", DepotID); }

void TfrmAccountInfo::edtBillSerialExpButtonClick()
{
    // The formula editor is offered the listed parts separated by carriage returns; an empty
    // result leaves the format as it is.
    const QString formula = EditFormula(QStringLiteral("单据简拼\r年\r月\r日\r自增序号\r自定义\r分割符"),
                                        edtBillSerialExp->text(), 1);
    if (!formula.isEmpty()) {
        edtBillSerialExp->setText(formula);
        edtBillSerialExpChange();
    }
}

void TfrmAccountInfo::edtBillSerialExpChange()
{
    // Without a registered sample function, the label is cleared.
    const auto& sample = ForwarderHooks().BillNumberSample;
    lblBillAutoDemo->setText(sample ? sample(ChosenBillMode(), edtBillSerialSp->text(), edtBillSerialNum->text(),
                                             edtBillSerialUser->text(), edtBillSerialExp->text())
                                    : QString());
}

void TfrmAccountInfo::SpeedButton1Click()
{
    // Restores the default format and redraws the sample.
    edtBillSerialExp->setText(QStringLiteral("单据简拼+年+月+日+自增序号"));
    edtBillSerialExpChange();
}

void TfrmAccountInfo::SpeedButton2Click()
{
    if (ShowMsg(QStringLiteral("重设单据起始序号，会使单据的编号恢复到以上自增序号的值！\r是否重设？"),
                QStringLiteral("提示"), ui::msg::OkCancel)
        == ui::msg::IdOk)
        ExecSQL(QStringLiteral("DELETE FROM SysDef WHERE Mode=") + QString::number(ChosenBillMode()));
}

bool ShowAccountInfo()
{
    // Right 362 governs the dialog; when it is refused, nothing is built and false is returned.
    if (!CheckUserLimit(362)) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此功能！"));
        return false;
    }
    TfrmAccountInfo form;
    // AccountStarted is read once, when the dialog opens, to lock or unlock the option controls.
    for (QWidget* control : form.LockedControls())
        control->setEnabled(!AccountStarted);
    form.LoadOptions();
    ui::runModal(&form);
    // True only when OK saved the settings.
    return form.Result;
}
