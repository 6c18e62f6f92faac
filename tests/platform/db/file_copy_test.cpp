/*
 * Checks the database file helpers. backupDatabase copies through an open connection,
 * backupDatabaseFile copies a closed file, and compactDatabaseFile rewrites a file in place
 * through a side file. The fixture gives each test a fresh account set in a test program folder,
 * holding one Depot row that is later read back from the copies to prove their content came
 * across. Every failing call is expected to throw DbError, leave the target's bytes as they were
 * and leave no '.tmp' or '.Back' side file. The last test checks that prepared statements report
 * whether they only read.
 */
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/file_copy.h"
#include "support/database_file.h"
#include "support/program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::execOn;
using testsupport::valueOn;

namespace {

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // newAccountSet returns the path of a fresh account-set file. The single Depot row
        // inserted next lets a copy be checked for content, not only for existence.
        source = folder.newAccountSet();
        execOn(source, "INSERT INTO Depot (UserCode, Name) VALUES ('01', '总仓')");
    }
    // ASSERT_TRUE inside a void helper returns from this helper only, not from the calling test,
    // but a failed open is still recorded as a fatal failure.
    static void writeText(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file reads as an empty array, so a comparison with expected
        // bytes fails instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every path the tests build, whether source, target or side file, comes from this folder via
    // file() or newAccountSet().
    testsupport::ProgramFolder folder;
    QString source;
};

TEST_F(FileCopyTest, CopiesAnOpenConnectionAndAClosedFileReplacingTheTarget)
{
    const QString target = folder.file("Backup.RBAK");
    // The target already holds non-database bytes, so the backup has to replace the existing file
    // rather than open or extend it.
    writeText(target, "old content");

    db::Connection open;
    open.open(source);
    // The copy is made from a live connection, then opened as a database of its own to read the
    // row back.
    db::backupDatabase(open, target);
    EXPECT_EQ(valueOn(target, "SELECT Name FROM Depot").toString(), "总仓");

    // The second row is written after the first backup, so a count of 2 in the new copy shows that
    // backupDatabaseFile reads the file as it is at the time of the call.
    execOn(source, "INSERT INTO Depot (UserCode, Name) VALUES ('02', '分仓')");
    const QString second = folder.file("Second.RDB");
    db::backupDatabaseFile(source, second);
    EXPECT_EQ(valueOn(second, "SELECT count(*) FROM Depot").toInt(), 2);
    // A '.tmp' file next to the target must be gone once the copy has succeeded.
    EXPECT_FALSE(QFileInfo::exists(second + ".tmp"));
}

TEST_F(FileCopyTest, AForeignOrMissingSourceLeavesTheTargetUntouched)
{
    const QString target = folder.file("Keep.RDB");
    writeText(target, "keep me");
    const QString foreign = folder.file("Foreign.RBAK");
    // 4096 bytes of 'x' are no database, so copying from this file must be refused.
    writeText(foreign, QByteArray(4096, 'x'));

    EXPECT_THROW(db::backupDatabaseFile(foreign, target), db::DbError);
    EXPECT_THROW(db::backupDatabaseFile(folder.file("Missing.RBAK"), target), db::DbError);
    // The write side can fail too: a target in a folder that does not exist.
    EXPECT_THROW(db::backupDatabaseFile(source, folder.file("NoSuchFolder/x.RDB")), db::DbError);
    // After all three failures the target still holds its old bytes, so a target is only replaced
    // once a copy has fully succeeded.
    EXPECT_EQ(readAll(target), "keep me");
    EXPECT_FALSE(QFileInfo::exists(target + ".tmp"));
}

TEST_F(FileCopyTest, CompactionShrinksTheFileAndKeepsItsRows)
{
    {
        db::Connection c;
        c.open(source);
        c.exec("CREATE TABLE Big (ID INTEGER PRIMARY KEY, Payload TEXT)", db::Dialect::Sqlite);
        c.beginTransaction();
        // 2000 rows of 400 characters fill many pages inside one transaction. Deleting all but the
        // first 10 leaves those pages free for compaction to give back.
        for (int i = 0; i < 2000; ++i)
            c.exec("INSERT INTO Big (Payload) VALUES (?)", db::Dialect::Sqlite, {QString(400, QChar('a' + i % 26))});
        c.commit();
        c.exec("DELETE FROM Big WHERE ID > 10", db::Dialect::Sqlite);
    }
    // The connection closed at the end of the block above, so the size is read with no handle open
    // on the file.
    const qint64 before = QFileInfo(source).size();
    db::compactDatabaseFile(source, source + ".Back");
    // The file must fall below a quarter of its old size, which it can only do by dropping most of
    // the pages freed by the delete.
    EXPECT_LT(QFileInfo(source).size(), before / 4);
    // The '.Back' side file given to compactDatabaseFile is expected to be gone after success.
    EXPECT_FALSE(QFileInfo::exists(source + ".Back"));
    EXPECT_EQ(db::integrityCheck(source), "ok");
    EXPECT_EQ(valueOn(source, "SELECT count(*) FROM Big").toInt(), 10);
    EXPECT_EQ(valueOn(source, "SELECT Name FROM Depot").toString(), "总仓");

    const QString foreign = folder.file("Foreign.RDB");
    writeText(foreign, QByteArray(4096, 'x'));
    EXPECT_THROW(db::compactDatabaseFile(foreign, foreign + ".Back"), db::DbError);
    // A refused compaction leaves the foreign file byte for byte as it was.
    EXPECT_EQ(readAll(foreign), QByteArray(4096, 'x'));
    EXPECT_FALSE(QFileInfo::exists(foreign + ".Back"));
}

TEST(StatementReadOnly, TellsQueriesFromChanges)
{
    testsupport::ProgramFolder folder;
    db::Connection c;
    c.open(folder.newAccountSet());
    // A SELECT reports read-only, while DELETE and UPDATE report that they change data.
    EXPECT_TRUE(c.prepare("SELECT * FROM Ware").isReadOnly());
    EXPECT_FALSE(c.prepare("DELETE FROM Ware").isReadOnly());
    EXPECT_FALSE(c.prepare("UPDATE Ware SET Name='x'").isReadOnly());
}

}  // namespace
