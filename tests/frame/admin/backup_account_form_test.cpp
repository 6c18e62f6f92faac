// The account administration window: backup, restore and upgrade.
#include "admin_fixture.h"
#include "charset/chinese_convert.h"
#include "frame/core/interface_state.h"
#include "frame/admin/backup_account_form.h"
#include "frame/admin/compact_account.h"
#include "frame/core/account_admin.h"
#include "frame/login/login_from_edit.h"
#include "platform/db/data_set.h"
#include "platform/db/file_copy.h"
#include "platform/ui/cell_editors.h"
#include "support/database_file.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

using testsupport::execOn;
using testsupport::valueOn;

namespace {

// Fixture that drives TfrmBackupAccount through the shared step: run() fills one page and confirms
// it.
class BackupAccount : public AdminFixture {
protected:
    // Fills the page's edits and presses 确定.
    bool run(int page, const QString& path, const QString& name = {}, const QString& coName = {})
    {
        // The step captures page, path, name and coName by reference. That is sound because the
        // handler runs only during ShowBackupAccount, before run() returns.
        step = [&](QDialog& d) {
            auto& form = static_cast<TfrmBackupAccount&>(d);
            // Page 1 selects the restore edit, page 2 the upgrade edit, and any other page the
            // backup edit.
            ui::ButtonEdit* edit = page == 1 ? form.edtRestore : page == 2 ? form.edtUpdate : form.edtBackup;
            // A null path leaves the path the window proposes, while an empty but non-null path
            // clears it. run(0, QString()) therefore backs up to the proposed file.
            if (!path.isNull())
                edit->setText(path);
            // The upgrade page has its own name and company edits, with the _u suffix.
            setText(d, page == 2 ? "edtName_u" : "edtName", name);
            setText(d, page == 2 ? "edtCoName_u" : "edtCoName", coName);
            ui::clickButton(&d, QStringLiteral("确  定"));
        };
        // Returns whatever ShowBackupAccount returns, which these tests treat as success or
        // failure.
        return ShowBackupAccount(page);
    }
};

TEST_F(BackupAccount, BackupAndRestoreRoundTrip)
{
    // The depot row is the value looked for in the backup and in the restored copy.
    data->ADOConnet.exec("INSERT INTO Depot (UserCode, Name) VALUES ('01', '总仓')", db::Dialect::Sqlite);
    QString proposed;
    // This step only reads the window and presses nothing. Page 7, an index past the pages, opens
    // on page 0 and returns false.
    step = [&](QDialog& d) {
        auto& form = static_cast<TfrmBackupAccount&>(d);
        EXPECT_EQ(form.PageControl->currentIndex(), 0);
        proposed = form.edtBackup->text();
    };
    EXPECT_FALSE(ShowBackupAccount(7));
    // The proposal is the folder's Backup/ directory plus the set name 测试 from the fixture,
    // today's date in yyyy-MM-dd form, and .RBAK.
    EXPECT_EQ(proposed, folder.path() + "Backup/测试" + QDate::currentDate().toString("yyyy-MM-dd") + ".RBAK");

    ASSERT_TRUE(run(0, QString()));
    EXPECT_EQ(texts, QStringList{"备份数据成功！文件路径是" + proposed});
    EXPECT_EQ(valueOn(proposed, "SELECT Name FROM Depot").toString(), "总仓");

    texts.clear();
    // The name is given with spaces around it, yet the file is Data/分店.RDB and the Login row has
    // Name='分店'; the name is therefore trimmed.
    ASSERT_TRUE(run(1, proposed, " 分店 ", "分店公司"));
    EXPECT_EQ(texts, QStringList{"账套分店恢复成功！"});
    const QString restored = folder.path() + "Data/分店.RDB";
    EXPECT_EQ(valueOn(restored, "SELECT Name FROM Depot").toString(), "总仓");
    EXPECT_EQ(loginValue("SELECT Path FROM Login WHERE Name='分店' AND CoName='分店公司'").toString(), restored);

    // A backup into a folder that cannot be made fails with its message.
    texts.clear();
    // Data/Test.RDB is the open set's file, so no folder can be created under it.
    EXPECT_FALSE(run(0, folder.file("Data/Test.RDB/x.RBAK")));
    EXPECT_EQ(texts, QStringList{"备份数据失败，请检查文件路径是否正确？"});
}

TEST_F(BackupAccount, TraditionalMessagesKeepTheFilePathAndTheSetName)
{
    Big5Mode = 1;  // restored with the frame's state
    const QString backup = folder.file("Backup/旧店.RBAK");
    ASSERT_TRUE(run(0, backup));
    ASSERT_TRUE(run(1, backup, "旧店", "公司"));
    // Only the fixed message parts are converted; the file path and the set name are appended
    // exactly as given.
    EXPECT_EQ(texts, (QStringList{ToTraditional("备份数据成功！文件路径是") + backup,
                                  ToTraditional("账套") + "旧店" + ToTraditional("恢复成功！")}));
    // The path itself would change under conversion, so the expectation above would catch a
    // message that converted it.
    EXPECT_NE(ToTraditional(backup), backup);
}

TEST_F(BackupAccount, RestoreAndUpgradeRefusals)
{
    const QString backup = folder.file("Backup.RBAK");
    // A real backup made first, so that only the fields named in each case are wrong.
    ASSERT_TRUE(BackupAccountFile(data->ADOConnet.path(), backup));
    // After this insert Login has one row; the counts at the end check that no refusal added
    // another.
    data->ADOConnetLogin.exec("INSERT INTO Login (Name, CoName, Path) VALUES ('已有', 'x', 'y')", db::Dialect::Sqlite);
    const struct {
        QString path, name, coName, message;
    } cases[] = {
        {backup, "", "公司", "账套名称不能为空！"},
        {backup, "新", "", "公司名称不能为空！"},
        {"", "新", "公司", "新输入账套路径!"},
        {"Backup.RBAK", "新", "公司", "新输入完整账套路径!"},
        {folder.file("Missing.RBAK"), "新", "公司", "系统找不到指定的文件！"},
        {backup, " 已有 ", "公司", "已存在相同名称的账套，不能继续，请在账套管理器中删除同名账套！"},
    };
    // Every refusal runs on both the restore page (1) and the upgrade page (2), 12 runs in all.
    // Note the relative "Backup.RBAK" is refused as incomplete, and " 已有 " matches the listed name
    // once trimmed.
    for (int page : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("page %1: %2").arg(page).arg(c.message).toStdString());
            texts.clear();
            EXPECT_FALSE(run(page, c.path, c.name, c.coName));
            EXPECT_EQ(texts, QStringList{c.message});
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file("Data/新.RDB")));
    EXPECT_EQ(loginValue("SELECT count(*) FROM Login").toInt(), 1);

    // A file that is no account set, or a database without a set's tables, is
    // refused with a message and lists nothing.
    QFile foreign(folder.file("Foreign.RBAK"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // 2048 filler bytes, a file that is not a database at all.
    foreign.write(QByteArray(2048, 'x'));
    foreign.close();
    const QString login = folder.file("LoginCopy.RBAK");
    // A copy of the login database: a real database, but without an account set's tables.
    ASSERT_TRUE(QFile::copy(folder.file("LoginDB.mdb"), login));
    for (int page : {1, 2}) {
        for (const QString& file : {foreign.fileName(), login}) {
            SCOPED_TRACE(QStringLiteral("page %1: %2").arg(page).arg(file).toStdString());
            texts.clear();
            EXPECT_FALSE(run(page, file, "新", "公司"));
            EXPECT_EQ(texts, QStringList{"所选文件不是账套文件，请重新选择！"});
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file("Data/新.RDB")));
    EXPECT_EQ(loginValue("SELECT count(*) FROM Login").toInt(), 1);
}

// New set, restore and upgrade never write over a file that is not theirs to
// replace: each refusal leaves every other file with its rows and adds no
// Login row; an unlisted file is replaced only when the user agrees.
TEST_F(BackupAccount, NoOperationReplacesAnotherSetsFile)
{
    // group_concat over an empty Depot yields NULL, which reads as "". This is what the untouched
    // template is expected to give.
    const auto depotOf = [](const QString& file) { return valueOn(file, "SELECT group_concat(Name) FROM Depot").toString(); };
    // Makes an account set file and marks it with one depot name, so any overwrite shows in
    // depotOf.
    const auto setWithDepot = [&](const QString& relative, const QString& depot) {
        const QString file = folder.newAccountSet(relative);
        execOn(file, "INSERT INTO Depot (Name) VALUES ('" + depot + "')");
        return file;
    };
    data->ADOConnet.exec("INSERT INTO Depot (Name) VALUES ('open')", db::Dialect::Sqlite);
    const QString open = data->ADOConnet.path();  // Data/Test.RDB, not listed
    const QString shop = setWithDepot("Data/Main.RDB", "shop");
    const QString ab = setWithDepot("Data/a_b.RDB", "ab");
    const QString old = setWithDepot("Data/Old.RDB", "old");  // unlisted: an old set copied into Data
    const QString loose = setWithDepot("Data/Loose.RDB", "loose");
    const QString source = setWithDepot("Source.RBAK", "source");
    // Only Shop and a_b are listed in Login, which is why every refusal below expects a count of
    // 2.
    for (const auto& [name, path] : {std::pair{"Shop", shop}, {"a_b", ab}})
        data->ADOConnetLogin.exec("INSERT INTO Login (Name, CoName, Path) VALUES (?, 'x', ?)", db::Dialect::Sqlite,
                                  {QString(name), path});
    const QString template_ = folder.file("MainDB.mdb");
    const QString listedShop = "该文件是账套“Shop”的数据文件，不能覆盖，请更换账套名称或路径！";
    const QString listedAb = "该文件是账套“a_b”的数据文件，不能覆盖，请更换账套名称或路径！";
    const QString itself = "不能用账套文件覆盖它自己，请更换账套名称或路径！";

    enum Op { NewSet, Restore, Upgrade };
    const struct {
        const char* what;
        Op op;
        QString name, source, path;  // path: the new set's file; restore and upgrade go to Data/<name>.RDB
        QString message;
    } cases[] = {
        {"open set", NewSet, "新1", {}, open, "该文件是当前打开的账套，不能覆盖，请重新选择！"},
        {"open set", Restore, "Test", source, {}, "该文件是当前打开的账套，不能覆盖，请重新选择！"},
        {"open set", Upgrade, "Test", source, {}, "该文件是当前打开的账套，不能覆盖，请重新选择！"},
        {"listed set", NewSet, "新2", {}, shop, listedShop},
        {"listed set", Restore, "Main", source, {}, listedShop},
        {"listed set", Upgrade, "Main", source, {}, listedShop},
        {"the source", NewSet, "新3", {}, template_, "该文件是系统数据库，不能作为账套文件，请重新选择！"},
        {"the source", Restore, "Old", old, {}, itself},
        {"the source", Upgrade, "Old", old, {}, itself},
        {"a name onto a set", NewSet, "新4", {}, folder.file("Data/../Data/a_b.RDB"), listedAb},
        {"a name onto a set", Restore, "a/b", source, {}, listedAb},
        {"a name onto a set", Upgrade, "a\\b", source, {}, listedAb},
        {"unlisted file, cancelled", NewSet, "新5", {}, loose, "文件“" + loose + "”已存在，确认要用新账套替换它吗？"},
        {"unlisted file, cancelled", Restore, "Loose", source, {}, "文件“" + loose + "”已存在，确认要用新账套替换它吗？"},
        {"unlisted file, cancelled", Upgrade, "Loose", source, {}, "文件“" + loose + "”已存在，确认要用新账套替换它吗？"},
    };
    // the question to replace a file is cancelled, every other box acknowledged
    messages.setHandler([this](const ui::ShownMessage& m) {
        texts << m.text;
        // Only the replace question is cancelled; every other box is acknowledged, so each case
        // records exactly one message.
        return m.text.endsWith("确认要用新账套替换它吗？") ? ui::msg::IdCancel : ui::msg::IdOk;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, operation %2").arg(c.what).arg(int(c.op)).toStdString());
        texts.clear();
        // The new-set window stays visible after 确 定 is refused; 取 消 then closes it, so
        // ShowLoginFromEdit returns false.
        if (c.op == NewSet) {
            db::DataSet login(data->ADOConnetLogin);
            login.open("SELECT * FROM Login");
            login.append();
            step = [&](QDialog& d) {
                auto& edit = static_cast<TfrmLoginFromEdit&>(d);
                edit.edtName->setText(c.name);
                edit.edtCoName->setText("公司");
                edit.edtPath->setText(c.path);
                ui::clickButton(&d, "确 定");
                EXPECT_TRUE(d.isVisible());
                ui::clickButton(&d, "取 消");
            };
            EXPECT_FALSE(ShowLoginFromEdit(login));
        } else {
            EXPECT_FALSE(run(c.op == Restore ? 1 : 2, c.source, c.name, "公司"));
        }
        EXPECT_EQ(texts, QStringList{c.message});
        // Refusals add no Login row, and each file still holds only its own depot name.
        EXPECT_EQ(loginValue("SELECT count(*) FROM Login").toInt(), 2);
        EXPECT_EQ(depotOf(open), "open");
        EXPECT_EQ(depotOf(shop), "shop");
        EXPECT_EQ(depotOf(ab), "ab");
        EXPECT_EQ(depotOf(old), "old");
        EXPECT_EQ(depotOf(loose), "loose");
        EXPECT_EQ(depotOf(source), "source");
        EXPECT_EQ(depotOf(template_), "");
    }

    // Agreed, the unlisted file becomes the restored set.
    messages.setHandler([this](const ui::ShownMessage& m) {
        texts << m.text;
        return ui::msg::IdOk;
    });
    texts.clear();
    // With the replace question answered OK, Loose.RDB is overwritten by the source's rows and
    // listed under its own path.
    ASSERT_TRUE(run(1, source, "Loose", "公司"));
    EXPECT_EQ(depotOf(loose), "source");
    EXPECT_EQ(loginValue("SELECT Path FROM Login WHERE Name='Loose'").toString(), loose);
}

// An upgrade that fails leaves neither a listed set nor a file, and says why.
TEST_F(BackupAccount, AFailedUpgradeLeavesNothingAndSaysSo)
{
    const QString old = folder.newAccountSet("Old.RDB");
    // a table the copy cannot read in order
    execOn(old, "DROP TABLE Depot");
    execOn(old, "CREATE TABLE Depot (Name TEXT PRIMARY KEY, Memo TEXT) WITHOUT ROWID");
    execOn(old, "INSERT INTO Depot VALUES ('总仓', '')");
    // The upgrade fails, and its message is only checked for a prefix, because the reason text
    // comes from the copy.
    EXPECT_FALSE(run(2, old, "升级", "升级公司"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("升级账套失败：")) << texts[0].toStdString();
    EXPECT_EQ(loginValue("SELECT count(*) FROM Login WHERE Name='升级'").toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file("Data/升级.RDB")));
    EXPECT_FALSE(QFileInfo::exists(folder.file("Data/升级.RDB.tmp")));
    // The filter also matches hidden files, so no temporary copy of any name may remain in Data.
    EXPECT_EQ(QDir(folder.file("Data")).entryList({"*.tmp*"}, QDir::Files | QDir::Hidden), QStringList());
}

// A damaged set is still backed up: byte for byte, with a message that says
// the set is damaged.
TEST_F(BackupAccount, ADamagedSetIsBackedUpAsItIs)
{
    const QString damaged = folder.newAccountSet("Data/Damaged.RDB");
    // 200 rows with 60-character memos make Depot span several pages, so corrupting its root page
    // damages real data.
    for (int i = 0; i < 200; ++i)
        execOn(damaged, QString("INSERT INTO Depot (Name, Memo) VALUES ('仓库%1', '%2')").arg(i).arg(QString(60, 'm')));
    const int pageSize = valueOn(damaged, "PRAGMA page_size").toInt();
    const int root = valueOn(damaged, "SELECT rootpage FROM sqlite_master WHERE name='Depot'").toInt();
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // rootpage is 1-based, so the page starts at (root - 1) × page size; root 3 with 4096-byte
        // pages starts at byte 8192.
        ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
        file.write(QByteArray(pageSize, char(0x5a)));
    }
    ASSERT_NE(db::integrityCheck(damaged), "ok");
    // Makes the damaged file the set being backed up.
    CurAccountPath = damaged;
    const QString target = folder.file("Backup/Damaged.RBAK");
    ASSERT_TRUE(run(0, target));
    EXPECT_EQ(texts, QStringList{"账套数据已损坏，已将账套文件原样备份到" + target + "，请尽快修复账套！"});
    QFile a(damaged), b(target);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The backup must equal the damaged file byte for byte, not a repaired or partial copy.
    EXPECT_TRUE(a.readAll() == b.readAll());
    EXPECT_FALSE(QFileInfo::exists(target + ".tmp"));
}

TEST_F(BackupAccount, UpgradeCopiesTheBaseDataIntoANewListedSet)
{
    const QString old = folder.newAccountSet("Old.RDB");
    // Row 501 has 500 as its tree parent. The join below checks that this parent link survives the
    // upgrade, not just the names.
    execOn(old, "INSERT INTO BaseInfo (ID, TreeParent, Mode, Name1) VALUES (500, 0, 16, '食品'), (501, 500, 16, '水果')");
    execOn(old, "INSERT INTO Unit (Mode, Name) VALUES (41, '老客户')");
    ASSERT_TRUE(run(2, old, "升级", "升级公司"));
    EXPECT_EQ(texts, QStringList{"恭喜您，升级账套成功！"});
    // Nothing of the copy the set was made in stays beside it, hidden or not.
    EXPECT_EQ(QDir(folder.file("Data")).entryList({"*.tmp*"}, QDir::Files | QDir::Hidden), QStringList());
    const QString target = folder.path() + "Data/升级.RDB";
    EXPECT_EQ(loginValue("SELECT Path FROM Login WHERE Name='升级'").toString(), target);
    EXPECT_EQ(valueOn(target, "SELECT p.Name1 FROM BaseInfo b JOIN BaseInfo p ON p.ID=b.TreeParent WHERE b.Name1='水果'")
                  .toString(),
              "食品");
    EXPECT_EQ(valueOn(target, "SELECT Name FROM Unit").toString(), "老客户");
}

TEST_F(BackupAccount, CompactionIsRefusedWhileTheSetIsOpen)
{
    // Records the size so that later checks can show a refused compaction left the file untouched.
    const qint64 size = QFileInfo(CurAccountPath).size();
    answer = ui::msg::IdCancel;
    // Cancelling the first question stops the compaction; that question is the only message.
    EXPECT_FALSE(CompactAccount());
    EXPECT_EQ(texts.size(), 1);

    answer = ui::msg::IdOk;
    texts.clear();
    CurUserID = 0;  // the connection alone is enough to refuse
    EXPECT_FALSE(CompactAccount());
    // value(1) is the second message, the one after the question; value() gives an empty string if
    // there is none.
    EXPECT_EQ(texts.value(1), "压缩账套要操作数据库文件，使用之前请先关闭账套。");
    EXPECT_FALSE(QFileInfo::exists(CurAccountPath + ".Back"));
    EXPECT_EQ(QFileInfo(CurAccountPath).size(), size);

    // Closing the open connection is what lets the compaction run.
    data->ADOConnet.close();
    texts.clear();
    EXPECT_TRUE(CompactAccount());
    EXPECT_EQ(texts.value(1), "压缩账套成功！");
    EXPECT_EQ(db::integrityCheck(CurAccountPath), "ok");

    // A path with no file behind it makes the compaction fail with its own message.
    CurAccountPath = folder.file("Data/Missing.RDB");
    texts.clear();
    EXPECT_FALSE(CompactAccount());
    EXPECT_EQ(texts.value(1), "压缩账套失败！");
}

}  // namespace
