// Backup, restore checks, the base-data upgrade and compaction of account sets.
#include "account_set_fixture.h"
#include "frame/core/account_admin.h"
#include "frame/core/app_path.h"
#include "frame/core/login_state.h"
#include "platform/db/db_error.h"
#include "platform/db/file_copy.h"
#include "support/database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using testsupport::execOn;
using testsupport::valueOn;

namespace {

// The account name contains a slash, so that derived file names show how it is replaced. The one
// Depot row is the data that copies must carry. TearDown clears the global name again.
class AccountAdmin : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        CurAccountName = QStringLiteral("演示/帐套");
        sqlite("INSERT INTO Depot (UserCode, Name) VALUES ('01', '总仓')");
    }
    void TearDown() override { CurAccountName.clear(); }
};

TEST_F(AccountAdmin, BackupOfTheOpenSetRestoresUnderANewName)
{
    // The default path is the app's Backup folder plus the name with '/' turned into '_', then
    // today's date as yyyy-MM-dd, then the given extension.
    const QString target = DefaultBackupPath(".RBAK");
    EXPECT_EQ(target, GetAppPath() + "Backup/演示_帐套" + QDate::currentDate().toString("yyyy-MM-dd") + ".RBAK");
    // The backup is a readable database that holds the open set's Depot row.
    ASSERT_TRUE(BackupAccountFile(data->ADOConnet.path(), target));
    EXPECT_EQ(valueOn(target, "SELECT Name FROM Depot").toString(), "总仓");

    // Restoring is a copy into Data under the name, and a Login row.
    EXPECT_EQ(CheckAccountSourcePath(target), "");
    // Names are compared after trimming: the padded name is absent before the Login row is added
    // and found after it.
    EXPECT_FALSE(AccountNameExists(" 分公司 "));
    const QString restored = AccountSetPathFor("分公司");
    // A restore copies the backup to the path derived for the new name, and AddLoginRow records
    // the company and that path.
    ASSERT_TRUE(BackupAccountFile(target, restored));
    ASSERT_TRUE(AddLoginRow("分公司", "某公司", restored));
    EXPECT_TRUE(AccountNameExists(" 分公司 "));
    EXPECT_EQ(valueOn(restored, "SELECT count(*) FROM Depot").toInt(), 1);
    EXPECT_EQ(rows("SELECT CoName, Path FROM Login WHERE Name='分公司'", &data->ADOConnetLogin),
              QStringList{"某公司|" + restored});
}

// The open set's path is never a copy target. Compacting the open set fails without leaving a
// .Back file, and its data stays as it was.
TEST_F(AccountAdmin, TheOpenSetIsNeverReplacedOrCompacted)
{
    const QString open = data->ADOConnet.path();
    const QString other = folder.newAccountSet("Data/Other.RDB");
    EXPECT_FALSE(BackupAccountFile(other, open));
    EXPECT_FALSE(CompactAccountFile(open));
    EXPECT_FALSE(QFileInfo::exists(open + ".Back"));
    EXPECT_EQ(rows("SELECT Name FROM Depot"), QStringList{"总仓"});
}

// An empty path, a relative path and the drive-letter form each give their own message. A missing
// file gives the not-found message, and an existing set gives an empty string.
TEST_F(AccountAdmin, SourcePathChecks)
{
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {"", "新输入账套路径!"},
        {"Backup/a.RBAK", "新输入完整账套路径!"},
        {"C:\\a.RBAK", "新输入完整账套路径!"},
        {folder.file("Missing.RBAK"), "系统找不到指定的文件！"},
        {data->ADOConnet.path(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CheckAccountSourcePath(c.path), c.message);
    }
}

