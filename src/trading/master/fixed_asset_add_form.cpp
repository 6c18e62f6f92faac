/*
 * Shows the fixed-asset card editor: card fields on one page and an equipment grid on a second
 * page. The equipment grid is held in ADOsetPlus with batch locking, so rows are only written when
 * the card is saved. Editing a value field calls SyncValues and, for entry-side fields,
 * UpdateDepreciation, which fills the read-only monthly rate and amount. WriteComputed saves the
 * card and its equipment in one transaction, giving each equipment row the card's ID. If that
 * fails, showStoredCard restores the stored state before the error goes on.
 */
#include "trading/master/fixed_asset_add_form.h"

#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "frame/base/dispatch.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "trading/core/fixed_assets.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace {
// The combo text that switches the life fields to workload labels and shows the unit field.
const QString kWorkload = QStringLiteral("工作量法");
}

TfrmBase2InfoFixAdd::TfrmBase2InfoFixAdd(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoFixAdd"));
    setWindowTitle(QStringLiteral("固定资产增加"));
    DerivePinYin = false;
    QWidget* basic = addPage(QStringLiteral("基本信息"));
    lineEdit(basic, 0, 0, "lblUserCode", QStringLiteral("资产编号："), "edtUserCode", QStringLiteral("UserCode"));
    edtName = lineEdit(basic, 0, 1, "lblName", QStringLiteral("资产名称："), "edtName", QStringLiteral("Name"));
    picker(basic, 1, 0, "lblClass", QStringLiteral("资产类别："), "edtClass", QStringLiteral("Sort"), 31,
           PickKeys::Button);
    lineEdit(basic, 1, 1, "lblSpec", QStringLiteral("规格型号："), "dxDBEdit1", QStringLiteral("Spec"));
    picker(basic, 2, 0, "lblDept", QStringLiteral("所属部门："), "edtDept", QStringLiteral("Dept"), 12,
           PickKeys::Button);
    picker(basic, 2, 1, "lblAddMode", QStringLiteral("增减方式："), "edtAddMode", QStringLiteral("AddMode"), 32,
           PickKeys::Button);
    picker(basic, 3, 0, "lblUse", QStringLiteral("使用状况："), "edtUse", QStringLiteral("UseStatus"), 33,
           PickKeys::Button);
    auto* born = lineEdit(basic, 3, 1, "lblBornValue", QStringLiteral("入帐原值："), "edtBornValue",
                          QStringLiteral("BornValue"));
    auto* allAbate = lineEdit(basic, 4, 0, "lblAllAbate", QStringLiteral("累计折旧："), "edtAllAbate",
                              QStringLiteral("AllAbate"));
    auto* net = lineEdit(basic, 4, 1, "lblNetValue", QStringLiteral("净值："), "edtNetValue", QStringLiteral("NetValue"));
    lineEdit(basic, 5, 0, "lblAddress", QStringLiteral("存放位置："), "dxDBEdit5", QStringLiteral("Address"));
    dateEdit(basic, 5, 1, "lblInDate", QStringLiteral("入帐日期："), "dxDBDateEdit1", QStringLiteral("InDate"));
    auto* futuP = lineEdit(basic, 6, 0, "lblFutuPvalue", QStringLiteral("预计净残值率(%)："), "edtFutuPvalue",
                           QStringLiteral("FutuPvalue"));
    auto* futu = lineEdit(basic, 6, 1, "lblFutuValue", QStringLiteral("预计净残值："), "edtFutuValue",
                          QStringLiteral("FutuValue"));
    edtUseMonth = lineEdit(basic, 7, 0, "lblUseMonth", QStringLiteral("预计使用月份:"), "edtUseMonth",
                           QStringLiteral("UseMonth"));
    auto* countMonth = lineEdit(basic, 7, 1, "lblCountMonth", QStringLiteral("已计提月份:"), "edtCountMonth",
                                QStringLiteral("CountMonth"));
    edtUnit = lineEdit(basic, 8, 0, "lblUnit", QStringLiteral("工作量单位："), "edtUnit", QStringLiteral("Unit"));
    auto* rate = lineEdit(basic, 8, 1, "lblMAbateMod", QStringLiteral("月折旧率(%)："), "edtMAbateMod",
                          QStringLiteral("MAbateMod"));
    auto* amount = lineEdit(basic, 9, 0, "lblMAbateValue", QStringLiteral("月折旧额："), "edtMAbateValue",
                            QStringLiteral("MAbateValue"));
    // Rate and amount are only ever written by UpdateDepreciation.
    rate->setReadOnly(true);
    amount->setReadOnly(true);
    m_subject = new ui::DbButtonEdit(basic);
    m_subject->setObjectName(QStringLiteral("edtSubject"));
    m_subject->bind(daBase2Info, QStringLiteral("Subject"));
    place(basic, 9, 1, "lblSubject", QStringLiteral("对应折旧科目："), m_subject);
    m_subject->lineEdit()->setAccessibleName(m_subject->accessibleName());
    // The button opens a pick list. Only a real ID fills SubjectID and the subject name.
    connect(m_subject, &ui::ButtonEdit::buttonClicked, this, [this] { ui::runGuarded([this] { pickSubject(); }); });
    edtAbateMode = comboBox(basic, 10, 0, "lblAbateMode", QStringLiteral("折旧方法："), "edtAbateMode",
                            QStringLiteral("AbateMode"), DepreciationMethods());
    lblUseMonth = findChild<QLabel*>(QStringLiteral("lblUseMonth"));
    lblCountMonth = findChild<QLabel*>(QStringLiteral("lblCountMonth"));
    lblUnit = findChild<QLabel*>(QStringLiteral("lblUnit"));

    // Leaving a value: the values from its side, then (entry side) the depreciation.
    for (QLineEdit* e : {static_cast<QLineEdit*>(born), static_cast<QLineEdit*>(allAbate),
                         static_cast<QLineEdit*>(futuP)})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            SyncValues('P');
            UpdateDepreciation();
        });
    // Net value and salvage value sync with side 'I' only; depreciation is not recomputed here.
    for (QLineEdit* e : {static_cast<QLineEdit*>(net), static_cast<QLineEdit*>(futu)})
        connect(e, &QLineEdit::editingFinished, this, [this] { SyncValues('I'); });
    connect(edtUseMonth, &QLineEdit::editingFinished, this, [this] {
        // Warns when LifeNotWholeYears reports a problem for this method and life. The value is
        // kept either way.
        if (LifeNotWholeYears(method(), edtUseMonth->text()))
            ShowInfo(QString::fromUtf8(kLifeNotWholeYearsMessage));
        UpdateDepreciation();
    });
    connect(countMonth, &QLineEdit::editingFinished, this, [this] { UpdateDepreciation(); });
    connect(edtAbateMode, &QComboBox::currentTextChanged, this, [this] { AbateModeChange(); });

    QWidget* other = PageControl->widget(PageControl->addTab(new QWidget(PageControl), QStringLiteral("其它信息")));
    ADOsetPlus = new db::DataSet(DataSet->connection(), this);
    // Batch locking keeps equipment edits in memory until SaveDataSet writes them in
    // WriteComputed.
    ADOsetPlus->setLockType(db::LockType::Batch);
    m_plusSource = new ui::DataSetSource(ADOsetPlus, this);
    gridPlus = new ui::DataGrid(other);
    gridPlus->setObjectName(QStringLiteral("gridPlus"));
    gridPlus->setAccessibleName(QStringLiteral("其它信息"));
    gridPlus->setSource(m_plusSource);
    auto* otherLayout = new QGridLayout(other);
    otherLayout->addWidget(gridPlus, 0, 0);
    SetGridColumns(gridPlus, QStringLiteral("    Name,    Spec,    Unit,number,Money, UseDate,Memo"),
                   QStringLiteral("设备名称,规格型号,计量单位,  数量, 金额,使用日期,备注"),
                   QStringLiteral("90,70,70,70,70,70,100"));

    require("lblName", "edtName");
    require("lblClass", "edtClass");
    require("lblAddMode", "edtAddMode");
    require("lblBornValue", "edtBornValue");
    require("lblAllAbate", "edtAllAbate");
    require("lblSubject", "edtSubject");
    require("lblAbateMode", "edtAbateMode");

    // Equipment is loaded before AbateModeChange, which needs the labels found above to exist.
    loadEquipment();
    AbateModeChange();
}

