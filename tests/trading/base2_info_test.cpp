// The complex master-data list through the dispatcher: kinds, adding, children,
// editing, deleting with the usage refusals, and picking.
#include "master_window_fixture.h"

#include "frame/core/py_code.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_footer.h"
#include "trading/master/base1_info_form.h"
#include "trading/master/base2_info_form.h"
#include "trading/master/master_edit_form.h"
#include "trading/master/unit_edit_form.h"
#include "support/other_program.h"

#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTabBar>
#include <memory>

namespace {

using Base2Info = MasterWindowTest;

// The second argument 1 opens the list for picking, not maintaining. The result is what the
// dispatcher writes back: a ware ID, "ID,batch" when a batch is taken, and empty when nothing is
// picked.
QString pick(int code, const QString& search, int withBatch = 0, int autoPick = 0)
{
    QString result;
    OpenBaseInfo(code, 1, search, withBatch, autoPick, QString(), result);
    return result;
}

// Hidden columns are left out, so the comparison is against what the user sees, in column order.
QStringList visibleCaptions(ui::DataTreeList* tree)
{
    QStringList captions;
    for (int i = 0; i < tree->columns()->count(); ++i)
        if (tree->columns()->at(i)->isVisible())
            captions << tree->columns()->at(i)->caption();
    return captions;
}

TEST_F(Base2Info, CustomersAddChildEditAndDeleteWithUsageRefusals)
{
    const QString name = QStringLiteral("北京朝阳商贸公司");
    // The list step drives the whole session. The three TfrmBase2InfoUnit steps below answer, in
    // this order, the edit windows opened by bbAdd, the first bbSub and bbEdit.
    on("TfrmBase2Info", [&](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("基础资料-客户"));
        EXPECT_EQ(visibleCaptions(list.gridMain),
                  QStringList({"用户编号", "用户全名", "联系人", "联系电话", "传真", "期初应收款", "当前应收款"}));
        EXPECT_FALSE(list.tabCtrl->isVisible());
        EXPECT_FALSE(list.bbSelect->isVisible());
        EXPECT_FALSE(list.bbEdit->isEnabled());  // empty list
        // The first edit step presses OK before a name is typed, which gives the name message and
        // keeps the window open. It then saves the customer with an opening receivable of 120.5.
        list.bbAdd->trigger();
        list.ADOSetBase2Info->first();
        // A child is added under the new customer, answered by the second edit step.
        list.bbSub->trigger();
        list.ADOSetBase2Info->first();
        // Once it has a child the customer is a category. Delete is disabled, and calling the
        // handler directly adds no message either.
        EXPECT_FALSE(list.bbDel->isEnabled());  // a category
        list.bbDelClick();                      // nothing happens on a category
        list.ADOSetBase2Info->locate(QStringLiteral("Name"), QStringLiteral("分店"));
        // The third edit step also inserts a BillIndex row naming 分店. The delete and the second
        // bbSub after it are therefore refused with the two usage messages, and neither opens a
        // window.
        list.bbEdit->trigger();
        list.bbDel->trigger();  // used by a bill now
        list.bbSub->trigger();
        // Two records remain: the customer and its child.
        EXPECT_EQ(list.gridMain->footer()->cellText(1), QStringLiteral("记录条数: 2"));
    });
    on("TfrmBase2InfoUnit", [&](QDialog& d) {
        auto& edit = static_cast<TfrmBase2InfoUnit&>(d);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("客户详细资料"));
        EXPECT_EQ(edit.lblName->text(), QStringLiteral("客户名称："));
        EXPECT_EQ(edit.lblARTotal->text(), QStringLiteral("期初应收："));
        EXPECT_EQ(edit.edtName->accessibleName(), QStringLiteral("客户名称"));
        edit.bbOk->click();  // no name yet
        EXPECT_TRUE(edit.isVisible());
        typeInto(edit, "edtName", name);
        typeInto(edit, "edtARTotal", QStringLiteral("120.5"));
        edit.bbOk->click();
    });
    on("TfrmBase2InfoUnit", [&](QDialog& d) {
        typeInto(d, "edtName", QStringLiteral("分店"));
        typeInto(d, "edtShortName", QStringLiteral("自填"));
        static_cast<TfrmBase2InfoUnit&>(d).bbOk->click();
    });
    on("TfrmBase2InfoUnit", [&](QDialog& d) {
        typeInto(d, "edtPhone", QStringLiteral("010-1"));
        static_cast<TfrmBase2InfoUnit&>(d).bbOk->click();
        sqlite("INSERT INTO BillIndex (UnitID) SELECT ID FROM Unit WHERE Name='分店'");
    });
    OpenBaseInfo(41);

    const QString parentId = rows("SELECT ID FROM Unit WHERE TreeParent=0").value(0);
    // ShortName 北京朝阳 is filled from the name when none is typed, while 分店 keeps the typed 自填. The
    // child's TreeParent is the customer's ID. SeedCount is 1 on the customer, which has one
    // child, and 0 on the child.
    EXPECT_EQ(rows("SELECT TreeParent, Mode, Name, ShortName, PinYin, Receive, SeedCount FROM Unit ORDER BY ID"),
              QStringList({"0|41|" + name + "|北京朝阳|" + GetPYCode(name) + "|120.5|1",
                           parentId + "|41|分店|自填|" + GetPYCode("分店") + "|0|0"}));
    EXPECT_EQ(rows("SELECT Phone FROM Unit WHERE Name='分店'"), QStringList({"010-1"}));
    EXPECT_EQ(messageTexts(), QStringList({"客户名称不能为空！",
                                           "该基础资料在单据或凭证中有使用，不能删除，请先删除相应单据！",
                                           "该基础资料在单据或凭证中有使用，不能分类，请先删除相应单据！"}));
}

