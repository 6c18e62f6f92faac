// Account sets that another program has open: compaction, a restore over the
// set and the rebuild are refused, a set that another program is writing opens
// once the write ends, and the other program goes on saving.
#include "account_set_fixture.h"
#include "frame/core/account_admin.h"
#include "frame/core/account_file.h"
#include "frame/core/sys_reset.h"
#include "frame/core/text_convert.h"
#include "platform/db/file_copy.h"
#include "platform/db/use_lock.h"
#include "support/database_file.h"
#include "support/other_program.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using testsupport::execOn;
using testsupport::OtherProgram;
using testsupport::valueOn;

namespace {

class AccountInUse : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        set = folder.newAccountSet("Data/Shop.RDB");
        execOn(set, "INSERT INTO Depot (Name) VALUES ('总仓')");
    }
    QString depots(db::Connection* c = nullptr)
    {
        return c ? rows("SELECT group_concat(Name) FROM Depot", c).value(0) : depots(set);
    }
    static QString depots(const QString& file)
    {
        return valueOn(file, "SELECT group_concat(Name) FROM Depot").toString();
    }
    QString set;
};

TEST_F(AccountInUse, WhatReplacesOrEmptiesASetIsRefusedWhileAnotherProgramHasItOpen)
{
    const QString backup = folder.file("Backup/Other.RBAK");
    ASSERT_TRUE(BackupAccountFile(data->ADOConnet.path(), backup));
    {
        QFile leftover(set + ".Back");  // as a killed compaction would leave it
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    OtherProgram other({"hold", set});
    ASSERT_EQ(other.line(), "ready");
    EXPECT_TRUE(AccountFileInUse(set));
    EXPECT_TRUE(db::inUseByOtherProgram(set));

    EXPECT_FALSE(CompactAccountFile(set));
    bool inUse = false;
    EXPECT_FALSE(CompactAccountFile(set, &inUse));
    EXPECT_TRUE(inUse);
    EXPECT_FALSE(BackupAccountFile(backup, set));
    EXPECT_EQ(BackupAccountSet(backup, set), TBackupResult::Failed);
    EXPECT_EQ(RestoreAccountSet(backup, set, "分店", "x"), AccountInUseMessage());
    EXPECT_FALSE(AccountNameExists("分店"));
    const TTargetCheck target = CheckAccountTarget(set, backup);
    EXPECT_EQ(target.verdict, TTargetVerdict::Refused);
    EXPECT_EQ(target.message, AccountInUseMessage());
    EXPECT_FALSE(CopyAccountTemplate(folder.path(), set));
    RemoveLeftoverCopies();
    EXPECT_TRUE(QFileInfo::exists(set + ".Back"));  // its set is in use: maybe not a leftover

    // This program has the set open too: its rebuild is refused, its reading is not.
    db::Connection mine;
    mine.open(set);
    EXPECT_FALSE(db::inUseByOtherProgram(data->ADOConnet.path()));
    EXPECT_THROW(RunSysReset(mine, {16}), db::FileInUseError);
    EXPECT_EQ(depots(&mine), "总仓");

    // The other program saves as before.
    other.send("save");
    EXPECT_EQ(other.line(), "saved");
    EXPECT_EQ(depots(&mine), "总仓,child save");
    mine.close();

    // Once it has quit, each works.
    other.quit();
    EXPECT_FALSE(AccountFileInUse(set));
    RemoveLeftoverCopies();
    EXPECT_FALSE(QFileInfo::exists(set + ".Back"));
    EXPECT_TRUE(CompactAccountFile(set, &inUse));
    EXPECT_FALSE(inUse);
    EXPECT_EQ(depots(), "总仓,child save");
    mine.open(set);
    RunSysReset(mine, {16});
    EXPECT_EQ(depots(&mine), "");
}

// The hidden files of a folder (the in-use marks' lock files).
QStringList hiddenFiles(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith('.'))
            hidden << name;
    return hidden;
}

