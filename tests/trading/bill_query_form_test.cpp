// The bill list as a user drives it: the kind chooser, the rows it shows, and
// delete, copy and red reversal from the list.
#include "charset/chinese_convert.h"
#include "frame/core/interface_state.h"
#include "frame/core/login_state.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/base/dispatch.h"
#include "frame/base/list_box_form.h"
#include "frame/base/window_fixture.h"
#include "trading/base_bill_edit.h"
#include "trading/bill_query_form.h"
#include "trading/trading_windows.h"
#include "frame/core/window_registry.h"

#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/other_program.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Answers the kind chooser with an item (-1 cancels).
void chooseKind(QDialog& dialog, int index)
{
    // The chooser arrives as a plain QDialog. The title check fails the test when some other modal
    // shows up at this step, before any of the chooser's buttons are touched.
    auto& chooser = static_cast<TfrmListBoxForm&>(dialog);
    EXPECT_EQ(chooser.windowTitle(), "单据类型选择");
    // A negative index presses the cancel button, so the caller sees the chooser close without a
    // choice.
    if (index < 0) {
        chooser.bbNo->click();
        return;
    }
    // The same row is set in both the list box and the list view, so the choice holds whichever of
    // the two the chooser reads.
    chooser.ListBox->setCurrentRow(index);
    chooser.ListView->setCurrentRow(index);
    chooser.bbOk->click();
}

// Collects the ID column of every record in the list's data set as text, in row order. The tests
// compare these lists literally, so the order matters.
QStringList listedIds(TfrmBillQuery& f)
{
    QStringList ids;
    // The field's position is looked up once so each row can be read with textAt by column index.
    const int id = f.ADOSetBillQuery->fieldByName("ID").index();
    for (int row = 0; row < f.ADOSetBillQuery->recordCount(); ++row)
        ids << f.ADOSetBillQuery->textAt(row, id);
    return ids;
}

}  // namespace

// Each test starts with a registry holding only the trading windows and menu state built from the
// item table. The login date is fixed, and there is one employee (1) and one unit (7) that every
// bill inserted through bill() refers to.
class BillQueryWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Clearing before registering keeps windows registered by an earlier test from answering
        // OpenBill or ShowBillQuery.
        WindowRegistry().clear();
        RegisterTradingWindows(WindowRegistry());
        CurMenuState() = TMenuState::FromItemTable();
        // Bills written from the list carry this date as BillDate, as the copy and reversal test
        // checks with 2006-08-01.
        LoginDate = QDate(2006, 8, 1);
        exec("INSERT INTO Employe (ID, Name) VALUES (1, '张三')");
        exec("INSERT INTO Unit (ID, Name) VALUES (7, '客户甲')");
    }
    // Statements run in the Sqlite dialect against the account set that the fixture's connection
    // has open.
    void exec(const QString& sql) { data->ADOConnet.exec(sql, db::Dialect::Sqlite); }
    // Inserts a header into the given index table with employee 1, unit 7 and user code "N"
    // followed by the mode, then returns the new ID. The name is pasted into the SQL as it is, so
    // it must not contain a single quote.
    qint64 bill(int mode, int type, const QString& name, const char* table = "BillIndex")
    {
        exec(QString("INSERT INTO %1 (\"Mode\", \"Type\", Name, EmployeID, UnitID, UserCode) VALUES (%2, %3, '%4', 1, 7, 'N%2')")
                 .arg(table)
                 .arg(mode)
                 .arg(type)
                 .arg(name));
        // IDs follow insertion order, which is why tests compare listed IDs against literals such
        // as "1", "2" and "4".
        return data->ADOConnet.lastInsertId();
    }
    // Fetches a single value from the account set, as text.
    QString value(const QString& sql) { return accountValue(sql).toString(); }
    // A posted sale of 10 of ware 1, then a draft sale; the sale's ID.
    qint64 postedSaleAndDraft()
    {
        // The draft is inserted right after the sale, so its ID is the sale's plus one. The busy
        // test relies on this when it checks sale, sale+1 and sale+2.
        const qint64 sale = bill(112, 2, "销售单");
        bill(112, 3, "销售单(草稿)");
        // One line: 10 units at cost price 5 with a total of 90. Reversing it returns 10 units
        // worth 10×5 = 50 to stock and lowers unit 7's receivable by 90.
        exec(QString("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", ConstPrice, Total)"
                     " VALUES (%1, 112, 2, 1, 10, 5, 90)")
                 .arg(sale));
        return sale;
    }
};