TEST_F(Base2Info, SupplierDialogAndTheOpeningBalanceOfAStartedSet)
{
    // TreeParent -1 is how this test stores a top-level supplier, and the new supplier is expected
    // with -1 as well.
    sqlite("INSERT INTO Unit (ID, TreeParent, Mode, Name, Payable) VALUES (1, -1, 42, '老供应商', 50)");
    AccountStarted = true;
    on("TfrmBase2Info", [&](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        // bbEdit comes before bbAdd, so the first edit step answers the existing supplier and the
        // second answers the new one.
        list.bbEdit->trigger();
        list.bbAdd->trigger();
    });
    on("TfrmBase2InfoUnit", [&](QDialog& d) {
        auto& edit = static_cast<TfrmBase2InfoUnit&>(d);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("供应商详细资料"));
        EXPECT_EQ(edit.lblCode->text(), QStringLiteral("供应商编号："));
        EXPECT_EQ(edit.lblARTotal->text(), QStringLiteral("期初应付："));
        // In a started account set an existing supplier's opening amount cannot be changed, while
        // a new supplier's can (checked in the next step).
        EXPECT_FALSE(edit.edtARTotal->isEnabled());
        edit.bbOk->click();
    });
    on("TfrmBase2InfoUnit", [&](QDialog& d) {
        auto& edit = static_cast<TfrmBase2InfoUnit&>(d);
        EXPECT_TRUE(edit.edtARTotal->isEnabled());
        edit.bbOk->click();
        typeInto(edit, "edtName", QStringLiteral("新供应商"));
        typeInto(edit, "edtARTotal", QStringLiteral("30"));
        edit.bbOk->click();
    });
    OpenBaseInfo(42);
    EXPECT_EQ(rows("SELECT TreeParent, Mode, Name, Payable, Receive FROM Unit ORDER BY ID"),
              QStringList({"-1|42|老供应商|50|0", "-1|42|新供应商|30|0"}));
    EXPECT_EQ(messageTexts(), QStringList({"供应商名称不能为空！"}));
}

class Base2InfoPick : public Base2Info {
protected:
    void SetUp() override
    {
        Base2Info::SetUp();
        // Ware 3's name holds a quote, so the search has to match text containing one. Its empty
        // barcode and missing stock rows keep it out of the barcode and warehouse searches.
        sqlite("INSERT INTO Ware (ID, TreeParent, UserCode, Name, PinYin, BarCode) VALUES "
               "(1, 0, 'A01', '张三牌饼干', 'zspbg', '690001'), (2, 0, 'A02', '李四面包', 'lsmb', '690002'), "
               "(3, 0, 'B01', 'O''Neil茶', 'oncha', '')");
        // Ware 1 has an empty batch 4 in warehouse 1 and batch 7 with 5 units in warehouse 2. Ware
        // 2 has one batch in warehouse 1.
        sqlite("INSERT INTO WareStock (WareID, DepotID, Number, Price, Total, [Order]) VALUES "
               "(1, 1, 0, 2, 0, 4), (1, 2, 5, 3, 15, 7), (2, 1, 1, 1, 1, 1)");
    }
};

