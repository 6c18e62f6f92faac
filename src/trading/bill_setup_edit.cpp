/*
 * Builds a modal dialog whose edits bind directly to the current row of the given data source. The
 * column name is shown read-only, while the custom name and the display check box can be edited.
 * OK and Cancel only set Result and close the dialog. ShowBillSetupEdit returns that result, and
 * keeping or cancelling the edited row is left to the caller.
 */
#include "trading/bill_setup_edit.h"

#include "platform/db/data_set.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBillSetupEdit::TfrmBillSetupEdit(ui::DataSetSource* source, QWidget* parent) : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmBillSetupEdit"));
    setWindowTitle(QStringLiteral("修改单据格式"));
    LogOnClose = false;
    Label1 = new QLabel(QStringLiteral("单据列名称："), this);
    dxDBEdit1 = new ui::DbLineEdit(this);
    dxDBEdit1->setObjectName(QStringLiteral("dxDBEdit1"));
    // The column's own name is shown but never edited.
    dxDBEdit1->setEnabled(false);
    Label2 = new QLabel(QStringLiteral("自定义名称："), this);
    dxDBEdit2 = new ui::DbLineEdit(this);
    dxDBEdit2->setObjectName(QStringLiteral("dxDBEdit2"));
    edtDisplay = new ui::DbCheckBox(QStringLiteral("是否显示"), this);
    edtDisplay->setObjectName(QStringLiteral("edtDisplay"));
    // the Yes/No column keeps 1 and 0
    edtDisplay->setValues(1, 0);
    ui::bindLabel(Label1, dxDBEdit1);
    ui::bindLabel(Label2, dxDBEdit2);
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(dxDBEdit1, 0, 1);
    form->addWidget(Label2, 1, 0);
    form->addWidget(dxDBEdit2, 1, 1);
    form->addWidget(edtDisplay, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({bbOk, bbNo}));
    resize(300, 150);

    dxDBEdit1->bind(source, QStringLiteral("TopName"));
    dxDBEdit2->bind(source, QStringLiteral("CustomName"));
    edtDisplay->bind(source, QStringLiteral("Display"));
    // The SysRead check needs a current row. A null source, or a closed or empty set, leaves the
    // check box enabled.
    const db::DataSet* rows = source ? source->dataSet() : nullptr;
    // a column whose visibility the system fixes can still be renamed
    if (rows && rows->isOpen() && !rows->isEmpty() && rows->fieldByName(QStringLiteral("SysRead")).asBoolean())
        edtDisplay->setEnabled(false);
    ui::applyAccessibleNames(this);

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBillSetupEdit::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBillSetupEdit::bbNoClick));
}

void TfrmBillSetupEdit::bbOkClick()
{
    // Result is all the caller sees. The field values the edits wrote stay pending in the row and
    // are not saved here.
    Result = true;
    accept();
}

void TfrmBillSetupEdit::bbNoClick()
{
    Result = false;
    reject();
}

bool ShowBillSetupEdit(ui::DataSetSource* source)
{
    TfrmBillSetupEdit form(source);
    ui::runModal(&form);
    return form.Result;
}
