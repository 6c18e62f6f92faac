/*
 * Shows the warehouse editor: two columns of line edits and a memo on one page, all bound to the
 * list's current row. Only the name is required. TreeTable and ShortNameField tell the shared edit
 * form which table and which short-name field this kind uses.
 */
#include "trading/master/depot_edit_form.h"

#include "platform/ui/data_aware_edits.h"

TfrmBase2InfoDepot::TfrmBase2InfoDepot(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent)
{
    setObjectName(QStringLiteral("frmBase2InfoDepot"));
    setWindowTitle(QStringLiteral("仓库基本信息编辑"));
    QWidget* page = addPage(QStringLiteral("基本信息"));
    lineEdit(page, 0, 0, "lblCode", QStringLiteral("仓库编号："), "edtUserCode", QStringLiteral("UserCode"));
    edtName = lineEdit(page, 0, 1, "lblName", QStringLiteral("仓库名称："), "edtName", QStringLiteral("Name"));
    // The short-name and pinyin edits are both bound to PinYin, so a change in either one changes
    // the same field.
    lineEdit(page, 1, 0, "lblShortName", QStringLiteral("简    称："), "edtShortName", QStringLiteral("PinYin"));
    lineEdit(page, 1, 1, "lblPinYin", QStringLiteral("拼音编码："), "edtPinYin", QStringLiteral("PinYin"));
    lineEdit(page, 2, 0, "lblAddress", QStringLiteral("位    置："), "edtAddress", QStringLiteral("Address"));
    lineEdit(page, 2, 1, "lblExplain", QStringLiteral("说    明："), "edtExplain", QStringLiteral("Explain"));
    memo(page, 3, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));
    require("lblName", "edtName");
    TreeTable = QStringLiteral("Depot");
    ShortNameField = QStringLiteral("PinYin");
}

bool EditBase2InfoDepot(ui::DataSetSource* source, int Mode)
{
    TfrmBase2InfoDepot form(source, Mode);
    // Returns what RunMasterEdit returns; the list form passes that to saveOrCancel.
    return RunMasterEdit(form);
}