TEST_F(Base2InfoPick, SingleMatchIsPickedWithoutShowingTheList)
{
    const struct {
        const char* search;
        int withBatch;
        const char* outOrder;
        const char* result;
    } cases[] = {
        {"zs", 0, "1", "1"},   {"zs", 1, "0", "1"},
        {"zs", 1, "1", "1,7"},  // the lower batch 4 is empty: first in takes the first that holds stock
        {"zs", 1, "2", "1,7"},
        {"A02", 1, "3", "2"},  // one stock row: no batch choice
        {"O'Neil", 0, "0", "3"}, {"690002", 0, "0", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        setAccountIni(QStringLiteral("OutOrder"), QString::fromLatin1(c.outOrder));
        EXPECT_EQ(pick(44, QString::fromUtf8(c.search), c.withBatch, 1), QString::fromLatin1(c.result));
    }
    // Every case matched a single ware, so no window was shown at all.
    EXPECT_TRUE(modal->shown().empty());
}

TEST_F(Base2InfoPick, ManualBatchChoiceAndTheListsButtons)
{
    setAccountIni(QStringLiteral("OutOrder"), QStringLiteral("3"));
    // The batch picker offers the ware's two batches; the second pick chooses 7.
    on("TfrmBase1Info", [](QDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("库存商品批次选择")); });
    on("TfrmBase1Info", [](QDialog&) {});
    on("TfrmBase1Info", [](QDialog& d) {
        auto& picker = static_cast<TfrmBase1Info&>(d);
        picker.ADOSetBaseInfo->locate(QStringLiteral("Order"), 7);
        picker.bbSelect->trigger();
    });
    // Automatic pick whose batch choice is cancelled: the ID alone, no list shown.
    EXPECT_EQ(pick(44, QStringLiteral("zs"), 1, 1), QStringLiteral("1"));

    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        EXPECT_EQ(list.ADOSetBase2Info->recordCount(), 1);
        EXPECT_TRUE(list.bbSelect->isVisible());
        EXPECT_FALSE(list.bbDel->isVisible());
        // This opens the second picker, whose step does not choose.
        list.bbSelect->trigger();  // the batch choice is left: the list stays
        EXPECT_TRUE(list.isVisible());
        // This opens the third picker, which locates batch 7.
        list.bbSelect->trigger();
    });
    EXPECT_EQ(pick(44, QStringLiteral("zs"), 1, 0), QStringLiteral("1,7"));

    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        EXPECT_EQ(list.ADOSetBase2Info->recordCount(), 2);
        // Both A01 and A02 start with A0, so the list is shown; bbAll ends the pick with "0".
        static_cast<TfrmBase2Info&>(d).bbAll->trigger();
    });
    EXPECT_EQ(pick(44, QStringLiteral("A0"), 0, 1), QStringLiteral("0"));
    on("TfrmBase2Info", [](QDialog& d) { static_cast<TfrmBase2Info&>(d).bbExit->trigger(); });
    // bbExit ends the pick with an empty result.
    EXPECT_EQ(pick(44, QString()), QString());
}

TEST_F(Base2InfoPick, GoodsOfOneWarehouse)
{
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        EXPECT_EQ(list.ADOSetBase2Info->recordCount(), 2);
        list.ADOSetBase2Info->locate(QStringLiteral("ID"), 2);
        list.bbSelect->trigger();
    });
    // With code 112 the search text is a warehouse ID. Wares 1 and 2 have stock rows in warehouse
    // 1 and ware 3 has none, hence two records.
    EXPECT_EQ(pick(112, QStringLiteral("1")), QStringLiteral("2"));
}

TEST_F(Base2InfoPick, GoodsOfOneWarehouseTakeTheirBatchThere)
{
    // ware 1 holds batch 6 in warehouse 1 and batch 7 in warehouse 2
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, Price, Total, [Order]) VALUES (1, 1, 3, 2.5, 7.5, 6)");
    setAccountIni(QStringLiteral("OutOrder"), QStringLiteral("1"));
    // Warehouse 2 gives batch 7. In warehouse 1 the empty batch 4 is passed over for batch 6.
    const std::pair<const char*, const char*> cases[] = {{"2", "1,7"}, {"1", "1,6"}};
    for (const auto& [depot, result] : cases) {
        SCOPED_TRACE(depot);
        on("TfrmBase2Info", [](QDialog& d) {
            auto& list = static_cast<TfrmBase2Info&>(d);
            list.ADOSetBase2Info->locate(QStringLiteral("ID"), 1);
            list.bbSelect->trigger();
        });
        EXPECT_EQ(pick(112, QString::fromLatin1(depot), 1), QString::fromLatin1(result));
    }
}

