/*
 * Runs the depreciation of the current period or its reversal. SetAction chooses the explanation
 * and title and stores the action that the 确定 button then runs through the fixed-asset service.
 * While it works, the progress bar is fed through two callbacks; afterwards the dialog shows the
 * service's result message and stays open.
 */
#include "trading/fix_dep_dlg.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/base/messages.h"
#include "platform/ui/modal_runner.h"
#include "trading/core/fixed_assets.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFixDepDlg::TfrmFixDepDlg(QWidget* parent) : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmFixDepDlg"));
    ListBoxDep = new QLabel(QStringLiteral("\n     进行此步工作以后，系统将根据固定资产卡片的相关数据，\n"
                                           "  自动计算本期应该折旧的折旧金额。\n"
                                           "     计提折旧之前，必须对采用工作量折旧的固定资产进行本\n"
                                           "  期的工作量录入。"),
                            this);
    ListBoxDep->setObjectName(QStringLiteral("ListBoxDep"));
    ListBoxUDep = new QLabel(QStringLiteral("\n  只有本期已经作了计提折旧，才能进行反计提折旧。\n\n"
                                            "  只能对本期进行反计提折旧，未计提折旧的不能进行反提。"),
                             this);
    ListBoxUDep->setObjectName(QStringLiteral("ListBoxUDep"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("进度"));
    ProgressBar->setValue(0);
    btnOk = dialogButton(this, QStringLiteral("确  定"), "btnOk");
    btnCancel = dialogButton(this, QStringLiteral("取  消"), "btnCancel");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBoxDep);
    layout->addWidget(ListBoxUDep);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttonRow({btnOk, btnCancel}));
    connect(btnOk, &QPushButton::clicked, this, &TfrmFixDepDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The run is the default; ShowFixDepDlg sets the action it is given.
    SetAction('D');
}

void TfrmFixDepDlg::SetAction(char Action)
{
    // btnOkClick reads m_action, and any value other than 'D' takes the reversal path there.
    m_action = Action;
    ListBoxDep->setVisible(Action == 'D');
    ListBoxUDep->setVisible(Action == 'U');
    setWindowTitle(Action == 'D' ? QStringLiteral("固定资产计提折旧") : QStringLiteral("固定资产反计提折旧"));
}

void TfrmFixDepDlg::btnOkClick()
{
    // The bar is reset on each run. The first callback sets its range to the step count the
    // service reports (40 steps give 0 to 40), and the second adds one per step.
    ProgressBar->setValue(0);
    const DepreciationProgress progress{[this](int steps) { ProgressBar->setRange(0, steps); },
                                        [this] { ProgressBar->setValue(ProgressBar->value() + 1); }};
    // Only the current period is depreciated or reversed.
    const int period = GetCurPeriod();
    const int result = m_action == 'D' ? RunDepreciation(frmData->ADOConnet, period, progress)
                                       : UndoDepreciation(frmData->ADOConnet, period, progress);
    // The message is chosen from the action and the service's result code.
    ShowMsg(DepreciationResultMessage(m_action, result), QStringLiteral("提示"), 0);
}

int ShowFixDepDlg(char Action)
{
    TfrmFixDepDlg form;
    form.SetAction(Action);
    ui::runModal(&form);
    return 0;
}
