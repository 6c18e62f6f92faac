/*
 * Tests the SQLite-backed Connection. It opens only files that already hold a database. File-level
 * failures become the program's own messages naming the file, while a statement's error keeps
 * SQLite's text. It also reads the data source path out of a connection string, runs transactions
 * with AutoNumber ids, and covers the quoting helpers that build SQL and filter literals. The
 * tests take their files from a testsupport::ProgramFolder, and its LoginDB.mdb opens as a real
 * database.
 */
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "support/program_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using db::Connection;
using db::DbError;
using db::Dialect;

TEST(Connection, OpensExistingFilesOnly)
{
    testsupport::ProgramFolder folder;
    Connection c;
    // Opening a missing path throws and leaves no file behind, so open never creates a database,
    // and the connection stays closed.
    EXPECT_THROW(c.open(folder.file("Missing.mdb")), DbError);
    EXPECT_FALSE(QFile::exists(folder.file("Missing.mdb")));
    EXPECT_FALSE(c.isOpen());

    QFile junk(folder.file("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A file that has bytes but no database in it is refused as well, not only an absent one.
    junk.write("this is not a database, just some bytes that are long enough to matter");
    junk.close();
    EXPECT_THROW(c.open(folder.file("junk.mdb")), DbError);

    c.open(folder.file("LoginDB.mdb"));
    EXPECT_TRUE(c.isOpen());
    db::Statement s = c.prepare("PRAGMA journal_mode", Dialect::Sqlite);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.value(0).toString(), "delete");
}

// Errors of the file itself reach the user in the program's words, naming the
// file; a statement's own error keeps SQLite's text.
TEST(Connection, FileErrorsAreToldInTheProgramsWords)
{
    testsupport::ProgramFolder folder;
    const QString junkPath = folder.file("junk.mdb");
    QFile junk(junkPath);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The message names junkPath exactly as it was passed to open, so the expectation below is
    // built from the same string.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Connection c;
    try {
        c.open(junkPath);
        ADD_FAILURE() << "a file that is no database opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "数据库文件" + junkPath + "已损坏或不是数据库文件！");
    }

    c.open(folder.file("LoginDB.mdb"));
    c.exec("CREATE TABLE Big (Data BLOB)", Dialect::Sqlite);
    db::Statement pages = c.prepare("PRAGMA page_count", Dialect::Sqlite);
    ASSERT_TRUE(pages.step());
    // Capping max_page_count at the current page count leaves the file no room to grow, so the
    // one-megabyte zeroblob insert below must fail as a full disk.
    c.exec(QString("PRAGMA max_page_count = %1").arg(pages.value(0).toInt()), Dialect::Sqlite);
    pages = db::Statement();
    try {
        c.exec("INSERT INTO Big VALUES (zeroblob(1000000))", Dialect::Sqlite);
        ADD_FAILURE() << "a full file took a megabyte";
    } catch (const DbError& e) {
        // The full-disk message names c.path(), the connection's own file, rather than a path
        // given to this call.
        EXPECT_EQ(e.message(), "磁盘空间不足，数据库文件" + c.path() + "不能写入！");
        // code() carries SQLite's extended result code; masking it to the low byte leaves the
        // primary code.
        EXPECT_EQ(e.code() & 0xff, 13);  // SQLITE_FULL
    }
    try {
        c.exec("SELECT * FROM NoSuchTable", Dialect::Sqlite);
        ADD_FAILURE();
    } catch (const DbError& e) {
        // An error of the statement itself, here an unknown table, reaches the caller with
        // SQLite's message unchanged.
        EXPECT_EQ(e.message(), "no such table: NoSuchTable");
    }
}

TEST(Connection, ReadsDataSourceFromConnectionString)
{
    // dataSourceOf picks the value of the Data Source key out of the semicolon-separated key=value
    // pairs; every other key is ignored.
    EXPECT_EQ(Connection::dataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;"
                                       "Data Source=/a/b/LoginDB.mdb;User ID=Admin;"
                                       "Jet OLEDB:Database Password=tav41576"),
              "/a/b/LoginDB.mdb");
    // An empty connection string has no Data Source and gives an empty result rather than an
    // exception.
    EXPECT_EQ(Connection::dataSourceOf(""), "");
}

TEST(Connection, TransactionsAndAutoNumbers)
{
    testsupport::ProgramFolder folder;
    Connection c;
    c.open(folder.file("LoginDB.mdb"));
    // exec binds the list to the ? placeholders in order, here Name and then Path.
    c.exec("INSERT INTO Login (Name, Path) VALUES (?, ?)", Dialect::Sqlite, {"a", "/x"});
    const qint64 first = c.lastInsertId();
    c.beginTransaction();
    EXPECT_TRUE(c.inTransaction());
    c.exec("INSERT INTO Login (Name, Path) VALUES ('b', '/y')", Dialect::Sqlite);
    const qint64 second = c.lastInsertId();
    c.rollback();
    EXPECT_FALSE(c.inTransaction());
    c.exec("INSERT INTO Login (Name, Path) VALUES ('c', '/z')", Dialect::Sqlite);
    const qint64 third = c.lastInsertId();
    // The rolled-back insert may or may not have its id reused, so third is only required to be at
    // least second, while it must exceed first.
    EXPECT_GT(third, first);
    EXPECT_GE(third, second);
    // An AutoNumber is never handed out twice, even after its row was deleted.
    c.exec("DELETE FROM Login", Dialect::Sqlite);
    c.exec("INSERT INTO Login (Name, Path) VALUES ('d', '/w')", Dialect::Sqlite);
    // Even with the table emptied by DELETE, the next id is above third, so ids come from a
    // counter that deletion does not lower.
    EXPECT_GT(c.lastInsertId(), third);
    // A failing statement throws DbError rather than returning a status.
    EXPECT_THROW(c.exec("INSERT INTO NoSuchTable VALUES (1)", Dialect::Sqlite), DbError);
}

TEST(SqlQuote, DoublesQuotes)
{
    // quoted wraps the text in single quotes and doubles each quote inside it, so O'Neil becomes
    // 'O''Neil'; empty input still gives a pair of quotes.
    EXPECT_EQ(db::quoted("O'Neil"), "'O''Neil'");
    EXPECT_EQ(db::quoted(""), "''");
    // escapeQuotes only doubles quotes, without wrapping, so two quotes become four.
    EXPECT_EQ(db::escapeQuotes("a''b"), "a''''b");
    // quotedName wraps the text in double quotes and doubles the double quotes inside, leaving
    // brackets and CJK characters as they are.
    EXPECT_EQ(db::quotedName("总仓[北] \"x\""), "\"总仓[北] \"\"x\"\"\"");
    // sqlLikeLiteral brackets %, _ and [ so LIKE matches them literally, and it leaves * and ?
    // alone; filterLikeLiteral also brackets * and ?, which are the wildcards of filter text. A
    // closing ] stays unbracketed in both.
    EXPECT_EQ(db::sqlLikeLiteral("50%_[a]*?"), "50[%][_][[]a]*?");
    EXPECT_EQ(db::filterLikeLiteral("50%_[a]*?"), "50[%][_][[]a][*][?]");
}
