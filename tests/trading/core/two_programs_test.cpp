// Two programs on one account set (the other one a real second process): a
// draft both save as posted is posted once, a stale editor cannot bring a
// reversed bill back or post a line it never read, two programs cannot both
// sell the last units, and reversals and deletions racing another program's
// writes either run or are refused by the state check, never by a lock.
#include "posting_fixture.h"

#include "support/other_program.h"
#include "trading/core/bill_copy.h"
#include "trading/core/bill_entry.h"
#include "trading/core/bill_list.h"
#include "trading/core/child/bill_outcome.h"

using testsupport::billOutcome;
using testsupport::OtherProgram;

namespace {

const QString kChanged = QStringLiteral("refused 单据状态已改变，不能保存，请重新打开单据后重试！");

class TwoPrograms : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // 1000 units of ware 1 at 5 in warehouse 1
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total) VALUES (1, 1, 1000, 5, 5000)");
        other = std::make_unique<OtherProgram>("qv_bill_child", QStringList{connection.path()});
        ASSERT_EQ(other->line(), "ready");
    }
    QString ask(const QString& command)
    {
        other->send(command.toUtf8().constData());
        return other->line();
    }
    qint64 draft(int mode) { return postNew(mode, kBillDraft, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}}); }
    // The stock of ware 1 and the billed sum of unit 8.
    QString books()
    {
        return rows("SELECT printf('%g|%g', (SELECT sum(\"Number\") FROM WareStock WHERE WareID = 1),"
                    " ifnull((SELECT sum(ARTotal) FROM UnitMoney WHERE UnitID = 8), 0))")
            .value(0);
    }

    std::unique_ptr<OtherProgram> other;
};

TEST_F(TwoPrograms, ADraftBothSaveAsPostedIsPostedOnceAndTheOtherEditorKeepsItsBill)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const qint64 id = draft(112);
        ASSERT_EQ(ask(QString("load 112 %1").arg(id)), "loaded");
        loadBill(112, id);
        header->fieldByName("Memo").setValue("typed here");
        // both press OK at once
        other->send("post 2");
        const QString mine = billOutcome([&] { post(112, kBillPosted); });
        const QString theirs = other->line();
        ASSERT_EQ(QStringList({mine, theirs}).count("done"), 1) << mine.toStdString() << " / " << theirs.toStdString();
        ASSERT_TRUE(mine == kChanged || theirs == kChanged) << mine.toStdString() << " / " << theirs.toStdString();
        if (mine == kChanged) {
            // what was typed stays for the user
            EXPECT_EQ(header->state(), db::DataSetState::Edit);
            EXPECT_EQ(header->fieldByName("Memo").asString(), "typed here");
            EXPECT_EQ(lines->recordCount(), 1);
        }
        EXPECT_EQ(books(), QString("%1|%2").arg(1000 - 2 * (round + 1)).arg(18 * (round + 1)));
    }
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex WHERE \"Type\" = 2 AND Name = '销售单'"), QStringList{"10"});
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale WHERE \"Type\" = 2"), QStringList{"10"});
}

TEST_F(TwoPrograms, AStaleEditorCannotBringAReversedBillBack)
{
    for (const int mode : {102, 112, 104}) {
        SCOPED_TRACE(mode);
        const qint64 id = draft(mode);
        loadBill(mode, id);  // this program's editor shows the draft
        ASSERT_EQ(ask(QString("load %1 %2").arg(mode).arg(id)), "loaded");
        ASSERT_EQ(ask("post 2"), "done");
        ASSERT_EQ(ask(QString("reverse %1 %2").arg(mode).arg(id)), "done");
        const QString bills = rows("SELECT group_concat(ID || ':' || \"Type\" || ':' || Name) FROM BillIndex").value(0);
        const QString lineStates = rows("SELECT group_concat(IndexID || ':' || \"Type\") FROM (SELECT IndexID, \"Type\""
                                        " FROM BillStock UNION ALL SELECT IndexID, \"Type\" FROM BillSale)").value(0);
        const QString stock = books();

        for (const int type : {kBillPosted, kBillDraft}) {
            EXPECT_EQ(billOutcome([&] { post(mode, type); }), kChanged);
            EXPECT_EQ(header->state(), db::DataSetState::Edit);
        }
        EXPECT_EQ(rows("SELECT group_concat(ID || ':' || \"Type\" || ':' || Name) FROM BillIndex").value(0), bills);
        EXPECT_EQ(rows("SELECT group_concat(IndexID || ':' || \"Type\") FROM (SELECT IndexID, \"Type\""
                       " FROM BillStock UNION ALL SELECT IndexID, \"Type\" FROM BillSale)").value(0),
                  lineStates);
        EXPECT_EQ(books(), stock);
    }
}