// The temporary copy of a backup, restore or upgrade that another program is
// writing is no leftover: a program starting meanwhile leaves it, also when
// the target does not exist yet, and cannot write the same target itself.
// When the copy is done, nothing of its mark stays beside the target.
TEST_F(AccountInUse, ACopyAnotherProgramIsWritingIsNoLeftover)
{
    QDir().mkpath(folder.file("Backup"));
    execOn(folder.newAccountSet("Backup/Old.RBAK"), "DELETE FROM Depot");
    const QString targets[] = {
        folder.file("Backup/Shop2026-12-13.RBAK"),  // a new backup
        folder.file("Data/New.RDB"),                // a set restored or upgraded under a new name
        folder.file("Backup/Old.RBAK"),             // an older backup replaced
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const QString temporary = target + ".tmp";
        const QString where = QFileInfo(target).absolutePath();
        const QStringList hiddenBefore = hiddenFiles(where);
        OtherProgram other({"copy", set, target});
        ASSERT_EQ(other.line(), "ready");
        ASSERT_TRUE(QFileInfo::exists(temporary));

        {
            const TfrmData started;  // a second copy of the program starting
        }
        frmData = data.get();
        EXPECT_TRUE(QFileInfo::exists(temporary));
        EXPECT_FALSE(BackupAccountFile(data->ADOConnet.path(), target));
        EXPECT_TRUE(QFileInfo::exists(temporary));

        other.send("finish");
        ASSERT_EQ(other.line(), "done");
        EXPECT_FALSE(QFileInfo::exists(temporary));
        EXPECT_EQ(depots(target), "总仓");
        EXPECT_EQ(hiddenFiles(where), hiddenBefore);
    }
}

TEST_F(AccountInUse, OpeningWaitsForAnotherProgramsWriteAndTheOtherProgramSavesOn)
{
    OtherProgram writer({"write", set, "700"});
    ASSERT_EQ(writer.line(), "locked");
    db::Connection mine;
    ASSERT_NO_THROW(mine.open(set));
    EXPECT_EQ(depots(&mine), "总仓,child write");
    ASSERT_EQ(writer.line(), "ready");
    writer.send("save");
    EXPECT_EQ(writer.line(), "saved");
    mine.exec("INSERT INTO Depot (Name) VALUES ('mine')", db::Dialect::Sqlite);
    writer.send("save");
    EXPECT_EQ(writer.line(), "saved");
    EXPECT_EQ(depots(&mine), "总仓,child write,child save,mine,child save");
}

TEST_F(AccountInUse, ASetLockedLongerThanTheWaitIsReportedAsInUse)
{
    OtherProgram writer({"write", set, "4000"});
    ASSERT_EQ(writer.line(), "locked");
    db::Connection mine;
    try {
        mine.open(set);
        ADD_FAILURE() << "opened a set another program holds locked";
    } catch (const db::FileInUseError& e) {
        EXPECT_EQ(e.message(), "数据库文件" + set + "正在被其他程序使用，请稍后再试！");
    }
    EXPECT_FALSE(mine.isOpen());
    EXPECT_EQ(writer.line(), "ready");
    ASSERT_NO_THROW(mine.open(set));
}

// Two programs opening a set made before bills kept the stock rows they moved,
// at the same moment: each decides what is missing while it holds the write
// lock, so neither adds a column the other added, and the set ends with all.
TEST_F(AccountInUse, TwoProgramsGivingAnOldSetItsStockRowColumnsAtOnceBothSucceed)
{
    const QString columnsOfTheRows =
        "SELECT group_concat(t.name || '.' || p.name, ' ') FROM"
        " (SELECT 'BillStock' AS name UNION ALL SELECT 'BillSale' UNION ALL SELECT 'ExistList'"
        "  UNION ALL SELECT 'ExistIndex') t, pragma_table_info(t.name) p WHERE p.name LIKE 'Stock%'";
    const QString all = valueOn(set, columnsOfTheRows).toString();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (const QString& column : all.split(' '))
            execOn(set, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(column.section('.', 0, 0),
                                                                             column.section('.', 1)));
        ASSERT_EQ(valueOn(set, columnsOfTheRows).toString(), "");
        OtherProgram first({"columns", set});
        OtherProgram second({"columns", set});
        ASSERT_EQ(first.line(), "ready");
        ASSERT_EQ(second.line(), "ready");
        first.send("go");
        second.send("go");
        EXPECT_EQ(first.line(), "done");
        EXPECT_EQ(second.line(), "done");
        EXPECT_EQ(valueOn(set, columnsOfTheRows).toString(), all);
    }
}

