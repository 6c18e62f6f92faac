/*
 * Builds the three-tab account administration dialog and, on OK, runs backup, restore or upgrade
 * according to the current tab. Each action shows its own messages and returns whether the dialog
 * may close; only then does bbOkClick set Result and accept. Restore and Upgrade first pass
 * CheckNewAccount, which checks the edit fields, the source file, the name and the target file.
 * ShowBackupAccount picks the tab, prefills the backup path, runs the form modally and returns
 * Result.
 */
#include "frame/admin/backup_account_form.h"

#include "frame/admin/choose_file.h"
#include "frame/core/account_admin.h"
#include "frame/core/account_file.h"
#include "frame/core/app_path.h"
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "frame/base/edit_services.h"
#include "frame/base/messages.h"
#include "platform/db/db_error.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Texts are UTF-8 literals, hence fromUtf8; the label is owned by parent.
QLabel* note(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

}  // namespace

TfrmBackupAccount::TfrmBackupAccount(QWidget* parent) : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmBackupAccount"));
    setWindowTitle(QStringLiteral("帐套管理"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // Pages are created without a parent; addTab below makes the tab widget their owner.
    auto* backupPage = new QWidget;
    edtBackup = NewPathEdit(backupPage, "edtBackup");
    auto* lblBackup = new QLabel(QStringLiteral("请输入文件路径："), backupPage);
    // The label is bound to the inner text box, not to the button edit around it.
    ui::bindLabel(lblBackup, edtBackup->lineEdit());
    auto* backupLayout = new QVBoxLayout(backupPage);
    backupLayout->addWidget(note(backupPage, "请选择将账套数据库备份到什么位置(路径)？"));
    backupLayout->addWidget(note(backupPage, "备份账套有助你最大化的保证你的账套安全，"));
    backupLayout->addWidget(note(backupPage, "也可以在不同计算机中进行账套数据的交换。"));
    backupLayout->addWidget(lblBackup);
    backupLayout->addWidget(edtBackup);
    backupLayout->addStretch();

    auto* restorePage = new QWidget;
    edtRestore = NewPathEdit(restorePage, "edtRestore");
    auto* lblRestore = new QLabel(QStringLiteral("请选择账套备份文件："), restorePage);
    ui::bindLabel(lblRestore, edtRestore->lineEdit());
    // These labels carry object names because CheckNewAccount passes their names to
    // CheckEditFields, which derives the edit names from them.
    lblName = new QLabel(QStringLiteral("账套名称："), restorePage);
    lblName->setObjectName(QStringLiteral("lblName"));
    edtName = lineEdit(restorePage, "edtName");
    lblCoName = new QLabel(QStringLiteral("公司名称："), restorePage);
    lblCoName->setObjectName(QStringLiteral("lblCoName"));
    edtCoName = lineEdit(restorePage, "edtCoName");
    auto* restoreGrid = new QGridLayout(restorePage);
    restoreGrid->addWidget(lblRestore, 0, 0, 1, 2);
    restoreGrid->addWidget(edtRestore, 1, 0, 1, 2);
    restoreGrid->addWidget(note(restorePage, "请选择正确的账套备份文件，和你要恢复的账套名称？"), 2, 0, 1, 2);
    restoreGrid->addWidget(lblName, 3, 0);
    restoreGrid->addWidget(edtName, 3, 1);
    restoreGrid->addWidget(lblCoName, 4, 0);
    restoreGrid->addWidget(edtCoName, 4, 1);
    restoreGrid->setRowStretch(5, 1);

    auto* upgradePage = new QWidget;
    edtUpdate = NewPathEdit(upgradePage, "edtUpdate");
    auto* lblUpdate = new QLabel(QStringLiteral("请选择旧账套文件："), upgradePage);
    ui::bindLabel(lblUpdate, edtUpdate->lineEdit());
    lblName_u = new QLabel(QStringLiteral("账套名称："), upgradePage);
    lblName_u->setObjectName(QStringLiteral("lblName_u"));
    edtName_u = lineEdit(upgradePage, "edtName_u");
    lblCoName_u = new QLabel(QStringLiteral("公司名称："), upgradePage);
    lblCoName_u->setObjectName(QStringLiteral("lblCoName_u"));
    edtCoName_u = lineEdit(upgradePage, "edtCoName_u");
    auto* upgradeGrid = new QGridLayout(upgradePage);
    upgradeGrid->addWidget(note(upgradePage, "升级账套功能可以将Qarvelo进销存以前的版本的账套升级"), 0, 0, 1, 2);
    upgradeGrid->addWidget(note(upgradePage, "到Qarvelo进销存当前版本中(现在只能升级基础信息)。"), 1, 0, 1, 2);
    upgradeGrid->addWidget(lblUpdate, 2, 0, 1, 2);
    upgradeGrid->addWidget(edtUpdate, 3, 0, 1, 2);
    upgradeGrid->addWidget(lblName_u, 4, 0);
    upgradeGrid->addWidget(edtName_u, 4, 1);
    upgradeGrid->addWidget(lblCoName_u, 5, 0);
    upgradeGrid->addWidget(edtCoName_u, 5, 1);
    upgradeGrid->setRowStretch(6, 1);

    // The tab order is relied on: index 0 is backup, 1 restore and 2 upgrade, in bbOkClick and in
    // ShowBackupAccount.
    PageControl->addTab(backupPage, QStringLiteral("备份账套"));
    PageControl->addTab(restorePage, QStringLiteral("恢复账套"));
    PageControl->addTab(upgradePage, QStringLiteral("升级账套"));

    bbOk = dialogButton(this, QStringLiteral("确  定"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取  消"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttonRow({bbOk, bbNo}));
    resize(460, 300);

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBackupAccount::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmBackupAccount::bbNoClick);
    connect(edtBackup, &ui::ButtonEdit::buttonClicked, this, &TfrmBackupAccount::edtBackupButtonClick);
    connect(edtRestore, &ui::ButtonEdit::buttonClicked, this, &TfrmBackupAccount::edtRestoreButtonClick);
    connect(edtUpdate, &ui::ButtonEdit::buttonClicked, this, &TfrmBackupAccount::edtUpdateButtonClick);
    ui::bindLabel(lblName, edtName);
    ui::bindLabel(lblCoName, edtCoName);
    ui::bindLabel(lblName_u, edtName_u);
    ui::bindLabel(lblCoName_u, edtCoName_u);
    ui::applyAccessibleNames(this);
}

void TfrmBackupAccount::bbOkClick()
{
    bool done = false;
    // Any index other than 1 or 2 backs up, including -1.
    switch (PageControl->currentIndex()) {
    case 1:
        done = Restore();
        break;
    case 2:
        done = Upgrade();
        break;
    default:
        done = Backup();
        break;
    }
    // On failure the dialog stays open so the fields can be corrected; Result stays false.
    if (done) {
        Result = true;
        accept();
    }
}

void TfrmBackupAccount::bbNoClick() { reject(); }

void TfrmBackupAccount::edtBackupButtonClick()
{
    // The dialog opens in save mode at the current text; a cancelled dialog returns empty and the
    // edit keeps its text.
    const QString chosen = ChooseFile(this, true, QStringLiteral("账套文件(*.RBAK)"), edtBackup->text());
    if (!chosen.isEmpty())
        edtBackup->setText(chosen);
}

QString TfrmBackupAccount::OpenSetFile(const QString& start)
{
    // Both callers pass an empty start, so the open dialog always begins in the Backup folder
    // under GetAppPath().
    return ChooseFile(this, false, QStringLiteral("账套文件(*.RBAK *.RDB)"),
                      start.isEmpty() ? GetAppPath() + QStringLiteral("Backup") : start);
}

void TfrmBackupAccount::edtRestoreButtonClick()
{
    const QString chosen = OpenSetFile(QString());
    if (!chosen.isEmpty())
        edtRestore->setText(chosen);
}

void TfrmBackupAccount::edtUpdateButtonClick()
{
    const QString chosen = OpenSetFile(QString());
    if (!chosen.isEmpty())
        edtUpdate->setText(chosen);
}

bool TfrmBackupAccount::Backup()
{
    const QString path = edtBackup->text().trimmed();
    // The target is checked against the open set's own path, and only a Refused verdict stops the
    // backup; it does not ask before replacing a file.
    const TTargetCheck check = CheckAccountTarget(path, CurAccountPath);
    if (check.verdict == TTargetVerdict::Refused) {
        ShowInfo(check.message);
        return false;
    }
    switch (BackupAccountSet(CurAccountPath, path)) {
    case TBackupResult::Done:
        ShowInfo({QStringLiteral("备份数据成功！文件路径是%1"), {path}});
        return true;
    // Damaged still counts as done and closes the dialog, with its own message; Busy keeps it
    // open.
    case TBackupResult::Damaged:
        ShowInfo(DamagedBackupMessage(path));
        return true;
    case TBackupResult::Busy:
        ShowInfo(BusyBackupMessage());
        return false;
    // Failed falls out of the switch to the common failure message below, as does any value not
    // listed.
    case TBackupResult::Failed:
        break;
    }
    ShowInfo(QStringLiteral("备份数据失败，请检查文件路径是否正确？"));
    return false;
}

bool TfrmBackupAccount::CheckNewAccount(const QString& nameLabel, const QString& coNameLabel, const QString& path,
                                        const QString& name)
{
    // "lblName" labels "edtName", "lblCoName_u" labels "edtCoName_u".
    if (!CheckEditFields(1, this, {nameLabel, coNameLabel},
                         {QStringLiteral("edt") + nameLabel.mid(3), QStringLiteral("edt") + coNameLabel.mid(3)}))
        return false;
    // An empty string means the source path passed.
    const QString problem = CheckAccountSourcePath(path);
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return false;
    }
    // The name is tested before any target file is checked, so a duplicate name stops here.
    if (AccountNameExists(name)) {
        ShowInfo(QStringLiteral("已存在相同名称的账套，不能继续，请在账套管理器中删除同名账套！"));
        return false;
    }
    // The file the name leads to may belong to another set, be the source or be in use.
    const TTargetCheck target = CheckAccountTarget(AccountSetPathFor(name), path);
    if (target.verdict == TTargetVerdict::Refused) {
        ShowInfo(target.message);
        return false;
    }
    // An existing target file is replaced only after OK; Cancel returns false and keeps the dialog
    // open.
    if (target.verdict == TTargetVerdict::Existing &&
        ShowMsg(ReplaceFileQuestion(AccountSetPathFor(name)), QStringLiteral("提示"), ui::msg::OkCancel) !=
            ui::msg::IdOk)
        return false;
    return true;
}

bool TfrmBackupAccount::Restore()
{
    const QString path = edtRestore->text().trimmed();
    const QString name = edtName->text().trimmed();
    if (!CheckNewAccount(QStringLiteral("lblName"), QStringLiteral("lblCoName"), path, name))
        return false;
    // The target comes from AccountSetPathFor(name), the same path CheckNewAccount just checked.
    // An empty TMsgText means success.
    const TMsgText problem = RestoreAccountSet(path, AccountSetPathFor(name), name, edtCoName->text().trimmed());
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return false;
    }
    ShowInfo({QStringLiteral("账套%1恢复成功！"), {name}});
    return true;
}

bool TfrmBackupAccount::Upgrade()
{
    const QString path = edtUpdate->text().trimmed();
    const QString name = edtName_u->text().trimmed();
    if (!CheckNewAccount(QStringLiteral("lblName_u"), QStringLiteral("lblCoName_u"), path, name))
        return false;
    // Same order as Restore; only the source edits and the service called differ.
    const TMsgText problem = UpgradeAccountSet(path, AccountSetPathFor(name), name, edtCoName_u->text().trimmed());
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return false;
    }
    ShowInfo(QStringLiteral("恭喜您，升级账套成功！"));
    return true;
}

bool ShowBackupAccount(int Page)
{
    TfrmBackupAccount form;
    // Any page other than 1 or 2 opens the backup tab.
    form.PageControl->setCurrentIndex(Page == 1 || Page == 2 ? Page : 0);
    // The backup path is prefilled each time, with a default name ending in ".RBAK".
    form.edtBackup->setText(DefaultBackupPath(QStringLiteral(".RBAK")));
    ui::runModal(&form);
    // Result is true only when OK closed the dialog after a successful action; closing or
    // cancelling leaves it false.
    return form.Result;
}