// The draft was deleted, or saved again with other lines, since this
// program's editor read it: refused. Its own changes to the lines are saved.
TEST_F(TwoPrograms, ABillDeletedOrWhoseLinesChangedMeanwhileIsRefused)
{
    const qint64 deleted = draft(112);
    loadBill(112, deleted);
    ASSERT_EQ(ask(QString("delete 112 %1").arg(deleted)), "done");
    EXPECT_EQ(billOutcome([&] { post(112, kBillPosted); }), kChanged);

    const char* const otherSaves[] = {
        "DELETE FROM BillSale WHERE IndexID = %1",                     // without its line
        "UPDATE BillSale SET \"Number\" = 5 WHERE IndexID = %1",       // another quantity
        "UPDATE BillSale SET IndexID = IndexID + 100 WHERE IndexID = %1",  // the line moved to another bill
    };
    for (const char* save : otherSaves) {
        SCOPED_TRACE(save);
        const qint64 id = draft(112);
        loadBill(112, id);
        lines->edit();
        lines->fieldByName("Number").setValue(4);
        lines->post();
        sqlite(QString(save).arg(id));
        EXPECT_EQ(billOutcome([&] { post(112, kBillPosted); }), kChanged);
        EXPECT_EQ(rows(QString("SELECT \"Type\" FROM BillIndex WHERE ID = %1").arg(id)), QStringList{"3"});
    }
    EXPECT_EQ(books(), "1000|0");

    const qint64 id = draft(112);
    loadBill(112, id);
    lines->edit();
    lines->fieldByName("Number").setValue(4);
    lines->post();
    EXPECT_EQ(billOutcome([&] { post(112, kBillPosted); }), "done");
    EXPECT_EQ(books(), "996|18");
}

// Another program added a line to the draft this program shows and kept it a
// draft: saving the bill as read, posted or as a draft, is refused, the
// editor keeps what was typed, and nothing of it is written.
TEST_F(TwoPrograms, ALineAnotherProgramAddedToTheDraftIsRefusedAndNothingIsWritten)
{
    for (const int type : {kBillPosted, kBillDraft}) {
        SCOPED_TRACE(type);
        const qint64 id = draft(112);
        loadBill(112, id);
        header->fieldByName("Memo").setValue("typed here");
        ASSERT_EQ(ask(QString("load 112 %1").arg(id)), "loaded");
        ASSERT_EQ(ask("line 1 3 9"), "added");
        ASSERT_EQ(ask("post 3"), "done");
        const QString stored = QString("SELECT \"Type\", ifnull(Memo, '') FROM BillIndex WHERE ID = %1").arg(id);
        const QString storedLines =
            QString("SELECT \"Type\", \"Number\" FROM BillSale WHERE IndexID = %1 ORDER BY ID").arg(id);

        EXPECT_EQ(billOutcome([&] { post(112, type); }), kChanged);
        EXPECT_EQ(header->state(), db::DataSetState::Edit);
        EXPECT_EQ(header->fieldByName("Memo").asString(), "typed here");
        EXPECT_EQ(lines->recordCount(), 1);
        EXPECT_EQ(rows(stored), QStringList{"3|"});
        EXPECT_EQ(rows(storedLines), (QStringList{"3|2", "3|3"}));
        EXPECT_EQ(books(), "1000|0");
    }
}

