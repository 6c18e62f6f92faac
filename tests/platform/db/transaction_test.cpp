#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "support/program_folder.h"

#include <QElapsedTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using db::Connection;
using db::DataSet;
using db::DbError;
using db::Dialect;
using db::Transaction;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(folder.newAccountSet());
        conn.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE NOT NULL);"
                  "INSERT INTO T (Name) VALUES ('a');",
                  Dialect::Sqlite);
    }

    QString names()
    {
        db::Statement s = conn.prepare("SELECT group_concat(Name, ',') FROM (SELECT Name FROM T ORDER BY ID)",
                                       Dialect::Sqlite);
        return s.step() ? s.value(0).toString() : QString();
    }

    void insert(const QString& name) { conn.exec("INSERT INTO T (Name) VALUES (?)", Dialect::Sqlite, {name}); }

    testsupport::ProgramFolder folder;
    Connection conn;
};

TEST_F(TransactionTest, RollsBackUnlessCommittedOnEveryPath)
{
    {
        Transaction t(conn);
        insert("b");
    }  // left without commit
    EXPECT_EQ(names(), "a");
    EXPECT_FALSE(conn.inTransaction());

    EXPECT_THROW(
        {
            Transaction t(conn);
            insert("c");
            throw std::runtime_error("failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ(names(), "a");
    EXPECT_FALSE(conn.inTransaction());

    Transaction t(conn);
    insert("d");
    t.commit();
    EXPECT_EQ(names(), "a,d");
    EXPECT_THROW(t.commit(), DbError);  // committed once only
}

TEST_F(TransactionTest, NestedLevelsAreSavepoints)
{
    Transaction outer(conn);
    insert("b");
    {
        Transaction inner(conn);
        EXPECT_TRUE(inner.isNested());
        insert("c");
    }  // the inner level alone is undone
    EXPECT_EQ(names(), "a,b");
    {
        Transaction inner(conn);
        insert("d");
        inner.commit();
    }
    EXPECT_TRUE(conn.inTransaction());
    outer.rollback();  // takes the committed inner level with it
    EXPECT_EQ(names(), "a");
    EXPECT_EQ(conn.transactionDepth(), 0);

    // An outer level ended while an inner guard is still open undoes both.
    auto outer2 = std::make_unique<Transaction>(conn);
    Transaction inner(conn);
    insert("e");
    outer2.reset();
    EXPECT_EQ(names(), "a");
    EXPECT_FALSE(inner.isActive() && conn.transactionDepth() > 0);
}

TEST_F(TransactionTest, CommitActionsWaitForTheOutermostCommit)
{
    int committed = 0, rolledBack = 0;
    conn.afterCommit([&] { ++committed; });  // nothing open: at once
    EXPECT_EQ(committed, 1);
    {
        Transaction outer(conn);
        {
            Transaction inner(conn);
            conn.afterCommit([&] { ++committed; });
            conn.afterRollback([&] { ++rolledBack; });
            inner.commit();
        }
        EXPECT_EQ(committed, 1);
        outer.commit();
    }
    EXPECT_EQ(committed, 2);
    EXPECT_EQ(rolledBack, 0);
    {
        Transaction outer(conn);
        conn.afterCommit([&] { ++committed; });
        conn.afterRollback([&] { ++rolledBack; });
    }
    EXPECT_EQ(committed, 2);
    EXPECT_EQ(rolledBack, 1);
}

TEST_F(TransactionTest, AppliedUpdatesCountAsSavedOnlyWhenTheOuterTransactionCommits)
{
    DataSet ds(conn);
    ds.setLockType(db::LockType::Batch);
    ds.open("SELECT * FROM T ORDER BY ID");
    ds.append();
    ds.fieldByName("Name").setValue("b");
    ds.post();
    ds.first();
    ds.edit();
    ds.fieldByName("Name").setValue("a2");
    ds.post();

    {
        Transaction outer(conn);
        ds.applyUpdates();
        EXPECT_EQ(names(), "a2,b");
        EXPECT_TRUE(ds.hasPendingUpdates());
        EXPECT_THROW(ds.applyUpdates(), DbError);  // would write the rows twice
    }  // rolled back
    EXPECT_EQ(names(), "a");
    EXPECT_TRUE(ds.hasPendingUpdates());

    {
        Transaction outer(conn);
        ds.applyUpdates();
        outer.commit();
    }
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_EQ(names(), "a2,b");
    ds.last();
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);  // the AutoNumber the committed insert received

    // A refused row inside the outer transaction leaves the outer work in place.
    ds.edit();
    ds.fieldByName("Name").setValue(QVariant());
    ds.post();
    Transaction outer(conn);
    insert("c");
    EXPECT_THROW(ds.applyUpdates(), DbError);
    EXPECT_TRUE(conn.inTransaction());
    outer.commit();
    EXPECT_EQ(names(), "a2,b,c");
    EXPECT_TRUE(ds.hasPendingUpdates());
}

TEST_F(TransactionTest, RowsEditedAgainBeforeTheCommitStayPending)
{
    DataSet ds(conn);
    ds.setLockType(db::LockType::Batch);
    ds.open("SELECT * FROM T ORDER BY ID");
    ds.edit();
    ds.fieldByName("Name").setValue("x");
    ds.post();
    Transaction outer(conn);
    ds.applyUpdates();
    ds.edit();
    ds.fieldByName("Name").setValue("y");
    ds.post();
    outer.commit();
    EXPECT_TRUE(ds.hasPendingUpdates());
    EXPECT_EQ(names(), "x");
    ds.applyUpdates();
    EXPECT_EQ(names(), "y");
    EXPECT_FALSE(ds.hasPendingUpdates());
}

}  // namespace

namespace {

// Best-effort work never waits for another program: a NoWait level fails at
// once while another connection holds the write lock, and its commit fails
// at once, rolled back, while another connection reads. Afterwards the
// connection waits again as before.
TEST_F(TransactionTest, ANoWaitLevelFailsAtOnceWhileAnotherProgramHoldsTheFile)
{
    Connection other;
    other.open(conn.path());
    QElapsedTimer clock;

    other.exec("BEGIN IMMEDIATE", Dialect::Sqlite);
    clock.start();
    EXPECT_THROW(Transaction(conn, Transaction::NoWait), db::FileInUseError);
    EXPECT_LT(clock.elapsed(), 1000);  // the busy timeout is 2 s
    EXPECT_FALSE(conn.inTransaction());
    other.exec("ROLLBACK", Dialect::Sqlite);

    other.exec("BEGIN; SELECT count(*) FROM T;", Dialect::Sqlite);  // a reader keeps its read lock
    clock.restart();
    {
        Transaction t(conn, Transaction::NoWait);
        insert("b");
        EXPECT_THROW(t.commit(), db::FileInUseError);
    }
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(conn.inTransaction());
    other.exec("ROLLBACK", Dialect::Sqlite);
    EXPECT_EQ(names(), "a");

    // The wait is back: a write that ends within the busy timeout is waited for.
    other.exec("BEGIN IMMEDIATE", Dialect::Sqlite);
    std::thread writer([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("INSERT INTO T (Name) VALUES ('other'); COMMIT;", Dialect::Sqlite);
    });
    try {
        Transaction t(conn);
        insert("c");
        t.commit();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    writer.join();
    EXPECT_EQ(names(), "a,other,c");

    // Without another program it stores as any level does; inside an open
    // level it is a savepoint of it.
    {
        Transaction t(conn, Transaction::NoWait);
        insert("d");
        t.commit();
    }
    Transaction outer(conn);
    {
        Transaction inner(conn, Transaction::NoWait);
        EXPECT_TRUE(inner.isNested());
        insert("e");
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(names(), "a,other,c,d,e");
}

}  // namespace