// An older set: fewer columns, its own IDs, a goods tree and a category tree.
TEST_F(AccountAdmin, UpgradeCopiesBaseDataWithTheirTrees)
{
    // The old set starts as an empty file, and the later tables give it other IDs, an extra column
    // and a ware whose parent 99 does not exist.
    const QString old = folder.file("Old.RDB");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    execOn(old,
           "CREATE TABLE BaseInfo (ID INTEGER PRIMARY KEY, TreeParent INTEGER, Mode INTEGER, Name1 TEXT, OldOnly TEXT);"
           "CREATE TABLE Ware (ID INTEGER PRIMARY KEY, TreeParent INTEGER, UserCode TEXT, Name TEXT);"
           "CREATE TABLE Depot (ID INTEGER PRIMARY KEY, Name TEXT);"
           "INSERT INTO BaseInfo VALUES (50, 0, 16, '食品', 'x'), (51, 50, 16, '水果', 'y'), (52, 51, 16, '苹果', 'z');"
           "INSERT INTO Ware VALUES (70, 0, 'A', '水果类'), (71, 70, 'A01', '苹果'), (72, 99, 'B01', '孤儿');"
           "INSERT INTO Depot VALUES (5, '老仓库');");
    const QString target = AccountSetPathFor("新帐套");
    ASSERT_TRUE(CopyAccountTemplate(GetAppPath(), target));
    // Layouts are added to both the target and the open set, so the test can show that only the
    // target's layouts are cleared.
    execOn(target, "INSERT INTO BillSetup DEFAULT VALUES");
    sqlite("INSERT INTO BillSetup DEFAULT VALUES");
    const int openLayouts = rows("SELECT ID FROM BillSetup").size();

    // Rows get new IDs in the target, and TreeParent is rewritten to the parent's new ID. A parent
    // that is absent in the source becomes 0.
    CopyBaseData(old, target);

    db::Connection c;
    c.open(target);
    EXPECT_EQ(rows("SELECT b.Name1, p.Name1 FROM BaseInfo b LEFT JOIN BaseInfo p ON p.ID=b.TreeParent "
                   "WHERE b.Mode=16 AND b.Name1 IN ('食品','水果','苹果') ORDER BY b.ID", &c),
              (QStringList{"食品|", "水果|食品", "苹果|水果"}));
    // The orphan's parent 99 matches no copied row, so its TreeParent becomes 0 and its parent
    // name is empty.
    EXPECT_EQ(rows("SELECT w.Name, p.Name, w.TreeParent FROM Ware w LEFT JOIN Ware p ON p.ID=w.TreeParent ORDER BY w.ID", &c),
              (QStringList{"水果类||0", "苹果|水果类|" + rows("SELECT ID FROM Ware WHERE Name='水果类'", &c).value(0), "孤儿||0"}));
    EXPECT_EQ(rows("SELECT Name FROM Depot", &c), QStringList{"老仓库"});
    // The target's layouts are cleared by the copy.
    EXPECT_EQ(rows("SELECT count(*) FROM BillSetup", &c), QStringList{"0"});
    // The open set's layouts are not touched.
    EXPECT_EQ(rows("SELECT ID FROM BillSetup").size(), openLayouts);

    // A file that is no set copies nothing.
    QFile bad(folder.file("Bad.RDB"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(2048, 'x'));
    bad.close();
    // A 2048-byte file of 'x' is not a database, so the call throws db::DbError, and the earlier
    // copy still holds one Depot row.
    EXPECT_THROW(CopyBaseData(folder.file("Bad.RDB"), target), db::DbError);
    EXPECT_EQ(rows("SELECT count(*) FROM Depot", &c), QStringList{"1"});
}

TEST_F(AccountAdmin, CompactionOfAClosedSet)
{
    const QString set = folder.newAccountSet("Data/Closed.RDB");
    {
        db::Connection c;
        c.open(set);
        // One transaction makes the 3000 inserts a single commit.
        c.beginTransaction();
        for (int i = 0; i < 3000; ++i)
            c.exec("INSERT INTO Ware (UserCode, Name, Memo) VALUES (?, ?, ?)", db::Dialect::Sqlite,
                   {QString::number(i), QStringLiteral("商品%1").arg(i), QString(300, 'm')});
        c.commit();
        // Only IDs divisible by 100 survive, so 30 rows remain, and the freed pages are what
        // compaction must reclaim.
        c.exec("DELETE FROM Ware WHERE ID % 100 <> 0", db::Dialect::Sqlite);
    }
    const qint64 before = QFileInfo(set).size();
    ASSERT_TRUE(CompactAccountFile(set));
    // After compaction the file is under half its old size, still passes the integrity check, and
    // keeps all 30 rows.
    EXPECT_LT(QFileInfo(set).size(), before / 2);
    EXPECT_EQ(db::integrityCheck(set), "ok");
    EXPECT_EQ(valueOn(set, "SELECT count(*) FROM Ware").toInt(), 30);
    EXPECT_FALSE(CompactAccountFile(folder.file("Data/Missing.RDB")));
    bool inUse = true;
    EXPECT_FALSE(CompactAccountFile(folder.file("Data/Missing.RDB"), &inUse));
    // When compaction of a missing file fails, the optional in-use flag is set to false.
    EXPECT_FALSE(inUse) << "a failure is not a set in use";
}

}  // namespace

