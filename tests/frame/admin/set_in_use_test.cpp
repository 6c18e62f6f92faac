// The administration windows while another program has the set open:
// compaction and the rebuild are refused with their messages and change
// nothing; a backup while the other program writes never calls the set damaged.
#include "admin_fixture.h"
#include "frame/admin/backup_account_form.h"
#include "platform/ui/cell_editors.h"
#include "frame/admin/compact_account.h"
#include "frame/core/account_admin.h"
#include "frame/admin/sys_reset_form.h"
#include "support/other_program.h"

#include <QCheckBox>
#include <QDate>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileInfo>

using testsupport::OtherProgram;

namespace {

class SetInUse : public AdminFixture {};

TEST_F(SetInUse, CompactionIsRefusedWithItsMessage)
{
    data->ADOConnet.close();
    CurUserID = 0;
    const qint64 size = QFileInfo(CurAccountPath).size();
    OtherProgram other({"hold", CurAccountPath});
    ASSERT_EQ(other.line(), "ready");
    EXPECT_FALSE(CompactAccount());
    EXPECT_EQ(texts.value(1), AccountInUseMessage());
    EXPECT_EQ(QFileInfo(CurAccountPath).size(), size);
    EXPECT_FALSE(QFileInfo::exists(CurAccountPath + ".Back"));
    other.send("save");
    EXPECT_EQ(other.line(), "saved");
}

TEST_F(SetInUse, TheRebuildIsRefusedAndTheWindowStays)
{
    data->ADOConnet.exec("INSERT INTO Employe (UserCode, Name) VALUES ('01', '张三')", db::Dialect::Sqlite);
    OtherProgram other({"hold", CurAccountPath});
    ASSERT_EQ(other.line(), "ready");
    step = [](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("CheckBox14"))->setChecked(true);
        ui::clickButton(&d, QStringLiteral("确 定"));
        EXPECT_TRUE(d.isVisible());
        ui::clickButton(&d, QStringLiteral("退 出"));
    };
    EXPECT_FALSE(ShowSysReset());
    EXPECT_EQ(texts, (QStringList{"系统重建后所有数据将删除并不能恢复，确认要重建？",
                                  "该账套正在被其他程序使用，请先在其他程序中关闭该账套！"}));
    EXPECT_EQ(accountValue("SELECT count(*) FROM Employe").toInt(), 1);
}

// The other program holds its write longer than the wait: the backup says the
// set is busy and leaves no file (or, had the write ended in time, completes).
TEST_F(SetInUse, ABackupWhileAnotherProgramWritesSaysTheSetIsBusy)
{
    const QString target = folder.file("Backup/Busy.RBAK");
    OtherProgram writer({"write", CurAccountPath, "3000"});
    ASSERT_EQ(writer.line(), "locked");
    bool stays = false;
    step = [&](QDialog& d) {
        auto& form = static_cast<TfrmBackupAccount&>(d);
        QLineEdit* edit = form.edtBackup->lineEdit();
        edit->selectAll();
        for (const QChar c : target) {  // typed as the user types it
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &key);
        }
        ui::clickButton(&d, QStringLiteral("确  定"));
        stays = d.isVisible();
        ui::clickButton(&d, QStringLiteral("取  消"));
    };
    const bool done = ShowBackupAccount(0);
    if (done) {
        EXPECT_EQ(texts, QStringList{"备份数据成功！文件路径是" + target});
    } else {
        EXPECT_EQ(texts, QStringList{"账套正在被其他程序写入数据，备份没有完成，请稍后再试！"});
        EXPECT_TRUE(stays);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_FALSE(QFileInfo::exists(target + ".tmp"));
    EXPECT_EQ(writer.line(), "ready");
}

}  // namespace
