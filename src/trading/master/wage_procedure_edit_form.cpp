/*
 * Edits one piece-work process row: the process name in WageOrder, the work kind chosen with the
 * picker, and a price. All three are required, no pinyin is derived, and
 * EditBase2InfoWageProcedure runs the form through RunMasterEdit.
 */
#include "trading/master/wage_procedure_edit_form.h"

#include "platform/ui/data_aware_edits.h"

TfrmBase2InfoWageProcedure::TfrmBase2InfoWageProcedure(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoWageProcedure"));
    setWindowTitle(QStringLiteral("工资工序详细资料"));
    QWidget* page = addPage(QStringLiteral("基本信息"));
    // edtName is the name edit here even though its field is WageOrder rather than Name.
    edtName = lineEdit(page, 0, 0, "lblName", QStringLiteral("工序名称："), "edtName", QStringLiteral("WageOrder"));
    picker(page, 1, 0, "Label1", QStringLiteral("所属工种："), "edtGZ", QStringLiteral("WageKind"), 56,
           PickKeys::Button);
    moneyEdit(page, 2, 0, "lblGJ", QStringLiteral("工    价："), "edtGJ", QStringLiteral("WagePrice"));
    memo(page, 3, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));
    require("lblName", "edtName");
    require("Label1", "edtGZ");
    require("lblGJ", "edtGJ");
    DerivePinYin = false;
}

bool EditBase2InfoWageProcedure(ui::DataSetSource* source, int Mode)
{
    TfrmBase2InfoWageProcedure form(source, Mode);
    return RunMasterEdit(form);
}
