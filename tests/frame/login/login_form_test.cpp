// The account-set chooser, new and deleted sets, the command-line file and the
// state left behind by a login that does not end in success.
#include "frame/login/login_from_edit.h"
#include "frame/login/login_from_pass.h"
#include "frame/base/grid_services.h"
#include "login_fixture.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "support/first_focus.h"
#include "support/other_program.h"
#include "support/stored_positions.h"

#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace logintest;

namespace {

auto press(const QString& button)
{
    // Captions are matched exactly, spaces and accelerators included (one chooser button is "确
    // 定(&Y)"), and a caption no button has fails the test.
    return [button](QDialog& d) { ASSERT_TRUE(ui::clickButton(&d, button)) << button.toStdString(); };
}

// The chooser's row of the named set becomes current, then OK.
auto chooseSet(const QString& name)
{
    // If the set is not found the ASSERT returns from the step before OK is clicked, so nothing is
    // chosen.
    return [name](QDialog& d) {
        auto& form = static_cast<TfrmLoginForm&>(d);
        ASSERT_TRUE(form.ADOSetLogin->locate("Name", name));
        ui::clickButton(&d, "确 定");
    };
}

}  // namespace

class LoginForm : public LoginFixture {};

// With an empty login database the first OPEN makes the demonstration set from the template, lists
// it and offers only the administrator.
TEST_F(LoginForm, FirstStartCreatesTheDemonstrationSetAndLogsInTheAdministrator)
{
    const QString demo = folder.file("Data/演示帐套.RDB");
    ASSERT_EQ(loginRows(), 0);
    on("TfrmLoginForm", press("确 定(&Y)"));
    QStringList offered;
    on("TfrmLoginFromPass", [&](QDialog& d) {
        auto& pass = static_cast<TfrmLoginFromPass&>(d);
        for (int i = 0; i < pass.edtName->count(); ++i)
            offered << pass.edtName->itemText(i);
        ui::clickButton(&d, "确 定");
    });

    // "OPEN" runs the chooser; the other modes used below are "NEW", which goes straight to the
    // editor, and "PASS", which changes the operator only.
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_EQ(offered, QStringList{"系统管理员"});
    EXPECT_TRUE(QFile::exists(demo));
    EXPECT_EQ(valueOn(loginDb(), "SELECT Name || '|' || CoName || '|' || Path FROM Login").toString(),
              "演示帐套|Qarvelo进销存2006|" + demo);
    EXPECT_EQ(CurAccountID, valueOn(loginDb(), "SELECT ID FROM Login").toInt());
    EXPECT_EQ(CurAccountName, "演示帐套");
    EXPECT_EQ(CurAccountPath, demo);
    EXPECT_EQ(CurUserName, "系统管理员");
    EXPECT_EQ(CurUserID, valueOn(demo, "SELECT ID FROM Employe WHERE Admin=1 AND UserCode='系统管理员'").toInt());
    EXPECT_EQ(LoginDate, QDate::currentDate());
    EXPECT_FALSE(AccountStarted);
    EXPECT_EQ(data->ADOConnet.path(), demo);
    // A first start shows no message box at all.
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(LoginForm, ChooserStoredOffTheScreenOpensOnItAndStoresWhereItWas)
{
    const QString caption = QStringLiteral("请选择账套");
    // For each stored rect off the screen, the chooser must open wholly on screen, leave the
    // stored row untouched while it is shown, and store on exit the place it was shown at.
    for (const testsupport::StoredPosition& c : testsupport::offScreenPositions()) {
        SCOPED_TRACE(c.what);
        testsupport::storePosition(data->ADOConnetLogin, caption, c.rect);
        QRect shown;
        on("TfrmLoginForm", [&](QDialog& d) {
            shown = QRect(d.pos(), d.size());
            EXPECT_TRUE(testsupport::wholeOnScreen(d)) << testsupport::positionText(d.frameGeometry()).toStdString();
            EXPECT_EQ(testsupport::storedPosition(data->ADOConnetLogin, caption), testsupport::positionText(c.rect));
            // Leaving by 退 出 makes ShowLoginForm return false.
            ui::clickButton(&d, "退 出");
        });
        EXPECT_FALSE(ShowLoginForm("OPEN"));
        EXPECT_EQ(testsupport::storedPosition(data->ADOConnetLogin, caption), testsupport::positionText(shown));
    }
}

// A listed row whose file is missing is refused with a question-icon box; the chooser stays open
// and no connection is opened.
TEST_F(LoginForm, ListedSetWithMissingFileIsRefusedAndTheChooserStays)
{
    listSet("丢失", folder.file("Data/丢失.RDB"));
    on("TfrmLoginForm", [](QDialog& d) {
        ui::clickButton(&d, "确 定");
        EXPECT_TRUE(d.isVisible());
        ui::clickButton(&d, "退 出");
    });
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    EXPECT_EQ(messageTexts(), QStringList{"登录帐套出错,请新建一个帐套再试!"});
    EXPECT_EQ(messages->shown().front().icon, ui::msg::IconQuestion);
    EXPECT_FALSE(data->ADOConnet.isOpen());
}

TEST_F(LoginForm, NewSetRefusesEachEntryInOrderThenCreatesAndLogsIn)
{
    const QString open = folder.newAccountSet("Data/已开.RDB");
    listSet("已开", open);
    listSet("O'Brien", folder.file("Data/O.RDB"));
    data->ADOConnet.open(open);  // a set is open: its file cannot be replaced
    const QString target = folder.file("Data/新的.RDB");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old contents, replaced by the template");
    existing.close();

    // The checks run in this order: each row leaves one field wrong while those before it are
    // filled. A duplicate name is found with spaces trimmed (" 已开 ") and with a quote in it
    // (O'Brien). The file that is open is refused, as is a path whose folder does not exist.
    const struct {
        const char* name;
        const char* coName;
        QString path;
        const char* message;
    } refusals[] = {
        {"", "", "", "新输入账套名称!"},
        {"新的", "", "", "新输入公司名称!"},
        {"新的", "新公司", "", "新输入账套路径!"},
        {"新的", "新公司", "Data/新的.RDB", "新输入完整账套路径!"},
        {" 已开 ", "新公司", target, "已存在相同名称的账套，不能继续，请在账套管理器中删除同名账套！"},
        {"O'Brien", "新公司", target, "已存在相同名称的账套，不能继续，请在账套管理器中删除同名账套！"},
        {"新的", "新公司", open, "该文件是当前打开的账套，不能覆盖，请重新选择！"},
        {"新的", "新公司", folder.file("NoFolder/新的.RDB"), "新建账套失败，请重新选择路径!"},
    };
    QStringList expected;
    // Every refusal must leave the editor open and show one message; the texts are collected in
    // order to compare with what was shown.
    on("TfrmLoginFromEdit", [&](QDialog& d) {
        auto& edit = static_cast<TfrmLoginFromEdit&>(d);
        for (const auto& r : refusals) {
            edit.edtName->setText(QString::fromUtf8(r.name));
            edit.edtCoName->setText(QString::fromUtf8(r.coName));
            edit.edtPath->setText(r.path);
            ui::clickButton(&d, "确 定");
            expected << QString::fromUtf8(r.message);
            // An editor that closed early ends the step here, so the remaining rows are not run.
            ASSERT_TRUE(d.isVisible()) << r.message;
        }
        edit.edtName->setText("新的");
        edit.edtCoName->setText("新公司");
        edit.edtPath->setText(target);
        ui::clickButton(&d, "确 定");
        // the unlisted file there is replaced once the user agrees
        expected << "文件“" + target + "”已存在，确认要用新账套替换它吗？";
    });
    on("TfrmLoginFromPass", press("确 定"));

    EXPECT_TRUE(ShowLoginForm("NEW"));
    EXPECT_EQ(messageTexts(), expected);
    EXPECT_EQ(valueOn(loginDb(), "SELECT CoName || '|' || Path FROM Login WHERE Name='新的'").toString(),
              "新公司|" + target);
    EXPECT_EQ(CurAccountPath, target);
    EXPECT_EQ(CurAccountName, "新的");
    EXPECT_EQ(data->ADOConnet.path(), target);
    // The template replaced the file that was there.
    EXPECT_EQ(valueOn(target, "SELECT count(*) FROM sqlite_master WHERE name='Employe'").toInt(), 1);
}

// When the name field finishes editing with the path empty, the path becomes Data/<name>.RDB.
// Adding a set from the chooser logs nobody in, so leaving it returns false.
TEST_F(LoginForm, NameLeftWithoutPathProposesOneInTheDataFolder)
{
    on("TfrmLoginForm", [](QDialog& d) {
        ui::clickButton(&d, "新 增");
        ui::clickButton(&d, "退 出");
    });
    on("TfrmLoginFromEdit", [&](QDialog& d) {
        auto& edit = static_cast<TfrmLoginFromEdit&>(d);
        edit.edtName->setText("乙");
        // setText does not emit editingFinished, so the signal is sent by hand.
        emit edit.edtName->editingFinished();
        EXPECT_EQ(edit.edtPath->text(), folder.file("Data/乙.RDB"));
        edit.edtCoName->setText("乙公司");
        ui::clickButton(&d, "确 定");
    });
    EXPECT_FALSE(ShowLoginForm("OPEN"));  // adding a set logs nobody in
    EXPECT_TRUE(QFile::exists(folder.file("Data/乙.RDB")));
    EXPECT_EQ(loginRows(), 2);  // the demonstration set and the new one
    // The editor, run from inside the chooser, is listed ahead of it.
    EXPECT_EQ(shownWindows(), (QStringList{"TfrmLoginFromEdit", "TfrmLoginForm"}));
}

// "NEW" opens the editor without the chooser, and cancelling it lists nothing.
TEST_F(LoginForm, CancelledNewSetLeavesNoRow)
{
    on("TfrmLoginFromEdit", [](QDialog& d) {
        static_cast<TfrmLoginFromEdit&>(d).edtName->setText("丙");
        ui::clickButton(&d, "取 消");
    });
    EXPECT_FALSE(ShowLoginForm("NEW"));
    EXPECT_EQ(valueOn(loginDb(), "SELECT count(*) FROM Login WHERE Name='丙'").toInt(), 0);
}

TEST_F(LoginForm, DeleteSetKeepsABackupCopyAndRemovesTheRow)
{
    QDir().mkpath(folder.file("Backup"));
    const QString file = folder.newAccountSet("Data/甲.RDB");
    listSet("甲", file);
    // A deleted set is copied to Backup/<name><yyyy-MM-dd>.RDB before its file is removed.
    const QString backup = folder.file("Backup/甲" + QDate::currentDate().toString("yyyy-MM-dd") + ".RDB");

    // Cancel keeps everything; OK deletes.
    answers = {ui::msg::IdCancel, ui::msg::IdOk};
    // The first 删 除 is answered Cancel and leaves the row; the second is answered OK and deletes.
    on("TfrmLoginForm", [](QDialog& d) {
        auto& form = static_cast<TfrmLoginForm&>(d);
        ASSERT_TRUE(form.ADOSetLogin->locate("Name", "甲"));
        ui::clickButton(&d, "删 除");
        EXPECT_EQ(form.ADOSetLogin->recordCount(), 1);
        ui::clickButton(&d, "删 除");
        ui::clickButton(&d, "退 出");
    });
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    // Both presses ask the same question.
    EXPECT_EQ(messageTexts(), QStringList(2, "数据删除后不可恢复，请先做好备份。确认要删除？"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_EQ(loginRows(), 0);
}

// A fresh program folder has no "Backup" yet: deleting makes it. The open
// set's file stays (its row goes); a set another program has open stays whole,
// row and file.
TEST_F(LoginForm, DeleteMakesTheBackupFolderAndKeepsTheOpenSet)
{
    const QString open = folder.newAccountSet("Data/开着.RDB");
    const QString other = folder.newAccountSet("Data/其它.RDB");
    listSet("开着", open);
    listSet("其它", other);
    data->ADOConnet.open(open);
    ASSERT_FALSE(QFileInfo::exists(folder.file("Backup")));
    // 其它 is deleted first and makes the Backup folder; 开着 is the open set, so its file stays and
    // the error is shown once, while its row is still removed.
    for (const char* name : {"其它", "开着"}) {
        on("TfrmLoginForm", [name](QDialog& d) {
            ASSERT_TRUE(static_cast<TfrmLoginForm&>(d).ADOSetLogin->locate("Name", QString(name)));
            ui::clickButton(&d, "删 除");
            ui::clickButton(&d, "退 出");
        });
        // The result is not checked; each pass ends with 退 出.
        ShowLoginForm("OPEN");
    }
    EXPECT_EQ(messageTexts().count("删除账套出错，请手动删除？"), 1);
    EXPECT_TRUE(QFile::exists(open));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(folder.file("Backup/其它" + QDate::currentDate().toString("yyyy-MM-dd") + ".RDB")));
    EXPECT_EQ(loginRows(), 0);
    // The open set is still open and usable.
    EXPECT_EQ(data->ADOConnet.path(), open);
    EXPECT_NO_THROW(data->ADOConnet.exec("SELECT count(*) FROM Employe"));
}

// A set another program has open is not deleted: its file and its row stay.
TEST_F(LoginForm, DeleteIsRefusedWhileAnotherProgramHasTheSetOpen)
{
    const QString file = folder.newAccountSet("Data/别处.RDB");
    listSet("别处", file);
    // A second process holds the file open and prints "ready" once it does.
    testsupport::OtherProgram other({"hold", file});
    ASSERT_EQ(other.line(), "ready");
    on("TfrmLoginForm", [](QDialog& d) {
        ASSERT_TRUE(static_cast<TfrmLoginForm&>(d).ADOSetLogin->locate("Name", "别处"));
        ui::clickButton(&d, "删 除");
        ui::clickButton(&d, "退 出");
    });
    ShowLoginForm("OPEN");
    // The delete is asked for, then refused with the busy message; file and row stay.
    EXPECT_EQ(messageTexts(), (QStringList{"数据删除后不可恢复，请先做好备份。确认要删除？",
                                           "该账套正在被其他程序使用，请先在其他程序中关闭该账套！"}));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(loginRows(), 1);
    // The other program can still save to the file after the refused delete.
    other.send("save");
    EXPECT_EQ(other.line(), "saved");
}

TEST_F(LoginForm, CommandLineFileOpensOnceWithoutTheChooser)
{
    const QString file = folder.newAccountSet("Data/命令行.RDB");
    listSet("列表", folder.newAccountSet("Data/列表.RDB"));
    // The unknown option and the extra argument are skipped; the existing file is opened with only
    // the operator login, and, being unlisted, it has no name and ID 0.
    ProgramArguments() = {"-unknown", file, "more"};
    on("TfrmLoginFromPass", press("确 定"));
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_TRUE(CmdLineUsed);
    EXPECT_EQ(shownWindows(), QStringList{"TfrmLoginFromPass"});
    EXPECT_EQ(CurAccountPath, file);
    EXPECT_EQ(CurAccountName, "");
    EXPECT_EQ(CurAccountID, 0);

    // The second "OPEN" of the run shows the chooser.
    on("TfrmLoginForm", chooseSet("列表"));
    on("TfrmLoginFromPass", press("确 定"));
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_EQ(CurAccountName, "列表");
}

// A set restored from a backup made before bills kept the stock rows they
// moved gets their columns as it is opened, its lines keeping none.
TEST_F(LoginForm, ASetFromAnOlderBackupGetsTheColumnsOfTheStockRowsAsItOpens)
{
    const QString file = folder.newAccountSet("Data/旧.RDB");
    // The row is inserted before the column is dropped, so after opening it shows that an existing
    // line gets a NULL StockID.
    execOn(file, "INSERT INTO BillSale (IndexID) VALUES (1)");
    execOn(file, "ALTER TABLE BillSale DROP COLUMN StockID");
    execOn(file, "ALTER TABLE ExistList DROP COLUMN StockID2");
    listSet("旧", file);
    on("TfrmLoginForm", chooseSet("旧"));
    on("TfrmLoginFromPass", press("确 定"));
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_EQ(valueOn(file, "SELECT typeof(StockID) FROM BillSale").toString(), "null");
    EXPECT_EQ(valueOn(file, "SELECT count(*) FROM pragma_table_info('ExistList') WHERE name = 'StockID2'").toInt(), 1);
}

// A set that cannot get those columns because another program holds its write
// lock beyond the wait is not opened for work: the chooser says the set is
// busy, in the program's words, and stays; once the other program is done,
// the set opens with the columns.
TEST_F(LoginForm, ASetThatCannotGetTheColumnsWhileAnotherProgramWritesIsNotOpened)
{
    const QString file = folder.newAccountSet("Data/旧.RDB");
    execOn(file, "ALTER TABLE BillSale DROP COLUMN StockID");
    listSet("旧", file);
    // The writer holds the write lock and prints "locked"; the first OK must fail and leave the
    // connection closed.
    testsupport::OtherProgram writer({"reserve", file});
    ASSERT_EQ(writer.line(), "locked");
    on("TfrmLoginForm", [&](QDialog& d) {
        ASSERT_TRUE(static_cast<TfrmLoginForm&>(d).ADOSetLogin->locate("Name", "旧"));
        ui::clickButton(&d, "确 定");
        ASSERT_TRUE(d.isVisible());
        EXPECT_FALSE(data->ADOConnet.isOpen());
        // After "commit" the lock is free and "ready" is printed, so the second OK opens the set
        // and adds the column.
        writer.send("commit");
        EXPECT_EQ(writer.line(), "ready");
        ui::clickButton(&d, "确 定");
    });
    on("TfrmLoginFromPass", press("确 定"));
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_EQ(messageTexts(), QStringList{"数据库文件" + file + "正在被其他程序使用，请稍后再试！"});
    // The operator login is listed ahead of the chooser it ran from, and it ran once.
    EXPECT_EQ(shownWindows(), (QStringList{"TfrmLoginFromPass", "TfrmLoginForm"}));
    EXPECT_EQ(data->ADOConnet.path(), file);
    EXPECT_EQ(valueOn(file, "SELECT count(*) FROM pragma_table_info('BillSale') WHERE name = 'StockID'").toInt(), 1);
}

TEST_F(LoginForm, MissingCommandLineFileIsReportedAndTheChooserRuns)
{
    // A missing command-line file is reported, the chooser runs instead, and CmdLineUsed stays
    // false.
    ProgramArguments() = {folder.file("Data/没有.RDB")};
    on("TfrmLoginForm", press("退 出"));
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    EXPECT_EQ(messageTexts(), QStringList{"系统找不到指定的文件！"});
    EXPECT_EQ(shownWindows(), QStringList{"TfrmLoginForm"});
    EXPECT_FALSE(CmdLineUsed);
}

TEST_F(LoginForm, OpenFileButtonOpensAChosenFile)
{
    const QString file = folder.newAccountSet("Data/文件.RDB");
    QString asked;
    QString answer = folder.file("Data/无.RDB");
    // The hook stands in for the file dialog: it records the start folder and returns whatever
    // answer holds at the time of the click.
    TfrmLoginForm::openFileDialogHook() = [&](QWidget*, const QString& start) {
        asked = start;
        return answer;
    };
    on("TfrmLoginForm", [&](QDialog& d) {
        ui::clickButton(&d, "...");
        // The first click chose a missing file and stayed in the chooser; the second opens the
        // existing one.
        answer = file;
        ui::clickButton(&d, "...");
    });
    on("TfrmLoginFromPass", press("确 定"));
    const bool ok = ShowLoginForm("OPEN");
    EXPECT_TRUE(ok);
    EXPECT_EQ(asked, folder.file("Data"));
    EXPECT_EQ(messageTexts(), QStringList{"系统找不到指定的文件！"});
    EXPECT_EQ(CurAccountPath, file);
}

TEST_F(LoginForm, LoginWithoutSuccessPutsThePreviousSetBack)
{
    const QString a = folder.newAccountSet("Data/A.RDB");
    const QString b = folder.newAccountSet("Data/B.RDB");
    const int idA = listSet("A", a);
    listSet("B", b);
    on("TfrmLoginForm", chooseSet("A"));
    on("TfrmLoginFromPass", press("确 定"));
    ASSERT_TRUE(ShowLoginForm("OPEN"));
    const int userA = CurUserID;

    // B is opened, the operator login cancelled, the chooser left.
    on("TfrmLoginForm", [](QDialog& d) {
        ASSERT_TRUE(static_cast<TfrmLoginForm&>(d).ADOSetLogin->locate("Name", "B"));
        ui::clickButton(&d, "确 定");
        EXPECT_EQ(CurAccountName, "B");
        ui::clickButton(&d, "退 出");
    });
    on("TfrmLoginFromPass", press("取 消"));
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    EXPECT_EQ(CurAccountID, idA);
    EXPECT_EQ(CurAccountName, "A");
    EXPECT_EQ(CurAccountPath, a);
    EXPECT_EQ(CurUserID, userA);
    EXPECT_EQ(data->ADOConnet.path(), a);
}

TEST_F(LoginForm, LoginWithoutSuccessAndNoPreviousSetClosesTheConnection)
{
    // With an empty login database, OK accepts the first row; cancelling the operator login then
    // leaves no set to return to, so the connection is closed and the state cleared.
    on("TfrmLoginForm", [](QDialog& d) {
        ui::clickButton(&d, "确 定");
        ui::clickButton(&d, "退 出");
    });
    on("TfrmLoginFromPass", press("取 消"));
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    EXPECT_FALSE(data->ADOConnet.isOpen());
    EXPECT_EQ(CurAccountID, 0);
    EXPECT_EQ(CurAccountPath, "");
}

TEST_F(LoginForm, ChangingOperatorAfterAFileLoginStaysOnThatFile)
{
    const QString file = folder.newAccountSet("Data/文件.RDB");
    ProgramArguments() = {file};
    on("TfrmLoginFromPass", press("确 定"));
    ASSERT_TRUE(ShowLoginForm("OPEN"));
    const int rows = loginRows();
    on("TfrmLoginFromPass", press("确 定"));
    // "PASS" changes the operator only: no row is added and the unlisted file stays open with ID
    // 0.
    EXPECT_TRUE(ShowLoginForm("PASS"));
    EXPECT_EQ(loginRows(), rows);
    EXPECT_EQ(CurAccountPath, file);
    EXPECT_EQ(data->ADOConnet.path(), file);
    EXPECT_EQ(CurAccountID, 0);
}

TEST_F(LoginForm, ChangingOperatorOfAListedSetKeepsTheSet)
{
    const QString a = folder.newAccountSet("Data/A.RDB");
    listSet("B", folder.newAccountSet("Data/B.RDB"));
    const int idA = listSet("A", a);
    on("TfrmLoginForm", chooseSet("A"));
    on("TfrmLoginFromPass", press("确 定"));
    ASSERT_TRUE(ShowLoginForm("OPEN"));
    // A cancelled PASS leaves A open; a later one keeps A's ID and name.
    on("TfrmLoginFromPass", press("取 消"));
    EXPECT_FALSE(ShowLoginForm("PASS"));
    EXPECT_EQ(data->ADOConnet.path(), a);
    on("TfrmLoginFromPass", press("确 定"));
    EXPECT_TRUE(ShowLoginForm("PASS"));
    EXPECT_EQ(CurAccountID, idA);
    EXPECT_EQ(CurAccountName, "A");
    EXPECT_EQ(loginRows(), 2);
}

TEST_F(LoginForm, GridShowsTheSetsAndItsKeysActOnTheCurrentRow)
{
    listSet("键", folder.newAccountSet("Data/键.RDB"));
    // The single queued answer cancels the delete question that Delete raises.
    answers = {ui::msg::IdCancel};
    on("TfrmLoginForm", [](QDialog& d) {
        auto& form = static_cast<TfrmLoginForm&>(d);
        QStringList captions;
        for (ui::GridColumn* c : GridColumnsOf(form.gridMain)->visibleColumns())
            captions << c->caption();
        EXPECT_EQ(captions, (QStringList{"账套名称", "公司名称"}));
        EXPECT_EQ(form.gridMain->model()->rowCount(), 1);
        form.gridMain->setFocus();
        // Delete asks to delete, Insert opens the editor (cancelled by its step) and Return logs
        // into the current row.
        for (int key : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(form.gridMain, &press);
        }
    });
    on("TfrmLoginFromEdit", press("取 消"));
    on("TfrmLoginFromPass", press("确 定"));
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_EQ(messageTexts(), QStringList{"数据删除后不可恢复，请先做好备份。确认要删除？"});
    EXPECT_EQ(shownWindows(), (QStringList{"TfrmLoginFromEdit", "TfrmLoginFromPass", "TfrmLoginForm"}));
    EXPECT_EQ(CurAccountName, "键");
}

TEST_F(LoginForm, DamagedSetFileIsReportedAndThePreviousSetComesBack)
{
    const QString a = folder.newAccountSet("Data/A.RDB");
    const int idA = listSet("A", a);
    const QString bad = folder.file("Data/坏.RDB");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that is no database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    listSet("坏", bad);
    on("TfrmLoginForm", chooseSet("A"));
    on("TfrmLoginFromPass", press("确 定"));
    ASSERT_TRUE(ShowLoginForm("OPEN"));

    on("TfrmLoginForm", [](QDialog& d) {
        ASSERT_TRUE(static_cast<TfrmLoginForm&>(d).ADOSetLogin->locate("Name", "坏"));
        ui::clickButton(&d, "确 定");
        EXPECT_TRUE(d.isVisible());
        ui::clickButton(&d, "退 出");
    });
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    // One error-icon box appears, and the set open before comes back usable.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown().front().icon, ui::msg::IconError);
    EXPECT_EQ(CurAccountID, idA);
    EXPECT_EQ(data->ADOConnet.path(), a);
    EXPECT_NO_THROW(data->ADOConnet.exec("SELECT count(*) FROM Employe"));
}

// A listed set whose file is no account set (an empty file, which SQLite takes
// for an empty database; a database of another tool) is refused, as Enter in
// the list picks it, as a file that is no database, naming it: nothing is
// opened or written, nothing is left beside it, no operator login runs, the
// chooser stays and the set open before comes back. The same file given on
// the command line is refused alike.
TEST_F(LoginForm, FileThatIsNoAccountSetIsRefusedAndNothingOpens)
{
    const QString a = folder.newAccountSet("Data/A.RDB");
    const int idA = listSet("A", a);
    on("TfrmLoginForm", chooseSet("A"));
    on("TfrmLoginFromPass", press("确 定"));
    ASSERT_TRUE(ShowLoginForm("OPEN"));
    const QDir dataFolder(folder.file("Data"));

    int row = 0;
    // A is the first row and each foreign set is listed after the ones before it, so pressing Down
    // row times lands on the new set.
    for (const testsupport::ForeignDatabase& kind : testsupport::kForeignDatabases) {
        SCOPED_TRACE(kind.what);
        const QString file = folder.file(QStringLiteral("Data/外来%1.RDB").arg(++row));
        const QByteArray bytes = testsupport::makeForeignDatabase(file, kind);
        listSet(QStringLiteral("外来%1").arg(row), file);
        // The folder listing, hidden files included, is taken so that a journal or other file left
        // beside the set would show.
        const QStringList beside = dataFolder.entryList(QDir::Files | QDir::Hidden);
        const auto shownBefore = messages->shown().size();
        const auto windowsBefore = modal->shown().size();
        on("TfrmLoginForm", [&](QDialog& d) {
            QWidget* grid = testsupport::firstFocus(d);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(data->ADOConnet.isOpen());
            ui::clickButton(&d, "退 出");
        });
        EXPECT_FALSE(ShowLoginForm("OPEN"));
        ASSERT_EQ(messages->shown().size(), shownBefore + 1);
        EXPECT_EQ(messages->shown().back().text, "数据库文件" + file + "已损坏或不是数据库文件！");
        EXPECT_EQ(messages->shown().back().icon, ui::msg::IconError);
        // Only the chooser was shown: no operator login ran.
        EXPECT_EQ(modal->shown().size(), windowsBefore + 1);  // the chooser alone
        EXPECT_EQ(CurAccountID, idA);
        EXPECT_EQ(CurAccountPath, a);
        EXPECT_EQ(data->ADOConnet.path(), a);
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        // The file's bytes are unchanged after the refusal.
        EXPECT_EQ(read.readAll(), bytes);
        EXPECT_EQ(dataFolder.entryList(QDir::Files | QDir::Hidden), beside);
    }

    // The first kind is the empty file, as the size check shows; given on the command line it is
    // refused the same way and stays empty.
    const QString empty = folder.file("Data/外来1.RDB");
    ProgramArguments() = {empty};
    EXPECT_FALSE(ShowLoginForm("OPEN"));
    EXPECT_EQ(messages->shown().back().text, "数据库文件" + empty + "已损坏或不是数据库文件！");
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_EQ(data->ADOConnet.path(), a);
}

TEST_F(LoginForm, OpensInTheGridSoEnterLogsInAndTabReachesTheFileButton)
{
    int fileDialogs = 0;
    // The hook counts file dialogs; zero at the end means neither Tab nor Enter pressed the file
    // button.
    TfrmLoginForm::openFileDialogHook() = [&](QWidget*, const QString&) {
        ++fileDialogs;
        return QString();
    };
    QStringList tabWalk;
    on("TfrmLoginForm", [&](QDialog& d) {
        auto& form = static_cast<TfrmLoginForm&>(d);
        EXPECT_EQ(testsupport::firstFocus(d), form.gridMain);
        // At most 8 Tabs, so the loop ends even when focus never reaches the file button.
        for (int i = 0; i < 8 && QApplication::focusWidget() != form.sbOpenFile; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabWalk << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(QApplication::focusWidget(), form.sbOpenFile) << tabWalk.join(" > ").toStdString();
    });
    EXPECT_FALSE(ShowLoginForm("OPEN"));

    // As a user at start-up: Enter in the chooser, then Enter on through the
    // operator login until it logs in.
    QStringList passWalk;
    // Enter in the grid logs into the highlighted row, the demonstration set made on this first
    // start.
    on("TfrmLoginForm", [](QDialog& d) { QTest::keyClick(testsupport::firstFocus(d), Qt::Key_Return); });
    on("TfrmLoginFromPass", [&](QDialog& d) {
        testsupport::firstFocus(d);
        // Enter moves on field by field until 确 定 logs in and the dialog closes; the 6-press bound
        // keeps the loop finite.
        for (int i = 0; i < 6 && d.isVisible(); ++i) {
            passWalk << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    EXPECT_TRUE(ShowLoginForm("OPEN"));
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(passWalk, (QStringList{"edtName", "edtPass", "edtDate", "bbOk"}));
    EXPECT_EQ(CurAccountName, "演示帐套");
    EXPECT_EQ(CurUserName, "系统管理员");
}

// As a user at the chooser with three sets: Down highlights the second, Tabs
// lead to a button; what the button (or Enter back in the list) does is done
// to the highlighted set, never to one the Tabs walked to.
TEST_F(LoginForm, TabLeavesTheListSoTheButtonsActOnTheHighlightedSet)
{
    QDir().mkpath(folder.file("Backup"));
    const QStringList names = {"甲店账套", "小店账套", "第四账套"};
    QStringList files;
    for (const QString& name : names) {
        files << folder.newAccountSet("Data/" + name + ".RDB");
        listSet(name, files.last());
    }
    const QString backup = folder.file("Backup/小店账套" + QDate::currentDate().toString("yyyy-MM-dd") + ".RDB");
    const struct {
        const char* what;
        QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys;  // after Down in the list
        const char* focused;                             // where the last key goes
    } cases[] = {
        {"Tab to 确 定, Enter", {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}}, "bbOk"},
        {"Tab, Shift+Tab back to the list, Enter", {{Qt::Key_Tab, {}}, {Qt::Key_Tab, Qt::ShiftModifier}}, "gridMain"},
        {"Tab to 删 除, Enter", {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}}, "bbDel"},
    };
    // The cases run in order: the two logins open 小店账套 and the connection is closed after each, so
    // the delete case, last, can remove it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the delete case is expected to log nobody in, so its chooser is left by 退 出 and no
        // operator login is registered for it.
        const bool deletes = QString(c.focused) == "bbDel";
        on("TfrmLoginForm", [&](QDialog& d) {
            QTest::keyClick(testsupport::firstFocus(d), Qt::Key_Down);
            for (const auto& [key, modifiers] : c.keys)
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            // The key presses must end on the named widget before Enter.
            ASSERT_EQ(QApplication::focusWidget()->objectName(), c.focused);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (deletes)
                ui::clickButton(&d, "退 出");
        });
        if (!deletes)
            on("TfrmLoginFromPass", press("确 定"));
        EXPECT_EQ(ShowLoginForm("OPEN"), !deletes);
        if (!deletes) {
            EXPECT_EQ(CurAccountName, "小店账套");
        }
        data->ADOConnet.close();  // the set is deleted only while it is not open
    }
    // The delete asks once, is answered OK by default, and removes only the highlighted set,
    // keeping a backup copy.
    EXPECT_EQ(messageTexts(), QStringList{"数据删除后不可恢复，请先做好备份。确认要删除？"});
    EXPECT_EQ(valueOn(loginDb(), "SELECT group_concat(Name) FROM Login").toString(), "甲店账套,第四账套");
    EXPECT_TRUE(QFile::exists(files[0]));
    EXPECT_FALSE(QFile::exists(files[1]));
    EXPECT_TRUE(QFile::exists(files[2]));
    EXPECT_TRUE(QFile::exists(backup));
}
