/*
 * Builds the system-rebuild dialog and runs it. One check box is made per entry of SysResetBoxes:
 * the first sixteen go into the base-data group, four to a row, and the rest go into one row of
 * the stock-bill group. The select-all and clear buttons tick inclusive index ranges. bbBakClick
 * copies the current account set and only reports how that went. bbOkClick asks for confirmation,
 * passes the 1-based numbers of the ticked boxes to RunSysReset, and on success sets Result and
 * closes with accept, which ShowSysReset returns after the modal run.
 */
#include "frame/admin/sys_reset_form.h"

#include "frame/core/account_admin.h"
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/core/sys_reset.h"
#include "platform/db/use_lock.h"
#include "frame/core/user_limit.h"
#include "frame/base/messages.h"
#include "platform/db/db_error.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSysReset::TfrmSysReset(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSysReset"));
    setWindowTitle(QStringLiteral("系统重建"));
    auto* warning = new QLabel(QStringLiteral("警告： 系统重建后所有数据将删除并不能恢复, 请先做好数据备份！"), this);
    warning->setStyleSheet(QStringLiteral("color: red"));

    auto* baseGroup = new QGroupBox(QStringLiteral("重建基础资料"), this);
    auto* billGroup = new QGroupBox(QStringLiteral("重建库存单据"), this);
    auto* baseGrid = new QGridLayout;
    auto* billGrid = new QGridLayout;
    const auto& boxes = SysResetBoxes();
    for (int i = 0; i < int(boxes.size()); ++i) {
        // Index 16 and up go to the bill group. For example, index 17 lands at row 0, column 1 of
        // billGrid, and index 9 lands at row 2, column 1 of baseGrid (9/4, 9%4).
        const bool bill = i >= 16;
        auto* box = new QCheckBox(boxes[size_t(i)].caption, bill ? billGroup : baseGroup);
        // The names are 1-based, so index 0 is CheckBox1.
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        CheckBoxes << box;
        if (bill)
            billGrid->addWidget(box, 0, i - 16);
        else
            baseGrid->addWidget(box, i / 4, i % 4);
    }
    sbAllBase = dialogButton(baseGroup, QStringLiteral("全选"), "sbAllBase");
    sbUnAllBase = dialogButton(baseGroup, QStringLiteral("全清"), "sbUnAllBase");
    sbAllBill = dialogButton(billGroup, QStringLiteral("全选"), "sbAllBill");
    sbUnAllBill = dialogButton(billGroup, QStringLiteral("全清"), "sbUnAllBill");
    auto* baseLayout = new QVBoxLayout(baseGroup);
    baseLayout->addLayout(baseGrid);
    baseLayout->addLayout(buttonRow({sbAllBase, sbUnAllBase}));
    auto* billLayout = new QVBoxLayout(billGroup);
    billLayout->addLayout(billGrid);
    billLayout->addLayout(buttonRow({sbAllBill, sbUnAllBill}));

    bbBak = dialogButton(this, QStringLiteral("备份数据"), "bbBak");
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbExit = dialogButton(this, QStringLiteral("退 出(&N)"), "bbExit");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbBak);
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(baseGroup);
    layout->addWidget(billGroup);
    layout->addLayout(buttons);

    // The ranges are inclusive; tick also stops at the list size, so a shorter box list is never
    // indexed past its end.
    connect(sbAllBase, &QPushButton::clicked, this, [this] { tick(0, 15, true); });
    connect(sbUnAllBase, &QPushButton::clicked, this, [this] { tick(0, 15, false); });
    connect(sbAllBill, &QPushButton::clicked, this, [this] { tick(16, 18, true); });
    connect(sbUnAllBill, &QPushButton::clicked, this, [this] { tick(16, 18, false); });
    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmSysReset::bbOkClick));
    connect(bbExit, &QPushButton::clicked, this, &TfrmSysReset::bbExitClick);
    connect(bbBak, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmSysReset::bbBakClick));
    ui::applyAccessibleNames(this);
}

void TfrmSysReset::tick(int first, int last, bool on)
{
    for (int i = first; i <= last && i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked(on);
}

void TfrmSysReset::bbBakClick()
{
    // Each of the four backup outcomes only shows its own message; the dialog stays open either
    // way, and the rebuild does not depend on the copy.
    const QString path = DefaultBackupPath(QStringLiteral(".RDB"));
    switch (BackupAccountSet(CurAccountPath, path)) {
    case TBackupResult::Done:
        ShowInfo({QStringLiteral("备份数据成功！文件路径是%1"), {path}});
        break;
    case TBackupResult::Damaged:
        ShowInfo(DamagedBackupMessage(path));
        break;
    case TBackupResult::Busy:
        ShowInfo(BusyBackupMessage());
        break;
    case TBackupResult::Failed:
        ShowInfo(QStringLiteral("备份数据失败，建议你备份成功后再做系统重建！"));
        break;
    }
}

void TfrmSysReset::bbOkClick()
{
    // Any answer other than IdOk leaves the dialog open with nothing changed.
    if (ShowMsg(QStringLiteral("系统重建后所有数据将删除并不能恢复，确认要重建？"), QStringLiteral("提示"), 1) !=
        ui::msg::IdOk)
        return;
    // This holds the 1-based box numbers; ticking the first and the 17th box gives {1, 17}. An
    // empty selection is passed on unchanged.
    std::vector<int> ticked;
    for (int i = 0; i < CheckBoxes.size(); ++i)
        if (CheckBoxes[i]->isChecked())
            ticked.push_back(i + 1);
    try {
        RunSysReset(frmData->ADOConnet, ticked);
    } catch (const db::FileInUseError&) {
        ShowInfo(AccountInUseMessage());
        return;
    } catch (const db::DbError&) {
        ShowInfo(QStringLiteral("系统重建失败请退出后重试！"));
        return;
    }
    ShowInfo(QStringLiteral("系统重建成功！"));
    // ShowSysReset reads Result after the modal run ends.
    Result = true;
    accept();
}

void TfrmSysReset::bbExitClick() { reject(); }

bool ShowSysReset()
{
    TfrmSysReset form;
    if (!CheckUserLimit(365)) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此功能！"));
        return false;
    }
    ui::runModal(&form);
    return form.Result;
}