TEST_F(BillQueryWindow, GroupCodesAskForTheKindAndCancellingShowsNothing)
{
    bill(112, 2, "销售单");
    bill(116, 2, "零售单(POS)");
    // step counts modals in the order they appear: the chooser cancelled, the chooser answered,
    // the list itself, and then the chooser reopened from the list's kind button.
    int step = 0;
    QStringList shownIds;
    QString caption;
    ui::ModalDriver driver([&](QDialog& d) {
        ++step;
        if (step == 1)
            return chooseKind(d, -1);
        if (step == 2)
            return chooseKind(d, 0);  // 全部销售单
        // Opened with pick flag 0, the list hides 选择 and labels its edit command 查看. Every other
        // command stays visible.
        if (step == 3) {
            auto& f = static_cast<TfrmBillQuery&>(d);
            caption = f.windowTitle();
            shownIds = listedIds(f);
            EXPECT_FALSE(f.bbSelect->isVisible());
            EXPECT_EQ(f.bbEdit->text(), "查看");
            for (QAction* item : {f.bbType, f.bbAdd, f.bbEdit, f.bbCopy, f.bbBlankout, f.bbDel, f.bbRefresh, f.bbFind,
                                  f.bbFilter, f.bbSetCol, f.bbPrint, f.bbExit})
                EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
            // The Type column and the grid's first column are kept out of sight.
            EXPECT_FALSE(f.MainGrid->columns()->byField("Type")->isVisible());
            EXPECT_FALSE(f.MainGrid->columns()->at(0)->isVisible());
            // bbTypeClick shows the chooser as a nested modal, handled at step 4. Item 6 switches
            // the list to code 166, showing only the retail bill (ID 2), while the caption keeps
            // the wording the group code gave it.
            f.bbTypeClick();  // the chooser again: 零售单(POS)
            EXPECT_EQ(f.CurCode, 166);
            EXPECT_EQ(listedIds(f), QStringList{"2"});
            EXPECT_EQ(f.windowTitle(), caption);
            f.bbExit->trigger();
            return;
        }
        if (step == 4)
            return chooseKind(d, 6);
    });
    // result starts non-empty to show that a cancelled open clears it.
    QString result = "stale";
    OpenBill(168, 0, false, result);
    // Only the chooser was shown: cancelling it must not open the list at all.
    EXPECT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(result, "");
    OpenBill(168, 0, false, result);
    EXPECT_EQ(caption, "单据查询-所有销售单据");
    // Item 0 lists all sales bills; the retail POS bill (ID 2) is not among them.
    EXPECT_EQ(shownIds, QStringList{"1"});  // no retail bill among all sales bills
    EXPECT_EQ(result, "");
}

