/*
 * Builds the operator login dialog and checks the entered password against the operators read from
 * the open account set. LoadOperators fills the name combo and two parallel lists, edtID and
 * edtPassword, from one query, and inserts an administrator row when the query gives no rows. It
 * must run before the dialog is shown, and ShowLoginFromPass calls the two in that order. On OK,
 * bbOkClick uses the chosen index to look up both lists. It accepts either the program's database
 * password or the decrypted stored password, then writes the operator, the date and two
 * account-set settings into the login state and accepts.
 */
#include "frame/login/login_from_pass.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/base/messages.h"
#include "frame/core/password_crypt.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/accessibility.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace {

// Lists operators who have quit = not True and who either hold a non-empty rights string or are
// administrators. The RIGHT JOIN keeps employees without a UserLimit row, who then pass only
// through E.Admin=1. LoadOperators reads columns 0 to 2 (ID, Name, Password) by position, so their
// order matters.
const char* const kOperatorsSql =
    "SELECT E.ID, E.Name, E.Password, U.LimitStr FROM UserLimit AS U RIGHT JOIN Employe AS E ON "
    "U.UserID = E.ID WHERE (U.LimitStr<>'' or E.Admin=1) AND (E.Quit<>True) ";

// An invalid value gives an empty string, so a missing cell never stops the lists from staying
// parallel.
QString cellText(const db::Statement& s, int column)
{
    const QVariant v = s.value(column);
    return v.isValid() ? v.toString() : QString();
}

}  // namespace

TfrmLoginFromPass::TfrmLoginFromPass(QWidget* parent) : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmLoginFromPass"));
    setWindowTitle(QStringLiteral("请输入密码"));
    LogOnClose = false;
    edtName = new QComboBox(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setEditable(false);
    edtPass = new QLineEdit(this);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setEchoMode(QLineEdit::Password);
    edtDate = new QDateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setCalendarPopup(true);
    edtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtDate->setDate(QDate::currentDate());
    auto* today = new QToolButton(this);
    today->setObjectName(QStringLiteral("edtDateToday"));
    today->setText(QStringLiteral("今天"));
    today->setFocusPolicy(Qt::NoFocus);
    // The 今天 button puts the date back to today. NoFocus keeps it from ever taking focus, so Tab
    // moves between the three fields only.
    connect(today, &QToolButton::clicked, this, [this] { edtDate->setDate(QDate::currentDate()); });
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");

    auto* grid = new QGridLayout;
    // Places a caption in column 0 and binds it to control through ui::bindLabel; the caller
    // places the control itself in column 1.
    auto labelled = [this, grid](const QString& text, QWidget* control, int row) {
        auto* label = new QLabel(text, this);
        ui::bindLabel(label, control);
        grid->addWidget(label, row, 0);
    };
    labelled(QStringLiteral("用户名称："), edtName, 0);
    grid->addWidget(edtName, 0, 1);
    labelled(QStringLiteral("用户密码："), edtPass, 1);
    grid->addWidget(edtPass, 1, 1);
    labelled(QStringLiteral("当天日期："), edtDate, 2);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    dateRow->addWidget(edtDate, 1);
    dateRow->addWidget(today);
    grid->addLayout(dateRow, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmLoginFromPass::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmLoginFromPass::bbNoClick);
}

void TfrmLoginFromPass::LoadOperators()
{
    // Read row by row so that the three lists stay parallel whatever a name holds.
    auto read = [this] {
        // All three lists are cleared on each read, so the second read after the insert does not
        // duplicate entries.
        edtName->clear();
        edtPassword.clear();
        edtID.clear();
        db::Statement s = frmData->ADOConnet.prepare(QLatin1String(kOperatorsSql));
        while (s.step()) {
            edtID.append(TrimBlanks(cellText(s, 0)));
            edtName->addItem(TrimBlanks(cellText(s, 1)));
            edtPassword.append(TrimBlanks(cellText(s, 2)));
        }
    };
    read();
    // A set without operators gets its administrator.
    if (edtID.isEmpty()) {
        // The inserted row sets no Password value. It can pass the query only through Admin=1.
        ExecSQL(QStringLiteral("INSERT INTO Employe (UserCode,Name,Admin)VALUES('系统管理员','系统管理员',1)"));
        read();
    }
    edtDate->setDate(QDate::currentDate());
    // Selects the first operator, or none (-1) when the list is still empty; bbOkClick then
    // refuses with a message.
    edtName->setCurrentIndex(edtName->count() > 0 ? 0 : -1);
}

void TfrmLoginFromPass::bbOkClick()
{
    // The combo index is the key into edtID and edtPassword, because LoadOperators appended to all
    // three in the same row order.
    const int chosen = edtName->currentIndex();
    // Even the database password needs an operator to log in as.
    if (chosen < 0 || chosen >= edtID.size()) {
        ShowInfo(QStringLiteral("新输入用户名称!"));
        return;
    }
    // The database password of the program is accepted for every operator.
    if (edtPass->text() != QLatin1String(kDatabasePassword) &&
        DecryptText(edtPassword.at(chosen), PasswordKey) != edtPass->text()) {
        // On a wrong password the field is cleared and the dialog stays open for another try.
        ShowInfo(QStringLiteral("用户密码不正确!"));
        edtPass->clear();
        return;
    }
    // These values make up the login state that the caller reads after acceptance. The two flags
    // come from the set's settings under StartAccount and UseTwoUnit.
    LoginDate = edtDate->date();
    CurUserID = TextToInt(edtID.at(chosen));
    CurUserName = edtName->itemText(chosen);
    AccountStarted = TextToBool(GetSysIni(frmData->ADOConnet, QStringLiteral("StartAccount")));
    TwoUnitMode = TextToBool(GetSysIni(frmData->ADOConnet, QStringLiteral("UseTwoUnit")));
    accept();
}

void TfrmLoginFromPass::bbNoClick() { reject(); }

bool ShowLoginFromPass()
{
    // The form is owned here and destroyed on return, whatever the dialog result.
    std::unique_ptr<TfrmLoginFromPass> form(new TfrmLoginFromPass);
    form->LoadOperators();
    return ui::runModal(form.get()) == QDialog::Accepted;
}
