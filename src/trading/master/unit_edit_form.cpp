/*
 * Edits one customer or supplier row; mode 42 means supplier and selects the supplier captions and
 * the Payable field, while any other mode means customer and Receive. The constructor builds two
 * pages of bound edits and looks up three labels by object name. It also locks the opening balance
 * when editing a stored row after the account set has started. WriteComputed stamps the mode into
 * the row, and EditBase2InfoUnit builds the form and runs RunMasterEdit.
 */
#include "trading/master/unit_edit_form.h"

#include "frame/core/login_state.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"

#include <QGridLayout>
#include <QLabel>

TfrmBase2InfoUnit::TfrmBase2InfoUnit(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoUnit"));
    // Only 42 counts as a supplier; 41, or any other value, gets the customer texts.
    const bool supplier = mode == 42;
    setWindowTitle(supplier ? QStringLiteral("供应商详细资料") : QStringLiteral("客户详细资料"));
    const QString who = supplier ? QStringLiteral("供应商") : QStringLiteral("客户");

    QWidget* basic = addPage(QStringLiteral("基本信息"));
    lineEdit(basic, 0, 0, "lblCode", who + QStringLiteral("编号："), "edtUserCode", QStringLiteral("UserCode"));
    edtName = lineEdit(basic, 1, 0, "lblName", who + QStringLiteral("名称："), "edtName", QStringLiteral("Name"));
    lineEdit(basic, 2, 0, "lblShortName", QStringLiteral("简    称："), "edtShortName", QStringLiteral("ShortName"));
    lineEdit(basic, 2, 1, "lblPinYin", QStringLiteral("拼音编码："), "edtPinYin", QStringLiteral("PinYin"));
    edtAreaName = picker(basic, 3, 0, "lblAreaName", QStringLiteral("所属地区："), "edtAreaName",
                         QStringLiteral("AreaName"), 11, PickKeys::EnterAndDoubleClick, true);
    lineEdit(basic, 3, 1, "lblLinkMan", QStringLiteral("联 系 人："), "edtLinkMan", QStringLiteral("LinkMan"));
    lineEdit(basic, 4, 0, "lblPhone", QStringLiteral("电    话："), "edtPhone", QStringLiteral("Phone"));
    lineEdit(basic, 4, 1, "lblPhoneMove", QStringLiteral("手    机："), "edtPhoneMove", QStringLiteral("PhoneMove"));
    lineEdit(basic, 5, 0, "lblPhoneFax", QStringLiteral("传    真："), "edtPhoneFax", QStringLiteral("PhoneFax"));
    // The caption and the bound field both follow the same flag: Payable for 42, Receive
    // otherwise.
    edtARTotal = moneyEdit(basic, 5, 1, "lblARTotal", supplier ? QStringLiteral("期初应付：") : QStringLiteral("期初应收："),
                           "edtARTotal", supplier ? QStringLiteral("Payable") : QStringLiteral("Receive"));
    // A name or an address is far longer than a code: both take the whole row.
    spanRow(basic, edtName);
    spanRow(basic, lineEdit(basic, 6, 0, "lblAddress", QStringLiteral("地    址："), "edtAddress",
                            QStringLiteral("Address")));
    memo(basic, 7, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));
    auto* note = new QLabel(QStringLiteral("启用账套以后不能修改应收应付金额"), basic);
    note->setObjectName(QStringLiteral("lblNote"));
    // The note sits alone in row 8, under the memo, across all four columns.
    static_cast<QGridLayout*>(basic->layout())->addWidget(note, 8, 0, 1, 4);
    // These lookups depend on the object names passed to the helpers above; a label created under
    // another name leaves its pointer null.
    lblCode = findChild<QLabel*>(QStringLiteral("lblCode"));
    lblName = findChild<QLabel*>(QStringLiteral("lblName"));
    lblARTotal = findChild<QLabel*>(QStringLiteral("lblARTotal"));

    QWidget* other = addPage(QStringLiteral("其它信息"));
    lineEdit(other, 0, 0, "lblBanking", QStringLiteral("开户银行："), "edtBanking", QStringLiteral("Banking"));
    lineEdit(other, 0, 1, "lblAccounts", QStringLiteral("银行账号："), "edtAccounts", QStringLiteral("Accounts"));
    lineEdit(other, 1, 0, "lblCredit", QStringLiteral("信誉额度："), "edtCredit", QStringLiteral("Credit"));
    lineEdit(other, 1, 1, "lblWWW", QStringLiteral("网    址："), "edtWWW", QStringLiteral("WWW"));
    lineEdit(other, 2, 0, "lblEMail", QStringLiteral("电子邮件："), "edtEMail", QStringLiteral("EMail"));
    lineEdit(other, 2, 1, "lblPhoneCall", QStringLiteral("传    呼："), "edtPhoneCall", QStringLiteral("PhoneCall"));
    lineEdit(other, 3, 0, "lblPostalCode", QStringLiteral("邮    编："), "edtPostalCode", QStringLiteral("PostalCode"));

    require("lblName", "edtName");
    TreeTable = QStringLiteral("Unit");
    ShortNameField = QStringLiteral("ShortName");
    // The opening balance of a stored unit is fixed once the set is started.
    edtARTotal->setEnabled(!(AccountStarted && DataSet->state() == db::DataSetState::Edit));
}

// Each save writes the form's Mode into the row, for example 42 for a supplier.
void TfrmBase2InfoUnit::WriteComputed() { setField(QStringLiteral("Mode"), Mode); }

bool EditBase2InfoUnit(ui::DataSetSource* source, int Mode)
{
    // The form is on the stack, so it exists only while RunMasterEdit runs.
    TfrmBase2InfoUnit form(source, Mode);
    return RunMasterEdit(form);
}
