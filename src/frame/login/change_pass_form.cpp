/*
 * Builds and runs the password dialog. ShowChangePass checks the right, opens the operator's row
 * in DataSet, decrypts the stored password into CurrentPassword and runs the form modally. In own
 * mode, bbOkClick checks the old password and the confirmation; it then encrypts the new password
 * into the row and posts it. SetAdminMode has to run before the dialog shows, since it hides the
 * old-password and confirmation rows and sets the echo of the new-password edit.
 */
#include "frame/login/change_pass_form.h"

#include "frame/core/data_module.h"
#include "frame/base/messages.h"
#include "frame/core/password_crypt.h"
#include "frame/core/user_limit.h"
#include "platform/db/data_set.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/accessibility.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmChangePass::TfrmChangePass(QWidget* parent)
    : TfrmEditForm(parent), DataSet(std::make_unique<db::DataSet>(frmData->ADOConnet))
{
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("用户修改密码"));
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    lblSou = new QLabel(QStringLiteral("原密码："), this);
    edtSou = makeEdit("edtSou");
    lblNew1 = new QLabel(QStringLiteral("用户密码："), this);
    edtNew1 = makeEdit("edtNew1");
    lblNew2 = new QLabel(QStringLiteral("确认密码："), this);
    edtNew2 = makeEdit("edtNew2");
    // Only the confirmation edit is masked here; SetAdminMode decides the new-password edit's
    // echo.
    edtNew2->setEchoMode(QLineEdit::Password);
    ui::bindLabel(lblSou, edtSou);
    ui::bindLabel(lblNew1, edtNew1);
    ui::bindLabel(lblNew2, edtNew2);
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");

    auto* grid = new QGridLayout;
    grid->addWidget(lblSou, 0, 0);
    grid->addWidget(edtSou, 0, 1);
    grid->addWidget(lblNew1, 1, 0);
    grid->addWidget(edtNew1, 1, 1);
    grid->addWidget(lblNew2, 2, 0);
    grid->addWidget(edtNew2, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmChangePass::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmChangePass::bbNoClick);
    // Starts in own mode; ShowChangePass switches to the requested mode before showing the form.
    SetAdminMode(0);
}

TfrmChangePass::~TfrmChangePass() = default;

void TfrmChangePass::SetAdminMode(int adminMode)
{
    AdminMode = adminMode;
    const bool own = adminMode == 0;
    lblSou->setVisible(own);
    edtSou->setVisible(own);
    lblNew2->setVisible(own);
    edtNew2->setVisible(own);
    edtNew1->setEchoMode(own ? QLineEdit::Password : QLineEdit::Normal);
}

void TfrmChangePass::bbOkClick()
{
    // Compared with the decrypted password read by ShowChangePass; in admin mode no old password
    // is checked.
    if (AdminMode == 0 && edtSou->text() != CurrentPassword) {
        ShowInfo(QStringLiteral("原密码不正确，请重新输入原密码!"));
        return;
    }
    if (AdminMode == 0 && edtNew2->text() != edtNew1->text()) {
        ShowInfo(QStringLiteral("用户密码和确认密码必须相同!"));
        return;
    }
    // Edits the one row opened by ShowChangePass; the post writes the encrypted text to Employe.
    DataSet->edit();
    DataSet->fieldByName(QStringLiteral("Password")).setValue(EncryptText(edtNew1->text(), PasswordKey));
    DataSet->post();
    // The administrator gets no message; the dialog just closes.
    if (AdminMode == 0)
        ShowInfo(QStringLiteral("密码修改成功!"));
    accept();
}

void TfrmChangePass::bbNoClick() { reject(); }

bool ShowChangePass(int UserID, int AdminMode)
{
    if (!CheckUserLimit(360)) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此工能！"));
        return false;
    }
    // UserID 0 names no operator, so nothing is opened.
    if (UserID == 0)
        return false;
    TfrmChangePass form;
    form.SetAdminMode(AdminMode);
    // Only operators whose Quit is not true are found; an unknown or quit ID leaves the set empty
    // and ends below.
    form.DataSet->open(QStringLiteral("SELECT ID,Password FROM Employe WHERE Quit<>true and ID=") +
                       QString::number(UserID));
    if (form.DataSet->isEmpty()) {
        ShowInfo(QStringLiteral("读取用户资料出错，请检查数据库!"));
        return false;
    }
    form.CurrentPassword = DecryptText(form.DataSet->fieldByName(QStringLiteral("Password")).asString(), PasswordKey);
    // The edit starts with the current password in clear, so OK without a change writes the same
    // password back.
    if (AdminMode != 0)
        form.edtNew1->setText(form.CurrentPassword);
    const bool saved = ui::runModal(&form) == QDialog::Accepted;
    // The row is closed whether or not the password was saved.
    form.DataSet->close();
    return saved;
}
