/*
 * Shows the employee editor on two pages: basic data and contact or job data, all bound to the
 * list's current row. Department, education and employee class use pickers that open on Enter or
 * double-click. Sex is a fixed three-item combo, and Quit is a check box stored as the text "True"
 * or "False". Only the name is required, and TreeTable points the shared edit form at Employe.
 */
#include "trading/master/emp_edit_form.h"

#include "platform/ui/data_aware_edits.h"

TfrmBase2InfoEmp::TfrmBase2InfoEmp(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoEmp"));
    setWindowTitle(QStringLiteral("员工详细资料"));
    QWidget* basic = addPage(QStringLiteral("基本信息"));
    lineEdit(basic, 0, 0, "lblCode", QStringLiteral("员工编号："), "edtUserCode", QStringLiteral("UserCode"));
    edtName = lineEdit(basic, 0, 1, "lblName", QStringLiteral("员工名称："), "edtName", QStringLiteral("Name"));
    // The number passed to picker selects the list it opens; Enter or double-click opens that
    // list.
    picker(basic, 1, 0, "lblDept", QStringLiteral("部    门："), "edtDept", QStringLiteral("Dept"), 12,
           PickKeys::EnterAndDoubleClick);
    dateEdit(basic, 1, 1, "lblComeDate", QStringLiteral("出生日期："), "edtComeDate", QStringLiteral("ComeDate"));
    comboBox(basic, 2, 0, "lblSex", QStringLiteral("性    别："), "edtSex", QStringLiteral("Sex"),
             {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("不明")});
    picker(basic, 2, 1, "lblLearning", QStringLiteral("学    历："), "ebtLearning", QStringLiteral("Learning"), 14,
           PickKeys::EnterAndDoubleClick);
    picker(basic, 3, 0, "lblSort", QStringLiteral("员工分类："), "edtSort", QStringLiteral("Sort"), 13,
           PickKeys::EnterAndDoubleClick);
    lineEdit(basic, 3, 1, "lblPlace", QStringLiteral("籍    贯："), "edtPlace", QStringLiteral("Place"));
    lineEdit(basic, 4, 0, "lblID_Card", QStringLiteral("身份证号："), "edtID_Card", QStringLiteral("ID_Card"));
    lineEdit(basic, 4, 1, "lblPinYin", QStringLiteral("拼音编码："), "edtPinYin", QStringLiteral("PinYin"));
    // The field holds "True" when checked and "False" when not.
    checkBox(basic, 5, 1, "chkQuit", QStringLiteral("是否离职"), QStringLiteral("Quit"), QStringLiteral("True"),
             QStringLiteral("False"));
    memo(basic, 6, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));

    QWidget* other = addPage(QStringLiteral("其它信息"));
    lineEdit(other, 0, 0, "lblPhone", QStringLiteral("电    话："), "edtPhone", QStringLiteral("Phone"));
    lineEdit(other, 0, 1, "lblPhoneMove", QStringLiteral("手    机："), "edtPhoneMove", QStringLiteral("PhoneMove"));
    lineEdit(other, 1, 0, "lblPhoneCall", QStringLiteral("传    呼："), "edtPhoneCall", QStringLiteral("PhoneCall"));
    lineEdit(other, 1, 1, "lblPhoneFax", QStringLiteral("传    真："), "edtPhoneFax", QStringLiteral("PhoneFax"));
    lineEdit(other, 2, 0, "lblPostalCode", QStringLiteral("邮    编："), "edtPostalCode", QStringLiteral("PostalCode"));
    lineEdit(other, 2, 1, "lblAddress", QStringLiteral("地    址："), "edtAddress", QStringLiteral("Address"));
    lineEdit(other, 3, 0, "lblWage", QStringLiteral("基本工资："), "edtWage", QStringLiteral("Wage"));
    lineEdit(other, 3, 1, "lblBusiness", QStringLiteral("职    务："), "edtBusiness", QStringLiteral("Business"));
    dateEdit(other, 4, 0, "lblDutyDate", QStringLiteral("入职日期："), "edtDutyDate", QStringLiteral("DutyDate"));
    lineEdit(other, 4, 1, "lblEMail", QStringLiteral("电子邮件："), "edtEMail", QStringLiteral("EMail"));

    require("lblName", "edtName");
    TreeTable = QStringLiteral("Employe");
}

bool EditBase2InfoEmp(ui::DataSetSource* source, int Mode)
{
    TfrmBase2InfoEmp form(source, Mode);
    return RunMasterEdit(form);
}
