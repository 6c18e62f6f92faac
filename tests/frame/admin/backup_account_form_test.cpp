// The account administration window: backup, restore and upgrade.
#include "admin_fixture.h"
#include "frame/admin/backup_account_form.h"
#include "frame/admin/compact_account.h"
#include "frame/core/account_admin.h"
#include "platform/db/file_copy.h"
#include "platform/ui/cell_editors.h"
#include "support/database_file.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

using testsupport::execOn;
using testsupport::valueOn;

namespace {

class BackupAccount : public AdminFixture {
protected:
    // Fills the page's edits and presses 确定.
    bool run(int page, const QString& path, const QString& name = {}, const QString& coName = {})
    {
        step = [&](QDialog& d) {
            auto& form = static_cast<TfrmBackupAccount&>(d);
            ui::ButtonEdit* edit = page == 1 ? form.edtRestore : page == 2 ? form.edtUpdate : form.edtBackup;
            if (!path.isNull())
                edit->setText(path);
            setText(d, page == 2 ? "edtName_u" : "edtName", name);
            setText(d, page == 2 ? "edtCoName_u" : "edtCoName", coName);
            ui::clickButton(&d, QStringLiteral("确  定"));
        };
        return ShowBackupAccount(page);
    }
};

TEST_F(BackupAccount, BackupAndRestoreRoundTrip)
{
    data->ADOConnet.exec("INSERT INTO Depot (UserCode, Name) VALUES ('01', '总仓')", db::Dialect::Sqlite);
    QString proposed;
    step = [&](QDialog& d) {
        auto& form = static_cast<TfrmBackupAccount&>(d);
        EXPECT_EQ(form.PageControl->currentIndex(), 0);
        proposed = form.edtBackup->text();
    };
    EXPECT_FALSE(ShowBackupAccount(7));
    EXPECT_EQ(proposed, folder.path() + "Backup/测试" + QDate::currentDate().toString("yyyy-MM-dd") + ".RBAK");

    ASSERT_TRUE(run(0, QString()));
    EXPECT_EQ(texts, QStringList{"备份数据成功！文件路径是" + proposed});
    EXPECT_EQ(valueOn(proposed, "SELECT Name FROM Depot").toString(), "总仓");

    texts.clear();
    ASSERT_TRUE(run(1, proposed, " 分店 ", "分店公司"));
    EXPECT_EQ(texts, QStringList{"账套分店恢复成功！"});
    const QString restored = folder.path() + "Data/分店.RDB";
    EXPECT_EQ(valueOn(restored, "SELECT Name FROM Depot").toString(), "总仓");
    EXPECT_EQ(loginValue("SELECT Path FROM Login WHERE Name='分店' AND CoName='分店公司'").toString(), restored);

    // A backup into a folder that cannot be made fails with its message.
    texts.clear();
    EXPECT_FALSE(run(0, folder.file("Data/Test.RDB/x.RBAK")));
    EXPECT_EQ(texts, QStringList{"备份数据失败，请检查文件路径是否正确？"});
}

TEST_F(BackupAccount, RestoreAndUpgradeRefusals)
{
    const QString backup = folder.file("Backup.RBAK");
    ASSERT_TRUE(BackupAccountFile(data->ADOConnet.path(), backup));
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

    // A file that is no account set: the restore ends quietly and lists nothing.
    QFile foreign(folder.file("Foreign.RBAK"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(2048, 'x'));
    foreign.close();
    texts.clear();
    EXPECT_FALSE(run(1, foreign.fileName(), "新", "公司"));
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(loginValue("SELECT count(*) FROM Login").toInt(), 1);
}

TEST_F(BackupAccount, UpgradeCopiesTheBaseDataIntoANewListedSet)
{
    const QString old = folder.newAccountSet("Old.RDB");
    execOn(old, "INSERT INTO BaseInfo (ID, TreeParent, Mode, Name1) VALUES (500, 0, 16, '食品'), (501, 500, 16, '水果')");
    execOn(old, "INSERT INTO Unit (Mode, Name) VALUES (41, '老客户')");
    ASSERT_TRUE(run(2, old, "升级", "升级公司"));
    EXPECT_EQ(texts, QStringList{"恭喜您，升级账套成功！"});
    const QString target = folder.path() + "Data/升级.RDB";
    EXPECT_EQ(loginValue("SELECT Path FROM Login WHERE Name='升级'").toString(), target);
    EXPECT_EQ(valueOn(target, "SELECT p.Name1 FROM BaseInfo b JOIN BaseInfo p ON p.ID=b.TreeParent WHERE b.Name1='水果'")
                  .toString(),
              "食品");
    EXPECT_EQ(valueOn(target, "SELECT Name FROM Unit").toString(), "老客户");
}

TEST_F(BackupAccount, CompactionIsRefusedWhileTheSetIsOpen)
{
    const qint64 size = QFileInfo(CurAccountPath).size();
    answer = ui::msg::IdCancel;
    EXPECT_FALSE(CompactAccount());
    EXPECT_EQ(texts.size(), 1);

    answer = ui::msg::IdOk;
    texts.clear();
    CurUserID = 0;  // the connection alone is enough to refuse
    EXPECT_FALSE(CompactAccount());
    EXPECT_EQ(texts.value(1), "压缩账套要操作数据库文件，使用之前请先关闭账套。");
    EXPECT_FALSE(QFileInfo::exists(CurAccountPath + ".Back"));
    EXPECT_EQ(QFileInfo(CurAccountPath).size(), size);

    data->ADOConnet.close();
    texts.clear();
    EXPECT_TRUE(CompactAccount());
    EXPECT_EQ(texts.value(1), "压缩账套成功！");
    EXPECT_EQ(db::integrityCheck(CurAccountPath), "ok");

    CurAccountPath = folder.file("Data/Missing.RDB");
    texts.clear();
    EXPECT_FALSE(CompactAccount());
    EXPECT_EQ(texts.value(1), "压缩账套失败！");
}

}  // namespace
