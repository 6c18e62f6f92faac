// The stock-batch picker: picking a batch and renumbering one.
#include "master_window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"
#include "trading/master/base1_info_form.h"

#include <QLabel>
#include <QPushButton>

namespace {

using BatchPicker = MasterWindowTest;

TEST_F(BatchPicker, RenumbersABatchOnlyWhenConfirmed)
{
    sqlite("INSERT INTO Ware (ID, UserCode, Name) VALUES (5, 'A05', '酱油')");
    // Two batches of ware 5, Order 1 in depot 1 and Order 2 in depot 2.
    sqlite("INSERT INTO WareStock (ID, WareID, DepotID, Number, Price, [Order]) VALUES (1, 5, 1, 2, 3, 1), "
           "(2, 5, 2, 4, 5, 2)");
    on("TfrmBase1Info", [](QDialog& d) {
        auto& picker = static_cast<TfrmBase1Info&>(d);
        // Opened with 0 as its second argument, the picker hides bbSelect.
        EXPECT_FALSE(picker.bbSelect->isVisible());
        picker.ADOSetBaseInfo->locate(QStringLiteral("Order"), 2);
        // Two edits of the batch with Order 2; the two editor handlers below answer them in order:
        // the first cancels, the second saves.
        picker.bbEditClick();
        picker.bbEditClick();
    });
    on("TfrmBase1InfoEdit", [](QDialog& d) {
        auto& edit = static_cast<TfrmBase1InfoEdit&>(d);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("库存商品批次选择编辑"));
        EXPECT_EQ(edit.lblName1->text(), QStringLiteral("批次"));
        // The batch editor has a single field, so edt2 is absent.
        EXPECT_EQ(edit.edt2, nullptr);
        typeInto(d, "edt1", QStringLiteral("9"));
        edit.bbNo->click();
    });
    on("TfrmBase1InfoEdit", [](QDialog& d) {
        typeInto(d, "edt1", QStringLiteral("7"));
        static_cast<TfrmBase1InfoEdit&>(d).bbOk->click();
    });
    OpenBaseInfo(23, 0, QStringLiteral("5"));
    // Only row 2's Order changed, to 7; the cancelled 9 was never stored and Number is untouched.
    EXPECT_EQ(rows("SELECT ID, [Order], Number FROM WareStock ORDER BY ID"), QStringList({"1|1|2", "2|7|4"}));
}

// Picked for a bill of one warehouse, the picker lists that warehouse's
// batches with their warehouse, quantity and price, and returns the batch.
TEST_F(BatchPicker, ListsTheBatchesOfTheBillsWarehouse)
{
    sqlite("INSERT INTO Ware (ID, UserCode, Name) VALUES (5, 'A05', '酱油')");
    sqlite("INSERT INTO Depot (ID, UserCode, Name) VALUES (1, '01', '1号仓'), (2, '02', '2号仓')");
    sqlite("INSERT INTO WareStock (ID, WareID, DepotID, Number, Price, [Order]) VALUES (1, 5, 1, 10, 10, 1), "
           "(2, 5, 2, 5, 5, 1), (3, 5, 2, 5, 7, 2)");
    QStringList listed;
    on("TfrmBase1Info", [&](QDialog& d) {
        auto& picker = static_cast<TfrmBase1Info&>(d);
        db::DataSet& set = *picker.ADOSetBaseInfo;
        // Each listed batch becomes Order|DepotName|Number|Price.
        for (set.first(); !set.eof(); set.next())
            listed << QStringList{set.fieldByName("Order").asString(), set.fieldByName("DepotName").asString(),
                                  set.fieldByName("Number").asString(), set.fieldByName("Price").asString()}
                          .join('|');
        // Price 7 singles out depot 2's batch with Order 2.
        set.locate(QStringLiteral("Price"), 7);
        picker.bbSelectClick();
    });
    QString batch;
    // With the filter "5,2" only depot 2's batches are listed.
    OpenBaseInfo(23, 1, QStringLiteral("5,2"), 0, 0, QString(), batch);
    EXPECT_EQ(listed, (QStringList{"1|2号仓|5|5", "2|2号仓|5|7"}));
    // The batch's Order comes back, not its row ID 3.
    EXPECT_EQ(batch, QStringLiteral("2"));
}

}  // namespace