// The other program saved the draft this program shows with another
// customer, warehouse or amount. Posting the values this editor read would
// book the money and the stock to the old customer and warehouse while the
// stored bill names the new ones: the post is refused, nothing is written,
// and the editor keeps what was typed.
TEST_F(TwoPrograms, AHeaderTheOtherProgramChangedIsRefusedAndNothingIsWritten)
{
    for (const char* change : {"UnitID 7", "DepotID 2", "Total 5"}) {
        SCOPED_TRACE(change);
        const qint64 id = draft(112);
        loadBill(112, id);
        header->fieldByName("Memo").setValue("typed here");
        ASSERT_EQ(ask(QString("load 112 %1").arg(id)), "loaded");
        ASSERT_EQ(ask(QString("set ") + change), "set");
        ASSERT_EQ(ask("post 3"), "done");
        const QString stored = QString("SELECT \"Type\", UnitID, DepotID, Total, ifnull(Memo, '') FROM BillIndex"
                                       " WHERE ID = %1").arg(id);
        const QStringList before = rows(stored);

        EXPECT_EQ(billOutcome([&] { post(112, kBillPosted); }), kChanged);
        EXPECT_EQ(header->state(), db::DataSetState::Edit);
        EXPECT_EQ(header->fieldByName("Memo").asString(), "typed here");
        EXPECT_EQ(rows(stored), before);
        EXPECT_EQ(rows(QString("SELECT \"Type\" FROM BillSale WHERE IndexID = %1").arg(id)), QStringList{"3"});
        EXPECT_EQ(books(), "1000|0");
        EXPECT_EQ(rows("SELECT count(*) FROM UnitMoney"), QStringList{"0"});
    }
}

// The other program deleted a ware, customer or warehouse (nothing named it
// yet) after this program picked it into a new bill: the bill, posted or as a
// draft, is refused naming what is gone, and nothing of it is written.
TEST_F(TwoPrograms, ABillNamingARowTheOtherProgramDeletedIsRefusedNamingIt)
{
    struct Case {
        const char* deletion;  // "forget CODE ID"
        TestHeader header;
        std::vector<TestLine> lines;
        const char* outcome;
    };
    const Case cases[] = {
        {"forget 44 5", {.unit = 8}, {{.number = 1, .price = 9}, {.ware = 5, .number = 1, .price = 9}},
         "refused 表格第2行的商品已被删除，不能保存，请重新选择商品后重试！"},
        {"forget 41 6", {.unit = 6}, {{.number = 1, .price = 9}},
         "refused 单据的往来单位已被删除，不能保存，请重新选择往来单位后重试！"},
        {"forget 45 3", {.unit = 8, .depot = 3}, {{.number = 1, .price = 9}},
         "refused 单据的仓库已被删除，不能保存，请重新选择仓库后重试！"},
    };
    const QString written = "SELECT (SELECT count(*) FROM BillIndex) || '|' || (SELECT count(*) FROM BillSale)"
                            " || '|' || (SELECT count(*) FROM UnitMoney)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deletion);
        for (const int type : {kBillPosted, kBillDraft}) {
            newBill(112, c.header, c.lines);
            if (type == kBillPosted) {
                ASSERT_EQ(ask(c.deletion), "done");
            }
            EXPECT_EQ(billOutcome([&] { post(112, type); }), c.outcome);
            EXPECT_EQ(rows(written), QStringList{"0|0|0"});
            EXPECT_EQ(books(), "1000|0");
        }
    }
    // a row a stored bill names is not deleted
    postNew(112, kBillDraft, {.unit = 8}, {{.ware = 4, .number = 1, .price = 9}});
    EXPECT_EQ(ask("forget 44 4"), "refused in use");
    EXPECT_EQ(ask("forget 41 8"), "refused in use");
}

// Both programs sell the last 5 units of a ware with negative stock off, each
// after its editor found them in stock: one bill is posted, the other refused
// in the editors' words, and the stock never falls below zero.
TEST_F(TwoPrograms, BothSellingTheLastUnitsPostOneAndRefuseTheOtherInTheEditorsWords)
{
    allowNegativeStock(false);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        sqlite("DELETE FROM WareStock WHERE WareID = 2");
        sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total) VALUES (2, 1, 5, 5, 25)");
        ASSERT_EQ(ask("new 112"), "new");
        ASSERT_EQ(ask("line 2 5 9"), "added");
        newBill(112, {.unit = 8}, {{.ware = 2, .number = 5, .price = 9, .constPrice = 5}});
        ASSERT_EQ(CheckBillLines(*lines, {.stock = true}), "");

        other->send("post 2");
        const QString mine = billOutcome([&] { post(112, kBillPosted); });
        const QString theirs = other->line();
        ASSERT_EQ(QStringList({mine, theirs}).count("done"), 1) << mine.toStdString() << " / " << theirs.toStdString();
        EXPECT_EQ(mine == "done" ? theirs : mine, "refused 表格第1行商品数量大于库存数量或已经没有库存！");
        EXPECT_EQ(rows("SELECT printf('%g', sum(\"Number\")) FROM WareStock WHERE WareID = 2"), QStringList{"0"});
    }
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale WHERE WareID = 2 AND \"Type\" = 2"), QStringList{"10"});
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex WHERE \"Type\" = 2"), QStringList{"10"});
}