// 选择 pressed while another program writes longer than the busy timeout:
// the pick returns the ware at once and says nothing; storing the list's
// column widths, a convenience, is left for a later close.
TEST_F(Base2InfoPick, GoodsPickedWhileAnotherProgramWritesReturnTheWareAtOnce)
{
    // The writer is held outside the step so the process outlives the step and keeps its lock
    // while the selection runs.
    std::unique_ptr<testsupport::OtherProgram> writer;
    QElapsedTimer clock;
    on("TfrmBase2Info", [&](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        list.gridMain->columns()->at(2)->setWidth(133);
        writer = std::make_unique<testsupport::OtherProgram>(QStringList{"write", data->ADOConnet.path(), "3000"});
        // "locked" is read before selecting so the write is known to be in progress.
        ASSERT_EQ(writer->line(), "locked");
        list.ADOSetBase2Info->locate(QStringLiteral("ID"), 2);
        clock.start();
        list.bbSelect->trigger();
    });
    EXPECT_EQ(pick(44, QString()), QStringLiteral("2"));
    EXPECT_LT(clock.elapsed(), 1000);  // the busy timeout is 2 s
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(' ').toStdString();
    ASSERT_TRUE(writer);
    // Reading its next line waits for the writer before the second pick.
    EXPECT_EQ(writer->line(), "ready");
    // The width set during the locked pick was not stored.
    EXPECT_EQ(rows("SELECT count(*) FROM ColSetup WHERE Width = 133"), QStringList{"0"});

    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        list.gridMain->columns()->at(2)->setWidth(133);
        list.bbSelect->trigger();
    });
    EXPECT_EQ(pick(44, QString()), QStringLiteral("1"));
    // With no other writer the same width change is stored on this pick.
    EXPECT_EQ(rows("SELECT count(*) FROM ColSetup WHERE Width = 133"), QStringList{"1"});
}

TEST_F(Base2InfoPick, AManualBatchIsChosenAmongTheWarehousesBatches)
{
    // warehouse 1 holds batches 4 and 6 of ware 1, warehouse 2 only its batch 7
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, Price, Total, [Order]) VALUES (1, 1, 3, 2.5, 7.5, 6)");
    setAccountIni(QStringLiteral("OutOrder"), QStringLiteral("3"));
    auto chooseWare = [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        list.ADOSetBase2Info->locate(QStringLiteral("ID"), 1);
        list.bbSelect->trigger();
    };
    QStringList offered;
    on("TfrmBase2Info", chooseWare);
    on("TfrmBase1Info", [&](QDialog& d) {
        db::DataSet& set = *static_cast<TfrmBase1Info&>(d).ADOSetBaseInfo;
        for (set.first(); !set.eof(); set.next())
            offered << set.fieldByName("Order").asString();
        set.locate(QStringLiteral("Order"), 6);
        static_cast<TfrmBase1Info&>(d).bbSelect->trigger();
    });
    EXPECT_EQ(pick(112, QStringLiteral("1"), 1), QStringLiteral("1,6"));
    // The picker offers warehouse 1's batches only, including the empty batch 4, in Order order.
    EXPECT_EQ(offered, (QStringList{"4", "6"}));
    // one batch in warehouse 2: nothing to choose
    on("TfrmBase2Info", chooseWare);
    // Warehouse 2 holds a single batch of ware 1, so no picker appears and the result is the ID
    // alone.
    EXPECT_EQ(pick(112, QStringLiteral("2"), 1), QStringLiteral("1"));
}

}  // namespace