TEST_F(BillQueryWindow, KindChosenByKeysAndStockBillsWithoutEmployeeOnlyInTheWholeList)
{
    const qint64 withEmployee = bill(121, 2, "领料单", "ExistIndex");
    // This draft has no EmployeID. It is inserted directly because bill() always sets employee 1.
    exec("INSERT INTO ExistIndex (\"Mode\", \"Type\", Name, UserCode) VALUES (121, 3, '领料单(草稿)', 'N0')");
    const qint64 withoutEmployee = data->ADOConnet.lastInsertId();
    // With this style the chooser is driven through its ListBox, which is the widget chooseByKeys
    // focuses.
    setAccountIni("ListBoxStyle", "LISTBOX");
    // In the chooser: Down to 领料单, then Enter walks from the list to 确  定 and presses it.
    auto chooseByKeys = [](QDialog& d, int downs) {
        auto& chooser = static_cast<TfrmListBoxForm&>(d);
        // Key clicks go to the focused widget of the active window, so the chooser is made active
        // and its list box focused first.
        QApplication::setActiveWindow(&chooser);
        chooser.ListBox->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(chooser.ListBox, Qt::Key_Down);
        // Enter may first move focus from the list toward the OK button before it presses it. Up
        // to three presses are sent, stopping as soon as the chooser closes, and the check below
        // fails if it never does.
        for (int i = 0; i < 3 && chooser.isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(chooser.isVisible()) << "Enter on 确  定 did not press it";
    };
    QStringList oneKind, wholeList;
    int step = 0;
    ui::ModalDriver driver([&](QDialog& d) {
        ++step;
        if (step == 1)
            return chooseByKeys(d, 1);
        if (step == 2) {
            auto& f = static_cast<TfrmBillQuery&>(d);
            // One Down picks the first single kind, code 169. Its list leaves out the bill without
            // an employee.
            EXPECT_EQ(f.CurCode, 169);
            oneKind = listedIds(f);
            f.bbTypeClick();
            // Choosing item 0 from the list's kind button switches to the whole stock list, code
            // 182, which shows both bills.
            EXPECT_EQ(f.CurCode, 182);
            wholeList = listedIds(f);
            f.bbExit->trigger();
            return;
        }
        if (step == 3)
            return chooseByKeys(d, 0);  // 全部库存单
    });
    QString result;
    OpenBill(182, 0, false, result);
    // Three modals ran: the chooser, the list, and the chooser reopened from the list.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(oneKind, QStringList{QString::number(withEmployee)});
    EXPECT_EQ(wholeList, (QStringList{QString::number(withEmployee), QString::number(withoutEmployee)}));
}

TEST_F(BillQueryWindow, RowsAreColouredByState)
{
    for (int type : {1, 2, 3, 4, 5})
        bill(101, type, "进货订单");
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        const int column = f.MainGrid->columns()->indexOf(f.MainGrid->columns()->byField("UserCode"));
        // These are the expected foreground colours for types 1 to 5 in insertion order. Type 4
        // has no fixed colour, so any colour it does carry must match the grid palette's text
        // colour.
        const QColor expected[] = {QColor(128, 128, 0), QColor(0, 0, 255), QColor(0, 0, 0), QColor(),
                                   QColor(255, 0, 0)};
        for (int row = 0; row < 5; ++row) {
            const QVariant color = f.MainGrid->model()->index(row, column).data(Qt::ForegroundRole);
            SCOPED_TRACE(row);
            if (expected[row].isValid())
                EXPECT_EQ(color.value<QBrush>().color(), expected[row]);
            else
                EXPECT_FALSE(color.isValid() && color.value<QBrush>().color() != f.MainGrid->palette().text().color());
        }
        EXPECT_EQ(f.windowTitle(), "单据查询-进货订单查询");
        f.bbExit->trigger();
    });
    // Code 151 opens the list directly, with no chooser, so exactly one modal is expected.
    ShowBillQuery(151, 0, false);
    ASSERT_EQ(driver.shown().size(), 1u);
}

TEST_F(BillQueryWindow, PickModeReturnsTheOrderOrZero)
{
    bill(111, 1, "销售订单");
    const qint64 second = bill(111, 3, "销售订单(草稿)");
    bill(111, 5, "销售订单(完成)");
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        EXPECT_TRUE(f.bbSelect->isVisible());
        // The completed order (type 5) is left out of the pick list; the order and the draft
        // remain.
        EXPECT_EQ(listedIds(f), (QStringList{"1", "2"}));
        f.ADOSetBillQuery->last();
        // Return sent to the grid picks the current record, which last() moved to the draft.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.MainGrid, &enter);
    });
    QString result;
    OpenBill(167, 1, false, result);
    EXPECT_EQ(result, QString::number(second));

    // an empty list picks "0"
    exec("DELETE FROM BillIndex");
    // The driver is still installed; setHandler only replaces what it does with the next modal.
    driver.setHandler([](QDialog& d) { static_cast<TfrmBillQuery&>(d).bbSelect->trigger(); });
    EXPECT_EQ(ShowBillQuery(155, 1, false), "0");
}