// The other program posts a stored draft as the editor would: with the
// direction and the assembly switch the draft shows and in the set's period.
TEST_F(TwoPrograms, TheOtherProgramPostsADraftAsTheEditorDoes)
{
    sqlite("INSERT INTO SystemIni (sName, sValue) VALUES ('Period', '7')");
    newBill(133, {}, {{.number = 4, .constPrice = 5}});
    header->fieldByName("ChangeType").setValue("入库类");
    const qint64 receipt = post(133, kBillDraft, {.changeDirection = "入库类"}).billId;
    // a disassembly of one unit of ware 3 into two of ware 1
    newBill(132, {.ware = 3, .number = 1, .price = 8}, {{.number = 2, .price = 4}});
    const qint64 disassembly = post(132, kBillDraft, {.assembly = false}).billId;
    const qint64 sale = draft(112);

    struct Case {
        int mode;
        qint64 id;
        const char* books;  // stock of ware 1, of ware 3, billed sum of unit 8 in period 7
    };
    const Case cases[] = {
        {133, receipt, "1004|0|0"},
        {132, disassembly, "1006|-1|0"},
        {112, sale, "1004|-1|18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(ask(QString("load %1 %2").arg(c.mode).arg(c.id)), "loaded");
        ASSERT_EQ(ask("post 2"), "done");
        EXPECT_EQ(rows("SELECT printf('%g|%g|%g', (SELECT sum(\"Number\") FROM WareStock WHERE WareID = 1),"
                       " (SELECT ifnull(sum(\"Number\"), 0) FROM WareStock WHERE WareID = 3),"
                       " (SELECT ifnull(sum(ARTotal), 0) FROM UnitMoney WHERE UnitID = 8 AND \"Period\" = 7))"),
                  QStringList{c.books});
    }
}

// Each round, both programs reverse one posted bill at once, then one posts a
// draft while the other deletes it: one of each pair runs, the other is
// refused by the state check; none fails on the other program's lock.
TEST_F(TwoPrograms, ReversalsAndDeletionsRacingTheOtherProgramRunOrAreRefused)
{
    int postedDrafts = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        const qint64 posted = postNew(112, kBillPosted, {.unit = 8}, {{.number = 2, .price = 9, .constPrice = 5}});
        other->send(QString("reverse 112 %1").arg(posted).toUtf8().constData());
        QString mine = billOutcome([&] { CopyBillData(connection, 112, kBillReversing, posted, login); });
        QString theirs = other->line();
        ASSERT_EQ(QStringList({mine, theirs}).count("done"), 1) << mine.toStdString() << " / " << theirs.toStdString();
        ASSERT_TRUE(mine.startsWith("refused 单据状态已改变") || theirs.startsWith("refused 单据状态已改变"))
            << mine.toStdString() << " / " << theirs.toStdString();

        const qint64 id = draft(112);
        ASSERT_EQ(ask(QString("load 112 %1").arg(id)), "loaded");
        other->send("post 2");
        mine = billOutcome([&] { DeleteBill(connection, 112, id); });
        theirs = other->line();
        ASSERT_EQ(QStringList({mine, theirs}).count("done"), 1) << mine.toStdString() << " / " << theirs.toStdString();
        ASSERT_TRUE(mine.startsWith("refused 单据状态已改变") || theirs == kChanged)
            << mine.toStdString() << " / " << theirs.toStdString();
        postedDrafts += theirs == "done";
    }
    // every posted bill reversed once; the drafts either posted or gone
    EXPECT_EQ(rows("SELECT \"Type\", count(*) FROM BillIndex GROUP BY \"Type\""),
              (postedDrafts ? QStringList{QString("2|%1").arg(postedDrafts), "4|25", "5|25"} : QStringList{"4|25", "5|25"}));
    EXPECT_EQ(books(), QString("%1|%2").arg(1000 - 2 * postedDrafts).arg(18 * postedDrafts));
}

}  // namespace
