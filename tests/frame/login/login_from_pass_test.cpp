// The operator login and the password dialog.
#include "frame/login/change_pass_form.h"
#include "frame/login/login_from_pass.h"
#include "frame/core/password_crypt.h"
#include "login_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace logintest;

namespace {

class OperatorLogin : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        set = folder.newAccountSet("Data/操作员.RDB");
        data->ADOConnet.open(set);
        CurAccountPath = set;
    }
    // An operator; its ID.
    int addOperator(const QString& name, int admin, const QString& password, const QVariant& limitStr, bool quit = false)
    {
        execOn(set, "INSERT INTO Employe (UserCode, Name, Admin, Password, Quit) VALUES (?, ?, ?, ?, ?)",
               {name, name, admin, password.isNull() ? QVariant() : EncryptText(password), quit ? 1 : 0});
        const int id = valueOn(set, "SELECT max(ID) FROM Employe").toInt();
        if (limitStr.isValid())
            execOn(set, "INSERT INTO UserLimit (UserID, LimitStr) VALUES (?, ?)", {id, limitStr});
        return id;
    }
    // Logs in: chooses the operator, types each password in turn and presses OK after each.
    bool login(const QString& name, const QStringList& passwords, const QDate& date = QDate())
    {
        on("TfrmLoginFromPass", [=, this](QDialog& d) {
            auto& form = static_cast<TfrmLoginFromPass&>(d);
            for (int i = 0; i < form.edtName->count(); ++i)
                offered << form.edtName->itemText(i);
            form.edtName->setCurrentIndex(form.edtName->findText(name));
            if (date.isValid())
                form.edtDate->setDate(date);
            for (const QString& p : passwords) {
                form.edtPass->setText(p);
                ui::clickButton(&d, "确 定");
                if (!d.isVisible())
                    return;
                passAfterRefusal = form.edtPass->text();
            }
        });
        return ShowLoginFromPass();
    }
    QString set;
    QStringList offered;
    QString passAfterRefusal = "unset";
};

}  // namespace

TEST_F(OperatorLogin, OffersOperatorsWithRightsOrAdministratorMarkWhoHaveNotLeft)
{
    addOperator("管理员", 1, "", {});
    const int clerk = addOperator("开单员", 0, "甲乙abc", "0101");
    addOperator("离职", 0, "", "1111", true);
    addOperator("无权限", 0, "", "");
    addOperator("O'Neil", 0, "", "1");
    execOn(set, "INSERT INTO SystemIni (sName, sValue) VALUES ('StartAccount', 'True'), ('UseTwoUnit', '-1')");

    EXPECT_TRUE(login("开单员", {"wrong", "甲乙abc"}, QDate(2006, 7, 5)));
    EXPECT_EQ(offered, (QStringList{"管理员", "开单员", "O'Neil"}));
    EXPECT_EQ(messageTexts(), QStringList{"用户密码不正确!"});
    EXPECT_EQ(passAfterRefusal, "");
    EXPECT_EQ(CurUserID, clerk);
    EXPECT_EQ(CurUserName, "开单员");
    EXPECT_EQ(LoginDate, QDate(2006, 7, 5));
    EXPECT_TRUE(AccountStarted);
    EXPECT_TRUE(TwoUnitMode);
    EXPECT_EQ(valueOn(set, "SELECT count(*) FROM Employe").toInt(), 5);  // nobody inserted
}