TEST_F(BillQueryWindow, DeleteRefusesPostedBillsAndKeepsTheCursorNearby)
{
    bill(121, 3, "领料单(草稿)", "ExistIndex");
    const qint64 posted = bill(121, 2, "领料单", "ExistIndex");
    const qint64 third = bill(121, 3, "领料单(草稿)", "ExistIndex");
    bill(121, 1, "领料单", "ExistIndex");
    // The third bill gets two stock lines and the posted bill one. After the deletions only the
    // posted bill's line should remain, showing that deleting a draft also removes its lines.
    exec(QString("INSERT INTO ExistList (IndexID, WareID) VALUES (%1, 1), (%1, 2), (%2, 1)").arg(third).arg(posted));
    // Every message is answered OK, so each delete confirmation is accepted.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        f.ADOSetBillQuery->setRecNo(2);
        f.bbDelClick();
        // Refusing the posted bill shows only the refusal, with no confirmation question first.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "只能删除订单、草稿单据，不能删除过账单据！");
        EXPECT_EQ(listedIds(f).size(), 4);

        f.ADOSetBillQuery->setRecNo(3);
        f.bbDelClick();
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, "数据删除后不可恢复，确认要删除？");
        EXPECT_EQ(messages.shown()[1].caption, "提示");
        EXPECT_EQ(listedIds(f).size(), 3);
        // After deleting row 3 of 4, the cursor moves back to row 2 instead of jumping to either
        // end.
        EXPECT_EQ(f.ADOSetBillQuery->recNo(), 2);

        f.ADOSetBillQuery->setRecNo(1);
        f.bbDelClick();
        // Deleting row 1 leaves the cursor on row 1, which now holds the posted bill.
        EXPECT_EQ(f.ADOSetBillQuery->recNo(), 1);
        EXPECT_EQ(listedIds(f), (QStringList{QString::number(posted), "4"}));
        f.bbExit->trigger();
    });
    ShowBillQuery(169, 0, false);
    EXPECT_EQ(value("SELECT group_concat(IndexID) FROM ExistList"), QString::number(posted));
}

TEST_F(BillQueryWindow, CopyAndReversalFromTheList)
{
    postedSaleAndDraft();
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 0, 0, 0)");
    int answer = ui::msg::IdCancel;
    ui::MessageDriver messages(
        [&](const ui::ShownMessage& m) { return m.buttons == ui::msg::OkCancel ? answer : ui::msg::IdOk; });
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        // only a posted bill may be reversed
        f.ADOSetBillQuery->setRecNo(2);
        f.bbBlankoutClick();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "只能红冲过账单据和非订单单据，请重新选择单据！");

        // copying the draft: the cursor one row below
        f.bbCopyClick();
        EXPECT_EQ(listedIds(f).size(), 3);
        // The copy is made while row 2 is current, and the cursor lands on the new row 3.
        EXPECT_EQ(f.ADOSetBillQuery->recNo(), 3);

        // the question, cancelled, then answered
        f.ADOSetBillQuery->setRecNo(1);
        f.bbBlankoutClick();
        EXPECT_EQ(messages.shown().back().text, "红冲单据会使此张单据作废，你确定要红冲此单据？");
        EXPECT_EQ(listedIds(f).size(), 3);
        answer = ui::msg::IdOk;
        f.bbBlankoutClick();
        EXPECT_EQ(listedIds(f).size(), 4);
        // The reversed bill stays on row 1 and is renamed. The list grows by one because its
        // counterpart bill is added.
        EXPECT_EQ(f.ADOSetBillQuery->recNo(), 1);
        EXPECT_EQ(f.ADOSetBillQuery->fieldByName("Name").asString(), "销售单(被红冲)");

        // the reversed bill cannot be reversed again
        messages.clear();
        f.bbBlankoutClick();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "只能红冲过账单据和非订单单据，请重新选择单据！");
        f.bbExit->trigger();
    });
    ShowBillQuery(162, 0, false);
    // Depot 0 stock, which started at 0|0, gets back the 10 units sold at cost 5.
    EXPECT_EQ(value("SELECT printf('%g|%g', \"Number\", Total) FROM WareStock"), "10|50");
    EXPECT_EQ(accountValue("SELECT ARTotal FROM UnitMoney WHERE UnitID = 7").toDouble(), -90);
    // The two added bills are the copy (type 3) and the reversal's counterpart (type 5), both
    // stamped with the login date from SetUp.
    EXPECT_EQ(value("SELECT group_concat(\"Type\" || ':' || BillDate) FROM BillIndex WHERE ID > 2"),
              "3:2006-08-01,5:2006-08-01");
}