namespace {

// Reading a set to restore or upgrade from leaves nothing beside it, in the
// program's Backup folder or on the user's own media; nor does making the new
// set leave anything of its in-use mark beside it.
TEST_F(AccountAdmin, ReadingASourceLeavesNothingBesideIt)
{
    // One source sits in the program's Backup folder and the other in a separate folder. Each gets
    // a Unit row, which the upgrade must carry over.
    for (const QString& source : {folder.file("Backup/Shop2026-12-01.RBAK"), folder.file("Media/Old.RDB")}) {
        SCOPED_TRACE(source.toStdString());
        folder.newAccountSet(source.mid(folder.path().size()));
        execOn(source, "INSERT INTO Unit (Mode, Name) VALUES (41, '老客户')");
        const QString where = QFileInfo(source).absolutePath();
        const QStringList alone = {QFileInfo(source).fileName()};
        // The name of the source's folder keeps the new sets' names distinct between the two
        // sources.
        const QString name = QFileInfo(where).fileName();
        const struct {
            const char* what;
            std::function<void()> read;
        } readings[] = {
            {"the check of a chosen file", [&] { EXPECT_TRUE(IsAccountSetFile(source)); }},
            {"a restore",
             [&] { EXPECT_EQ(RestoreAccountSet(source, AccountSetPathFor(name + "R"), name + "R", "x"), ""); }},
            {"an upgrade",
             [&] { EXPECT_EQ(UpgradeAccountSet(source, AccountSetPathFor(name + "U"), name + "U", "x"), ""); }},
            {"the copy of base data", [&] { CopyBaseData(source, folder.newAccountSet("Data/" + name + "C.RDB")); }},
        };
        for (const auto& r : readings) {
            r.read();
            // After every reading, the source's folder holds only the source file itself,
            // including hidden files, so no lock, journal or temporary copy is left.
            EXPECT_EQ(QDir(where).entryList(QDir::Files | QDir::Hidden), alone) << r.what;
        }
        EXPECT_EQ(valueOn(AccountSetPathFor(name + "U"), "SELECT Name FROM Unit").toString(), "老客户");
    }
    // Beside the new sets, only the open set's mark.
    EXPECT_EQ(QDir(folder.file("Data")).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList{".Test.RDB.lock"});
}

// What a killed backup, restore, upgrade or compaction left is removed at the
// next start: the copies, the upgrade's template copy, their journals and the
// lock files nobody holds. Other files stay, also a user's file of other
// content under such a name.
TEST_F(AccountAdmin, LeftoversOfKilledCopiesAreRemovedAtStart)
{
    // A listed set outside Data shows that cleanup also looks beside every set named in Login, not
    // only in Data and Backup.
    const QString elsewhere = folder.newAccountSet("Sets/Shop.RDB");  // a listed set outside Data
    ASSERT_TRUE(AddLoginRow("Shop", "x", elsewhere));
    // Unfinished: a copy killed before its end, its first page still zeros;
    // Zeros: a file of zeros alone.
    enum Content { Empty, Database, Journal, Text, Unfinished, Zeros };
    const struct {
        QString file;
        Content content;
        bool removed;
    } cases[] = {
        {elsewhere + ".tmp", Empty, true},
        {elsewhere + ".Back", Database, true},
        {folder.file("Data/Test.RDB.Back"), Empty, true},
        {folder.file("Data/Other.RDB.tmp"), Database, true},
        {folder.file("Data/Other.RDB.tmp-journal"), Journal, true},
        {folder.file("Data/New.RDB.tmp.tmp"), Database, true},  // the upgrade's template copy
        {folder.file("Backup/Shop2026-12-01.RBAK.tmp"), Database, true},
        {folder.file("Backup/Gone.RBAK.tmp-journal"), Journal, true},
        {folder.file("Backup/Shop2026-12-02.RBAK.tmp"), Unfinished, true},
        {folder.file("Backup/Shop2026-12-02.RBAK.tmp-journal"), Journal, true},
        {folder.file("Data/Blank.RDB.tmp"), Zeros, false},  // no journal: not a copy of the program
        {folder.file("Data/.Gone.RDB.lock"), Empty, true},  // nobody holds it
        {folder.file("Data/Notes.RDB.tmp"), Text, false},
        {folder.file("Data/Plan.RDB.Back"), Text, false},
        {folder.file("Backup/Letter.RBAK.tmp"), Text, false},
        {elsewhere + ".tmp.tmp", Text, false},
        {folder.file("Data/notes.tmp"), Empty, false},
        {folder.file("Sets/notes.tmp"), Empty, false},
        {folder.file("Data/.Test.RDB.lock"), Empty, false},  // the open set's mark
        {elsewhere, Database, false},
    };
    for (const auto& c : cases) {
        QDir().mkpath(QFileInfo(c.file).absolutePath());
        // Files that already exist, such as the set itself and the open set's lock, are kept as
        // they are.
        if (QFile::exists(c.file))
            continue;
        if (c.content == Database) {
            ASSERT_TRUE(QFile::copy(elsewhere, c.file));
            continue;
        }
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (c.content == Journal)
            file.write(QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0'));
        else if (c.content == Text)
            file.write("备忘：明天对账\n");
        else if (c.content == Zeros)
            file.write(QByteArray(8192, '\0'));
        else if (c.content == Unfinished) {
            QFile database(elsewhere);
            ASSERT_TRUE(database.open(QIODevice::ReadOnly));
            // The first 4096 bytes are zeros, and the rest is copied from the real set.
            file.write(QByteArray(4096, '\0') + database.readAll().mid(4096));
        }
    }
    {
        // Constructing a second data module runs the start-up cleanup, and the block destroys it
        // at once.
        const TfrmData restarted;  // the data module of the next start
    }
    // After the temporary module is gone, the global frmData is set to the fixture's module, which
    // is still alive.
    frmData = data.get();
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.file), !c.removed) << c.file.toStdString();
    // The lock of a backup copy that nobody holds is removed too.
    EXPECT_FALSE(QFileInfo::exists(folder.file("Backup/.Shop2026-12-01.RBAK.lock")));
}

}  // namespace