TEST_F(OperatorLogin, MasterPasswordOpensAnyOperatorAndCancelKeepsTheLoginState)
{
    addOperator("管理员", 1, "secret", {});
    const int clerk = addOperator("开单员", 0, "x", "1");
    on("TfrmLoginFromPass", [](QDialog& d) {
        auto& form = static_cast<TfrmLoginFromPass&>(d);
        form.edtName->setCurrentIndex(1);
        form.edtDate->setDate(QDate(2001, 1, 1));
        ui::clickButton(&d, "今天");
        form.edtPass->setText("tav41576");
        ui::clickButton(&d, "确 定");
    });
    EXPECT_TRUE(ShowLoginFromPass());
    EXPECT_EQ(CurUserID, clerk);
    EXPECT_EQ(LoginDate, QDate::currentDate());

    // Nobody chosen: not even the master password logs in.
    on("TfrmLoginFromPass", [](QDialog& d) {
        auto& form = static_cast<TfrmLoginFromPass&>(d);
        form.edtName->setCurrentIndex(-1);
        form.edtPass->setText("tav41576");
        ui::clickButton(&d, "确 定");
        EXPECT_TRUE(d.isVisible());
        ui::clickButton(&d, "取 消");
    });
    EXPECT_FALSE(ShowLoginFromPass());
    EXPECT_EQ(messageTexts(), QStringList{"新输入用户名称!"});
    messages->clear();

    on("TfrmLoginFromPass", [](QDialog& d) {
        static_cast<TfrmLoginFromPass&>(d).edtName->setCurrentIndex(0);
        ui::clickButton(&d, "取 消");
    });
    EXPECT_FALSE(ShowLoginFromPass());
    EXPECT_EQ(CurUserID, clerk);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(OperatorLogin, SetWithoutOperatorsGetsAnAdministratorWithoutPassword)
{
    addOperator("无权限", 0, "pw", "");
    addOperator("离职管理员", 1, "", {}, true);
    EXPECT_TRUE(login("系统管理员", {""}));
    EXPECT_EQ(offered, QStringList{"系统管理员"});
    EXPECT_EQ(valueOn(set, "SELECT UserCode || '|' || Admin || '|' || ifnull(Password, 'null') FROM Employe "
                           "WHERE ID=?", {CurUserID}).toString(),
              "系统管理员|1|null");
}

class ChangePass : public OperatorLogin {
protected:
    // Runs the dialog with the texts typed into the visible edits, pressing OK
    // after each set of texts.
    bool change(int userID, int adminMode, const QList<QStringList>& tries)
    {
        on("TfrmChangePass", [=, this](QDialog& d) {
            auto& form = static_cast<TfrmChangePass&>(d);
            shownPassword = form.edtNew1->text();
            sourceShown = !form.edtSou->isHidden();
            masked = form.edtNew1->echoMode() == QLineEdit::Password;
            for (const QStringList& t : tries) {
                if (adminMode == 0) {
                    form.edtSou->setText(t.value(0));
                    form.edtNew1->setText(t.value(1));
                    form.edtNew2->setText(t.value(2));
                } else {
                    form.edtNew1->setText(t.value(0));
                }
                ui::clickButton(&d, "确 定");
                if (!d.isVisible())
                    return;
            }
        });
        return ShowChangePass(userID, adminMode);
    }
    QString stored(int id) const { return valueOn(set, "SELECT Password FROM Employe WHERE ID=?", {id}).toString(); }
    QString shownPassword;
    bool sourceShown = false;
    bool masked = false;
};

TEST_F(ChangePass, OwnPasswordChecksTheOldOneAndTheConfirmation)
{
    const int id = addOperator("开单员", 0, "旧old", "1");
    EXPECT_TRUE(change(id, 0, {{"wrong", "新", "新"}, {"旧old", "新", "另"}, {"旧old", "新new", "新new"}}));
    EXPECT_EQ(messageTexts(), (QStringList{"原密码不正确，请重新输入原密码!", "用户密码和确认密码必须相同!",
                                           "密码修改成功!"}));
    EXPECT_TRUE(sourceShown);
    EXPECT_TRUE(masked);
    EXPECT_EQ(shownPassword, "");
    EXPECT_EQ(stored(id), EncryptText("新new"));
    EXPECT_EQ(DecryptText(stored(id)), "新new");
}

TEST_F(ChangePass, AdministratorSeesAndSetsThePasswordWithoutQuestions)
{
    const int id = addOperator("开单员", 0, "old", "1");
    EXPECT_TRUE(change(id, 1, {{""}}));
    EXPECT_EQ(shownPassword, "old");
    EXPECT_FALSE(sourceShown);
    EXPECT_FALSE(masked);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(stored(id), "");  // an empty password is stored as an empty text
}

TEST_F(ChangePass, RefusalsAndCancel)
{
    const int id = addOperator("开单员", 0, "old", "1");
    const int left = addOperator("离职", 0, "old", "1", true);
    EXPECT_FALSE(ShowChangePass(0, 0));
    EXPECT_FALSE(change(left, 0, {}));
    on("TfrmChangePass", [](QDialog& d) { ui::clickButton(&d, "取 消"); });
    EXPECT_FALSE(ShowChangePass(id, 0));
    EXPECT_EQ(stored(id), EncryptText("old"));
    CurMenuState().setVisible(MainMenuIndexOf("dxBarButton97"), false);  // 修改密码, code 360
    EXPECT_FALSE(change(id, 1, {{"x"}}));
    EXPECT_EQ(messageTexts(), (QStringList{"读取用户资料出错，请检查数据库!", "对不起，你没有权限使用此工能！"}));
    EXPECT_EQ(shownWindows(), QStringList{"TfrmChangePass"});
}