TEST_F(BillQueryWindow, ViewAndAddNeedOnlyTheRightOfTheList)
{
    // the operator holds the sales lists (168) but not the sales bill (112)
    for (int i = 0; i < int(MainMenuItems().size()); ++i)
        if (MainMenuItems()[size_t(i)].tag == 112)
            CurMenuState().setVisible(i, false);
    ASSERT_FALSE(CheckUserLimit(112));
    ASSERT_TRUE(CheckUserLimit(168));
    const qint64 sale = bill(112, 2, "销售单");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    QStringList editors;  // "mode:bill ID" of each editor opened
    ui::ModalDriver driver([&](QDialog& d) {
        // One handler serves the list and the editors it opens as nested modals, telling them
        // apart with qobject_cast.
        if (auto* list = qobject_cast<TfrmBillQuery*>(&d)) {
            list->bbEdit->trigger();
            list->bbAdd->trigger();
            list->bbExit->trigger();
        } else if (auto* editor = qobject_cast<TfrmBaseBillEdit*>(&d)) {
            editors << QString("%1:%2").arg(editor->CurMode).arg(editor->CurBillID);
            editor->close();
        }
    });
    ShowBillQuery(162, 0, false);
    // 查看 opens the selected sale in mode 112, and 新增 opens mode 112 with bill ID 0, both without
    // the right to 112.
    EXPECT_EQ(editors, (QStringList{QString("112:%1").arg(sale), "112:0"}));
    // The streamed text is evaluated only when the expectation fails, so index 0 exists whenever
    // it is read.
    EXPECT_TRUE(messages.shown().empty()) << messages.shown()[0].text.toStdString();
}

// Another program reverses the posted bill and posts the draft the list still
// shows: 红冲 and 删除 say the bill's state changed and write nothing.
TEST_F(BillQueryWindow, ReversalAndDeletionOfBillsAnotherProgramChangedSaySo)
{
    const qint64 sale = bill(112, 2, "销售单");
    const qint64 draft = bill(112, 3, "销售单(草稿)");
    const QString states = "SELECT group_concat(ID || ':' || \"Type\") FROM BillIndex";
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        // A helper process works on the same account-set file. Each send waits for its reply line,
        // so its changes are finished before the list acts on its own stale rows.
        testsupport::OtherProgram other("qv_bill_child", {data->ADOConnet.path()});
        ASSERT_EQ(other.line(), "ready");
        other.send(QString("reverse 112 %1").arg(sale).toUtf8().constData());
        ASSERT_EQ(other.line(), "done");
        other.send(QString("load 112 %1").arg(draft).toUtf8().constData());
        ASSERT_EQ(other.line(), "loaded");
        other.send("post 2");
        ASSERT_EQ(other.line(), "done");
        // The snapshot is taken after the other program's changes, so the comparison below checks
        // that the list itself wrote nothing.
        const QString after = value(states);

        f.ADOSetBillQuery->setRecNo(1);
        f.bbBlankout->trigger();
        EXPECT_EQ(messages.shown().back().text, "单据状态已改变，不能红冲，请刷新后重试！");
        f.ADOSetBillQuery->setRecNo(2);
        f.bbDel->trigger();
        EXPECT_EQ(messages.shown().back().text, "单据状态已改变，不能删除，请刷新后重试！");
        EXPECT_EQ(value(states), after);
        f.bbExit->trigger();
    });
    ShowBillQuery(162, 0, false);
}

// A purchase whose goods were sold since: with negative stock not allowed,
// 红冲 says which line the warehouse cannot give back and changes nothing.
TEST_F(BillQueryWindow, AReversalTheStockCannotCoverSaysWhichLine)
{
    const qint64 purchase = bill(102, 2, "进货单");
    // The four statements go through a single exec call: the purchase moves 5 units into depot 1,
    // depot 1 now holds only 2 units worth 20, and negative stock is switched off.
    exec(QString("UPDATE BillIndex SET DepotID = 1 WHERE ID = %1;"
                 " INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total)"
                 " VALUES (%1, 102, 2, 1, 5, 10, 50);"
                 " INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 20);"
                 " INSERT INTO SystemIni (sName, sValue) VALUES ('CanMinusWare', '0')")
             .arg(purchase));
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        f.bbBlankout->trigger();
        EXPECT_EQ(messages.shown().back().text, "红冲后表格第1行商品的库存数量将小于零，不能红冲！");
        EXPECT_EQ(listedIds(f), QStringList{QString::number(purchase)});
        f.bbExit->trigger();
    });
    ShowBillQuery(152, 0, false);
    EXPECT_EQ(value("SELECT group_concat(\"Type\") FROM BillIndex"), "2");
    // Stock keeps its 2|20, so nothing from the refused reversal was written.
    EXPECT_EQ(value("SELECT printf('%g|%g', \"Number\", Total) FROM WareStock"), "2|20");
}