namespace {

void press(QWidget* widget, int key)
{
    // The event is sent straight to the widget with no release, so the grid gets the key whether
    // or not it holds the focus.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(Base2Info, KeysOfTheListInMaintainMode)
{
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        // Insert opens the first depot step (add), Return opens the second (edit), and Delete asks
        // for confirmation. The second step sets that confirmation to be cancelled, so the list
        // stays open until Escape closes it.
        press(list.gridMain, Qt::Key_Insert);
        press(list.gridMain, Qt::Key_Return);
        press(list.gridMain, Qt::Key_Delete);
        EXPECT_TRUE(list.isVisible());
        press(list.gridMain, Qt::Key_Escape);
        EXPECT_FALSE(list.isVisible());
    });
    on("TfrmBase2InfoDepot", [](QDialog& d) {
        typeInto(d, "edtName", QStringLiteral("一号库"));
        static_cast<TfrmMasterEditForm&>(d).bbOk->click();
    });
    on("TfrmBase2InfoDepot", [this](QDialog& d) {
        typeInto(d, "edtAddress", QStringLiteral("东门"));
        static_cast<TfrmMasterEditForm&>(d).bbOk->click();
        answers = {ui::msg::IdCancel};  // the deletion is not confirmed
    });
    OpenBaseInfo(45);
    EXPECT_EQ(rows("SELECT Name, Address FROM Depot"), QStringList({"一号库|东门"}));
    EXPECT_EQ(messageTexts(), QStringList({"数据删除后不可恢复，确认要删除？"}));
}

TEST_F(Base2InfoPick, LeavingAfterACancelledBatchChoice)
{
    setAccountIni(QStringLiteral("OutOrder"), QStringLiteral("3"));
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = static_cast<TfrmBase2Info&>(d);
        // No TfrmBase1Info step is queued, so the batch picker opened here is closed unchosen.
        press(list.gridMain, Qt::Key_Return);  // the batch choice is left
        EXPECT_TRUE(list.isVisible());
        press(list.gridMain, Qt::Key_Escape);
    });
    // Escape after the cancelled choice returns nothing.
    EXPECT_EQ(pick(44, QStringLiteral("zs"), 1, 0), QString());
    on("TfrmBase2Info", [](QDialog& d) {
        static_cast<TfrmBase2Info&>(d).bbSelect->trigger();
        d.close();  // the window's close button
    });
    // The close button after the same cancelled choice returns the ware's ID alone.
    EXPECT_EQ(pick(44, QStringLiteral("zs"), 1, 0), QStringLiteral("1"));
}

TEST_F(Base2InfoPick, MaintainModeIgnoresTheSearchText)
{
    on("TfrmBase2Info", [](QDialog& d) {
        // In maintain mode (0) all three wares are listed despite "zs", and only this one window
        // is shown.
        EXPECT_EQ(static_cast<TfrmBase2Info&>(d).ADOSetBase2Info->recordCount(), 3);
    });
    OpenBaseInfo(44, 0, QStringLiteral("zs"));
    ASSERT_EQ(modal->shown().size(), 1u);
}

TEST_F(Base2Info, DeletingAnAssetDecreaseMakesTheAssetActiveAgain)
{
    // Asset 5 is marked deleted, and the decrease row names it; asset 6 is not.
    sqlite("INSERT INTO FixedAssets (ID, Name, [Delete]) VALUES (5, '车床', 1), (6, '钻床', 0)");
    sqlite("INSERT INTO FixedAssetsDec (ID, TreeParent, FixedID, FixedName) VALUES (1, 0, 5, '车床')");
    // The first round cancels the confirmation and changes nothing. The second confirms it, which
    // removes the decrease row and sets asset 5's Delete back to 0.
    for (int answer : {ui::msg::IdCancel, ui::msg::IdOk}) {
        answers = {answer};
        on("TfrmBase2Info", [](QDialog& d) {
            auto& list = static_cast<TfrmBase2Info&>(d);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("基础资料-固定资产减少"));
            list.bbDel->trigger();
        });
        ShowBase2Info(52, 0, QString(), 0, 0, QString());
    }
    EXPECT_EQ(rows("SELECT ID, [Delete] FROM FixedAssets ORDER BY ID"), QStringList({"5|0", "6|0"}));
    EXPECT_TRUE(rows("SELECT ID FROM FixedAssetsDec").isEmpty());
    on("TfrmBase2Info", [](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmBase2Info&>(d).ADOSetBase2Info->recordCount(), 2);
    });
    // The asset list then shows both assets.
    ShowBase2Info(51, 0, QString(), 0, 0, QString());
}

}  // namespace

