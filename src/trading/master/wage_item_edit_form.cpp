/*
 * Edits one wage item: its name, its increase or decrease type, the in-use and uses-formula
 * switches, a read-only formula set through the formula editor, and a memo. PrepareItem loads the
 * stored item names for that editor and fills defaults. The constructor calls PrepareItem, and
 * AfterNewRow calls it again for each new row. ValidateExtra refuses a row that turns the formula
 * on without giving one.
 */
#include "trading/master/wage_item_edit_form.h"

#include "frame/core/db_services.h"
#include "frame/base/expression_form.h"
#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"

TfrmBase2InfoWageItem::TfrmBase2InfoWageItem(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoWageItem"));
    setWindowTitle(QStringLiteral("工资项目定义"));
    QWidget* page = addPage(QStringLiteral("基本信息"));
    edtName = lineEdit(page, 0, 0, "lblName", QStringLiteral("项目名称："), "edtName", QStringLiteral("Name"));
    edtType = comboBox(page, 0, 1, "lblType", QStringLiteral("增减类型："), "edtType", QStringLiteral("Type"),
                       {QStringLiteral("增项"), QStringLiteral("减项")});
    chk1 = checkBox(page, 1, 0, "chk1", QStringLiteral("是否使用"), QStringLiteral("state"), QStringLiteral("使用"),
                    QStringLiteral("停用"));
    chk2 = checkBox(page, 1, 1, "chk2", QStringLiteral("是否使用公式"), QStringLiteral("CanExp"),
                    QStringLiteral("使用"), QStringLiteral("停用"));
    edtExp = new ui::DbButtonEdit(page);
    edtExp->setObjectName(QStringLiteral("edtExp"));
    edtExp->bind(daBase2Info, QStringLiteral("Expression"));
    // The formula cannot be typed in; it changes only through the button and setField.
    edtExp->setReadOnly(true);
    place(page, 2, 0, "lblExp", QStringLiteral("公    式："), edtExp);
    edtExp->lineEdit()->setAccessibleName(edtExp->accessibleName());
    connect(edtExp, &ui::ButtonEdit::buttonClicked, this, ui::guardedSlot(this, &TfrmBase2InfoWageItem::edtExpButtonClick));
    memo(page, 3, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));
    require("lblName", "edtName");
    DerivePinYin = false;
    PrepareItem();
}

void TfrmBase2InfoWageItem::PrepareItem()
{
    QString names = QStringLiteral("Name");
    QString unused2, unused3;
    // names goes in as the field to collect and comes back holding the joined values separated by
    // \r. On failure it is cleared, so ItemNames never holds the bare field name.
    if (!JoinQueryFields(QStringLiteral("SELECT [ID],[Name] FROM WageItem"), names, unused2, unused3,
                         QStringLiteral("\r")))
        names.clear();
    ItemNames = names;
    // Defaults apply only to blank switches and to a type that is not a combo entry; for example,
    // a stored 其它 becomes 增项.
    if (IsBlank(fieldValue(QStringLiteral("state")).toString()))
        setField(QStringLiteral("state"), QStringLiteral("使用"));
    if (IsBlank(fieldValue(QStringLiteral("CanExp")).toString()))
        setField(QStringLiteral("CanExp"), QStringLiteral("停用"));
    if (edtType->findText(fieldValue(QStringLiteral("Type")).toString()) < 0)
        setField(QStringLiteral("Type"), QStringLiteral("增项"));
}

void TfrmBase2InfoWageItem::edtExpButtonClick()
{
    // A blank result from the editor leaves the stored formula as it was, so a formula cannot be
    // cleared this way.
    const QString formula = EditFormula(ItemNames, fieldValue(QStringLiteral("Expression")).toString(), 0);
    if (!IsBlank(formula))
        setField(QStringLiteral("Expression"), formula);
}

bool TfrmBase2InfoWageItem::ValidateExtra()
{
    // The check reads the edit's text rather than the field value.
    if (chk2->isChecked() && IsBlank(edtExp->text())) {
        ShowInfo(QStringLiteral("您选择了使用公式，请录入正确的公式！"));
        return false;
    }
    return true;
}

bool EditBase2InfoWageItem(ui::DataSetSource* source, int Mode)
{
    TfrmBase2InfoWageItem form(source, Mode);
    return RunMasterEdit(form);
}