// A backup while another program writes waits out the write and completes,
// or, when the set stays busy beyond the wait, says so and leaves no file; a
// busy set is never taken for a damaged one. So for the open set and for a
// set not open here.
TEST_F(AccountInUse, ABackupWhileAnotherProgramWritesCompletesOrIsBusyNeverDamaged)
{
    const QString open = data->ADOConnet.path();
    for (const QString& source : {set, open}) {
        SCOPED_TRACE(source.toStdString());
        const QString target = folder.file("Backup/Busy.RBAK");
        QFile::remove(target);
        {
            OtherProgram writer({"write", source, "3000"});  // longer than the wait
            ASSERT_EQ(writer.line(), "locked");
            const TBackupResult result = BackupAccountSet(source, target);
            EXPECT_NE(result, TBackupResult::Damaged);
            EXPECT_EQ(QFileInfo::exists(target), result == TBackupResult::Done);
            EXPECT_FALSE(QFileInfo::exists(target + ".tmp"));
            EXPECT_EQ(writer.line(), "ready");
        }
        OtherProgram writer({"write", source, "500"});  // shorter than the wait
        ASSERT_EQ(writer.line(), "locked");
        EXPECT_EQ(BackupAccountSet(source, target), TBackupResult::Done);
        EXPECT_TRUE(depots(target).endsWith("child write"));
        EXPECT_EQ(writer.line(), "ready");
    }
}

// A backup killed before its end leaves its copy, whose first page is still
// zeros (SQLite writes page 1 last), and the journal of its transaction.
// While the backup holds the target's mark they stay; at the next start
// after the kill both go, and the mark's lock file with them.
TEST_F(AccountInUse, ABackupKilledBeforeItsEndIsRemovedAtTheNextStart)
{
    execOn(set, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO Depot (Name) SELECT hex(randomblob(100)) FROM n");
    QDir().mkpath(folder.file("Backup"));
    const QString target = folder.file("Backup/Shop2026-12-13.RBAK");
    const QString copy = target + ".tmp";
    OtherProgram backup({"unfinished", set, target});
    ASSERT_EQ(backup.line(), "copying");
    {
        const TfrmData started;  // a second copy of the program starting meanwhile
    }
    frmData = data.get();
    EXPECT_TRUE(QFileInfo::exists(copy));

    backup.kill();
    ASSERT_TRUE(QFileInfo::exists(copy + "-journal"));
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_EQ(written.read(512), QByteArray(512, '\0'));
    ASSERT_GT(written.size(), 512);
    written.close();
    {
        const TfrmData restarted;
    }
    frmData = data.get();
    for (const QString& gone : {copy, copy + "-journal", db::useLockPath(target)})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A set whose writer was killed in the middle of a transaction is deleted
// after a copy of its committed data only; nothing of it stays in Data.
TEST_F(AccountInUse, DeletingASetAfterAKilledWriterKeepsOnlyCommittedData)
{
    OtherProgram writer({"crash", set, "3000"});
    ASSERT_EQ(writer.line(), "writing");
    writer.kill();
    ASSERT_TRUE(QFileInfo::exists(set + "-journal"));

    EXPECT_EQ(DeleteAccountSetFile(set, "Shop"), TDeleteResult::Deleted);
    const QString backup = folder.file("Backup/Shop" + DateToText(QDate::currentDate()) + ".RDB");
    EXPECT_EQ(db::integrityCheck(backup), "ok");
    EXPECT_EQ(depots(backup), "总仓");
    EXPECT_FALSE(QFileInfo::exists(backup + "-journal"));
    for (const QString& gone : {set, set + "-journal", db::useLockPath(set)})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
}

}  // namespace