namespace {

// Another program names the row in a bill while the deletion is being
// confirmed: the deletion checks again as it deletes, and the row stays.
TEST_F(Base2InfoPick, ARowABillNamedWhileItsDeletionWasAskedStays)
{
    sqlite("INSERT INTO Unit (ID, TreeParent, Mode, Name) VALUES (5, 0, 41, '甲公司')");
    sqlite("INSERT INTO Employe (ID, TreeParent, Name) VALUES (6, 0, '李四')");
    sqlite("INSERT INTO Depot (ID, TreeParent, Name) VALUES (7, 0, '主仓')");
    struct Case {
        int code;
        int id;
        const char* bill;   // the other program's bill naming the row
        const char* table;  // where the row is kept
    };
    const Case cases[] = {
        {44, 3, "INSERT INTO BillSale (WareID) VALUES (3)", "Ware"},
        {41, 5, "INSERT INTO BillIndex (UnitID) VALUES (5)", "Unit"},
        {43, 6, "INSERT INTO BillIndex (EmployeID) VALUES (6)", "Employe"},
        {45, 7, "INSERT INTO BillIndex (DepotID) VALUES (7)", "Depot"},
    };
    // This second connection writes from outside the list's own connection, as another program
    // would.
    db::Connection other;
    other.open(data->ADOConnet.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        messages.reset();  // one driver at a time
        // When the confirmation appears, the other connection inserts the case's bill first and
        // then OK is answered. The deletion must notice the new bill and refuse.
        messages = std::make_unique<ui::MessageDriver>([&](const ui::ShownMessage& m) {
            if (m.text == "数据删除后不可恢复，确认要删除？")
                other.exec(QString::fromUtf8(c.bill), db::Dialect::Sqlite);
            return ui::msg::IdOk;
        });
        on("TfrmBase2Info", [&](QDialog& d) {
            auto& list = static_cast<TfrmBase2Info&>(d);
            // A failed ASSERT here only leaves the step; the list then closes without deleting.
            ASSERT_TRUE(list.ADOSetBase2Info->locate(QStringLiteral("ID"), c.id));
            list.bbDel->trigger();
        });
        OpenBaseInfo(c.code);
        EXPECT_EQ(rows(QString("SELECT count(*) FROM %1 WHERE ID = %2").arg(c.table).arg(c.id)), QStringList{"1"});
        EXPECT_EQ(messageTexts(), QStringList({"数据删除后不可恢复，确认要删除？",
                                               "该基础资料在单据或凭证中有使用，不能删除，请先删除相应单据！"}));
    }
}

// Goods a sales line names stay, and so do the goods and the warehouse that
// only a posted 产品进仓 names (its line, its header, the stock it brought
// in): deleted, they would leave a bill and stock naming nothing, and the
// stock's value would be gone from every report. Goods nothing names go.
TEST_F(Base2InfoPick, GoodsAndWarehousesThatBillsOrStockNameStayAndOthersAreDeleted)
{
    sqlite("INSERT INTO Depot (ID, TreeParent, Name) VALUES (8, 0, '成品仓'), (9, 0, '空仓')");
    // Ware 2's only stock is left to come from the posted bill into warehouse 8 below.
    sqlite("DELETE FROM WareStock WHERE WareID = 2");
    sqlite("INSERT INTO BillSale (WareID) VALUES (1)");
    sqlite("INSERT INTO ExistIndex (ID, \"Mode\", \"Type\", Name, DepotID) VALUES (1, 127, 2, '产品进仓', 8)");
    sqlite("INSERT INTO ExistList (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
           " (1, 127, 2, 2, 3, 10, 30)");
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total) VALUES (2, 8, 3, 10, 30)");
    // Each call queues a list step that deletes the given IDs in order, then opens the list for
    // that code.
    auto deleteRows = [&](int code, std::initializer_list<int> ids) {
        on("TfrmBase2Info", [ids](QDialog& d) {
            auto& list = static_cast<TfrmBase2Info&>(d);
            for (int id : ids) {
                ASSERT_TRUE(list.ADOSetBase2Info->locate(QStringLiteral("ID"), id));
                list.bbDel->trigger();
            }
        });
        OpenBaseInfo(code);
    };
    deleteRows(44, {1, 2, 3});
    deleteRows(45, {8, 9});
    EXPECT_EQ(rows("SELECT ID FROM Ware ORDER BY ID"), QStringList({"1", "2"}));
    EXPECT_EQ(rows("SELECT ID FROM Depot WHERE ID IN (8, 9)"), QStringList({"8"}));
    const QString inUse = "该基础资料在单据或凭证中有使用，不能删除，请先删除相应单据！";
    const QString sure = "数据删除后不可恢复，确认要删除？";
    // Wares 1 and 2 and warehouse 8 are refused at once with no confirmation. Ware 3 and warehouse
    // 9 are confirmed and deleted.
    EXPECT_EQ(messageTexts(), QStringList({inUse, inUse, sure, inUse, sure}));
}

}  // namespace