QString TfrmBase2InfoFixAdd::method() const { return TrimBlanks(edtAbateMode->currentText()); }

void TfrmBase2InfoFixAdd::SyncValues(char Side)
{
    auto number = [this](const char* field) { return fieldValue(QString::fromLatin1(field)).toDouble(); };
    // Empty or non-numeric fields read as 0.
    FixedAssetValues v{number("BornValue"), number("AllAbate"), number("NetValue"), number("FutuPvalue"),
                       number("FutuValue")};
    SyncFixedAssetValues(Side, v);
    setField(QStringLiteral("BornValue"), v.bornValue);
    setField(QStringLiteral("AllAbate"), v.allAbate);
    setField(QStringLiteral("NetValue"), v.netValue);
    setField(QStringLiteral("FutuPvalue"), v.futuPvalue);
    setField(QStringLiteral("FutuValue"), v.futuValue);
}

void TfrmBase2InfoFixAdd::UpdateDepreciation()
{
    auto number = [this](const char* field) { return fieldValue(QString::fromLatin1(field)).toDouble(); };
    double rate = 0, amount = 0;
    // The last argument is 0. Rate and amount are written only when CalcMonthDepreciation returns
    // true; otherwise they keep their old values.
    if (CalcMonthDepreciation(method(), rate, amount, number("BornValue"), number("AllAbate"), number("NetValue"),
                              number("FutuPvalue"), number("FutuValue"), number("UseMonth"), number("CountMonth"), 0)) {
        setField(QStringLiteral("MAbateMod"), rate);
        setField(QStringLiteral("MAbateValue"), amount);
    }
}

