/*
 * Runs the "新建账套" editor on a Login row that the caller has already appended. The edits start from
 * the row's fields. Leaving the name fills an empty path with Data/<name>.RDB under the
 * application folder, and the path button picks a file through a save dialog. bbOkClick checks the
 * input, copies the account template to the path and only then writes and posts the row.
 * ShowLoginFromEdit cancels the insert when the dialog ends without a post.
 */
#include "frame/login/login_from_edit.h"

#include "frame/core/account_admin.h"
#include "frame/core/account_file.h"
#include "frame/core/app_path.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/sql_quote.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/accessibility.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolButton>

std::function<QString(QWidget*, const QString&)>& TfrmLoginFromEdit::saveFileDialogHook()
{
    static std::function<QString(QWidget*, const QString&)> hook = [](QWidget* parent, const QString& start) {
        // Default hook: a save dialog on .RDB files starting at the current path; a cancel returns
        // empty, which leaves the path as it was.
        return QFileDialog::getSaveFileName(parent, QString(), start, QStringLiteral("账套文件(*.RDB)"));
    };
    return hook;
}

TfrmLoginFromEdit::TfrmLoginFromEdit(db::DataSet& login, QWidget* parent) : TfrmEditForm(parent), m_login(login)
{
    setObjectName(QStringLiteral("frmLoginFromEdit"));
    setWindowTitle(QStringLiteral("新建账套"));
    auto makeEdit = [this](const char* name, const QString& text) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setText(text);
        return edit;
    };
    // Fields of the appended row, which start out as the row holds them.
    edtName = makeEdit("edtName", m_login.fieldByName(QStringLiteral("Name")).asString());
    edtCoName = makeEdit("edtCoName", m_login.fieldByName(QStringLiteral("CoName")).asString());
    edtPath = makeEdit("edtPath", m_login.fieldByName(QStringLiteral("Path")).asString());
    edtPathButton = new QToolButton(this);
    edtPathButton->setObjectName(QStringLiteral("edtPathButton"));
    edtPathButton->setText(QStringLiteral("..."));
    lblPath = new QLabel(QStringLiteral("账套路径："), this);
    lblServer = new QLabel(QStringLiteral("服 务 器："), this);
    edtServer = makeEdit("edtServer", QString());
    // The server row is built but stays hidden.
    lblServer->hide();
    edtServer->hide();
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");

    auto* grid = new QGridLayout;
    auto* lblName = new QLabel(QStringLiteral("账套名称："), this);
    auto* lblCoName = new QLabel(QStringLiteral("公司名称："), this);
    ui::bindLabel(lblName, edtName);
    ui::bindLabel(lblCoName, edtCoName);
    ui::bindLabel(lblPath, edtPath);
    ui::bindLabel(lblServer, edtServer);
    edtPathButton->setAccessibleName(QStringLiteral("选择账套路径"));
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(edtName, 0, 1, 1, 2);
    grid->addWidget(lblCoName, 1, 0);
    grid->addWidget(edtCoName, 1, 1, 1, 2);
    grid->addWidget(lblPath, 2, 0);
    grid->addWidget(edtPath, 2, 1);
    grid->addWidget(edtPathButton, 2, 2);
    grid->addWidget(lblServer, 3, 0);
    grid->addWidget(edtServer, 3, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(edtName, &QLineEdit::editingFinished, this, &TfrmLoginFromEdit::edtNameExit);
    connect(edtPathButton, &QToolButton::clicked, this, &TfrmLoginFromEdit::edtPathButtonClick);
    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmLoginFromEdit::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmLoginFromEdit::bbNoClick);
}

void TfrmLoginFromEdit::edtNameExit()
{
    // Fills only an empty path, so a path typed or chosen first is kept. Example: name "Shop" with
    // an empty path gives GetAppPath() + "Data/Shop.RDB".
    if (edtPath->text().isEmpty() && !edtName->text().isEmpty())
        edtPath->setText(GetAppPath() + QStringLiteral("Data/") + edtName->text() + QStringLiteral(".RDB"));
}

void TfrmLoginFromEdit::edtPathButtonClick()
{
    const QString chosen = saveFileDialogHook()(this, edtPath->text());
    if (!chosen.isEmpty())
        edtPath->setText(chosen);
}

void TfrmLoginFromEdit::bbOkClick()
{
    // Checks run on trimmed text; the path is stored trimmed, while name and company are stored as
    // typed.
    const QString name = edtName->text().trimmed();
    const QString path = edtPath->text().trimmed();
    if (name.isEmpty())
        return ShowInfo(QStringLiteral("新输入账套名称!"));
    if (edtCoName->text().trimmed().isEmpty())
        return ShowInfo(QStringLiteral("新输入公司名称!"));
    if (path.isEmpty())
        return ShowInfo(QStringLiteral("新输入账套路径!"));
    // A relative path such as "Data/a.RDB" is refused.
    if (!QDir::isAbsolutePath(path))
        return ShowInfo(QStringLiteral("新输入完整账套路径!"));
    // The name must not be in the Login list yet; db::quoted makes it an SQL literal.
    if (!ConnQueryIsEmpty(frmData->ADOConnetLogin,
                          QStringLiteral(" SELECT * FROM Login l Where l.Name=") + db::quoted(name))) {
        ShowInfo(QStringLiteral("已存在相同名称的账套，不能继续，请在账套管理器中删除同名账套！"));
        return;
    }
    // Never the open set, another listed set's file, a system database or a
    // file in use; an unlisted file is replaced only when the user says so.
    const TTargetCheck target = CheckAccountTarget(path);
    // Refused carries its own message; Existing asks before the file is replaced.
    if (target.verdict == TTargetVerdict::Refused)
        return ShowInfo(target.message);
    if (target.verdict == TTargetVerdict::Existing &&
        ShowMsg(ReplaceFileQuestion(path), QStringLiteral("提示"), ui::msg::OkCancel) != ui::msg::IdOk)
        return;
    // The template comes from the application folder. On failure the row stays unposted and the
    // dialog stays open.
    if (!CopyAccountTemplate(GetAppPath(), path))
        return ShowInfo(QStringLiteral("新建账套失败，请重新选择路径!"));
    m_login.fieldByName(QStringLiteral("Name")).setValue(edtName->text());
    m_login.fieldByName(QStringLiteral("CoName")).setValue(edtCoName->text());
    m_login.fieldByName(QStringLiteral("Path")).setValue(path);
    // Posted only after the file has been created, so the list gets no row for a file that could
    // not be made.
    m_login.post();
    accept();
}

void TfrmLoginFromEdit::bbNoClick() { reject(); }

bool ShowLoginFromEdit(db::DataSet& login)
{
    bool posted = false;
    {
        TfrmLoginFromEdit form(login);
        // Shows the path row before the dialog runs.
        form.lblPath->show();
        form.edtPath->show();
        posted = ui::runModal(&form) == QDialog::Accepted;
    }
    // A cancelled or closed dialog leaves the row in insert mode; cancelling drops it, so the list
    // is as before. A posted row is no longer in Insert and is kept.
    if (!posted && login.state() == db::DataSetState::Insert)
        login.cancel();
    return posted;
}
