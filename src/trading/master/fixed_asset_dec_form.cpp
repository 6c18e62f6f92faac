/*
 * Builds the dialog that records a fixed asset's decrease on the list's current row, and saves it.
 * The asset number cannot be typed: its button calls PickHook, and the chosen ID fills FixedID,
 * FixedCode and FixedName from FixedAssets. On 确定 the base form first checks the required fields.
 * ValidateExtra then confirms that FixedID names a stored asset, and WriteComputed flags that
 * asset and saves the decrease row inside one transaction.
 */
#include "trading/master/fixed_asset_dec_form.h"

#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "frame/base/dispatch.h"
#include "frame/base/messages.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "trading/core/fixed_assets.h"

TfrmBase2InfoFixDec::TfrmBase2InfoFixDec(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoFixDec"));
    setWindowTitle(QStringLiteral("固定资减少"));
    // Leaving the name writes no PinYin into this row.
    DerivePinYin = false;
    QWidget* page = addPage(QStringLiteral("基本信息"));
    edtUserCode = new ui::DbButtonEdit(page);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    edtUserCode->bind(daBase2Info, QStringLiteral("FixedCode"));
    place(page, 0, 0, "lblUserCode", QStringLiteral("资产编号："), edtUserCode);
    edtUserCode->lineEdit()->setAccessibleName(edtUserCode->accessibleName());
    // The asset is picked, never typed: a typed number would name no asset.
    edtUserCode->lineEdit()->setReadOnly(true);
    connect(edtUserCode, &ui::ButtonEdit::buttonClicked, this, [this] { ui::runGuarded([this] { PickAsset(); }); });
    edtName = lineEdit(page, 0, 1, "lblName", QStringLiteral("资产名称："), "edtName", QStringLiteral("FixedName"));
    dateEdit(page, 1, 0, "lblDecDate", QStringLiteral("减少日期："), "dxDBDateEdit1", QStringLiteral("DecDate"));
    lineEdit(page, 1, 1, "lblIncome", QStringLiteral("清理收入："), "dxDBEdit1", QStringLiteral("Income"));
    // Button only: the decrease method comes from list 32 through its button, not from Enter or a
    // double click.
    picker(page, 2, 0, "lblAddMode", QStringLiteral("减少方式："), "edtAddMode", QStringLiteral("DecMode"), 32,
           PickKeys::Button);
    lineEdit(page, 2, 1, "lblOutlay", QStringLiteral("清理费用："), "dxDBEdit2", QStringLiteral("Outlay"));
    lineEdit(page, 3, 0, "lblWhy", QStringLiteral("清理原因："), "dxDBEdit3", QStringLiteral("Why"));
    require("lblName", "edtName");
    require("lblDecDate", "dxDBDateEdit1");
    require("lblIncome", "dxDBEdit1");
    require("lblUserCode", "edtUserCode");
}

std::function<QString(const QString&)>& TfrmBase2InfoFixDec::PickHook()
{
    // The function-local static is built on the first call and returned by reference, so assigning
    // to it replaces the picker for every later pick.
    static std::function<QString(const QString&)> hook = [](const QString& text) {
        QString result;
        OpenBaseInfo(51, 1, text, 0, 0, QString(), result);
        return result;
    };
    return hook;
}

void TfrmBase2InfoFixDec::PickAsset()
{
    const QString result = PickHook()(edtUserCode->text());
    // An empty answer or "0" means no asset was chosen, and the row keeps its current asset.
    if (result.isEmpty() || result == QStringLiteral("0"))
        return;
    setField(QStringLiteral("FixedID"), TextToInt(result));
    // Number and name are read back from FixedAssets by the chosen ID, not taken from the picker's
    // text.
    setField(QStringLiteral("FixedCode"), GetNameByID(QStringLiteral("FixedAssets"), result, QStringLiteral("UserCode")));
    setField(QStringLiteral("FixedName"), GetNameByID(QStringLiteral("FixedAssets"), result, QStringLiteral("Name")));
}

bool TfrmBase2InfoFixDec::ValidateExtra()
{
    const int id = fieldValue(QStringLiteral("FixedID")).toInt();
    db::Statement st = DataSet->connection().prepare(QStringLiteral("SELECT ID FROM FixedAssets WHERE ID=?"),
                                                     db::Dialect::Sqlite);
    st.bind(1, id);
    // An ID of 0 fails before the query runs. Any other ID must return a row, so an ID whose asset
    // no longer exists fails too.
    if (id == 0 || !st.step()) {
        ShowInfo(QStringLiteral("请选择要减少的固定资产！"));
        return false;
    }
    return true;
}

void TfrmBase2InfoFixDec::WriteComputed()
{
    // The asset is marked decreased and its decrease row stored together, all or nothing.
    db::Transaction transaction(DataSet->connection());
    // If flagging fails, the throw skips both SaveDataSet and commit, so no decrease row is saved.
    if (!SetFixedAssetDeleted(fieldValue(QStringLiteral("FixedID")).toString(), QStringLiteral("TRUE")))
        throw db::DbError(QStringLiteral("固定资产减少标记失败"));
    SaveDataSet(*DataSet, false);
    transaction.commit();
}

bool EditBase2InfoFixDec(ui::DataSetSource* source, int Code)
{
    // Code becomes the form's mode. The form lives on the stack only for the modal run.
    TfrmBase2InfoFixDec form(source, Code);
    return RunMasterEdit(form);
}
