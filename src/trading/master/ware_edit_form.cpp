/*
 * Edits one goods row over two pages, basic data and prices with stock limits. On top of the base
 * checks, ValidateExtra rejects a non-blank code that WareCodeTaken reports as used, and refuses
 * the row when that lookup throws a DbError. WriteComputed writes the form's mode into the row.
 * CheckWareCode runs the same Validate a save would, and EditBase2InfoWare builds the form and
 * returns the result of RunMasterEdit.
 */
#include "trading/master/ware_edit_form.h"

#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/message_service.h"
#include "trading/core/master_rules.h"

TfrmBase2InfoWare::TfrmBase2InfoWare(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoWare"));
    // Only 44 gets the details title; 112 and any other mode get the editing title.
    setWindowTitle(mode == 44 ? QStringLiteral("商品详细资料") : QStringLiteral("商品资料编辑"));
    QWidget* basic = addPage(QStringLiteral("基本信息"));
    lineEdit(basic, 0, 0, "lblCode", QStringLiteral("商品编号："), "edtUserCode", QStringLiteral("UserCode"));
    edtName = lineEdit(basic, 0, 1, "lblName", QStringLiteral("商品名称："), "edtName", QStringLiteral("Name"));
    lineEdit(basic, 1, 0, "lblShortName", QStringLiteral("简    称："), "edtShortName", QStringLiteral("ShortName"));
    lineEdit(basic, 1, 1, "lblPinYin", QStringLiteral("拼音编码："), "edtPinYin", QStringLiteral("PinYin"));
    lineEdit(basic, 2, 0, "lblSpec", QStringLiteral("商品规格："), "edtSpec", QStringLiteral("Spec"));
    lineEdit(basic, 2, 1, "lblModel", QStringLiteral("商品型号："), "edtModel", QStringLiteral("Model"));
    picker(basic, 3, 0, "lblUnit", QStringLiteral("计量单位："), "edtUnit", QStringLiteral("Unit"), 17,
           PickKeys::DoubleClick);
    picker(basic, 3, 1, "lblUnit2", QStringLiteral("辅助单位："), "edtUnit2", QStringLiteral("Unit2"), 17,
           PickKeys::EnterAndDoubleClick);
    lineEdit(basic, 4, 0, "lblScale", QStringLiteral("单位比例："), "edtScale", QStringLiteral("Scale"));
    picker(basic, 4, 1, "lblSort", QStringLiteral("商品分类："), "btWareSort", QStringLiteral("Sort"), 16,
           PickKeys::EnterAndDoubleClick);
    lineEdit(basic, 5, 0, "lblArea", QStringLiteral("产    地："), "edtArea", QStringLiteral("Area"));
    lineEdit(basic, 5, 1, "lblBarCode", QStringLiteral("条    码："), "edtBarCode", QStringLiteral("BarCode"));
    // Use is stored as the text True or False.
    checkBox(basic, 6, 1, "chkUse", QStringLiteral("是否可使用"), QStringLiteral("Use"), QStringLiteral("True"),
             QStringLiteral("False"));
    memo(basic, 7, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));

    QWidget* prices = addPage(QStringLiteral("价格信息"));
    lineEdit(prices, 0, 0, "lblPos_purch", QStringLiteral("参考进价："), "edtPos_purch", QStringLiteral("Pos_Purch"));
    lineEdit(prices, 0, 1, "lblPos_Price", QStringLiteral("参考售价："), "edtPos_Price", QStringLiteral("Pos_Price"));
    lineEdit(prices, 1, 0, "lblPrice1", QStringLiteral("预设售价1："), "edtPrice1", QStringLiteral("Price1"));
    lineEdit(prices, 1, 1, "lblPrice2", QStringLiteral("预设售价2："), "edtPrice2", QStringLiteral("Price2"));
    lineEdit(prices, 2, 0, "lblPrice3", QStringLiteral("预设售价3："), "edtPrice3", QStringLiteral("Price3"));
    lineEdit(prices, 2, 1, "lblPrice4", QStringLiteral("预设售价4："), "edtPrice4", QStringLiteral("Price4"));
    lineEdit(prices, 3, 0, "lblUp_Limit", QStringLiteral("库存上限："), "edtUp_Limit", QStringLiteral("Up_Limit"));
    lineEdit(prices, 3, 1, "lblDown_Limit", QStringLiteral("库存下限："), "edtDown_Limit", QStringLiteral("Down_Limit"));

    require("lblName", "edtName");
    TreeTable = QStringLiteral("Ware");
    ShortNameField = QStringLiteral("ShortName");
}

bool TfrmBase2InfoWare::CheckWareCode() { return Validate(); }

bool TfrmBase2InfoWare::ValidateExtra()
{
    const QString code = fieldValue(QStringLiteral("UserCode")).toString();
    // A blank code skips the uniqueness check, so several goods may have no code at all.
    if (IsBlank(code))
        return true;
    // The row's ID, or 0 while inserting, goes to the lookup with the code so the lookup can tell
    // this row apart from the others.
    const qlonglong ownId = inserting() ? 0 : fieldValue(QStringLiteral("ID")).toLongLong();
    bool taken = true;
    try {
        taken = WareCodeTaken(DataSet->connection(), code, ownId);
    } catch (const db::DbError& error) {
        // A check that cannot run proves nothing: the row is not accepted.
        ui::showErrorBox(error);
        return false;
    }
    if (taken)
        ShowInfo(QStringLiteral("相同编号的商品已存在，请重新输入编号！"));
    // For example, a code that is already used shows the message and returns false, so the row is
    // not accepted.
    return !taken;
}

// The mode, for example 44 or 112, is written into the row on each save.
void TfrmBase2InfoWare::WriteComputed() { setField(QStringLiteral("Mode"), Mode); }

bool EditBase2InfoWare(ui::DataSetSource* source, int Mode)
{
    TfrmBase2InfoWare form(source, Mode);
    return RunMasterEdit(form);
}