void TfrmBase2InfoFixAdd::AbateModeChange()
{
    const bool workload = method() == kWorkload;
    lblUseMonth->setText(workload ? QStringLiteral("预计工作量:") : QStringLiteral("预计使用月份:"));
    lblCountMonth->setText(workload ? QStringLiteral("已提工作量:") : QStringLiteral("已计提月份:"));
    lblUnit->setVisible(workload);
    edtUnit->setVisible(workload);
    if (LifeNotWholeYears(method(), edtUseMonth->text()))
        ShowInfo(QString::fromUtf8(kLifeNotWholeYearsMessage));
    UpdateDepreciation();
}

void TfrmBase2InfoFixAdd::pickSubject()
{
    QString result;
    // An empty or "0" result (nothing, or all rows) leaves the subject unchanged.
    OpenBaseInfo(46, 1, m_subject->text(), 0, 0, QString(), result);
    if (result.isEmpty() || result == QStringLiteral("0"))
        return;
    setField(QStringLiteral("SubjectID"), TextToInt(result));
    setField(QStringLiteral("Subject"), GetNameByID(QStringLiteral("Subject"), result, QStringLiteral("Name")));
}

void TfrmBase2InfoFixAdd::loadEquipment()
{
    // A new card has no ID yet, so equipment is queried with FixedID 0.
    const int id = inserting() ? 0 : fieldValue(QStringLiteral("ID")).toInt();
    OpenQuery(*ADOsetPlus, QStringLiteral("select * from FixedAssetsPlus where FixedID=") + QString::number(id));
    // A blank row is always offered for entry. WriteComputed drops it if nothing was typed into
    // it.
    if (ADOsetPlus->isOpen())
        ADOsetPlus->insert();
}

bool TfrmBase2InfoFixAdd::ValidateExtra()
{
    const QString number = fieldValue(QStringLiteral("UserCode")).toString();
    // A blank asset number is not checked for duplicates.
    if (IsBlank(number))
        return true;
    // The card's own ID is excluded, so saving an existing card does not collide with itself. A
    // failed check shows the error and blocks the save.
    const int ownId = inserting() ? 0 : fieldValue(QStringLiteral("ID")).toInt();
    bool taken = true;
    try {
        taken = FixedAssetNumberTaken(DataSet->connection(), number, ownId);
    } catch (const db::DbError& error) {
        ui::showErrorBox(error);
        return false;
    }
    if (taken)
        ShowInfo(QStringLiteral("相同编号的固定资产已存在，请重新输入编号！"));
    return !taken;
}

void TfrmBase2InfoFixAdd::WriteComputed()
{
    // The card and its equipment are stored together, all or nothing.
    setField(QStringLiteral("Period"), GetCurPeriod());
    const bool newCard = inserting();
    // The typed values are copied before the save, so a new card can be refilled if the
    // transaction fails.
    const QVariantList typed = db::rowValues(*DataSet);
    try {
        db::Transaction transaction(DataSet->connection());
        SaveDataSet(*DataSet, false);
        // The ID is read after the save, so a new card already has its stored ID here.
        const int id = int(DataSet->fieldByName(QStringLiteral("ID")).asInteger());
        // The blank row put there for entry is no equipment until something is typed into it.
        if (ADOsetPlus->state() == db::DataSetState::Insert && !ADOsetPlus->isModified())
            ADOsetPlus->cancel();
        // Posts a pending equipment row so the loop below sees it.
        if (ADOsetPlus->state() == db::DataSetState::Insert || ADOsetPlus->state() == db::DataSetState::Edit)
            ADOsetPlus->post();
        // Every equipment row not yet linked to this card, for example rows loaded under FixedID
        // 0, is set to the card's ID.
        for (ADOsetPlus->first(); !ADOsetPlus->eof(); ADOsetPlus->next()) {
            if (ADOsetPlus->fieldByName(QStringLiteral("FixedID")).value() == QVariant(id))
                continue;
            ADOsetPlus->edit();
            ADOsetPlus->fieldByName(QStringLiteral("FixedID")).setValue(id);
            ADOsetPlus->post();
        }
        if (!SaveDataSet(*ADOsetPlus, true))
            throw db::DbError(QStringLiteral("设备资料保存失败"));
        transaction.commit();
    } catch (...) {
        // The card row was posted inside the rolled-back transaction: it shows
        // what is stored again (a new card: nothing stored, so it is entered
        // again with what was typed).
        if (DataSet->state() == db::DataSetState::Browse)
            showStoredCard(newCard, typed);
        throw;
    }
}

void TfrmBase2InfoFixAdd::showStoredCard(bool newCard, const QVariantList& typed)
{
    // Reloads the stored rows. A new card is appended again and refilled with what was typed.
    DataSet->requery();
    if (!newCard)
        return;
    DataSet->append();
    db::putRowValues(*DataSet, typed);
}

void TfrmBase2InfoFixAdd::AfterNewRow()
{
    // A new card gets a fresh equipment list, and its labels are set to match the method.
    loadEquipment();
    AbateModeChange();
}

bool EditBase2InfoFixAdd(ui::DataSetSource* source, int Code)
{
    TfrmBase2InfoFixAdd form(source, Code);
    return RunMasterEdit(form);
}