// Another program writes for longer than the wait: reversal and deletion from
// the list say the set is busy in the program's words and change nothing;
// once it is done, the reversal runs.
TEST_F(BillQueryWindow, ReversalAndDeletionWhileAnotherProgramWritesSayTheSetIsBusy)
{
    const qint64 sale = postedSaleAndDraft();
    // The busy message embeds the account set's full path between its two fixed parts.
    const QString busy = "数据库文件" + data->ADOConnet.path() + "正在被其他程序使用，请稍后再试！";
    const QString states = "SELECT group_concat(ID || ':' || \"Type\") FROM BillIndex";
    const QString before = value(states);
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        {
            testsupport::OtherProgram writer({"write", data->ADOConnet.path(), "5000"});
            // "locked" means the writer holds the set before either command is tried.
            ASSERT_EQ(writer.line(), "locked");
            f.ADOSetBillQuery->setRecNo(1);
            f.bbBlankout->trigger();
            EXPECT_EQ(messages.shown().back().text, busy);
            f.ADOSetBillQuery->setRecNo(2);
            f.bbDel->trigger();
            EXPECT_EQ(messages.shown().back().text, busy);
            EXPECT_EQ(listedIds(f).size(), 2);
            // The writer reports "ready" once it has let go. The enclosing block then ends, and
            // the reversal after it runs against a free set.
            EXPECT_EQ(writer.line(), "ready");
        }
        EXPECT_EQ(value(states), before);
        f.ADOSetBillQuery->setRecNo(1);
        f.bbBlankout->trigger();
        EXPECT_EQ(listedIds(f).size(), 3);
        f.bbExit->trigger();
    });
    ShowBillQuery(162, 0, false);
    // After the one reversal that ran, the sale is type 4, the draft is unchanged at type 3, and
    // the new counterpart is type 5.
    EXPECT_EQ(value(states), QString("%1:4,%2:3,%3:5").arg(sale).arg(sale + 1).arg(sale + 2));
}

// In the traditional interface the busy message of the list speaks traditional
// characters while the set's path, in simplified characters, stays as it is.
TEST_F(BillQueryWindow, TraditionalBusyMessageKeepsThePathAsItIs)
{
    // The set is opened under a name whose characters change under conversion, so a converted path
    // would differ from the real one.
    data->ADOConnet.open(folder.newAccountSet("Data/旧店.RDB"));
    exec("INSERT INTO Employe (ID, Name) VALUES (1, '张三')");
    exec("INSERT INTO Unit (ID, Name) VALUES (7, '客户甲')");
    postedSaleAndDraft();
    const QString path = data->ADOConnet.path();
    ASSERT_NE(ToTraditional(path), path);  // converted, the path would name another file
    const QString busy = ToTraditional("数据库文件") + path + ToTraditional("正在被其他程序使用，请稍后再试！");
    // The traditional interface is switched on only after the busy text is built from the
    // explicitly converted pieces.
    Big5Mode = 1;  // restored with the frame's state
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& d) {
        auto& f = static_cast<TfrmBillQuery&>(d);
        testsupport::OtherProgram writer({"write", path, "5000"});
        ASSERT_EQ(writer.line(), "locked");
        f.ADOSetBillQuery->setRecNo(1);
        // Copy is blocked by the writer just as reversal is, and both show the same text.
        for (QAction* command : {f.bbBlankout, f.bbCopy}) {
            command->trigger();
            EXPECT_EQ(messages.shown().back().text, busy) << command->text().toStdString();
        }
        EXPECT_EQ(writer.line(), "ready");
        f.bbExit->trigger();
    });
    ShowBillQuery(162, 0, false);
}
