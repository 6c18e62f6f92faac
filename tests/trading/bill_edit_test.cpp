// The purchase and sales bill editor as a user drives it: new bills, checks,
// the post-or-draft question, stored bills, stepping, orders, payments and the
// point of sale. The master-data pickers are windows registered for their codes.
#include "support/accessible_names.h"
#include "charset/chinese_convert.h"
#include "support/database_file.h"
#include "frame/core/interface_state.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "frame/base/dispatch.h"
#include "frame/base/forwarders.h"
#include "frame/base/list_box_form.h"
#include "frame/base/print_form.h"
#include "frame/look/sys_style.h"
#include "frame/base/window_fixture.h"
#include "platform/text/delphi_format.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/report/core/report_render.h"
#include "platform/report/report_preview.h"
#include "support/other_program.h"
#include "support/pdf_text.h"
#include "support/stored_positions.h"
#include "trading/base_info_kinds.h"
#include "trading/bill_edit.h"
#include "trading/bill_query_form.h"
#include "trading/core/bill_kinds.h"
#include "trading/master/base1_info_form.h"
#include "trading/master/base2_info_form.h"
#include "trading/core/bill_numbering.h"
#include "trading/exist_bill_edit.h"
#include "trading/trading_windows.h"

#include <QApplication>
#include <algorithm>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <map>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// Asked on closing a new bill that is not stored.
const QString kUnsavedExit = QStringLiteral("你没有保存数据，确定要退出吗？");

class BillEditWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        LoginDate = QDate(2006, 7, 5);
        CurMenuState() = TMenuState::FromItemTable();
        WindowRegistry().clear();
        RegisterTradingWindows(WindowRegistry());
        exec("INSERT INTO Unit (ID, Name) VALUES (7, '甲公司')");
        exec("INSERT INTO Employe (ID, Name) VALUES (3, '李四')");
        exec("INSERT INTO Depot (ID, Name) VALUES (1, '主仓')");
        exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price, Pos_Purch) VALUES (1, 'A01', '苹果', '箱', 2.5, 2)");
        for (int code : {41, 42})
            pick(code, "7");
        pick(43, "3");
        pick(45, "1");
        pick(44, "1");
        pick(112, "1");  // goods of one warehouse
    }
    void exec(const char* sql) { data->ADOConnet.exec(QString::fromUtf8(sql), db::Dialect::Sqlite); }
    // The picker of a code answers with the text (the registry is the real one).
    void pick(int code, const QString& answer)
    {
        WindowRegistry().add(TWindowEntry::BaseInfo, code,
                             [answer](const TWindowRequest&) { return TPickResult::text(answer); });
    }
    QStringList rows(const QString& sql) { return testsupport::queryRows(data->ADOConnet, sql); }
    // Opens the editor of the mode on a bill; the handler drives it.
    void open(int mode, qint64 id, std::function<void(TfrmBillEdit&)> handler)
    {
        ui::ModalDriver driver([&](QDialog& d) {
            if (auto* f = qobject_cast<TfrmBillEdit*>(&d))
                handler(*f);
        });
        QString result;
        OpenBill(mode, int(id), false, result);
        ASSERT_FALSE(driver.shown().empty());
    }
    static void fillHeader(TfrmBillEdit& f)
    {
        f.edtUnitButtonClick();
        f.edtEmployeButtonClick();
        if (f.edtDepot->isVisibleTo(&f))
            f.edtDepotButtonClick();
    }
    // The picker of a code answers with the texts in turn ('' once they are used up).
    std::shared_ptr<int> pickInTurn(int code, QStringList answers)
    {
        auto calls = std::make_shared<int>(0);
        WindowRegistry().add(TWindowEntry::BaseInfo, code, [answers, calls](const TWindowRequest&) {
            const int i = (*calls)++;
            return TPickResult::text(i < answers.size() ? answers.at(i) : QString());
        });
        return calls;
    }
    // Keys as a user presses them: to the focused cell editor when one is open,
    // else to the widget; queued work (the editor's commit) runs after each key.
    static QWidget* cellEditor(TfrmBaseBillEdit& f)
    {
        for (QWidget* w : f.gridMain->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) {
                if (auto* button = qobject_cast<ui::ButtonEdit*>(w))
                    return button->lineEdit();
                return w;
            }
        return nullptr;
    }
    static void press(QWidget* w, int key, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &event);
        QApplication::processEvents();
    }
    static void gridKey(TfrmBaseBillEdit& f, int key, const QString& text = {})
    {
        QWidget* editor = cellEditor(f);
        press(editor ? editor : f.gridMain, key, text);
    }
    static void typeInGrid(TfrmBaseBillEdit& f, const QString& text)
    {
        for (QChar c : text)
            gridKey(f, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_Period, QString(c));
    }
    static QString focusedField(TfrmBaseBillEdit& f)
    {
        const ui::GridColumn* column = f.gridMain->focusedColumn();
        return column ? column->fieldName() : QString();
    }
    // Enter until the grid's focused column is the field's (at most one walk over the columns).
    static void enterTo(TfrmBaseBillEdit& f, const QString& field)
    {
        for (int i = 0; i < 20 && focusedField(f) != field; ++i)
            gridKey(f, Qt::Key_Return);
        ASSERT_EQ(focusedField(f), field);
    }
    // At the till, by keys from 备注: into the lines to the goods cell, one
    // Enter a scan (the goods list answers), and Enter on the new line after
    // them on to 打折.
    static void scanAtTheTill(TfrmBillEdit& f, int scans)
    {
        auto key = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
        key();
        for (int i = 0; i < 20 && focusedField(f) != "WareCode"; ++i)
            key();
        for (int scan = 0; scan <= scans; ++scan)
            key();
        ASSERT_EQ(QApplication::focusWidget(), f.edtPosDime);
    }
    static void focusCell(TfrmBaseBillEdit& f, int row, const QString& field)
    {
        f.gridMain->setFocus();
        f.gridMain->setCurrentIndex(f.gridMain->model()->index(row, f.gridMain->columns()->byField(field)->index()));
        QApplication::processEvents();
    }
    // Puts on the skin a first start puts on; the plain look is back when the result ends.
    auto wearSkin()
    {
        folder.shipSkins();
        EXPECT_TRUE(LoadSkin(QStringLiteral("Whistler.xskn")));
        return qScopeGuard([] {
            LoadSkin(QString());
            QApplication::setPalette(QApplication::style()->standardPalette());
        });
    }
    // Shows a new bill of the kind in its editor.
    static void showNewBill(const BillKind& kind)
    {
        QString result;
        if (kind.editor == BillEditor::PurchaseSale)
            ShowBillEdit(kind.mode, 0, result);
        else
            ShowExistBillEdit(kind.mode, 0, result);
    }
    static QString footer(TfrmBaseBillEdit& f, const char* field)
    {
        return f.gridMain->footer()->cellText(f.gridMain->columns()->byField(QLatin1String(field))->index());
    }
    static QStringList messageTexts(const ui::MessageDriver& messages)
    {
        QStringList texts;
        for (const auto& m : messages.shown())
            texts << m.text;
        return texts;
    }
    // Enter from the window's first field through its header into the lines,
    // typing into the fields named (a name typed into a pick field is picked by
    // that Enter).
    static void headerByKeys(TfrmBaseBillEdit& f, const std::map<QString, QString>& typed = {{"edtUnit", "甲"},
                                                                                            {"edtEmploye", "李"},
                                                                                            {"edtDepot", "主"}})
    {
        for (int i = 0; i < 12 && QApplication::focusWidget() != f.gridMain; ++i) {
            QWidget* field = QApplication::focusWidget();
            ASSERT_TRUE(field && f.pnlBillTop->isAncestorOf(field)) << i;
            const QWidget* edit = qobject_cast<ui::ButtonEdit*>(field->parentWidget()) ? field->parentWidget() : field;
            if (auto it = typed.find(edit->objectName()); it != typed.end())
                press(field, 0, it->second);
            press(field, Qt::Key_Return);
        }
        ASSERT_EQ(QApplication::focusWidget(), f.gridMain);
    }
    // QTest's key click on the focused widget (through the window's shortcuts).
    static void keyClick(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Shift+Tab until the grid's focused column is the field's, within the line.
    static void tabBackTo(TfrmBaseBillEdit& f, const QString& field)
    {
        for (int i = 0; i < 12 && focusedField(f) != field; ++i)
            keyClick(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(focusedField(f), field);
    }
    // Picks the ware into the current line and types the quantity and price.
    static void typeLine(TfrmBillEdit& f, double number, double price)
    {
        f.PickWareIntoLine();
        f.ADOSetList->fieldByName("Number").setValue(number);
        f.ADOSetList->fieldByName("Price").setValue(price);
        f.ADOSetList->post();
    }
};

}  // namespace

TEST_F(BillEditWindow, NewSalesBillAndItsChecksInOrder)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 6, 12)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdCancel));
    open(112, 0, [&](TfrmBillEdit& f) {
        EXPECT_EQ(f.windowTitle(), "销售单");
        EXPECT_EQ(f.lblCaption->text(), "销售单");
        EXPECT_EQ(f.edtBillDate->date(), QDate(2006, 7, 5));
        EXPECT_EQ(f.edtUserCode->text(), GetBillNumber(data->ADOConnet, LoginDate, 112, 0));
        EXPECT_TRUE(f.edtUserCode->text().startsWith("XS20060705"));
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);
        EXPECT_EQ(f.lblUnit->text(), "客    户：");
        EXPECT_EQ(f.edtUnit->accessibleName(), "客    户");
        EXPECT_TRUE(f.edtDepot->isVisibleTo(&f));
        EXPECT_FALSE(f.edtToDate->isVisibleTo(&f));
        EXPECT_TRUE(f.bbSelect->isVisibleTo(&f));

        ui::clickButton(&f, "确 定");  // empty unit
        f.edtUnitButtonClick();
        EXPECT_EQ(f.edtUnit->text(), "甲公司");
        f.edtEmployeButtonClick();
        f.edtDepotButtonClick();
        typeLine(f, 3, 2.5);
        EXPECT_EQ(f.ADOSetList->fieldByName("Total").asString(), "7.5");
        EXPECT_EQ(f.ADOSetList->fieldByName("WareName").asString(), "苹果");
        // the layout's captions head their own columns
        EXPECT_EQ(f.gridMain->columns()->byField("WareCode")->caption(), "商品编号");
        EXPECT_EQ(f.gridMain->columns()->byField("Total")->caption(), "金额");
        EXPECT_FALSE(f.gridMain->columns()->byField("ID")->isVisible());
        // the window as a user sees it while entering the bill
        const QString artifacts =
            QDir(testsupport::ProgramFolder::buildProgramDir()).absoluteFilePath("../test-artifacts");
        QDir().mkpath(artifacts);
        EXPECT_TRUE(f.grab().save(artifacts + "/sales_bill.png"));
        f.bbInsClick();
        typeLine(f, 1, 0);
        ui::clickButton(&f, "确 定");  // price 0 on line 2
        f.ADOSetList->setRecNo(2);
        f.ADOSetList->edit();
        f.ADOSetList->fieldByName("Price").setValue(1);
        f.ADOSetList->fieldByName("Number").setValue(3);
        f.ADOSetList->post();
        ui::clickButton(&f, "确 定");  // the two lines of the ware ask all 6: the question comes
        f.ADOSetList->setRecNo(2);
        f.ADOSetList->edit();
        f.ADOSetList->fieldByName("Number").setValue(10);
        f.ADOSetList->post();
        ui::clickButton(&f, "确 定");  // 3 + 10 > 6
        messages.setHandler(ui::MessageDriver::answer(ui::msg::IdOk));
        f.close();
    });
    QStringList texts;
    for (const auto& m : messages.shown())
        texts << m.text;
    EXPECT_EQ(texts.join('|').toStdString(),
              QStringList({"客    户不能为空！", "表格第2行单价不能为0！",
                           "你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。",
                           "表格第2行商品数量大于库存数量或已经没有库存！", kUnsavedExit})
                  .join('|')
                  .toStdString());  // the refused bill is not stored: closing asks
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"0"});
}

TEST_F(BillEditWindow, PostOrDraftAndTheStoredBillsAfterwards)
{
    ui::MessageDriver messages;
    // Yes posts a purchase, No drafts a second one; Cancel left the first unsaved until then
    int answer = ui::msg::IdCancel;
    messages.setHandler([&](const ui::ShownMessage&) { return answer; });
    open(102, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 3, 2);
        EXPECT_EQ(f.ADOSetList->fieldByName("Price").asFloat(), 2);  // Pos_Purch came first, then typed
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(f.ADOSetMaster->state(), db::DataSetState::Insert);
        answer = ui::msg::IdYes;
        ui::clickButton(&f, "确 定");
        // a new blank bill with the next number
        EXPECT_EQ(f.CurBillID, 0);
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);
        EXPECT_EQ(f.edtUnit->text(), "");
        fillHeader(f);
        typeLine(f, 5, 2);
        answer = ui::msg::IdNo;
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(rows("SELECT \"Type\", Name, UnitID FROM BillIndex ORDER BY ID"),
              (QStringList{"2|进货单|7", "3|进货单(草稿)|7"}));
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock"), QStringList{"3|6"});
    EXPECT_EQ(rows("SELECT ARTotal FROM UnitMoney"), QStringList{"6"});

    // the posted bill opens read-only, the draft editable; stepping goes in ID order
    open(102, 1, [&](TfrmBillEdit& f) {
        EXPECT_FALSE(f.bbOk->isEnabled());
        EXPECT_FALSE(f.gridMain->isEnabled());
        EXPECT_TRUE(f.edtUnit->lineEdit()->isReadOnly());
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);
        f.bbNextClick();
        EXPECT_EQ(f.CurBillID, 2);
        EXPECT_TRUE(f.bbOk->isEnabled());
        EXPECT_EQ(f.ADOSetList->fieldByName("Number").asFloat(), 5);
        f.bbPrevClick();
        EXPECT_EQ(f.CurBillID, 1);
        f.close();
    });
}

TEST_F(BillEditWindow, LeavingANewBillAsksAndAnOrderStaysAnOrder)
{
    ui::MessageDriver messages;
    int answer = ui::msg::IdNo;
    messages.setHandler([&](const ui::ShownMessage&) { return answer; });
    open(101, 0, [&](TfrmBillEdit& f) {
        EXPECT_TRUE(f.edtToDate->isVisibleTo(&f));
        EXPECT_EQ(f.lblToDate->text(), "收货日期：");
        fillHeader(f);
        typeLine(f, 2, 0);  // an order may have no price
        ui::clickButton(&f, "确 定");  // saved as order without a question
        fillHeader(f);
        typeLine(f, 4, 1);
        f.bbPrevClick();  // No: the new order is dropped, the stored one shown
        EXPECT_EQ(f.CurBillID, 1);
        EXPECT_TRUE(f.bbOk->isEnabled());  // orders stay editable
        f.close();
    });
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().at(0).text, "你没有保存数据，确定保存？");
    // Yes saves the new order as an order, never as a posted bill
    answer = ui::msg::IdYes;
    open(101, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 4, 1);
        f.bbPrevClick();
        EXPECT_EQ(f.CurBillID, 1);
        f.close();
    });
    EXPECT_EQ(rows("SELECT ID, \"Type\" FROM BillIndex ORDER BY ID"), (QStringList{"1|1", "2|1"}));
    EXPECT_EQ(rows("SELECT count(*) FROM WareStock"), QStringList{"0"});
}

TEST_F(BillEditWindow, PurchaseFilledFromAnOrderCompletesIt)
{
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID, EmployeID, Address) VALUES"
         " (37, 101, 1, '进货订单', 7, 3, '东门')");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
         " (37, 101, 1, 1, 2, 3, 6), (37, 101, 1, 1, 1, 4, 4)");
    WindowRegistry().add(TWindowEntry::Bill, 155, [](const TWindowRequest&) { return TPickResult::id(37); });
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(102, 0, [&](TfrmBillEdit& f) {
        ui::clickButton(&f, "选择订单");
        EXPECT_EQ(f.OrderID, "37");
        EXPECT_EQ(f.edtUnit->text(), "甲公司");
        EXPECT_EQ(f.ADOSetList->recordCount(), 2);
        f.edtDepotButtonClick();
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(f.OrderID, "");  // a new bill starts without the link
        f.close();
    });
    EXPECT_EQ(rows("SELECT \"Type\", Name FROM BillIndex WHERE ID = 37"), QStringList{"5|进货订单(完成)"});
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock"), QStringList{"3|10"});
}

TEST_F(BillEditWindow, SaleFilledFromAnOrderIsCostedAsAPickedWare)
{
    struct Case {
        const char* what;
        const char* costing;
        const char* stock;  // 10 units worth 50 in the main warehouse
        QStringList after;  // Number|Total of each stock row after selling 4
        const char* line;   // ConstPrice|PeiCi of the sale's line
    };
    const Case cases[] = {
        {"moving average", "0", "(1, 1, 10, NULL, 50, 0)", {"6|30"}, "5|0"},
        {"first in: the first batch that holds stock", "1", "(1, 1, 0, 4, 0, 1), (1, 1, 10, 5, 50, 2)",
         {"0|0", "6|30"}, "5|2"},
    };
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID, EmployeID) VALUES (40, 111, 1, '销售订单', 7, 3)");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
         " (40, 111, 1, 1, 4, 9, 36)");
    WindowRegistry().add(TWindowEntry::Bill, 167, [](const TWindowRequest&) { return TPickResult::id(40); });
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM WareStock; DELETE FROM SystemIni WHERE sName = 'OutOrder'");
        data->ADOConnet.exec(QString("INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '%1');"
                                     " INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES %2")
                                 .arg(c.costing, c.stock),
                             db::Dialect::Sqlite);
        open(112, 0, [&](TfrmBillEdit& f) {
            f.edtDepotButtonClick();
            ui::clickButton(&f, "选择订单");
            ASSERT_EQ(f.ADOSetList->recordCount(), 1);
            ui::clickButton(&f, "确 定");
            f.close();
        });
        EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock ORDER BY ID"), c.after);
        EXPECT_EQ(rows("SELECT ConstPrice, ifnull(PeiCi, 0) FROM BillSale WHERE \"Mode\" = 112 ORDER BY ID DESC LIMIT 1"),
                  QStringList{c.line});
    }
}

TEST_F(BillEditWindow, FirstInSalesNeverTakeAnEmptyBatchWhileStockRemains)
{
    // two batches in the main warehouse; the goods of the warehouse are the real list
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '1')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
         " (1, 1, 5, 10, 50, 1), (1, 1, 5, 12, 60, 2)");
    WindowRegistry().add(TWindowEntry::BaseInfo, 112, [](const TWindowRequest& request) {
        return TPickResult::text(ShowBase2Info(request.code, 1, request.filter, request.withBatch ? 1 : 0, 0, QString()));
    });
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    const double sold[] = {3, 2, 2};
    const QStringList after[] = {{"1|2|10", "2|5|12"}, {"1|0|10", "2|5|12"}, {"1|0|10", "2|3|12"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ui::ModalDriver driver([&](QDialog& d) {
            if (auto* goods = qobject_cast<TfrmBase2Info*>(&d)) {
                goods->ADOSetBase2Info->locate(QStringLiteral("ID"), 1);
                goods->bbSelect->trigger();
            } else if (auto* f = qobject_cast<TfrmBillEdit*>(&d)) {
                fillHeader(*f);
                f->PickWareIntoLine();
                f->ADOSetList->fieldByName("Number").setValue(sold[i]);
                f->ADOSetList->fieldByName("Price").setValue(20);
                f->ADOSetList->post();
                ui::clickButton(f, "确 定");
                f->close();
            }
        });
        QString result;
        OpenBill(112, 0, false, result);
        EXPECT_EQ(rows("SELECT \"Order\", \"Number\", Price FROM WareStock ORDER BY ID"), after[i]);
    }
    EXPECT_EQ(rows("SELECT PeiCi, ConstPrice FROM BillSale ORDER BY ID"), (QStringList{"1|10", "1|10", "2|12"}));
}

// Manual batches: the batch is chosen among the bill's warehouse's, and a
// line larger than it is refused at 确定 naming the line and what the batch holds.
TEST_F(BillEditWindow, AManualBatchIsChosenInTheBillsWarehouseAndALargerLineIsRefused)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '3'), ('POSUnitID', '7'), ('POSDepotID', '1')");
    // the goods of the bill's warehouse (112) or all goods (the till's list knows no warehouse)
    for (int code : {112, 44})
        WindowRegistry().add(TWindowEntry::BaseInfo, code, [](const TWindowRequest& request) {
            return TPickResult::text(
                ShowBase2Info(request.code, 1, request.filter, request.withBatch ? 1 : 0, 0, QString()));
        });
    WindowRegistry().add(TWindowEntry::BaseInfo, 23, [](const TWindowRequest& request) {
        return TPickResult::text(ShowBase1Info(BatchPickerSql(request.filter), kBatchPickerFields, kBatchPickerCaptions, 1,
                                               23, kBatchPickerTitle, kBatchPickerEditField, kBatchPickerTable));
    });
    for (int mode : {112, 116}) {
        SCOPED_TRACE(mode);
        exec("DELETE FROM BillSale; DELETE FROM BillIndex; DELETE FROM WareStock");
        // the main warehouse holds batches 1 and 2 at 10 and 12; warehouse 2 its own batches 1 and 2
        exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
             " (1, 1, 5, 10, 50, 1), (1, 1, 5, 12, 60, 2), (1, 2, 5, 5, 25, 1), (1, 2, 5, 7, 35, 2)");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        QStringList offered;
        ui::ModalDriver driver([&](QDialog& d) {
            if (auto* goods = qobject_cast<TfrmBase2Info*>(&d)) {
                goods->ADOSetBase2Info->locate(QStringLiteral("ID"), 1);
                goods->bbSelect->trigger();
            } else if (auto* batches = qobject_cast<TfrmBase1Info*>(&d)) {
                db::DataSet& set = *batches->ADOSetBaseInfo;
                for (set.first(); !set.eof(); set.next())
                    offered << set.fieldByName("DepotName").asString() + "|" + set.fieldByName("Order").asString();
                set.locate(QStringLiteral("Order"), 2);
                batches->bbSelect->trigger();
            } else if (auto* f = qobject_cast<TfrmBillEdit*>(&d)) {
                fillHeader(*f);
                f->PickWareIntoLine();
                f->ADOSetList->first();  // the till has moved on to a new line
                EXPECT_EQ(f->ADOSetList->fieldByName("ConstPrice").asFloat(), 12);
                f->ADOSetList->edit();
                f->ADOSetList->fieldByName("Number").setValue(6);
                f->ADOSetList->fieldByName("Price").setValue(20);
                f->ADOSetList->post();
                ui::clickButton(f, "确 定");  // 6 > the 5 of batch 2
                f->ADOSetList->edit();
                f->ADOSetList->fieldByName("Number").setValue(5);
                f->ADOSetList->post();
                ui::clickButton(f, "确 定");
                f->close();
            }
        });
        QString result;
        OpenBill(mode, 0, false, result);
        EXPECT_EQ(offered, (QStringList{"主仓|1", "主仓|2"}));
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, "表格第1行商品数量大于所选批次的库存数量5！");
        EXPECT_EQ(rows("SELECT DepotID, \"Order\", \"Number\" FROM WareStock ORDER BY ID"),
                  (QStringList{"1|1|5", "1|2|0", "2|1|5", "2|2|5"}));
        EXPECT_EQ(rows("SELECT PeiCi, ConstPrice, \"Number\" FROM BillSale"), QStringList{"2|12|5"});
    }
}

// A line picked again without a batch choice keeps none of the earlier
// choice: posted, it is taken as first in takes it, over the batches it
// needs, and stores no batch as chosen.
TEST_F(BillEditWindow, ALinePickedAgainDropsTheEarlierBatchChoice)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '3')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
         " (1, 1, 5, 10, 50, 1), (1, 1, 5, 12, 60, 2)");
    pickInTurn(112, {"1,2", "1"});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        f.PickWareIntoLine();
        EXPECT_EQ(f.ADOSetList->fieldByName("PeiCi").asString(), "2");
        f.PickWareIntoLine();
        EXPECT_TRUE(f.ADOSetList->fieldByName("PeiCi").isNull());
        EXPECT_EQ(f.ADOSetList->fieldByName("ConstPrice").asFloat(), 10);
        f.ADOSetList->fieldByName("Number").setValue(7);
        f.ADOSetList->fieldByName("Price").setValue(20);
        f.ADOSetList->post();
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(rows("SELECT PeiCi, ConstPrice, \"Number\", Total FROM BillSale ORDER BY ID"),
              (QStringList{"0|10|5|100", "0|12|2|40"}));
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock ORDER BY ID"), (QStringList{"0", "3"}));
}

// Under manual batches 确定 takes stock as the posting will: a line without a
// choice takes first in, from the batch the next line chose, and that line is
// refused before the bill asks to be posted.
TEST_F(BillEditWindow, ABatchAnEarlierLineTakesIsRefusedBeforeThePostQuestion)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '3')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
         " (1, 1, 8, 5, 40, 1), (1, 1, 10, 7, 70, 2)");
    pickInTurn(112, {"1", "1,1"});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 5, 20);
        f.bbInsClick();
        typeLine(f, 5, 20);
        ui::clickButton(&f, "确 定");
        f.close();
    });
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, "表格第2行商品数量大于所选批次的库存数量3！");
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock ORDER BY ID"), (QStringList{"8", "10"}));
}

TEST_F(BillEditWindow, AmountsThatCannotBeStoredAreRefusedNamingTheRow)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 2, 3);
        f.bbInsClick();
        typeLine(f, 1e300, 1e300);
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(f.ADOSetList->recordCount(), 2);
        f.close();
    });
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().at(0).text, "表格第2行数量超出范围！");
    EXPECT_EQ(rows("SELECT (SELECT count(*) FROM BillIndex) || '/' || (SELECT count(*) FROM WareStock) || '/' ||"
                   " (SELECT count(*) FROM UnitMoney)"),
              QStringList{"0/0/0"});
}

TEST_F(BillEditWindow, PaymentAllocatesOpenBillsAndMustMatchItsLines)
{
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, UserCode) VALUES (1, 102, 2, 7, 'JH1'), (2, 102, 2, 7, 'JH2')");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, Total) VALUES (1, 102, 2, 1, 100), (2, 102, 2, 1, 50)");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", OtherID, Total) VALUES (9, 103, 2, 1, 30)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(103, 0, [&](TfrmBillEdit& f) {
        EXPECT_EQ(f.lblMoney->text(), "付款金额：");
        f.edtUnitButtonClick();
        ASSERT_EQ(f.ADOSetList->recordCount(), 2);
        f.ADOSetList->first();
        EXPECT_EQ(f.ADOSetList->fieldByName("UnNumber").asFloat(), 70);
        f.ADOSetList->edit();
        f.ADOSetList->fieldByName("Total").setValue(70);
        f.ADOSetList->next();
        EXPECT_EQ(f.ADOSetList->fieldByName("UnNumber").asFloat(), 50);
        f.ADOSetList->edit();
        f.ADOSetList->fieldByName("Total").setValue(29.5);
        f.ADOSetList->post();
        f.edtEmployeButtonClick();
        f.edtMoney->setText("100.00");
        emit f.edtMoney->textEdited("100.00");
        ui::clickButton(&f, "确 定");  // 99.5 against 100
        f.ADOSetList->edit();
        f.ADOSetList->fieldByName("Total").setValue(30);
        f.ADOSetList->post();
        ui::clickButton(&f, "确 定");
        f.close();
    });
    ASSERT_GE(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown().at(0).text, "本次付款金额合计与付款金额不符！");
    EXPECT_EQ(rows("SELECT OtherID, Total FROM BillStock WHERE \"Mode\" = 103 AND IndexID <> 9 ORDER BY ID"),
              (QStringList{"1|70", "2|30"}));
    EXPECT_EQ(rows("SELECT DoARTotal FROM UnitMoney"), QStringList{"100"});
}

TEST_F(BillEditWindow, PointOfSaleTotalsDueAndChange)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('POSUnitID', '7'), ('POSDepotID', '1'), ('CanMinusWare', '1')");
    open(116, 0, [&](TfrmBillEdit& f) {
        EXPECT_TRUE(f.pnlPOS->isVisibleTo(&f));
        EXPECT_FALSE(f.edtEmploye->isEnabled());
        EXPECT_EQ(f.edtUnit->text(), "甲公司");
        f.PickWareIntoLine();
        f.PickWareIntoLine();
        EXPECT_EQ(f.ADOSetList->recordCount(), 3);  // one unit per line and a new line
        EXPECT_EQ(f.edtPosAll1->text(), "5.00");
        EXPECT_EQ(f.edtGive->text(), "");  // nothing received yet
        f.ADOSetList->first();
        f.ADOSetList->edit();
        f.ADOSetList->fieldByName("Number").setValue(39);
        f.ADOSetList->post();
        EXPECT_EQ(f.edtPosAll1->text(), "100.00");
        EXPECT_EQ(f.edtPosAll2->text(), "100.00");
        f.edtPosDime->setText("0.9");
        EXPECT_EQ(f.edtPosAll2->text(), "90");
        EXPECT_EQ(f.edtGive->text(), "");
        f.edtReceipt->setText("100");
        EXPECT_EQ(f.edtGive->text(), "10");
        f.edtReceipt->clear();
        EXPECT_EQ(f.edtGive->text(), "");
        f.edtReceipt->setText("100");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        ui::clickButton(&f, "确 定");  // no employee needed
        EXPECT_EQ(messages.shown().size(), 1u);
        // the next bill starts with nothing received
        EXPECT_EQ(f.edtReceipt->text(), "");
        EXPECT_EQ(f.edtGive->text(), "");
        f.close();
    });
    EXPECT_EQ(rows("SELECT \"Type\", UnitID, DepotID FROM BillIndex"), QStringList{"2|7|1"});
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"-40"});

    // opened again with 查看 from the retail list: its lines' sums with the
    // discount in them, no discount and nothing received
    QStringList panel;
    ui::ModalDriver driver([&](QDialog& d) {
        if (auto* list = qobject_cast<TfrmBillQuery*>(&d)) {
            list->bbEdit->trigger();
            list->close();
        } else if (auto* f = qobject_cast<TfrmBillEdit*>(&d)) {
            for (QLineEdit* edit : {f->edtPosAll1, f->edtPosAll2, f->edtReceipt, f->edtGive})
                panel << edit->text();
            f->close();
        }
    });
    QString result;
    OpenBill(166, 0, false, result);
    EXPECT_EQ(panel, (QStringList{"90.00", "90.00", "", ""}));
}

TEST_F(BillEditWindow, RetailBillOnTheDemonstrationSetIsSavedAndListed)
{
    // the demonstration set as it ships, with its retail customer and warehouse
    const QString demo = folder.file("Data/retail.RDB");
    ASSERT_TRUE(QFile::copy(testsupport::ProgramFolder::buildProgramDir() + "/Data/MainDB.mdb", demo));
    data->ADOConnet.close();
    data->ADOConnet.open(demo);
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(116, 0, [&](TfrmBillEdit& f) {
        EXPECT_EQ(f.edtUnit->text(), "零售散客");
        EXPECT_EQ(f.edtDepot->text(), "总仓");
        f.PickWareIntoLine();
        ui::clickButton(&f, "确 定");
        f.close();
    });
    ASSERT_EQ(rows("SELECT \"Mode\", \"Type\" FROM BillIndex"), QStringList{"116|2"});
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock WHERE WareID = 1"), QStringList{"119|2380"});

    // the retail list shows it, and it opens from there
    QStringList listed;
    bool opened = false;
    ui::ModalDriver driver([&](QDialog& d) {
        if (auto* list = qobject_cast<TfrmBillQuery*>(&d)) {
            for (list->ADOSetBillQuery->first(); !list->ADOSetBillQuery->eof(); list->ADOSetBillQuery->next())
                listed << list->ADOSetBillQuery->fieldByName("Name").asString();
            list->bbEdit->trigger();
            list->close();
        } else if (auto* editor = qobject_cast<TfrmBillEdit*>(&d)) {
            opened = editor->CurBillID > 0 && !editor->bbOk->isEnabled();
            editor->close();
        }
    });
    QString result;
    OpenBill(166, 0, false, result);
    EXPECT_EQ(listed, QStringList{"零售单(POS)"});
    EXPECT_TRUE(opened);
}

TEST_F(BillEditWindow, ComputedSumsLookReadOnlyAndLinesAlternateTheirColours)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('POSUnitID', '7'), ('POSDepotID', '1'), ('CanMinusWare', '1')");
    // Under the skin a first start puts on, whose sheet paints the edits.
    const auto plain = wearSkin();
    open(116, 0, [&](TfrmBillEdit& f) {
        f.PickWareIntoLine();
        const struct {
            QLineEdit* edit;
            bool readOnly;
        } sums[] = {{f.edtPosAll1, true}, {f.edtPosDime, false}, {f.edtPosAll2, true},
                    {f.edtReceipt, false}, {f.edtGive, true}};
        for (const auto& c : sums) {
            EXPECT_EQ(c.edit->isReadOnly(), c.readOnly) << c.edit->objectName().toStdString();
            const QImage image = c.edit->grab().toImage();
            const QColor inside = image.pixelColor(image.width() - 6, image.height() / 2);
            EXPECT_EQ(inside == ui::kReadOnlyColumnColor, c.readOnly)
                << c.edit->objectName().toStdString() << " " << inside.name().toStdString();
        }
        // The lines alternate their colours; read-only columns keep theirs.
        const QAbstractItemModel* model = f.gridMain->model();
        const int name = f.gridMain->columns()->byField("WareName")->index();
        const auto background = [&](int row, int column) {
            return model->index(row, column).data(Qt::BackgroundRole).value<QColor>();
        };
        ASSERT_GE(model->rowCount(), 2);
        EXPECT_EQ(background(0, name), QColor(230, 240, 240));
        EXPECT_EQ(background(1, name), QColor(240, 240, 240));
        const ui::GridColumn* total = f.gridMain->columns()->byField("Total");
        ASSERT_TRUE(total->color().isValid());  // 金额 is computed: a read-only column
        for (int row : {0, 1})
            EXPECT_EQ(background(row, total->index()), total->color()) << row;
        f.close();
    });
}

TEST_F(BillEditWindow, ANarrowButtonCellsEditorCoversItWithItsButton)
{
    // Under a skin whose tool buttons are transparent: the cell's own text must
    // not show beside or under the editor being typed into.
    const auto plain = wearSkin();
    open(102, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        f.PickWareIntoLine();
        for (const char* field : {"Price", "WareName"}) {
            SCOPED_TRACE(field);
            focusCell(f, 0, QString::fromLatin1(field));
            auto* editor = qobject_cast<ui::ButtonEdit*>(f.gridMain->indexWidget(f.gridMain->currentIndex()));
            ASSERT_NE(editor, nullptr);
            const QRect cell = f.gridMain->visualRect(f.gridMain->currentIndex());
            const QRect button = editor->button()->geometry().translated(editor->pos());
            EXPECT_TRUE(cell.contains(button)) << button.x() << "," << button.width() << " in " << cell.x() << ","
                                               << cell.width();
            EXPECT_GE(button.width(), editor->button()->minimumSizeHint().width());
            // no pixel of the selected cell beneath shows through the button
            const QImage shown = f.gridMain->viewport()->grab(button).toImage();
            const QColor selected = f.gridMain->palette().color(QPalette::Highlight);
            int through = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    through += shown.pixelColor(x, y) == selected;
            EXPECT_EQ(through, 0);
        }
        f.ADOSetList->cancel();
        f.close();
    });
}

TEST_F(BillEditWindow, PrintingANewBillWaitsForItsSaveWhenTheOptionSaysSo)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('BillSavePrint', '1')");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    open(112, 0, [&](TfrmBillEdit& f) {
        bool printed = false;
        ForwarderHooks().ShowPrintForm = [&](QWidget*, int, int, const QString&, const QString&) {
            printed = true;
            return false;
        };
        f.pbbPrintViewClick();
        EXPECT_FALSE(printed);
        f.close();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().front().text,
              "你在账套选项里设置有[开单据时必需保存后再能打印单据]，\r请您先保存单据！");
}

TEST_F(BillEditWindow, ClosingUnsavedLinesAsks)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdCancel));
    open(104, 0, [&](TfrmBillEdit& f) {
        typeLine(f, 1, 1);
        f.bbInsClick();
        typeLine(f, 2, 1);
        f.close();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown().front().text, kUnsavedExit);
        EXPECT_TRUE(f.isVisible());  // Cancel keeps it open
        messages.setHandler(ui::MessageDriver::answer(ui::msg::IdOk));
        f.close();
        EXPECT_FALSE(f.isVisible());
    });
}

// A new bill whose save was refused is not stored: closing it asks as it asks
// before any save, whatever refused it (a line check, or a ware deleted since
// it was picked); Cancel keeps the bill as typed, OK closes the window.
TEST_F(BillEditWindow, ClosingANewBillAfterARefusedSaveAsks)
{
    struct Case {
        const char* price;
        const char* refusal;
        const char* meanwhile;  // run before 确定
    };
    const Case cases[] = {
        {"0", "表格第1行单价不能为0！", ""},
        {"3", "表格第1行的商品已被删除，不能保存，请重新选择商品后重试！", "DELETE FROM Ware WHERE ID = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        int exitAnswer = ui::msg::IdCancel;
        ui::MessageDriver messages([&, yes = ui::MessageDriver::answer(ui::msg::IdYes)](const ui::ShownMessage& m) {
            return m.text == kUnsavedExit ? exitAnswer : yes(m);
        });
        open(102, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            gridKey(f, Qt::Key_Return);  // the goods pick
            enterTo(f, "Number");
            typeInGrid(f, "2");
            enterTo(f, "Price");
            typeInGrid(f, QString::fromLatin1(c.price));
            gridKey(f, Qt::Key_Return);
            if (*c.meanwhile)
                exec(c.meanwhile);
            auto onScreen = [&f] {
                QStringList cells{f.edtUnit->text()};
                for (const char* field : {"WareName", "Number", "Price"})
                    cells << f.gridMain->cellText(0, f.gridMain->columns()->byField(QLatin1String(field))->index());
                return cells.join('|');
            };
            const QString typed = onScreen();
            EXPECT_EQ(typed, QString("甲公司|苹果|2|%1").arg(QLatin1String(c.price)));
            QTest::mouseClick(f.bbOk, Qt::LeftButton);
            ASSERT_FALSE(messages.shown().empty());
            EXPECT_EQ(messages.shown().back().text, c.refusal);
            keyClick(Qt::Key_Escape);
            EXPECT_EQ(messages.shown().back().text, kUnsavedExit);
            ASSERT_TRUE(f.isVisible());  // Cancel keeps the bill
            EXPECT_EQ(onScreen(), typed);
            exitAnswer = ui::msg::IdOk;
            keyClick(Qt::Key_Escape);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(messageTexts(messages).count(kUnsavedExit), 2);
        EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"0"});
    }
}

// Closing an editor while another program writes longer than the busy
// timeout: it closes at once and says nothing; its column widths, a
// convenience, stay as stored until a later close.
TEST_F(BillEditWindow, ClosingWhileAnotherProgramWritesKeepsTheOldWidthsWithoutWaiting)
{
    ui::MessageDriver messages;
    const QString width = "SELECT Width FROM BillSetup WHERE \"Mode\" = 112 AND Field = 'WareName'";
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy" : "quiet");
        std::unique_ptr<testsupport::OtherProgram> writer;
        QElapsedTimer clock;
        open(112, 0, [&](TfrmBillEdit& f) {
            f.gridMain->columns()->byField("WareName")->setWidth(177);
            if (busy) {
                writer = std::make_unique<testsupport::OtherProgram>(
                    QStringList{"write", data->ADOConnet.path(), "3000"});
                ASSERT_EQ(writer->line(), "locked");
            }
            clock.start();
            f.close();
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_LT(clock.elapsed(), 1000);  // the busy timeout is 2 s
        EXPECT_TRUE(messages.shown().empty()) << messageTexts(messages).join(' ').toStdString();
        if (writer) {
            EXPECT_EQ(writer->line(), "ready");
        }
        EXPECT_EQ(rows(width), QStringList{busy ? "125" : "177"});
    }
}

// The stock and money editor, on the same fixture.
#include <QGroupBox>
#include <QRadioButton>

namespace {

void openExist(int mode, qint64 id, std::function<void(TfrmExistBillEdit&)> handler)
{
    ui::ModalDriver driver([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmExistBillEdit*>(&d))
            handler(*f);
    });
    QString result;
    ShowExistBillEdit(mode, id, result);
    ASSERT_FALSE(driver.shown().empty());
}

}  // namespace

TEST_F(BillEditWindow, MoneyLinesThatCannotBeStoredAreRefusedBeforeTheQuestion)
{
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, UserCode) VALUES (1, 102, 2, 7, 'JH1')");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, Total) VALUES (1, 102, 2, 1, 100)");
    exec("INSERT INTO Subject (ID, UserCode, Name) VALUES (5, '5501', '办公费')");
    pick(46, "5");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    // a payment's allocation line and an expense line, each given an amount no money column holds
    const std::vector<std::pair<int, std::function<void(TfrmBaseBillEdit&)>>> bills = {
        {103,
         [](TfrmBaseBillEdit& b) {
             auto& f = static_cast<TfrmBillEdit&>(b);
             f.edtUnitButtonClick();
             f.edtEmployeButtonClick();
             f.edtMoney->setText("100.00");
             emit f.edtMoney->textEdited("100.00");
         }},
        {140,
         [](TfrmBaseBillEdit& b) {
             auto& f = static_cast<TfrmExistBillEdit&>(b);
             f.edtEmployeButtonClick();
             f.PickWareIntoLine();
         }},
    };
    for (const auto& [mode, fill] : bills) {
        SCOPED_TRACE(mode);
        messages.clear();
        auto typeAndConfirm = [&, fill = fill](TfrmBaseBillEdit& f) {
            fill(f);
            f.ADOSetList->first();
            f.ADOSetList->edit();
            f.ADOSetList->fieldByName("Total").setValue(1e300);
            f.ADOSetList->post();
            ui::clickButton(&f, "确 定");
            EXPECT_EQ(f.ADOSetList->recordCount(), 1);  // the bill stays on screen
            f.close();
        };
        if (mode == 103)
            open(mode, 0, [&](TfrmBillEdit& f) { typeAndConfirm(f); });
        else
            openExist(mode, 0, [&](TfrmExistBillEdit& f) { typeAndConfirm(f); });
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[0].text, "表格第1行金额超出范围！");
        EXPECT_EQ(messages.shown()[0].caption, "提示");
        EXPECT_EQ(messages.shown()[1].text, kUnsavedExit);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"1"});
}

TEST_F(BillEditWindow, PickedGoodsAreCostedByABatchOfTheBillsWarehouse)
{
    // batches count per warehouse: 主仓 holds 5 @ 10, 分仓 5 @ 7 and 5 @ 8
    exec("INSERT INTO Depot (ID, Name) VALUES (2, '分仓')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
         " (1, 1, 5, 10, 50, 1), (1, 2, 5, 7, 35, 1), (1, 2, 5, 8, 40, 2)");
    setAccountIni(QStringLiteral("POSUnitID"), QStringLiteral("7"));
    setAccountIni(QStringLiteral("POSDepotID"), QStringLiteral("1"));
    // the real list of all goods, whose batch is taken over every warehouse
    WindowRegistry().add(TWindowEntry::BaseInfo, 44, [](const TWindowRequest& request) {
        return TPickResult::text(ShowBase2Info(request.code, 1, request.filter, request.withBatch ? 1 : 0,
                                               request.autoPickSingle ? 1 : 0, QString()));
    });
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    // Enter in the goods cell of the line, Enter in the list where one is shown
    auto pickByKeys = [](TfrmBaseBillEdit& f, int row) {
        focusCell(f, row, "WareCode");
        gridKey(f, Qt::Key_Return);
    };
    ui::ModalDriver driver([&](QDialog& d) {
        if (auto* goods = qobject_cast<TfrmBase2Info*>(&d)) {
            press(goods->gridMain, Qt::Key_Return);
        } else if (auto* retail = qobject_cast<TfrmBillEdit*>(&d)) {
            // last in: 主仓's only batch, although 分仓 has a later one
            pickByKeys(*retail, 0);
            pickByKeys(*retail, 1);
            ui::clickButton(retail, "确 定");
            retail->close();
        } else if (auto* issue = qobject_cast<TfrmExistBillEdit*>(&d)) {
            // first in from 分仓: its first batch, priced and costed there
            issue->edtDepotButtonClick();
            issue->edtEmployeButtonClick();
            pickByKeys(*issue, 0);
            EXPECT_EQ(issue->ADOSetList->fieldByName("Price").asFloat(), 7);
            enterTo(*issue, "Number");
            typeInGrid(*issue, "5");
            gridKey(*issue, Qt::Key_Return);
            ui::clickButton(issue, "确 定");
            issue->close();
        }
    });
    setAccountIni(QStringLiteral("OutOrder"), QStringLiteral("2"));
    QString result;
    OpenBill(116, 0, false, result);
    EXPECT_EQ(rows("SELECT \"Number\", ConstPrice, PeiCi FROM BillSale ORDER BY ID"),
              (QStringList{"1|10|1", "1|10|1"}));

    setAccountIni(QStringLiteral("OutOrder"), QStringLiteral("1"));
    pick(45, "2");
    ShowExistBillEdit(121, 0, result);
    EXPECT_EQ(rows("SELECT \"Number\", Price, ConstPrice FROM ExistList"), QStringList{"5|7|7"});
    EXPECT_EQ(rows("SELECT DepotID, \"Number\", Price, Total FROM WareStock ORDER BY ID"),
              (QStringList{"1|3|10|30", "2|0|7|0", "2|5|8|40"}));
}

TEST_F(BillEditWindow, StockBillsValueTheirLinesAndCheckStock)
{
    exec("INSERT INTO Depot (ID, Name) VALUES (2, '分仓')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 10, 50)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    // a transfer refuses equal warehouses and keeps the first choice
    openExist(130, 0, [&](TfrmExistBillEdit& f) {
        EXPECT_EQ(f.windowTitle(), "同价调拨");
        EXPECT_EQ(f.lblDepot2->text(), "调 入 仓：");
        f.edtDepotButtonClick();
        f.edtDepot2ButtonClick();
        EXPECT_EQ(f.edtDepot2->text(), "");
        EXPECT_EQ(f.ADOSetMaster->fieldByName("DepotID2").asInteger(), 0);
        f.close();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().front().text, "调出仓库与调入仓库不能相同！");
    messages.clear();

    // a stock count fills the book quantity and values the difference
    openExist(128, 0, [&](TfrmExistBillEdit& f) {
        EXPECT_TRUE(f.lblMessage->isVisibleTo(&f));
        f.PickWareIntoLine();
        EXPECT_EQ(f.ADOSetList->fieldByName("Number").asFloat(), 10);
        f.ADOSetList->fieldByName("ToNumber").setValue(8);
        f.ADOSetList->post();
        EXPECT_EQ(f.ADOSetList->fieldByName("UnNumber").asFloat(), -2);
        f.close();
    });

    // an issue beyond stock is refused; a loss of all of it is posted
    messages.clear();
    openExist(121, 0, [&](TfrmExistBillEdit& f) {
        f.edtDepotButtonClick();
        f.edtEmployeButtonClick();
        f.PickWareIntoLine();
        EXPECT_EQ(f.ADOSetList->fieldByName("Price").asFloat(), 5);  // the cost
        f.ADOSetList->fieldByName("Number").setValue(11);
        f.ADOSetList->post();
        EXPECT_EQ(f.ADOSetList->fieldByName("Total").asFloat(), 55);
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(messageTexts(messages), (QStringList{"表格第1行商品数量大于库存数量或已经没有库存！", kUnsavedExit}));
    openExist(123, 0, [&](TfrmExistBillEdit& f) {
        f.edtDepotButtonClick();
        f.edtEmployeButtonClick();
        f.PickWareIntoLine();
        f.ADOSetList->fieldByName("Number").setValue(10);
        f.ADOSetList->post();
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(rows("SELECT \"Mode\", \"Type\" FROM ExistIndex"), QStringList{"123|2"});
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"0"});

    // the posted loss opens read-only
    openExist(123, 1, [&](TfrmExistBillEdit& f) {
        EXPECT_FALSE(f.bbOk->isEnabled());
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);
        f.close();
    });
}

// A loss typed from the first field is refused at 确定 (clicked while the
// quantity is still being typed), before the post question, when it asks more
// than its warehouse holds, though another warehouse holds enough.
// Under first in with negative stock not allowed, a purchase return its
// warehouse covers posts after the post question at a price no batch has,
// out of the warehouse's first batch, and one beyond the warehouse is refused
// before the question: no refusal comes after it.
TEST_F(BillEditWindow, APurchaseReturnItsWarehouseCoversPostsAndOneBeyondItIsRefusedFirst)
{
    exec("INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '1')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES"
         " (1, 1, 10, 10, 100, 1)");
    for (const char* number : {"2", "11"}) {
        SCOPED_TRACE(number);
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        open(104, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            gridKey(f, Qt::Key_Return);  // the goods pick
            enterTo(f, "Number");
            typeInGrid(f, QString::fromLatin1(number));
            enterTo(f, "Price");
            typeInGrid(f, "9");
            gridKey(f, Qt::Key_Return);
            QTest::mouseClick(f.bbOk, Qt::LeftButton);
            f.close();
        });
        const QStringList shown = messageTexts(messages);
        ASSERT_FALSE(shown.isEmpty());
        if (QLatin1String(number) == QLatin1String("2")) {
            // the post question was the only message: nothing refused after it
            EXPECT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
            EXPECT_FALSE(shown.front().contains("库存")) << shown.front().toStdString();
            EXPECT_EQ(rows("SELECT \"Number\", Price, Total FROM WareStock"), QStringList{"8|10|80"});
            EXPECT_EQ(rows("SELECT \"Number\", Price, ConstPrice, Total FROM BillStock"), QStringList{"2|9|10|18"});
        } else {
            EXPECT_EQ(shown.front(), "表格第1行商品数量大于库存数量或已经没有库存！");
            EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"8"});
        }
    }
}

TEST_F(BillEditWindow, ALossBeyondItsWarehousesStockIsRefusedBeforeThePostQuestion)
{
    exec("INSERT INTO Depot (ID, Name) VALUES (2, '分仓')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 10), (1, 2, 10, 50)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    openExist(123, 0, [&](TfrmExistBillEdit& f) {
        QApplication::setActiveWindow(&f);
        headerByKeys(f);
        EXPECT_EQ(f.ADOSetMaster->fieldByName("DepotID").asInteger(), 1);
        enterTo(f, "WareCode");
        gridKey(f, Qt::Key_Return);  // the goods pick
        enterTo(f, "Number");
        typeInGrid(f, "3");
        QTest::mouseClick(f.bbOk, Qt::LeftButton);
        EXPECT_EQ(f.ADOSetList->fieldByName("Number").asFloat(), 3);  // the bill stays on screen
        f.close();  // the refused bill is not stored: closing asks
    });
    EXPECT_EQ(messageTexts(messages),
              (QStringList{"表格第1行商品数量大于库存数量或已经没有库存！", "你没有保存数据，确定要退出吗？"}));
    EXPECT_EQ(rows("SELECT count(*) FROM ExistIndex"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT DepotID, \"Number\" FROM WareStock ORDER BY ID"), (QStringList{"1|2", "2|10"}));
}

// A receipt's line of a negative quantity takes goods out of the warehouse:
// beyond what it holds it is refused before the post question, within it it
// posts. Typed by keys from the window's first field.
TEST_F(BillEditWindow, ANegativeLineOfAStockGainIsCheckedAgainstItsWarehouseBeforeThePostQuestion)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 2, 10)");
    for (const char* number : {"-3", "-1"}) {
        SCOPED_TRACE(number);
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        openExist(124, 0, [&](TfrmExistBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            enterTo(f, "WareCode");
            gridKey(f, Qt::Key_Return);  // the goods pick
            enterTo(f, "Number");
            typeInGrid(f, QString::fromLatin1(number));
            gridKey(f, Qt::Key_Return);
            QTest::mouseClick(f.bbOk, Qt::LeftButton);
            f.close();
        });
        const QStringList shown = messageTexts(messages);
        ASSERT_FALSE(shown.isEmpty());
        if (QLatin1String(number) == QLatin1String("-3")) {
            EXPECT_EQ(shown.front(), "表格第1行商品数量大于库存数量或已经没有库存！");
            EXPECT_EQ(rows("SELECT count(*) FROM ExistIndex"), QStringList{"0"});
        } else {
            EXPECT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();  // the post question alone
            EXPECT_EQ(rows("SELECT \"Type\" FROM ExistIndex"), QStringList{"2"});
            EXPECT_EQ(rows("SELECT DepotID, \"Number\" FROM WareStock"), QStringList{"1|1"});
        }
    }
}

// Under first in a revaluation's negative line takes its new price back out
// of the batches of that price: with none there it is refused by the check
// before the post question, in the words the posting would use; with a batch
// of 12 holding 3 it posts.
TEST_F(BillEditWindow, ARevaluationsNegativeLineIsCheckedBeforeThePostQuestion)
{
    exec("DELETE FROM SystemIni WHERE sName = 'OutOrder'; INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '1')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES (1, 1, 5, 10, 50, 1)");
    for (bool twelveHeld : {false, true}) {
        SCOPED_TRACE(twelveHeld);
        if (twelveHeld)
            exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Price, Total, \"Order\") VALUES (1, 1, 3, 12, 36, 2)");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        openExist(129, 0, [&](TfrmExistBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            enterTo(f, "WareCode");
            gridKey(f, Qt::Key_Return);  // the goods pick: 原单价 is the first batch's 10
            enterTo(f, "Number");
            typeInGrid(f, "-2");
            enterTo(f, "Price1");
            typeInGrid(f, "12");
            gridKey(f, Qt::Key_Return);
            QTest::mouseClick(f.bbOk, Qt::LeftButton);
            f.close();
        });
        const QStringList shown = messageTexts(messages);
        ASSERT_FALSE(shown.isEmpty());
        if (!twelveHeld) {
            EXPECT_EQ(shown.front(), "表格第1行商品数量大于库存数量或已经没有库存！");
            EXPECT_EQ(rows("SELECT count(*) FROM ExistIndex"), QStringList{"0"});
        } else {
            EXPECT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();  // the post question alone
            EXPECT_EQ(rows("SELECT \"Type\" FROM ExistIndex"), QStringList{"2"});
            EXPECT_EQ(rows("SELECT \"Number\", Price FROM WareStock ORDER BY ID"), (QStringList{"7|10", "1|12"}));
        }
    }
}

TEST_F(BillEditWindow, AssemblyValueAndMoneyLinesKeepTheirAmount)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    openExist(132, 0, [&](TfrmExistBillEdit& f) {
        EXPECT_TRUE(f.boxCombin->isVisibleTo(&f));
        EXPECT_TRUE(f.rbZh->isChecked());
        f.edtNumber->setText("2");
        emit f.edtNumber->textEdited("2");
        f.edtPrice->setText("30");
        emit f.edtPrice->textEdited("30");
        f.CalcAssemblyTotal();
        EXPECT_EQ(f.edtTotal->text(), "60.00");
        f.close();
    });
    // a stored disassembly opens as one
    exec("INSERT INTO ExistIndex (ID, \"Mode\", \"Type\", isUnite) VALUES (9, 132, 3, 0)");
    openExist(132, 9, [&](TfrmExistBillEdit& f) {
        EXPECT_EQ(f.CurBillID, 9);
        EXPECT_TRUE(f.rbCx->isChecked());
        f.close();
    });
    exec("INSERT INTO Subject (ID, UserCode, Name) VALUES (5, '5501', '办公费')");
    pick(46, "5");
    messages.clear();
    openExist(140, 0, [&](TfrmExistBillEdit& f) {
        EXPECT_EQ(f.windowTitle(), "其它费用单");
        f.edtEmployeButtonClick();
        f.PickWareIntoLine();
        EXPECT_EQ(f.ADOSetList->fieldByName("WareName").asString(), "办公费");
        f.ADOSetList->fieldByName("Total").setValue(88);
        f.ADOSetList->post();
        EXPECT_EQ(f.ADOSetList->fieldByName("Total").asFloat(), 88);
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(rows("SELECT \"Mode\", \"Type\" FROM BillIndex"), QStringList{"140|2"});
    EXPECT_EQ(rows("SELECT WareID, Total FROM BillMoney"), QStringList{"5|88"});
}

TEST_F(BillEditWindow, PurchaseSaleAndReturnMoveStockAndBalances)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    auto enter = [&](int mode, double number, double price) {
        open(mode, 0, [&](TfrmBillEdit& f) {
            fillHeader(f);
            typeLine(f, number, price);
            ui::clickButton(&f, "确 定");
            f.close();
        });
    };
    enter(102, 10, 2);
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock"), QStringList{"10|20"});
    enter(112, 4, 5);  // leaves at the average cost 2
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock"), QStringList{"6|12"});
    enter(115, 1, 5);  // comes back at the cost of the last sale
    EXPECT_EQ(rows("SELECT \"Number\", Total FROM WareStock"), QStringList{"7|14"});
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney"), QStringList{"35|0"});
    EXPECT_EQ(rows("SELECT \"Mode\", \"Type\" FROM BillIndex ORDER BY ID"), (QStringList{"102|2", "112|2", "115|2"}));
}

TEST_F(BillEditWindow, EnterWalksTheColumnsAndAppendsALineAfterTheLast)
{
    open(104, 0, [&](TfrmBillEdit& f) {
        typeLine(f, 2, 3);
        const QList<ui::GridColumn*> visible = f.gridMain->columns()->visibleColumns();
        ASSERT_GE(visible.size(), 2);
        f.gridMain->setCurrentIndex(f.gridMain->model()->index(0, visible.at(visible.size() - 2)->index()));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.gridMain, &enter);
        EXPECT_EQ(f.gridMain->currentIndex().column(), visible.last()->index());
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);
        QApplication::sendEvent(f.gridMain, &enter);
        EXPECT_EQ(f.ADOSetList->recordCount(), 2);
        EXPECT_EQ(f.ADOSetList->state(), db::DataSetState::Insert);
        EXPECT_EQ(f.gridMain->currentIndex().column(), visible.first()->index());
        f.ADOSetList->cancel();
        f.close();
    });
}

TEST_F(BillEditWindow, EveryModeNamesItsControlsForAssistiveTools)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    for (const BillKind& kind : BillKinds()) {
        SCOPED_TRACE(kind.mode);
        ui::ModalDriver driver([&](QDialog& d) {
            EXPECT_EQ(testsupport::unnamedControls(&d).join(", ").toStdString(), "");
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(kind.caption));
            d.reject();
        });
        showNewBill(kind);
        EXPECT_EQ(driver.shown().size(), 1u);
    }
}

TEST_F(BillEditWindow, PrintedSalesBillShowsItsValuesAndLinesAndTheSavedLayoutServesTheNext)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    exec("INSERT INTO Unit (ID, Name) VALUES (8, '乙商店')");
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price, Pos_Purch) VALUES (2, 'B02', '香蕉', '斤', 3, 2)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 50, 100), (2, 1, 50, 100)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    // Two posted sales bills: 甲公司 with two lines, 乙商店 with one.
    QStringList numbers;
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 3, 2.5);
        f.bbInsClick();
        pick(112, "2");
        typeLine(f, 4, 3.25);
        numbers << f.edtUserCode->text();
        ui::clickButton(&f, "确 定");
        for (int code : {41, 42})
            pick(code, "8");
        fillHeader(f);
        pick(112, "1");
        typeLine(f, 6, 2);
        numbers << f.edtUserCode->text();
        ui::clickButton(&f, "确 定");
        f.close();
    });
    ASSERT_EQ(rows("SELECT ID, UnitID FROM BillIndex ORDER BY ID"), (QStringList{"1|7", "2|8"}));

    // The bill's number and the goods codes are checked on the page drawn and
    // in the PDF's text, which a user searches and copies.
    const QString reportFolder = folder.file(QStringLiteral("Report"));
    auto printToPdf = [&](qint64 id, const QString& pdf) {
        QString page;
        open(112, id, [&](TfrmBillEdit& f) {
            ui::ModalDriver preview([&](QDialog& d) {
                auto* shown = qobject_cast<report::ReportPreview*>(&d);
                ASSERT_TRUE(shown);
                page = report::reportText(shown->prepared());
                EXPECT_TRUE(shown->exportTo(pdf));
            });
            f.pbbPrintView->trigger();
            EXPECT_EQ(preview.shown().size(), 1u);
            f.close();
        });
        return std::make_pair(page, testsupport::pdfText(pdf, true));
    };
    const auto [firstPage, first] = printToPdf(1, folder.file(QStringLiteral("bill1.pdf")));
    EXPECT_EQ(QDir(reportFolder).entryList({QStringLiteral("*.Rep")}), QStringList{"销售单.Rep"});
    for (const QString& expected : {numbers[0], QStringLiteral("A01"), QStringLiteral("B02")}) {
        EXPECT_TRUE(firstPage.contains(expected)) << expected.toStdString() << "\n" << firstPage.toStdString();
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString() << "\n" << first.toStdString();
    }
    // Every caption and value as drawn, none as a lookalike radical (⾦ for 金).
    for (const QString& expected : {QStringLiteral("销售单"), QStringLiteral("甲公司"), QStringLiteral("李四"),
                                    QStringLiteral("苹果"), QStringLiteral("香蕉"), QStringLiteral("7.50"),
                                    QStringLiteral("13.00"), QStringLiteral("20.5")})
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString() << "\n" << first.toStdString();
    for (const QString& line : firstPage.split(QLatin1Char('\n')))
        for (const QString& cell : line.split(QStringLiteral("  "), Qt::SkipEmptyParts))
            EXPECT_TRUE(first.contains(cell.trimmed())) << cell.toStdString() << "\n" << first.toStdString();

    // The second print loads the saved layout and shows the other bill.
    const QDateTime saved = QFileInfo(reportFolder + QStringLiteral("/销售单.Rep")).lastModified();
    const auto [secondPage, second] = printToPdf(2, folder.file(QStringLiteral("bill2.pdf")));
    EXPECT_EQ(QFileInfo(reportFolder + QStringLiteral("/销售单.Rep")).lastModified(), saved);
    EXPECT_TRUE(secondPage.contains(numbers[1])) << secondPage.toStdString();
    EXPECT_TRUE(second.contains(numbers[1])) << second.toStdString();
    EXPECT_FALSE(secondPage.contains(numbers[0])) << secondPage.toStdString();
    for (const QString& expected : {QStringLiteral("乙商店"), QStringLiteral("苹果"), QStringLiteral("12.00")})
        EXPECT_TRUE(second.contains(expected)) << expected.toStdString() << "\n" << second.toStdString();
    for (const QString& absent : {QStringLiteral("甲公司"), QStringLiteral("香蕉"), QStringLiteral("20.5")})
        EXPECT_FALSE(second.contains(absent)) << absent.toStdString() << "\n" << second.toStdString();
}

// A bill whose columns the user widened past the page prints every one of them:
// narrowed to a landscape page, its header and totals with them.
TEST_F(BillEditWindow, PrintedBillWiderThanThePageKeepsEveryColumn)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 50, 100)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    const QString file = folder.file(QStringLiteral("wide.pdf"));
    QStringList expected;
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 3, 2.5);
        for (ui::GridColumn* column : f.gridMain->columns()->visibleColumns()) {
            column->setWidth(200);
            expected << column->caption();
        }
        expected << f.edtUserCode->text() << QStringLiteral("甲公司") << QStringLiteral("7.50");
        ui::ModalDriver preview([&](QDialog& d) {
            auto* shown = qobject_cast<report::ReportPreview*>(&d);
            ASSERT_TRUE(shown);
            EXPECT_TRUE(shown->exportTo(file));
        });
        f.pbbPrintView->trigger();
        f.close();
    });
    ASSERT_GT(expected.size(), 8);
    const QString pdf = testsupport::pdfText(file);
    for (const QString& text : expected)
        EXPECT_TRUE(pdf.contains(text.trimmed())) << text.toStdString() << "\n" << pdf.toStdString();
    const QSizeF paper = testsupport::pdfPageSize(file);
    EXPECT_GT(paper.width(), paper.height());
}

TEST_F(BillEditWindow, EnterWalkAppendsALineAndTheNextPickFillsIt)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 6.5)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000), (2, 1, 500, 1000)");
    pickInTurn(112, {"1", "2"});
    ui::MessageDriver messages;
    open(112, 0, [&](TfrmBillEdit& f) {
        // the header from the keyboard: Enter from field to field, a typed name picked by Enter
        QApplication::setActiveWindow(&f);
        f.edtBillDate->setFocus();
        press(QApplication::focusWidget(), Qt::Key_Return);
        press(QApplication::focusWidget(), Qt::Key_Return);
        for (ui::ButtonEdit* edit : {f.edtUnit, f.edtEmploye, f.edtDepot}) {
            ASSERT_EQ(QApplication::focusWidget(), edit->lineEdit());
            press(edit->lineEdit(), 0, edit == f.edtUnit ? "甲" : edit == f.edtEmploye ? "李" : "主");
            press(edit->lineEdit(), Qt::Key_Return);
        }
        EXPECT_EQ((QStringList{f.edtUnit->text(), f.edtEmploye->text(), f.edtDepot->text()}),
                  (QStringList{"甲公司", "李四", "主仓"}));
        ASSERT_EQ(QApplication::focusWidget(), f.edtMemo);
        press(f.edtMemo, Qt::Key_Return);  // on into the lines, past 选择订单
        ASSERT_EQ(QApplication::focusWidget(), f.gridMain);
        EXPECT_EQ(focusedField(f), "WareCode");
        gridKey(f, Qt::Key_Return);  // the goods pick of the empty line
        EXPECT_EQ(f.ADOSetList->fieldByName("WareCode").asString(), "A01");
        enterTo(f, "Number");
        typeInGrid(f, "50");
        gridKey(f, Qt::Key_Return);
        EXPECT_EQ(footer(f, "Number"), "50");
        EXPECT_EQ(footer(f, "Total"), "125");
        // on to the last column, then Enter appends a line and edits its first column
        const QList<ui::GridColumn*> visible = f.gridMain->columns()->visibleColumns();
        enterTo(f, visible.last()->fieldName());
        gridKey(f, Qt::Key_Return);
        EXPECT_EQ(f.ADOSetList->recordCount(), 2);
        EXPECT_EQ(f.gridMain->currentIndex().row(), 1);
        EXPECT_EQ(f.ADOSetList->recNo(), 2);
        EXPECT_EQ(focusedField(f), visible.first()->fieldName());
        enterTo(f, "WareCode");
        gridKey(f, Qt::Key_Return);  // picks B02 into the new line
        EXPECT_EQ(f.ADOSetList->recNo(), 2);
        enterTo(f, "Number");
        typeInGrid(f, "120");
        gridKey(f, Qt::Key_Return);
        EXPECT_EQ(focusedField(f), "Price");
        EXPECT_EQ(footer(f, "Number"), "170");
        EXPECT_EQ(footer(f, "Total"), "905");
        const QString artifacts =
            QDir(testsupport::ProgramFolder::buildProgramDir()).absoluteFilePath("../test-artifacts");
        QDir().mkpath(artifacts);
        EXPECT_TRUE(f.grab().save(artifacts + "/sales_bill_typed.png"));
        QStringList shownFooter;
        messages.setHandler([&](const ui::ShownMessage&) {
            shownFooter << footer(f, "Number") + "/" + footer(f, "Total");
            return ui::msg::IdYes;
        });
        f.bbOk->setFocus();  // Space on the focused 确定, as after Tab
        press(f.bbOk, Qt::Key_Space, " ");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(f.bbOk, &release);
        EXPECT_EQ(shownFooter, QStringList{"170/905"});
        f.close();
    });
    EXPECT_EQ(rows("SELECT w.UserCode, bs.\"Number\", bs.Price, bs.Total FROM BillSale bs JOIN Ware w ON w.ID = bs.WareID"
                   " ORDER BY bs.ID"),
              (QStringList{"A01|50|2.5|125", "B02|120|6.5|780"}));
}

TEST_F(BillEditWindow, ConfirmClickedWhileTheLastTypedQuantityIsStillOpenStoresBothLines)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 6.5)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000), (2, 1, 500, 1000)");
    pickInTurn(112, {"1", "2"});
    pickInTurn(41, {"", "7"});  // the first customer list is closed with Esc
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(112, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        f.edtUnit->lineEdit()->setFocus();
        press(f.edtUnit->lineEdit(), 0, "甲");
        press(f.edtUnit->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtUnit->lineEdit());
        press(f.edtUnit->lineEdit(), Qt::Key_Return);
        for (ui::ButtonEdit* edit : {f.edtEmploye, f.edtDepot}) {
            ASSERT_EQ(QApplication::focusWidget(), edit->lineEdit());
            press(edit->lineEdit(), 0, edit == f.edtEmploye ? "李" : "主");
            press(edit->lineEdit(), Qt::Key_Return);
        }
        press(QApplication::focusWidget(), Qt::Key_Return);  // 备注: on into the lines
        ASSERT_EQ(QApplication::focusWidget(), f.gridMain);
        for (const char* quantity : {"50", "120"}) {
            SCOPED_TRACE(quantity);
            gridKey(f, Qt::Key_Return);  // the goods pick
            enterTo(f, "Number");
            typeInGrid(f, QString::fromLatin1(quantity));
            if (QLatin1String(quantity) == QLatin1String("50")) {
                enterTo(f, f.gridMain->columns()->visibleColumns().last()->fieldName());
                gridKey(f, Qt::Key_Return);  // a new line, its first column
                enterTo(f, "WareCode");
            }
        }
        ASSERT_NE(cellEditor(f), nullptr);  // 120 is still being typed
        QTest::mouseClick(f.bbOk, Qt::LeftButton);
        f.close();
    });
    EXPECT_EQ(messageTexts(messages),
              QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
    EXPECT_EQ(rows("SELECT UnitID, EmployeID, DepotID, \"Type\" FROM BillIndex"), QStringList{"7|3|1|2"});
    EXPECT_EQ(rows("SELECT w.UserCode, bs.\"Number\", bs.Price, bs.Total FROM BillSale bs JOIN Ware w ON w.ID = bs.WareID"
                   " ORDER BY bs.ID"),
              (QStringList{"A01|50|2.5|125", "B02|120|6.5|780"}));
    EXPECT_EQ(rows("SELECT WareID, \"Number\" FROM WareStock ORDER BY WareID"), (QStringList{"1|450", "2|380"}));
}

TEST_F(BillEditWindow, EnterAloneTypesABillFromItsFirstFieldToItsLastLine)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price, Pos_Purch) VALUES (2, 'B02', '梨', '斤', 6.5, 5)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000), (2, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    struct Case {
        int mode;
        int goodsList;      // the list the goods are picked from
        const char* table;  // where its lines are stored
        const char* first;  // the field the window opens in
    };
    const Case cases[] = {
        {102, 44, "BillStock", "edtBillDate"},
        {112, 112, "BillSale", "edtBillDate"},
        {116, 44, "BillSale", "edtMemo"},  // the till: the rest of its header is preset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const bool till = c.mode == 116;
        pickInTurn(c.goodsList, till ? QStringList{"1", "2", ""} : QStringList{"1", "2"});
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        QStringList onScreen;
        open(c.mode, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            QWidget* first = f.findChild<QWidget*>(QLatin1String(c.first));
            ASSERT_EQ(QApplication::focusWidget(), first);
            // the header, field by field: names typed and picked by Enter
            headerByKeys(f, {{"edtUnit", "甲"}, {"edtEmploye", "李"}, {"edtDepot", "主"}, {"edtMemo", "门市"}});
            ASSERT_EQ(QApplication::focusWidget(), f.gridMain);
            EXPECT_EQ(f.gridMain->currentIndex().row(), 0);
            EXPECT_EQ(focusedField(f), f.gridMain->columns()->visibleColumns().first()->fieldName());
            if (till) {
                // one unit a pick; the list closed on the new line ends the lines
                for (int pick = 0; pick < 3; ++pick) {
                    enterTo(f, "WareCode");
                    gridKey(f, Qt::Key_Return);
                }
                ASSERT_EQ(QApplication::focusWidget(), f.edtPosDime);  // past 总金额
                EXPECT_EQ(f.edtPosAll1->text(), "9.00");
                EXPECT_EQ(f.edtGive->text(), "");
                press(f.edtPosDime, Qt::Key_Return);
                ASSERT_EQ(QApplication::focusWidget(), f.edtReceipt);  // past 应收金额
                for (QChar digit : QStringLiteral("20"))
                    press(f.edtReceipt, Qt::Key_0 + (digit.unicode() - '0'), QString(digit));
                EXPECT_EQ(f.edtGive->text(), "11");
            } else {
                for (const char* quantity : {"50", "120"}) {
                    gridKey(f, Qt::Key_Return);  // the goods pick
                    enterTo(f, "Number");
                    typeInGrid(f, QString::fromLatin1(quantity));
                    gridKey(f, Qt::Key_Return);
                    enterTo(f, f.gridMain->columns()->visibleColumns().last()->fieldName());
                    gridKey(f, Qt::Key_Return);  // a new line, its first column
                    enterTo(f, "WareCode");
                }
            }
            // the lines as the grid shows them, numbers in their shortest form
            auto shown = [&](int row, const char* field) {
                return f.gridMain->cellText(row, f.gridMain->columns()->byField(QLatin1String(field))->index());
            };
            for (int row = 0; row < f.ADOSetList->recordCount(); ++row) {
                QStringList cells{shown(row, "WareCode")};
                for (const char* field : {"Number", "Price", "Total"})
                    cells << text::FloatToStr(TextToFloat(shown(row, field)));
                if (!cells.first().isEmpty())
                    onScreen << cells.join('|');
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
            QTest::qWait(300);  // the button's click follows its animation
            f.close();
        });
        EXPECT_EQ(messageTexts(messages),
                  QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
        EXPECT_EQ(onScreen.size(), 2);
        EXPECT_EQ(rows(QStringLiteral("SELECT w.UserCode, bs.\"Number\", bs.Price, bs.Total FROM %1 bs"
                                      " JOIN Ware w ON w.ID = bs.WareID WHERE bs.\"Mode\" = %2 ORDER BY bs.ID")
                           .arg(QLatin1String(c.table))
                           .arg(c.mode)),
                  onScreen);
        EXPECT_EQ(rows(QStringLiteral("SELECT Memo FROM BillIndex WHERE \"Mode\" = %1").arg(c.mode)), QStringList{"门市"});
    }
}

// After a save the new blank bill has the focus where a new window has it, in
// its first field, whatever had it when 确定 was pressed (a cell of the lines
// at the till): the first Esc closes the window as on a fresh one.
TEST_F(BillEditWindow, TheBillAfterASaveStartsInTheFirstFieldAndEscClosesIt)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000)");
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, UserCode, BillDate) VALUES (1, 112, 2, 7, 'XS1', '2006-07-01')");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES (1, 112, 2, 1, 40, 2.5, 100)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    for (const int mode : {112, 116, 113}) {
        SCOPED_TRACE(mode);
        pickInTurn(mode == 112 ? 112 : 44, {"1", ""});
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        open(mode, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            QWidget* const first = QApplication::focusWidget();
            ASSERT_TRUE(first && f.pnlBillTop->isAncestorOf(first));
            headerByKeys(f, {{"edtUnit", "甲"}, {"edtEmploye", "李"}, {"edtDepot", "主"}, {"edtMoney", "100"}});
            ASSERT_EQ(QApplication::focusWidget(), f.gridMain);
            if (mode == 113) {
                enterTo(f, "Total");  // the open sales bill's 本次收款
                typeInGrid(f, "100");
            } else {
                enterTo(f, "WareCode");
                gridKey(f, Qt::Key_Return);  // the goods pick
                if (mode == 112) {
                    enterTo(f, "Number");
                    typeInGrid(f, "4");
                }
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
            QTest::qWait(300);  // the button's click follows its animation
            EXPECT_EQ(f.CurBillID, 0);
            EXPECT_EQ(QApplication::focusWidget(), first);
            keyClick(Qt::Key_Escape);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(messageTexts(messages),
                  QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM BillIndex WHERE \"Mode\" = %1").arg(mode)),
                  QStringList{mode == 112 ? "2" : "1"});
    }
}

// At the till every ware is picked by Enter in the goods cell of a new line;
// Enter on the empty line after them goes on to the payment.
TEST_F(BillEditWindow, TheTillTakesWareAfterWareByEnterAlone)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 6.5)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000), (2, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"1", "2", "1", ""});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        auto key = [](int code, const QString& text = {}) { press(QApplication::focusWidget(), code, text); };
        auto inLines = [&] {
            QWidget* w = QApplication::focusWidget();
            return w && (w == f.gridMain || f.gridMain->isAncestorOf(w));
        };
        ASSERT_EQ(QApplication::focusWidget(), f.edtMemo);
        key(Qt::Key_Return);
        for (int i = 0; i < 20 && inLines() && focusedField(f) != "WareCode"; ++i)
            key(Qt::Key_Return);
        for (int ware = 1; ware <= 3; ++ware) {
            SCOPED_TRACE(ware);
            ASSERT_TRUE(inLines());
            ASSERT_EQ(focusedField(f), "WareCode");
            key(Qt::Key_Return);  // the goods list answers
            EXPECT_EQ(f.ADOSetList->recordCount(), ware + 1);
            EXPECT_EQ(f.gridMain->currentIndex().row(), ware);  // the new line
        }
        key(Qt::Key_Return);  // the list closed on the new line: the payment follows
        ASSERT_EQ(QApplication::focusWidget(), f.edtPosDime);
        EXPECT_EQ(f.edtPosAll1->text(), "11.50");
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtReceipt);
        key(Qt::Key_2, "2");
        key(Qt::Key_0, "0");
        EXPECT_EQ(f.edtGive->text(), "8.5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
        QTest::qWait(300);  // the button's click follows its animation
        f.close();
    });
    EXPECT_EQ(messageTexts(messages),
              QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
    EXPECT_EQ(rows("SELECT WareID, \"Number\", Total FROM BillSale WHERE \"Mode\" = 116 ORDER BY ID"),
              (QStringList{"1|1|2.5", "2|1|6.5", "1|1|2.5"}));
}

// Every scan at the till is a line of its own: three scans of a ware with one
// unit in stock are refused at 确定, naming the scan that passes the stock,
// and nothing is posted.
TEST_F(BillEditWindow, TheTillRefusesScansBeyondTheStockAtConfirm)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 1, 2)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"1", "1", "1", ""});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        auto key = [](int code) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(code)); };
        key(Qt::Key_Return);  // 备注: into the lines
        for (int i = 0; i < 20 && focusedField(f) != "WareCode"; ++i)
            key(Qt::Key_Return);
        for (int scan = 1; scan <= 3; ++scan)
            key(Qt::Key_Return);  // the goods list answers with the ware
        key(Qt::Key_Return);      // the list closed on the new line: the payment follows
        ASSERT_EQ(QApplication::focusWidget(), f.edtPosDime);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
        QTest::qWait(300);  // the button's click follows its animation
        EXPECT_EQ(f.ADOSetList->recordCount(), 3);
        f.close();
    });
    EXPECT_EQ(messageTexts(messages), (QStringList{"表格第2行商品数量大于库存数量或已经没有库存！", kUnsavedExit}));
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"1"});
}

// The change at the till follows the amount due when the discount changes
// after the cash was typed.
TEST_F(BillEditWindow, TheChangeFollowsTheDiscountTypedAfterTheCash)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 28)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (2, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"2", ""});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));  // leaving unsaved
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(code), modifiers);
        };
        auto type = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text)); };
        key(Qt::Key_Return);  // 备注: into the lines
        for (int i = 0; i < 20 && focusedField(f) != "WareCode"; ++i)
            key(Qt::Key_Return);
        key(Qt::Key_Return);  // the ware
        key(Qt::Key_Return);  // the list closed: on to 打折
        ASSERT_EQ(QApplication::focusWidget(), f.edtPosDime);
        EXPECT_EQ(f.edtPosAll1->text(), "28.00");
        type("0.5");
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtReceipt);
        type("100");
        EXPECT_EQ(f.edtPosAll2->text(), "14");
        EXPECT_EQ(f.edtGive->text(), "86");
        key(Qt::Key_Tab, Qt::ShiftModifier);  // 应收金额
        key(Qt::Key_Tab, Qt::ShiftModifier);  // 打折, its text selected
        ASSERT_EQ(QApplication::focusWidget(), f.edtPosDime);
        type("0.9");
        EXPECT_EQ(f.edtPosAll2->text(), "25.2");
        EXPECT_EQ(f.edtGive->text(), "74.8");
        f.close();
    });
}

// The till books what it charges: a bill of 73.00 with 打折 0.9 is stored
// with lines of whole cents adding up to 65.70, the customer is billed and
// settled 65.70, and the bill opened again shows those lines, no discount.
TEST_F(BillEditWindow, TheTillStoresTheDiscountedAmountsInItsLines)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 33.33),"
         " (3, 'B03', '桃', '斤', 6.34)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (2, 1, 500, 1000), (3, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"2", "2", "3", ""});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        auto key = [](int code) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(code)); };
        auto type = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text)); };
        ASSERT_NO_FATAL_FAILURE(scanAtTheTill(f, 3));
        EXPECT_EQ(f.edtPosAll1->text(), "73.00");
        type("0.9");
        key(Qt::Key_Return);
        type("100");
        EXPECT_EQ(f.edtPosAll2->text(), "65.7");
        EXPECT_EQ(f.edtGive->text(), "34.3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
        QTest::qWait(300);  // the button's click follows its animation
        // the next customer's bill starts without the discount
        EXPECT_EQ(f.edtPosDime->text(), "");
        f.close();
    });
    EXPECT_EQ(messageTexts(messages),
              QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
    EXPECT_EQ(rows("SELECT WareID, \"Number\", Price, Total FROM BillSale WHERE \"Mode\" = 116 ORDER BY ID"),
              (QStringList{"2|1|30|30", "2|1|30|30", "3|1|5.7|5.7"}));
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney WHERE UnitID = 7"), QStringList{"65.7|65.7"});

    const QString id = rows("SELECT ID FROM BillIndex WHERE \"Mode\" = 116").value(0);
    QStringList shown;
    open(116, id.toLongLong(), [&](TfrmBillEdit& f) {
        for (int row = 0; row < f.ADOSetList->recordCount(); ++row)
            shown << f.gridMain->cellText(row, f.gridMain->columns()->byField("Total")->index());
        for (QLineEdit* edit : {f.edtPosAll1, f.edtPosDime, f.edtPosAll2})
            shown << edit->text();
        f.close();
    });
    EXPECT_EQ(shown, (QStringList{"30.00", "30.00", "5.70", "65.70", "", "65.70"}));
}

// The till charges what its lines show: three scans of a ware at 0.333 show
// 0.33 each, 总金额 and 应收金额 0.99, and the bill stores, bills and settles 0.99.
TEST_F(BillEditWindow, TheTillChargesItsLinesAsTheyShow)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 0.333)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (2, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"2", "2", "2", ""});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    QStringList shown;
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_NO_FATAL_FAILURE(scanAtTheTill(f, 3));
        for (int row = 0; row < 3; ++row)
            shown << f.gridMain->cellText(row, f.gridMain->columns()->byField("Total")->index());
        shown << footer(f, "Total") << f.edtPosAll1->text() << f.edtPosAll2->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        shown << f.edtGive->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
        QTest::qWait(300);  // the button's click follows its animation
        f.close();
    });
    EXPECT_EQ(shown.join(' ').toStdString(), "0.33 0.33 0.33 0.99 0.99 0.99 0.01");
    EXPECT_EQ(messageTexts(messages),
              QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
    EXPECT_EQ(rows("SELECT \"Number\", Price, Total FROM BillSale WHERE \"Mode\" = 116 ORDER BY ID"),
              (QStringList{"1|0.33|0.33", "1|0.33|0.33", "1|0.33|0.33"}));
    EXPECT_EQ(rows("SELECT ARTotal, DoARTotal FROM UnitMoney WHERE UnitID = 7"), QStringList{"0.99|0.99"});
}

// A discount half typed ("." or "-") leaves the panel at 0 and the till
// going, cash half typed gives no change; a discount that is no number above
// 0 is refused at 确定, before the cash.
TEST_F(BillEditWindow, TheTillRefusesADiscountThatIsNoNumberAboveZero)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"1", ""});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        auto key = [](int code) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(code)); };
        auto type = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text)); };
        ASSERT_NO_FATAL_FAILURE(scanAtTheTill(f, 1));
        type("-");
        EXPECT_EQ(f.edtPosAll2->text(), "0");
        key(Qt::Key_Return);
        type("-");
        EXPECT_EQ(f.edtGive->text(), "");  // cash that is no amount gives no change
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
        QTest::qWait(300);
        EXPECT_EQ(QApplication::focusWidget(), f.edtPosDime);
        f.close();
    });
    EXPECT_EQ(messageTexts(messages).value(0), "打折必须是大于0的数字！");
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale"), QStringList{"0"});
}

TEST_F(BillEditWindow, TabTakesTheButtonsLeftToRight)
{
    open(102, 0, [&](TfrmBillEdit& f) {
        QStringList chain;
        int lastX = -1;
        for (QWidget* w = f.bbSelect; f.pnlButtons->isAncestorOf(w); w = w->nextInFocusChain()) {
            const int x = w->mapTo(&f, QPoint(0, 0)).x();
            chain << w->objectName();
            EXPECT_GT(x, lastX) << chain.join(" > ").toStdString();
            lastX = x;
        }
        EXPECT_EQ(chain, QStringList({"bbSelect", "bbOk", "bbExit"}));
        f.reject();
    });
}

// Tab walks every bill editor once round: each header field (a blank date too),
// the lines cell by cell, the fields under them and the buttons; Shift+Tab
// walks the same stops back.
TEST_F(BillEditWindow, TabWalksEveryBillEditorOnceRoundBothWays)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    // where the focus is: a field by its name, a line's cell by its row and column
    auto stop = [](TfrmBaseBillEdit& f) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return QStringLiteral("(none)");
        if (w == f.gridMain || f.gridMain->isAncestorOf(w))
            return QStringLiteral("%1 %2,%3")
                .arg(f.gridMain->accessibleName())
                .arg(f.gridMain->currentIndex().row())
                .arg(f.gridMain->columns()->at(f.gridMain->currentIndex().column())->fieldName());
        return w->accessibleName();
    };
    for (const BillKind& kind : BillKinds()) {
        for (const bool blankBillDate : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(kind.mode).arg(blankBillDate ? " blank 录单日期" : "").toStdString());
            std::map<bool, QStringList> walks;
            for (const bool forward : {true, false}) {
                ui::ModalDriver driver([&](QDialog& d) {
                    auto& f = static_cast<TfrmBaseBillEdit&>(d);
                    QApplication::setActiveWindow(&f);
                    if (blankBillDate) {
                        f.ADOSetMaster->fieldByName("BillDate").setValue(QVariant());
                        ASSERT_TRUE(f.findChild<ui::DbDateEdit*>("edtBillDate")->isNull());
                    }
                    QWidget* first = QApplication::focusWidget();
                    ASSERT_TRUE(first && f.pnlBillTop->isAncestorOf(first));
                    QStringList& walk = walks[forward];
                    for (int i = 0; i < 60; ++i) {
                        walk << stop(f);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                        forward ? Qt::NoModifier : Qt::ShiftModifier);
                        if (QApplication::focusWidget() == first)
                            break;
                    }
                    EXPECT_EQ(QApplication::focusWidget(), first) << walk.join(" > ").toStdString();
                    // every labelled field of the header that takes typing, the lines and both buttons
                    QStringList expected;
                    for (QLabel* label : f.pnlBillTop->findChildren<QLabel*>()) {
                        const auto* readOnly = qobject_cast<QLineEdit*>(label->buddy());
                        if (label->isVisibleTo(&f) && label->buddy() && label->buddy()->isEnabled() &&
                            !(readOnly && readOnly->isReadOnly()))
                            expected << label->buddy()->accessibleName();
                    }
                    expected << f.gridMain->accessibleName() + " 0," +
                                    f.gridMain->columns()->visibleColumns().first()->fieldName()
                             << "确 定" << "退 出";
                    for (const QString& name : expected)
                        EXPECT_TRUE(walk.contains(name)) << name.toStdString() << " not in "
                                                         << walk.join(" > ").toStdString();
                    EXPECT_EQ(walk.removeDuplicates(), 0) << walk.join(" > ").toStdString();
                    d.reject();
                });
                showNewBill(kind);
                ASSERT_EQ(driver.shown().size(), 1u);
            }
            // back is the same round the other way
            QStringList back = walks[false];
            std::reverse(back.begin() + 1, back.end());
            EXPECT_EQ(back, walks[true]);
        }
    }
}

TEST_F(BillEditWindow, TabWalksTheLinesCellByCellLineByLineAndOnOut)
{
    open(112, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        QWidget* first = QApplication::focusWidget();
        fillHeader(f);
        typeLine(f, 2, 3);
        f.bbInsClick();
        typeLine(f, 4, 5);
        first->setFocus();  // where the window opened
        auto cell = [&] {
            return QStringLiteral("%1,%2").arg(f.gridMain->currentIndex().row()).arg(focusedField(f));
        };
        auto inLines = [&] {
            QWidget* w = QApplication::focusWidget();
            return w && (w == f.gridMain || f.gridMain->isAncestorOf(w));
        };
        QStringList expected;
        for (int row : {0, 1})
            for (const ui::GridColumn* column : f.gridMain->columns()->visibleColumns())
                expected << QStringLiteral("%1,%2").arg(row).arg(column->fieldName());
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
            const Qt::KeyboardModifier shift = forward ? Qt::NoModifier : Qt::ShiftModifier;
            for (int i = 0; i < 20 && !inLines(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift);
            QStringList walked;
            for (int i = 0; i < 40 && inLines(); ++i) {
                walked << cell();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift);
            }
            QStringList lines = expected;
            if (!forward)
                std::reverse(lines.begin(), lines.end());
            EXPECT_EQ(walked.join(" ").toStdString(), lines.join(" ").toStdString());
            // out past the last cell: the button after the lines, going back the field before them
            EXPECT_EQ(QApplication::focusWidget(), forward ? static_cast<QWidget*>(f.bbSelect) : f.edtMemo);
        }
        EXPECT_EQ(f.ADOSetList->recordCount(), 2);
        f.ADOSetList->first();
        EXPECT_EQ(f.ADOSetList->fieldByName("Total").asFloat(), 6);
        f.ADOSetList->last();
        EXPECT_EQ(f.ADOSetList->fieldByName("Total").asFloat(), 20);
        f.ADOSetList->cancelUpdates();
        f.close();
    });
}

TEST_F(BillEditWindow, EnterFromTheLastHeaderFieldReachesTheLinesInEveryBillEditor)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    for (const BillKind& kind : BillKinds()) {
        SCOPED_TRACE(kind.mode);
        QStringList walk;
        ui::ModalDriver driver([&](QDialog& d) {
            auto& f = static_cast<TfrmBaseBillEdit&>(d);
            QApplication::setActiveWindow(&f);
            QList<QPoint> places;  // where each stop stands on the window
            for (int i = 0; i < 20 && QApplication::focusWidget() && f.pnlBillTop->isAncestorOf(QApplication::focusWidget());
                 ++i) {
                QWidget* field = QApplication::focusWidget();
                walk << field->accessibleName();
                places << field->mapTo(&f, field->rect().center());
                press(field, Qt::Key_Return);
            }
            EXPECT_EQ(QApplication::focusWidget(), f.gridMain) << walk.join(" > ").toStdString();
            EXPECT_FALSE(walk.isEmpty());
            // the header is walked as it reads: row by row, left to right
            for (int i = 1; i < places.size(); ++i) {
                const QPoint before = places[i - 1], after = places[i];
                const bool nextRow = after.y() > before.y() + 3;
                const bool sameRowOnTheRight = std::abs(after.y() - before.y()) <= 3 && after.x() > before.x();
                EXPECT_TRUE(nextRow || sameRowOnTheRight) << walk.join(" > ").toStdString() << " at " << i;
            }
            d.reject();
        });
        showNewBill(kind);
        EXPECT_EQ(driver.shown().size(), 1u);
    }
}

TEST_F(BillEditWindow, AnUntouchedNewLineIsDroppedOnEveryWayOfLeavingIt)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(102, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        const QList<ui::GridColumn*> visible = f.gridMain->columns()->visibleColumns();
        auto clickBelowTheLines = [&] {
            QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, f.gridMain->viewport()->height() - 5),
                              f.gridMain->viewport()->mapToGlobal(QPointF(5, f.gridMain->viewport()->height() - 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.gridMain->viewport(), &click);
            QApplication::processEvents();
        };
        auto walkTheLastLine = [&] {
            // past the goods columns, whose Enter would pick goods
            focusCell(f, f.ADOSetList->recordCount() - 1, "Number");
            enterTo(f, visible.last()->fieldName());
            gridKey(f, Qt::Key_Return);
        };
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"增加", [&] { f.bbIns->trigger(); }},
            {"click below", clickBelowTheLines},
            {"Enter walk", walkTheLastLine},
        };
        for (int filled : {0, 1}) {
            if (filled) {
                typeLine(f, 4, 2);
                f.bbIns->trigger();
                ASSERT_EQ(f.ADOSetList->recordCount(), 2);
                ASSERT_EQ(f.ADOSetList->fieldByName("WareID").asInteger(), 0);
            }
            for (const auto& [name, way] : ways) {
                SCOPED_TRACE(std::string(name) + (filled ? " after a filled line" : ""));
                way();
                EXPECT_EQ(f.ADOSetList->recordCount(), filled + 1);
                EXPECT_EQ(f.ADOSetList->state(), db::DataSetState::Insert);
            }
        }
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(messageTexts(messages).join('|').toStdString(),
              "你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。");
    EXPECT_EQ(rows("SELECT WareID, \"Number\", Total FROM BillStock"), QStringList{"1|4|8"});
}

TEST_F(BillEditWindow, AFailedSaveKeepsTheBillAsTyped)
{
    exec("INSERT INTO Unit (ID, Name) VALUES (8, '乙公司')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 200)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    auto onScreen = [](TfrmBillEdit& f) {
        QStringList lines;
        for (int row = 0; row < f.ADOSetList->recordCount(); ++row)
            lines << f.gridMain->cellText(row, f.gridMain->columns()->byField("WareName")->index()) + "|" +
                         f.gridMain->cellText(row, f.gridMain->columns()->byField("Number")->index());
        return f.edtUnit->text() + "|" + f.edtMemo->text() + "|" + lines.join(';');
    };
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 3, 2.5);
        f.edtMemo->setText("门市");
        emit f.edtMemo->textEdited("门市");
        // a customer typed over the picked one, not picked
        f.edtUnit->lineEdit()->setFocus();
        f.edtUnit->lineEdit()->setText("乙公司");
        emit f.edtUnit->textEdited("乙公司");
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(onScreen(f).toStdString(), "乙公司|门市|苹果|3");
        f.edtUnitButtonClick();
        // a line with a quantity and a price but no goods
        f.bbIns->trigger();
        f.ADOSetList->fieldByName("Number").setValue(2);
        f.ADOSetList->fieldByName("Price").setValue(4);
        f.ADOSetList->post();
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(onScreen(f).toStdString(), "甲公司|门市|苹果|3;|2");
        f.bbDel->trigger();
        // posting itself fails: the message, and the bill as it was
        exec("CREATE TRIGGER refuse BEFORE INSERT ON BillSale BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(onScreen(f).toStdString(), "甲公司|门市|苹果|3");
        EXPECT_EQ(f.ADOSetMaster->state(), db::DataSetState::Insert);
        exec("DROP TRIGGER refuse");
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);  // a new blank bill
        f.close();
    });
    const QStringList texts = messageTexts(messages);
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.at(0), "客    户须从列表中选择！");
    EXPECT_EQ(texts.at(1), "表格第2行没有选择商品！");
    EXPECT_TRUE(texts.at(3).contains("磁盘已满")) << texts.at(3).toStdString();
    EXPECT_EQ(rows("SELECT UnitID, Memo, \"Type\" FROM BillIndex"), QStringList{"7|门市|2"});
    EXPECT_EQ(rows("SELECT WareID, \"Number\" FROM BillSale"), QStringList{"1|3"});
}

// Another program posted the draft this editor shows: pressing OK and
// answering Yes, or stepping to the bill before with the header changed, is
// refused with the message, the editor keeps what was typed, and nothing of it
// is written (the draft was posted once, by the other one).
TEST_F(BillEditWindow, SavingADraftAnotherProgramPostedMeanwhileIsRefusedAndKeepsTheTyping)
{
    testsupport::OtherProgram other("qv_bill_child", {data->ADOConnet.path()});
    ASSERT_EQ(other.line(), "ready");
    const std::vector<std::pair<const char*, std::function<void(TfrmBillEdit&)>>> ways = {
        {"确 定", [](TfrmBillEdit& f) { ui::clickButton(&f, "确 定"); }},
        {"前单", [](TfrmBillEdit& f) { f.bbPrev->trigger(); }},
    };
    for (const auto& [name, save] : ways) {
        SCOPED_TRACE(name);
        exec("DELETE FROM WareStock; DELETE FROM BillSale; DELETE FROM BillIndex; DELETE FROM UnitMoney");
        exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 200)");
        exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID, EmployeID, DepotID, UserCode, BillDate, Memo)"
             " VALUES (1, 112, 3, '销售单(草稿)', 7, 3, 1, 'XS1', '2006-07-05', '原')");
        exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, ConstPrice, Total)"
             " VALUES (1, 112, 3, 1, 3, 2.5, 2, 7.5)");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        open(112, 1, [&](TfrmBillEdit& f) {
            ASSERT_TRUE(f.bbOk->isEnabled());
            other.send("load 112 1");
            ASSERT_EQ(other.line(), "loaded");
            other.send("post 2");
            ASSERT_EQ(other.line(), "done");
            f.edtMemo->setFocus();
            QTest::keyClick(f.edtMemo, Qt::Key_End);
            QTest::keyClicks(f.edtMemo, "-2");
            save(f);
            EXPECT_EQ(f.edtMemo->text(), "原-2");
            EXPECT_EQ(f.CurBillID, 1);
            EXPECT_EQ(f.ADOSetList->recordCount(), 1);
            EXPECT_TRUE(f.isVisible());
            f.close();
        });
        // the typing kept on screen is not stored: closing asks
        const QStringList texts = messageTexts(messages);
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts.mid(texts.size() - 2),
                  (QStringList{"单据状态已改变，不能保存，请重新打开单据后重试！", kUnsavedExit}));
        EXPECT_EQ(rows("SELECT \"Type\", Name, Memo FROM BillIndex"), QStringList{"2|销售单|原"});
        EXPECT_EQ(rows("SELECT \"Type\" FROM BillSale"), QStringList{"2"});
        EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"97"});
    }
}

// The refusal to save a bill another program posted meanwhile is one message,
// from 确 定 and from 前单 alike: the program's refusal box ("提示"), in the
// characters of the interface.
TEST_F(BillEditWindow, ARefusedSaveOfABillChangedMeanwhileIsToldInTheInterfacesCharacters)
{
    Big5Mode = 1;  // the traditional interface; restored with the frame's state
    const std::vector<std::pair<const char*, std::function<void(TfrmBillEdit&)>>> ways = {
        {"确 定", [](TfrmBillEdit& f) { QTest::mouseClick(f.bbOk, Qt::LeftButton); }},
        {"前单", [](TfrmBillEdit& f) { f.bbPrev->trigger(); }},
    };
    for (const auto& [name, save] : ways) {
        SCOPED_TRACE(name);
        exec("DELETE FROM BillSale; DELETE FROM BillIndex");
        exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID, EmployeID, DepotID, UserCode, BillDate, Memo)"
             " VALUES (1, 112, 3, '销售单(草稿)', 7, 3, 1, 'XS1', '2006-07-05', '原')");
        exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, ConstPrice, Total)"
             " VALUES (1, 112, 3, 1, 3, 2.5, 2, 7.5)");
        exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 200)");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        open(112, 1, [&](TfrmBillEdit& f) {
            exec("UPDATE BillIndex SET \"Type\" = 2 WHERE ID = 1");  // posted by another program
            f.edtMemo->setFocus();
            QTest::keyClick(f.edtMemo, Qt::Key_End);
            QTest::keyClicks(f.edtMemo, "-2");
            save(f);
            EXPECT_EQ(f.CurBillID, 1);
            f.close();
        });
        // the refusal, then the question on closing the typing kept on screen
        ASSERT_GE(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown().back().text, ToTraditional(kUnsavedExit));
        const ui::ShownMessage& refusal = messages.shown()[messages.shown().size() - 2];
        EXPECT_EQ(refusal.text.toStdString(), ToTraditional("单据状态已改变，不能保存，请重新打开单据后重试！").toStdString());
        EXPECT_NE(refusal.text, "单据状态已改变，不能保存，请重新打开单据后重试！");
        EXPECT_EQ(refusal.caption.toStdString(), ToTraditional("提示").toStdString());
        EXPECT_EQ(refusal.icon, ui::msg::IconInformation);
        EXPECT_EQ(rows("SELECT Memo FROM BillIndex"), QStringList{"原"});
    }
}

// Another program saved the draft this editor shows with another customer:
// 确定 is refused, and so is every further 确定, until the bill is opened
// again; the other program's customer stays stored and what was typed here
// stays on screen, unsaved.
TEST_F(BillEditWindow, ABillAnotherProgramChangedStaysRefusedAtEveryConfirm)
{
    exec("INSERT INTO Unit (ID, Name) VALUES (8, '乙公司')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 200)");
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", Name, UnitID, EmployeID, DepotID, UserCode, BillDate, Memo)"
         " VALUES (1, 112, 3, '销售单(草稿)', 7, 3, 1, 'XS1', '2006-07-05', '原')");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, ConstPrice, Total)"
         " VALUES (1, 112, 3, 1, 3, 2.5, 2, 7.5)");
    testsupport::OtherProgram other("qv_bill_child", {data->ADOConnet.path()});
    ASSERT_EQ(other.line(), "ready");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    open(112, 1, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        // the other program's editor gives the draft another customer and saves it as a draft
        for (const auto& [command, answer] : {std::pair{"load 112 1", "loaded"}, {"set UnitID 8", "set"}, {"post 3", "done"}}) {
            other.send(command);
            ASSERT_EQ(other.line(), answer) << command;
        }
        f.edtMemo->setFocus();
        QTest::keyClick(f.edtMemo, Qt::Key_End);
        QTest::keyClicks(f.edtMemo, "-2");
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            QTest::mouseClick(f.bbOk, Qt::LeftButton);
            ASSERT_FALSE(messages.shown().empty());
            EXPECT_EQ(messages.shown().back().text, "单据状态已改变，不能保存，请重新打开单据后重试！");
            EXPECT_EQ(f.edtMemo->text(), "原-2");
            EXPECT_EQ(f.edtUnit->text(), "甲公司");
        }
        f.close();
    });
    EXPECT_EQ(messageTexts(messages).count("单据状态已改变，不能保存，请重新打开单据后重试！"), 2);
    EXPECT_EQ(rows("SELECT \"Type\", UnitID, Memo FROM BillIndex"), QStringList{"3|8|原"});
    EXPECT_EQ(rows("SELECT \"Type\", \"Number\" FROM BillSale"), QStringList{"3|3"});
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"100"});
}

// The last units pass the editor's check, then another program sells them
// while the post-or-draft question is open: the posting refuses the bill as
// the check would have, in the same box, and the bill stays as typed.
TEST_F(BillEditWindow, StockAnotherProgramSoldAfterTheCheckIsRefusedAsTheCheckRefusesIt)
{
    testsupport::OtherProgram other("qv_bill_child", {data->ADOConnet.path()});
    ASSERT_EQ(other.line(), "ready");
    exec("INSERT INTO Unit (ID, Name) VALUES (8, '乙公司')");  // the other program's customer
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 5, 10)");
    ui::MessageDriver messages([&](const ui::ShownMessage& m) {
        if (m.text.startsWith("你可以将单据保存为过账单据")) {
            for (const char* command : {"new 112", "line 1 5 3", "post 2"}) {
                other.send(command);
                EXPECT_NE(other.line(), "") << command;
            }
            return ui::msg::IdYes;
        }
        return ui::msg::IdOk;
    });
    open(112, 0, [&](TfrmBillEdit& f) {
        fillHeader(f);
        typeLine(f, 5, 2.5);
        ui::clickButton(&f, "确 定");
        EXPECT_EQ(f.ADOSetMaster->state(), db::DataSetState::Insert);
        EXPECT_EQ(f.edtUnit->text(), "甲公司");
        EXPECT_EQ(f.ADOSetList->recordCount(), 1);
        EXPECT_EQ(f.ADOSetList->fieldByName("Number").asFloat(), 5);
        f.close();
    });
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown().at(1).text, "表格第1行商品数量大于库存数量或已经没有库存！");
    EXPECT_EQ(messages.shown().at(1).caption, "提示");
    EXPECT_EQ(messages.shown().back().text, kUnsavedExit);
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT UnitID FROM BillIndex"), QStringList{"8"});  // the other program's sale alone
}

TEST_F(BillEditWindow, EnterMovesThroughTheHeaderAndKeepsATypedPrice)
{
    const std::shared_ptr<int> supplierPicks = pickInTurn(42, {"", "7"});
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdNo));
    open(102, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        f.edtUnit->lineEdit()->setFocus();
        press(f.edtUnit->lineEdit(), Qt::Key_Return);  // empty: moves on
        EXPECT_EQ(QApplication::focusWidget(), f.edtEmploye->lineEdit());
        EXPECT_EQ(*supplierPicks, 0);
        // a typed name not yet picked opens the list; the list closed with
        // Esc keeps the field and its text, a pick moves on
        f.edtUnit->lineEdit()->setFocus();
        f.edtUnit->lineEdit()->setText("甲");
        press(f.edtUnit->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(*supplierPicks, 1);
        EXPECT_EQ(f.edtUnit->text(), "甲");
        EXPECT_EQ(QApplication::focusWidget(), f.edtUnit->lineEdit());
        press(f.edtUnit->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(*supplierPicks, 2);
        EXPECT_EQ(f.edtUnit->text(), "甲公司");
        EXPECT_EQ(QApplication::focusWidget(), f.edtEmploye->lineEdit());
        press(f.edtUnit->lineEdit(), Qt::Key_Return);  // picked: moves on
        EXPECT_EQ(*supplierPicks, 2);

        f.PickWareIntoLine();
        focusCell(f, 0, "Price");
        QWidget* editor = cellEditor(f);
        ASSERT_NE(editor, nullptr);
        static_cast<QLineEdit*>(editor)->selectAll();
        typeInGrid(f, "9.5");
        gridKey(f, Qt::Key_Return);
        EXPECT_EQ(f.ADOSetList->fieldByName("Price").asFloat(), 9.5);
        EXPECT_NE(focusedField(f), "Price");
        f.ADOSetList->cancel();
        f.close();
    });
}

// Ctrl+Enter in the price cell opens the goods' preset prices: the price chosen
// is what the cell shows (also one equal to the price before a typed one),
// Enter takes it on along the line, and 确定 stores it.
TEST_F(BillEditWindow, CtrlEnterInThePriceCellPicksAPresetPriceThatIsStored)
{
    exec("UPDATE Ware SET Price1 = 3, Price2 = 3.2 WHERE ID = 1");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 200)");
    struct Case {
        const char* name;
        const char* typed;  // typed over the price first
        int chosen;         // the list's row; -1: the list is left with Esc
        const char* price;  // shown, then stored
    };
    const Case cases[] = {
        {"a preset price", "", 1, "3"},
        {"the reference price over a typed one", "9", 0, "2.5"},  // the price the goods pick put in
        {"the list left", "9", -1, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM BillSale");
        exec("DELETE FROM BillIndex");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        QStringList lists;
        ui::ModalDriver driver([&](QDialog& d) {
            if (auto* list = qobject_cast<TfrmListBoxForm*>(&d)) {
                QApplication::setActiveWindow(list);
                lists << list->windowTitle() + ":" + list->ListBox->currentItem()->text();
                list->ListBox->setFocus();
                if (c.chosen < 0) {
                    QTest::keyClick(list->ListBox, Qt::Key_Escape);
                    return;
                }
                for (int i = 0; i < c.chosen; ++i)
                    QTest::keyClick(list->ListBox, Qt::Key_Down);
                // Enter walks to 确  定 and presses it
                for (int i = 0; i < 5 && list->isVisible(); ++i)
                    QTest::keyClick(list->focusWidget(), Qt::Key_Return);
                EXPECT_EQ(list->result(), QDialog::Accepted);
                return;
            }
            auto* f = qobject_cast<TfrmBillEdit*>(&d);
            ASSERT_NE(f, nullptr);
            QApplication::setActiveWindow(f);
            fillHeader(*f);
            focusCell(*f, 0, "WareCode");
            gridKey(*f, Qt::Key_Return);  // the goods pick
            enterTo(*f, "Number");
            typeInGrid(*f, "4");
            gridKey(*f, Qt::Key_Return);
            enterTo(*f, "Price");
            auto* price = qobject_cast<QLineEdit*>(cellEditor(*f));
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(price->text(), "2.5");
            if (*c.typed) {
                price->selectAll();
                typeInGrid(*f, QString::fromLatin1(c.typed));
            }
            QTest::keyClick(price, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(lists, QStringList{"选择商品预设售价:参考售价 ：2.5"});
            ASSERT_EQ(cellEditor(*f), price);
            EXPECT_EQ(price->text(), c.price);
            EXPECT_EQ(focusedField(*f), "Price");
            const QList<ui::GridColumn*> visible = f->gridMain->columns()->visibleColumns();
            const QString next = visible.at(visible.indexOf(f->gridMain->columns()->byField("Price")) + 1)->fieldName();
            gridKey(*f, Qt::Key_Return);
            EXPECT_EQ(focusedField(*f), next);
            EXPECT_EQ(text::FloatToStr(f->ADOSetList->fieldByName("Price").asFloat()), c.price);
            QApplication::setActiveWindow(f);  // back from the list
            QTest::keyClick(f->focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
            QTest::qWait(300);  // the button's click follows its animation
            f->close();
        });
        QString result;
        OpenBill(112, 0, false, result);
        EXPECT_EQ(rows("SELECT WareID, \"Number\", Price FROM BillSale"),
                  QStringList{QStringLiteral("1|4|%1").arg(QLatin1String(c.price))});
    }
}

TEST_F(BillEditWindow, ARefusedValueKeepsItsCellOpenOnEnterAndTab)
{
    for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        open(112, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            fillHeader(f);
            f.PickWareIntoLine();
            focusCell(f, 0, "Number");
            auto* editor = qobject_cast<QLineEdit*>(cellEditor(f));
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            typeInGrid(f, ".");
            gridKey(f, key);
            EXPECT_EQ(messageTexts(messages), QStringList{"'.' 不是有效的数值"});
            EXPECT_EQ(focusedField(f), "Number");
            ASSERT_EQ(cellEditor(f), editor);
            EXPECT_EQ(editor->text(), ".");
            EXPECT_TRUE(f.ADOSetList->fieldByName("Number").isNull());
            // corrected, the key goes on with the value
            editor->selectAll();
            typeInGrid(f, "4");
            gridKey(f, key);
            EXPECT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(f.ADOSetList->fieldByName("Number").asFloat(), 4);
            EXPECT_NE(focusedField(f), "Number");
            f.ADOSetList->cancel();
            f.close();
        });
    }
}

// A letter typed into a number cell of any bill editor is refused in the
// user's words, never naming the field as the data set knows it.
TEST_F(BillEditWindow, ATypedCellThatIsNoNumberIsRefusedWithoutAFieldName)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000)");
    exec("INSERT INTO Subject (ID, UserCode, Name) VALUES (5, '5501', '办公费')");
    pick(46, "5");
    struct Case {
        int mode;
        const char* field;
    };
    const Case cases[] = {{102, "Number"}, {102, "Price"}, {112, "Price"},
                          {121, "Number"}, {131, "Price"}, {140, "Total"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << ' ' << c.field);
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        ui::ModalDriver driver([&](QDialog& d) {
            auto& f = static_cast<TfrmBaseBillEdit&>(d);
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            enterTo(f, "WareCode");
            gridKey(f, Qt::Key_Return);  // the ware (the subject of a money bill)
            enterTo(f, QString::fromLatin1(c.field));
            ASSERT_NE(cellEditor(f), nullptr);
            keyClick(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), "abc");
            keyClick(Qt::Key_Return);
            EXPECT_EQ(messageTexts(messages), QStringList{"'abc' 不是有效的数值"});
            EXPECT_EQ(focusedField(f), c.field);  // the cell stays open for a correction
            messages.clear();
            keyClick(Qt::Key_Escape);
            f.ADOSetList->cancel();
            d.reject();
        });
        showNewBill(*FindBillKind(c.mode));
        ASSERT_EQ(driver.shown().size(), 1u);
    }
}

TEST_F(BillEditWindow, AReversedBillOpensReadOnlyInBothEditors)
{
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID) VALUES (5, 112, 4, 7)");
    exec("INSERT INTO ExistIndex (ID, \"Mode\", \"Type\") VALUES (6, 123, 4)");
    auto readOnly = [](TfrmBaseBillEdit& f) {
        return !f.bbOk->isEnabled() && !f.bbIns->isEnabled() && !f.bbDel->isEnabled() && !f.gridMain->isEnabled();
    };
    open(112, 5, [&](TfrmBillEdit& f) {
        EXPECT_TRUE(readOnly(f));
        f.close();
    });
    openExist(123, 6, [&](TfrmExistBillEdit& f) {
        EXPECT_TRUE(readOnly(f));
        f.close();
    });
}

// A payment and a receipt for a bill paid a cent short: the lines show the
// layout's columns (单据ID hidden), the paid bill's number whole at the
// opening size, what is open in cents, and print the same.
TEST_F(BillEditWindow, AllocationLinesShowTheLayoutsColumnsWholeNumbersAndOpenAmountsOnScreenAndPaper)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    struct Case {
        int mode;
        QString number;  // of the paid bill
        QStringList captions;
        QStringList amounts;  // 总金额, 已付/已收, 未付/未收 as shown
        QStringList noise;    // what binary noise would print
    };
    const Case cases[] = {
        {103, "JH-20070305-0002", {"进货单号", "进货日期", "总金额", "已付金额", "未付金额", "本次付款", "备注"},
         {"39", "38.99", "0.01"}, {"0.0099", "38.98999"}},
        {113, "XS-20070305-0003", {"销售单号", "销售日期", "总金额", "已收金额", "未收金额", "本次收款", "备注"},
         {"14.33", "14.32", "0.01"}, {"14.3332", "0.0132"}},
    };
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, UserCode, BillDate) VALUES"
         " (2, 102, 2, 7, 'JH-20070305-0002', '2007-03-05'), (3, 112, 2, 7, 'XS-20070305-0003', '2007-03-05'),"
         " (9, 103, 2, 7, 'FK1', '2007-03-06'), (10, 113, 2, 7, 'SK1', '2007-03-06')");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, OtherID, Total) VALUES"
         " (2, 102, 2, 1, 0, 20), (2, 102, 2, 1, 0, 19), (9, 103, 2, 0, 2, 38.99)");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, OtherID, Total) VALUES"
         " (3, 112, 2, 1, 0, 14.3332), (10, 113, 2, 0, 3, 14.32)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));  // leave the bill unsaved
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QString page, pdf;
        int shownWidth = 0;
        open(c.mode, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f);  // the supplier / customer picked from the keyboard fills the lines
            ASSERT_EQ(f.ADOSetList->recordCount(), 1);
            QStringList captions;
            for (const ui::GridColumn* column : f.gridMain->columns()->visibleColumns())
                captions << column->caption();
            EXPECT_EQ(captions, c.captions);
            auto cell = [&](const char* field) {
                return f.gridMain->cellText(0, f.gridMain->columns()->byField(QLatin1String(field))->index());
            };
            EXPECT_EQ((QStringList{cell("Number"), cell("ToNumber"), cell("UnNumber")}), c.amounts);

            // the number whole, in a column the window shows without scrolling
            EXPECT_EQ(cell("UserCode"), c.number);
            const int column = f.gridMain->columns()->byField(QStringLiteral("UserCode"))->index();
            shownWidth = f.gridMain->columnWidth(column);
            // the text, the style's margin either side of it and the grid line
            const int margin = f.gridMain->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.gridMain) + 1;
            EXPECT_GE(shownWidth, QFontMetrics(f.gridMain->font()).horizontalAdvance(c.number) + 2 * margin + 1);
            EXPECT_LE(f.gridMain->columnViewportPosition(column) + shownWidth, f.gridMain->viewport()->width());

            ui::ModalDriver preview([&](QDialog& d) {
                auto* shown = qobject_cast<report::ReportPreview*>(&d);
                ASSERT_TRUE(shown);
                page = report::reportText(shown->prepared());
                const QString file = folder.file(QStringLiteral("allocation.pdf"));
                EXPECT_TRUE(shown->exportTo(file));
                pdf = testsupport::pdfText(file, true);
            });
            f.pbbPrintView->trigger();
            EXPECT_EQ(preview.shown().size(), 1u);
            f.close();
        });
        for (const QString& printed : {page, pdf}) {
            for (const QString& expected : QStringList{c.number} + c.amounts + c.captions)
                EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
            for (const QString& absent : QStringList{"单据ID"} + c.noise)
                EXPECT_FALSE(printed.contains(absent)) << absent.toStdString() << "\n" << printed.toStdString();
        }
        // the widths kept for the next opening: the number's as shown, the hidden 单据ID's as it was
        EXPECT_EQ(rows(QStringLiteral("SELECT Field, Width FROM BillSetup WHERE \"Mode\" = %1 AND Field IN"
                                      " ('ID', 'UserCode') ORDER BY UserID")
                           .arg(c.mode)),
                  (QStringList{"ID|80", QStringLiteral("UserCode|%1").arg(shownWidth)}));
    }
}

// A payment to a supplier reads the bills it pays in cents, on screen and on
// paper: a purchase of 3 @5.123456 is 15.37 there as everywhere. Paid 15.37,
// what is left open is below half a cent: the bill counts as paid.
TEST_F(BillEditWindow, APaymentReadsTheBillsItPaysInCentsAndWhatIsLeftBelowHalfACentIsPaid)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, EmployeID, DepotID, UserCode, BillDate) VALUES"
         " (2, 102, 2, 7, 3, 1, 'JH-20070305-0002', '2007-03-05'), (3, 102, 2, 7, 3, 1, 'JH-20070306-0003', '2007-03-06')");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
         " (2, 102, 2, 1, 3, 5.123456, 15.370368), (3, 102, 2, 1, 1, 8, 8)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    QStringList cells, footers;
    QString page;
    open(103, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        headerByKeys(f);
        ASSERT_EQ(f.ADOSetList->recordCount(), 2);
        for (const char* field : {"Number", "ToNumber", "UnNumber"}) {
            cells << f.gridMain->cellText(0, f.gridMain->columns()->byField(QLatin1String(field))->index());
            footers << footer(f, field);
        }
        ui::ModalDriver preview([&](QDialog& d) {
            auto* shown = qobject_cast<report::ReportPreview*>(&d);
            ASSERT_TRUE(shown);
            page = report::reportText(shown->prepared());
        });
        f.pbbPrintView->trigger();
        // pay what the first bill shows open
        focusCell(f, 0, QStringLiteral("Total"));
        typeInGrid(f, QStringLiteral("15.37"));
        gridKey(f, Qt::Key_Return);
        f.edtMoney->setText("15.37");
        emit f.edtMoney->textEdited("15.37");
        ui::clickButton(&f, "确 定");
        f.close();
    });
    EXPECT_EQ(cells.join(' ').toStdString(), "15.37 0 15.37");
    EXPECT_EQ(footers.join(' ').toStdString(), "23.37 0 23.37");
    EXPECT_TRUE(page.contains("JH-20070305-0002  2007-03-05  15.37  0  15.37")) << page.toStdString();
    EXPECT_FALSE(page.contains("15.3704")) << page.toStdString();
    ASSERT_EQ(rows("SELECT OtherID, Total FROM BillStock WHERE \"Mode\" = 103 AND Total <> 0"), QStringList{"2|15.37"});

    // the next payment offers only the bill still open
    QStringList offered;
    open(103, 0, [&](TfrmBillEdit& f) {
        f.edtUnitButtonClick();
        for (int row = 0; row < f.ADOSetList->recordCount(); ++row)
            offered << f.gridMain->cellText(row, f.gridMain->columns()->byField("UserCode")->index()) + " " +
                           f.gridMain->cellText(row, f.gridMain->columns()->byField("UnNumber")->index());
        f.close();
    });
    EXPECT_EQ(offered, QStringList{"JH-20070306-0003 8"});
}

TEST_F(BillEditWindow, AReceiptFooterSumsItsAmountsButNotItsDates)
{
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, UserCode, BillDate) VALUES (5, 112, 2, 7, 'XS1', '2026-03-01')");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, Total) VALUES (5, 112, 2, 1, 80)");
    open(113, 0, [&](TfrmBillEdit& f) {
        f.edtUnitButtonClick();
        ASSERT_EQ(f.ADOSetList->recordCount(), 1);
        ASSERT_NE(f.gridMain->columns()->byField("Date"), nullptr);
        EXPECT_EQ(f.ADOSetList->fieldByName("Date").asString().left(4), "2026");
        EXPECT_EQ(footer(f, "Date"), "");
        EXPECT_EQ(footer(f, "Number"), "80");
        f.close();
    });
}

TEST_F(BillEditWindow, ARetailBillTakesTheOperatorAndSaysWhereTheRetailCustomerIsSet)
{
    // the operator is the second of two employees of one name
    exec("INSERT INTO Employe (ID, Name) VALUES (8, '张三'), (9, '张三')");
    CurUserID = 9;
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 200)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    // each account option set in turn: what 确定 then says (and closing a bill it refused)
    struct Step {
        const char* option;
        const char* value;
        const char* message;
    };
    const Step steps[] = {
        {"", "", "没有设置零售单的客户，请在 账套选项 → 零售单 中设置！|你没有保存数据，确定要退出吗？"},
        {"POSUnitID", "7", "没有设置零售单的仓库，请在 账套选项 → 零售单 中设置！|你没有保存数据，确定要退出吗？"},
        {"POSDepotID", "1", "你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"},
    };
    for (const auto& [option, value, message] : steps) {
        SCOPED_TRACE(option);
        if (*option)
            setAccountIni(QString::fromUtf8(option), QString::fromUtf8(value));
        messages.clear();
        open(116, 0, [&](TfrmBillEdit& f) {
            EXPECT_EQ(f.ADOSetMaster->fieldByName("EmployeID").asInteger(), 9);
            EXPECT_EQ(f.edtEmploye->text(), "张三");
            f.PickWareIntoLine();
            ui::clickButton(&f, "确 定");
            f.close();
        });
        EXPECT_EQ(messageTexts(messages).join('|'), QString::fromUtf8(message));
    }
    EXPECT_EQ(rows("SELECT UnitID, DepotID, EmployeID FROM BillIndex"), QStringList{"7|1|9"});
}

// 确定 of a bill editor posts the line value still being typed into the grid.

namespace {

// Types into the quantity cell of the current line without Enter, then clicks 确定.
void typeQuantityAndConfirm(TfrmBaseBillEdit& f, const QString& quantity)
{
    const ui::GridColumn* number = f.gridMain->columns()->byField(QStringLiteral("Number"));
    ASSERT_NE(number, nullptr);
    const QModelIndex at = f.gridMain->model()->index(0, number->index());
    f.gridMain->setCurrentIndex(at);
    if (!f.gridMain->indexWidget(at))  // the grid may open the editor as the cell becomes current
        f.gridMain->edit(at);
    auto* editor = qobject_cast<QLineEdit*>(f.gridMain->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, quantity);
    QTest::mouseClick(f.bbOk, Qt::LeftButton);
}

}  // namespace

TEST_F(BillEditWindow, ConfirmPostsTheQuantityStillBeingTyped)
{
    struct Case {
        int mode;
        const char* lines;  // the stored lines' quantities
    };
    const Case cases[] = {{102, "SELECT \"Number\" FROM BillStock"}, {124, "SELECT \"Number\" FROM ExistList"}};
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (auto* f = qobject_cast<TfrmBillEdit*>(&dialog)) {
                fillHeader(*f);
                f->PickWareIntoLine();
                typeQuantityAndConfirm(*f, QStringLiteral("3"));
            } else if (auto* e = qobject_cast<TfrmExistBillEdit*>(&dialog)) {
                e->edtDepotButtonClick();
                e->edtEmployeButtonClick();
                e->PickWareIntoLine();
                typeQuantityAndConfirm(*e, QStringLiteral("3"));
            }
            dialog.reject();
        });
        QString result;
        if (c.mode == 102)
            ShowBillEdit(c.mode, 0, result);
        else
            ShowExistBillEdit(c.mode, 0, result);
        EXPECT_EQ(rows(QString::fromLatin1(c.lines)), QStringList{"3"});
    }
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"6"});
}


// A code typed over the goods cell of a picked line is picked by Enter as in
// an empty line; where nothing is picked, or Tab leaves the cell, the cell
// shows the line's ware again: what the line shows is what it stores.
TEST_F(BillEditWindow, ACodeTypedOverAPickedGoodsCellIsPickedOnEnter)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 6.5)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000), (2, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    struct Case {
        int mode;
        int goodsList;
    };
    for (const Case c : {Case{116, 44}, Case{112, 112}}) {
        SCOPED_TRACE(c.mode);
        const bool till = c.mode == 116;
        // A01 first, B02 over it, then the list closed with Esc
        pickInTurn(c.goodsList, {"1", "2", ""});
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        QString onScreen;
        open(c.mode, 0, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            enterTo(f, "WareCode");
            keyClick(Qt::Key_Return);  // A01
            auto backToTheGoods = [&] {
                if (till)
                    keyClick(Qt::Key_Up);  // the till went on to a new line
                else
                    tabBackTo(f, "WareCode");
                ASSERT_EQ(f.gridMain->currentIndex().row(), 0);
                ASSERT_EQ(focusedField(f), "WareCode");
                ASSERT_NE(cellEditor(f), nullptr);
            };
            auto goodsCell = [&] {
                return f.gridMain->cellText(0, f.gridMain->columns()->byField("WareCode")->index());
            };
            backToTheGoods();
            keyClick(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), "B02");
            keyClick(Qt::Key_Return);  // the pick, as in an empty line
            f.ADOSetList->first();
            EXPECT_EQ(f.ADOSetList->fieldByName("WareID").asInteger(), 2);
            backToTheGoods();
            EXPECT_EQ(goodsCell(), "B02");
            keyClick(Qt::Key_9);  // "B029"
            keyClick(Qt::Key_Return);  // nothing picked
            EXPECT_EQ(qobject_cast<QLineEdit*>(cellEditor(f))->text(), "B02");
            EXPECT_EQ(focusedField(f), "WareCode");
            keyClick(Qt::Key_9);
            // typed, not picked, and left by a click on the quantity
            const QModelIndex number = f.gridMain->model()->index(0, f.gridMain->columns()->byField("Number")->index());
            QTest::mouseClick(f.gridMain->viewport(), Qt::LeftButton, {}, f.gridMain->visualRect(number).center());
            EXPECT_EQ(goodsCell(), "B02");
            if (!till) {
                ASSERT_EQ(focusedField(f), "Number");
                typeInGrid(f, "4");
                gridKey(f, Qt::Key_Return);
            }
            // typed over once more and confirmed at once: the question is
            // asked over the line's own ware
            tabBackTo(f, "WareCode");
            keyClick(Qt::Key_9);
            messages.setHandler([&](const ui::ShownMessage&) {
                onScreen = goodsCell() + "|" + f.gridMain->cellText(0, f.gridMain->columns()->byField("Number")->index());
                return ui::msg::IdYes;
            });
            keyClick(Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
            QTest::qWait(300);  // the button's click follows its animation
            f.close();
        });
        EXPECT_EQ(messageTexts(messages),
                  QStringList{"你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"});
        EXPECT_EQ(onScreen, till ? "B02|1" : "B02|4");
        EXPECT_EQ(rows(QStringLiteral("SELECT w.UserCode, bs.\"Number\" FROM BillSale bs JOIN Ware w"
                                      " ON w.ID = bs.WareID WHERE bs.\"Mode\" = %1")
                           .arg(c.mode)),
                  QStringList{onScreen});
    }
}

// 增加 (Ctrl+Ins) and 删除 (Ctrl+Del) act on the lines while a cell is being
// typed into, taking what was typed first.
TEST_F(BillEditWindow, CtrlInsAndCtrlDelActOnTheLinesWhileACellIsOpen)
{
    exec("INSERT INTO Ware (ID, UserCode, Name, Unit, Pos_Price) VALUES (2, 'B02', '梨', '斤', 6.5)");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000), (2, 1, 500, 1000)");
    struct Case {
        int mode;
        int goodsList;
        const char* lines;
    };
    const Case cases[] = {{112, 112, "SELECT WareID, \"Number\" FROM BillSale"},
                          {121, 44, "SELECT WareID, \"Number\" FROM ExistList"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        pickInTurn(c.goodsList, {"1", "2"});
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
        ui::ModalDriver driver([&](QDialog& d) {
            auto& f = static_cast<TfrmBaseBillEdit&>(d);
            QApplication::setActiveWindow(&f);
            headerByKeys(f);
            enterTo(f, "WareCode");
            gridKey(f, Qt::Key_Return);  // A01
            enterTo(f, "Number");
            typeInGrid(f, "5");
            ASSERT_EQ(QApplication::focusWidget(), cellEditor(f));
            keyClick(Qt::Key_Insert, Qt::ControlModifier);
            EXPECT_EQ(f.ADOSetList->recordCount(), 2);
            EXPECT_EQ(f.gridMain->currentIndex().row(), 1);
            tabBackTo(f, "WareCode");
            gridKey(f, Qt::Key_Return);  // B02 into the new line
            enterTo(f, "Number");
            typeInGrid(f, "3");
            ASSERT_EQ(QApplication::focusWidget(), cellEditor(f));
            keyClick(Qt::Key_Delete, Qt::ControlModifier);
            EXPECT_EQ(f.ADOSetList->recordCount(), 1);
            keyClick(Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
            QTest::qWait(300);
            d.close();
        });
        showNewBill(*FindBillKind(c.mode));
        ASSERT_EQ(driver.shown().size(), 1u);
        EXPECT_EQ(rows(QString::fromLatin1(c.lines)), QStringList{"1|5"});
    }
}

// The assembly window opens with several lines and every column of its grid
// in view; in every bill editor Tab and Enter stop at the same header fields.
TEST_F(BillEditWindow, TheAssemblyWindowShowsItsGridWholeAndTabAndEnterStopAlike)
{
    openExist(132, 0, [&](TfrmExistBillEdit& f) {
        QApplication::setActiveWindow(&f);
        const QString artifacts =
            QDir(testsupport::ProgramFolder::buildProgramDir()).absoluteFilePath("../test-artifacts");
        QDir().mkpath(artifacts);
        EXPECT_TRUE(f.grab().save(artifacts + "/assembly_bill.png"));
        EXPECT_TRUE(testsupport::wholeOnScreen(f)) << testsupport::positionText(f.frameGeometry()).toStdString();
        QTableView& grid = *f.gridMain;
        EXPECT_GE(grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize(), 5);
        for (const ui::GridColumn* column : f.gridMain->columns()->visibleColumns()) {
            const int left = grid.columnViewportPosition(column->index());
            EXPECT_TRUE(left >= 0 && left + grid.columnWidth(column->index()) <= grid.viewport()->width())
                << column->fieldName().toStdString();
        }
        f.reject();
    });
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    for (const BillKind& kind : BillKinds()) {
        SCOPED_TRACE(kind.mode);
        std::map<int, QStringList> stops;  // by key: the header fields it stops at
        for (const int key : {Qt::Key_Tab, Qt::Key_Return}) {
            ui::ModalDriver driver([&](QDialog& d) {
                auto& f = static_cast<TfrmBaseBillEdit&>(d);
                QApplication::setActiveWindow(&f);
                for (int i = 0; i < 20 && f.pnlBillTop->isAncestorOf(QApplication::focusWidget()); ++i) {
                    QWidget* field = QApplication::focusWidget();
                    stops[key] << field->accessibleName();
                    if (key == Qt::Key_Tab)
                        QTest::keyClick(field, Qt::Key_Tab);
                    else
                        press(field, key);
                }
                EXPECT_EQ(QApplication::focusWidget(), f.gridMain);
                d.reject();
            });
            showNewBill(kind);
        }
        EXPECT_FALSE(stops[Qt::Key_Tab].isEmpty());
        EXPECT_EQ(stops[Qt::Key_Tab].join(" > ").toStdString(), stops[Qt::Key_Return].join(" > ").toStdString());
    }
}

// Cash received that is no amount is refused at the till in its words, on
// leaving the field by Enter or Tab and at 确定, and gives no change; the
// field keeps the focus and nothing is stored.
TEST_F(BillEditWindow, TheTillRefusesCashThatIsNoAmount)
{
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 500, 1000)");
    setAccountIni("POSUnitID", "7");
    setAccountIni("POSDepotID", "1");
    pickInTurn(44, {"1", ""});
    const QString refused = QStringLiteral("收款必须是有效的金额！");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    open(116, 0, [&](TfrmBillEdit& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_NO_FATAL_FAILURE(scanAtTheTill(f, 1));
        keyClick(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtReceipt);
        const QStringList texts = {"abc", ".", "-", "1e3", "12,5"};
        for (int i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].toStdString());
            messages.clear();
            QTest::keyClick(f.edtReceipt, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f.edtReceipt, texts[i]);
            EXPECT_EQ(f.edtGive->text(), "");
            keyClick(i % 2 ? Qt::Key_Tab : Qt::Key_Return);
            EXPECT_EQ(messageTexts(messages), QStringList{refused});
            EXPECT_EQ(QApplication::focusWidget(), f.edtReceipt);
        }
        messages.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);  // 确 定(&Y)
        QTest::qWait(300);  // the button's click follows its animation
        EXPECT_EQ(messageTexts(messages), QStringList{refused});
        EXPECT_EQ(QApplication::focusWidget(), f.edtReceipt);
        EXPECT_EQ(f.ADOSetList->recordCount(), 2);  // the bill stays on screen: the scan, the next line
        // an amount is taken
        QTest::keyClick(f.edtReceipt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.edtReceipt, QStringLiteral("20"));
        EXPECT_EQ(f.edtGive->text(), "17.5");
        keyClick(Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), f.edtReceipt);
        messages.clear();
        f.close();
    });
    EXPECT_EQ(messageTexts(messages), QStringList{kUnsavedExit});
    EXPECT_EQ(rows("SELECT count(*) FROM BillSale"), QStringList{"0"});
}

// The assembly window's 成本单价 and 数量 refuse letters as its cells do, on
// leaving them by Enter or Tab: the text stays to be corrected, the value too.
TEST_F(BillEditWindow, TheAssemblyHeaderRefusesLettersAsItsCellsDo)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    openExist(132, 0, [&](TfrmExistBillEdit& f) {
        QApplication::setActiveWindow(&f);
        for (int i = 0; i < 20 && QApplication::focusWidget() != f.edtPrice; ++i)
            keyClick(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtPrice);
        QTest::keyClicks(f.edtPrice, QStringLiteral("6.5"));
        keyClick(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtNumber);
        EXPECT_TRUE(messages.shown().empty());
        const struct {
            ui::DbLineEdit* edit;
            QString typed;
            int key;
            QVariant kept;
        } cases[] = {{f.edtNumber, "xyz", Qt::Key_Return, QVariant()},
                     {f.edtPrice, "abc", Qt::Key_Return, 6.5},
                     {f.edtPrice, "abc", Qt::Key_Tab, 6.5}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.edit->accessibleName().toStdString() + " " + c.typed.toStdString());
            messages.clear();
            c.edit->setFocus();
            QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(c.edit, c.typed);
            keyClick(c.key);
            EXPECT_EQ(messageTexts(messages), QStringList{QStringLiteral("'%1' 不是有效的数值").arg(c.typed)});
            EXPECT_EQ(QApplication::focusWidget(), c.edit);
            EXPECT_EQ(c.edit->text(), c.typed);
            EXPECT_EQ(f.ADOSetMaster->fieldByName(c.edit == f.edtPrice ? "Price" : "Number").value(), c.kept);
        }
        // corrected, both are taken and value the assembly
        messages.clear();
        QTest::keyClick(f.edtPrice, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.edtPrice, QStringLiteral("7"));
        keyClick(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtNumber);
        QTest::keyClick(f.edtNumber, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.edtNumber, QStringLiteral("2"));
        keyClick(Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), f.edtNumber);
        EXPECT_EQ(f.edtTotal->text(), "14.00");
        EXPECT_TRUE(messages.shown().empty()) << messageTexts(messages).join(' ').toStdString();
        f.reject();
    });
}

// A stored draft whose lines or header were changed asks before it closes
// (Esc or 退出), and Cancel keeps the changes on screen; an unchanged draft,
// walked through by Enter, and a posted bill close without asking.
TEST_F(BillEditWindow, ClosingAnEditedDraftAsksAndCancelKeepsTheEdits)
{
    exec("INSERT INTO Unit (ID, Name) VALUES (8, '乙商店')");
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, EmployeID, DepotID, UserCode, BillDate) VALUES"
         " (5, 112, 3, 7, 3, 1, 'XS5', '2006-07-05'), (6, 112, 2, 7, 3, 1, 'XS6', '2006-07-05')");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
         " (5, 112, 3, 1, 3, 2.5, 7.5), (6, 112, 2, 1, 3, 2.5, 7.5)");
    struct Case {
        const char* change;
        qint64 bill;
        std::function<void(TfrmBillEdit&)> typeIt;  // from the first field, by keys
        bool asks;
    };
    auto intoLines = [](TfrmBillEdit& f) { headerByKeys(f, {}); };
    const Case cases[] = {
        {"a line's quantity", 5,
         [&](TfrmBillEdit& f) {
             intoLines(f);
             enterTo(f, "Number");
             typeInGrid(f, "5");
             gridKey(f, Qt::Key_Return);
         },
         true},
        {"the customer", 5, [&](TfrmBillEdit& f) { headerByKeys(f, {{"edtUnit", "乙"}}); }, true},
        {"nothing, the line walked by Tab", 5,
         [&](TfrmBillEdit& f) {
             intoLines(f);
             for (int i = 0; i < 6; ++i)
                 keyClick(Qt::Key_Tab);
             ASSERT_EQ(f.gridMain->currentIndex().row(), 0);
         },
         false},
        {"a posted bill", 6, [&](TfrmBillEdit&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        pick(41, "8");
        pick(42, "8");
        int answer = ui::msg::IdCancel;
        ui::MessageDriver messages([&](const ui::ShownMessage&) { return answer; });
        open(112, c.bill, [&](TfrmBillEdit& f) {
            QApplication::setActiveWindow(&f);
            c.typeIt(f);
            const QStringList before = {f.edtUnit->text(), f.ADOSetList->fieldByName("Number").asString()};
            // Esc ends an open cell or an untouched new line first, then the window
            for (int i = 0; i < 4 && f.isVisible() && messages.shown().empty(); ++i)
                press(QApplication::focusWidget(), Qt::Key_Escape);
            if (c.asks) {
                EXPECT_EQ(messageTexts(messages), QStringList{kUnsavedExit});
                ASSERT_TRUE(f.isVisible());
                EXPECT_EQ((QStringList{f.edtUnit->text(), f.ADOSetList->fieldByName("Number").asString()}), before);
                answer = ui::msg::IdOk;
                QTest::mouseClick(f.bbExit, Qt::LeftButton);
                EXPECT_EQ(messageTexts(messages), (QStringList{kUnsavedExit, kUnsavedExit}));
            } else {
                EXPECT_TRUE(messages.shown().empty()) << messageTexts(messages).join(' ').toStdString();
            }
            EXPECT_FALSE(f.isVisible());
            if (f.isVisible())
                f.done(0);
        });
        // what was stored stays as it was
        EXPECT_EQ(rows("SELECT I.UnitID, S.\"Number\", S.Total FROM BillIndex I JOIN BillSale S ON S.IndexID = I.ID"
                       " ORDER BY I.ID"),
                  (QStringList{"7|3|7.5", "7|3|7.5"}));
    }
}

// Prices and amounts read as money on screen and on paper whatever is stored:
// a 领料单 costed under moving average, an allocation line stored unrounded,
// the assembly's cost; the bill's title is printed once.
TEST_F(BillEditWindow, StoredCostsAndAmountsShowAndPrintAsMoney)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    exec("INSERT INTO ExistIndex (ID, \"Mode\", \"Type\", UserCode, BillDate, DepotID, EmployeID, WareID, Price,"
         " \"Number\", Total) VALUES (4, 121, 2, 'LL4', '2006-07-05', 1, 3, 0, 0, 0, 0),"
         " (12, 132, 3, 'ZZ12', '2006-07-05', 1, 3, 1, 11.3703555555556, 2, 22.7407111111112)");
    exec("INSERT INTO ExistList (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
         " (4, 121, 2, 1, 1, 11.3703555555556, 11.3703555555556), (4, 121, 2, 1, 1, 6.57142857142857, 6.57142857142857)");
    exec("INSERT INTO BillIndex (ID, \"Mode\", \"Type\", UnitID, EmployeID, UserCode, BillDate, Total) VALUES"
         " (2, 102, 2, 7, 3, 'JH2', '2006-07-01', 39), (3, 112, 2, 7, 3, 'XS3', '2006-07-01', 14.3332),"
         " (9, 103, 2, 7, 3, 'FK9', '2006-07-05', 38.99), (10, 113, 2, 7, 3, 'SK10', '2006-07-05', 14.32)");
    exec("INSERT INTO BillStock (IndexID, \"Mode\", \"Type\", WareID, OtherID, \"Number\", ToNumber, UnNumber, Total)"
         " VALUES (2, 102, 2, 1, 0, 1, 0, 0, 39),"
         " (9, 103, 2, 0, 2, 39, 38.99, 0.00999999999999801, 38.9899999999999)");
    exec("INSERT INTO BillSale (IndexID, \"Mode\", \"Type\", WareID, OtherID, \"Number\", ToNumber, UnNumber, Total)"
         " VALUES (3, 112, 2, 1, 0, 1, 0, 0, 14.3332),"
         " (10, 113, 2, 0, 3, 14.3332, 14.32, 0.0131999999999994, 14.3199999999999)");
    struct Case {
        int mode;
        qint64 bill;
        QString title;
        QStringList money;  // as shown and printed
    };
    const Case cases[] = {
        {121, 4, "领料单", {"11.3704", "11.37", "6.5714", "6.57", "17.94"}},
        {103, 9, "进货付款单", {"39", "38.99", "0.01"}},
        {113, 10, "销售收款单", {"14.33", "14.32", "0.01"}},
        {132, 12, "组装与拆卸", {"11.3704", "22.74"}},
    };
    static const QRegularExpression tooManyDecimals(QStringLiteral("\\d\\.\\d{5,}"));
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QString shown, page, pdf;
        auto print = [&](TfrmBaseBillEdit& f) {
            for (int row = 0; row < f.gridMain->model()->rowCount(); ++row)
                for (const ui::GridColumn* column : f.gridMain->columns()->visibleColumns())
                    shown += f.gridMain->cellText(row, column->index()) + u' ';
            for (const ui::GridColumn* column : f.gridMain->columns()->visibleColumns())
                shown += footer(f, column->fieldName().toLatin1().constData()) + u' ';
            for (QLineEdit* edit : f.pnlBillTop->findChildren<QLineEdit*>())
                shown += edit->text() + u' ';
            ui::ModalDriver preview([&](QDialog& d) {
                auto* previewed = qobject_cast<report::ReportPreview*>(&d);
                ASSERT_TRUE(previewed);
                page = report::reportText(previewed->prepared());
                const QString file = folder.file(QStringLiteral("money%1.pdf").arg(c.mode));
                EXPECT_TRUE(previewed->exportTo(file));
                pdf = testsupport::pdfText(file, true);
            });
            f.pbbPrintView->trigger();
            EXPECT_EQ(preview.shown().size(), 1u);
            f.close();
        };
        if (FindBillKind(c.mode)->editor == BillEditor::PurchaseSale)
            open(c.mode, c.bill, [&](TfrmBillEdit& f) { print(f); });
        else
            openExist(c.mode, c.bill, [&](TfrmExistBillEdit& f) { print(f); });
        for (const QString& text : {shown, page, pdf}) {
            EXPECT_FALSE(tooManyDecimals.match(text).hasMatch()) << text.toStdString();
            for (const QString& money : c.money)
                EXPECT_TRUE(text.contains(money)) << money.toStdString() << "\n" << text.toStdString();
        }
        for (const QString& printed : {page, pdf})
            EXPECT_EQ(printed.count(c.title), 1) << printed.toStdString();
    }
    EXPECT_TRUE(messages.shown().empty()) << messageTexts(messages).join(' ').toStdString();
}

// 后单 from a stored bill that can still be saved, whose header and a line
// were changed by keys, asks as a new bill asks: Cancel stays with the edits,
// No drops them, Yes checks and saves the bill as it stands (a draft stays a
// draft, an order an order, header and lines alike) and goes on; a save that
// is refused stays with the edits and its message. An unchanged bill steps
// without a question. Both editors step alike.
TEST_F(BillEditWindow, SteppingAwayFromAnEditedStoredBillAsksWhetherToSaveIt)
{
    const QString save = QStringLiteral("你没有保存数据，确定保存？");
    const QString changed = QStringLiteral("单据状态已改变，不能保存，请重新打开单据后重试！");
    exec("INSERT INTO Unit (ID, Name) VALUES (8, '东方')");
    exec("INSERT INTO Employe (ID, Name) VALUES (4, '王五')");
    exec("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (1, 1, 100, 250)");
    pick(41, "8");
    pick(43, "4");
    const std::map<QString, QString> unit = {{"edtUnit", "东"}}, employee = {{"edtEmploye", "王"}};
    struct Case {
        const char* what;
        int mode;
        int type;  // of the stored bills 5 and 6
        std::map<QString, QString> header;  // typed into the header of bill 5
        QString quantity;                   // typed into its line's 数量 ('' none)
        int answer;
        const char* meanwhile;  // another program's write before 后单
        QStringList shown;
        bool stays;  // on bill 5 with the edits, else bill 6 is shown
        QString stored;  // bill 5 afterwards: Type, the unit (employee), 数量, 金额
    };
    const Case cases[] = {
        {"Cancel", 112, 3, unit, "9", ui::msg::IdCancel, nullptr, {save}, true, "3|7|4|10"},
        {"No", 112, 3, unit, "9", ui::msg::IdNo, nullptr, {save}, false, "3|7|4|10"},
        {"Yes", 112, 3, unit, "9", ui::msg::IdYes, nullptr, {save}, false, "3|8|9|22.5"},
        {"nothing changed", 112, 3, {}, "", ui::msg::IdYes, nullptr, {}, false, "3|7|4|10"},
        {"Yes, a check refuses", 112, 3, unit, "0", ui::msg::IdYes, nullptr, {save, "表格第1行数量不能为0！"}, true,
         "3|7|4|10"},
        {"Yes, another program changed the bill", 112, 3, unit, "9", ui::msg::IdYes,
         "UPDATE BillIndex SET Memo = '别处' WHERE ID = 5", {save, changed}, true, "3|7|4|10"},
        {"Yes to an order", 111, 1, unit, "9", ui::msg::IdYes, nullptr, {save}, false, "1|8|9|22.5"},
        {"Yes to a stock bill", 121, 3, employee, "9", ui::msg::IdYes, nullptr, {save}, false, "3|4|9|22.5"},
        {"No to a stock bill", 121, 3, employee, "9", ui::msg::IdNo, nullptr, {save}, false, "3|3|4|10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool stock = c.mode == 121;
        const QString headers = stock ? "ExistIndex" : "BillIndex", lines = stock ? "ExistList" : "BillSale";
        for (const char* table : {"BillIndex", "BillSale", "ExistIndex", "ExistList"})
            exec(QString("DELETE FROM %1").arg(table).toUtf8().constData());
        exec(QString("INSERT INTO %1 (ID, \"Mode\", \"Type\", UnitID, EmployeID, DepotID, UserCode, BillDate) VALUES"
                     " (5, %2, %3, 7, 3, 1, 'B5', '2006-07-05'), (6, %2, %3, 7, 3, 1, 'B6', '2006-07-05')")
                 .arg(headers).arg(c.mode).arg(c.type).toUtf8().constData());
        exec(QString("INSERT INTO %1 (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
                     " (5, %2, %3, 1, 4, 2.5, 10), (6, %2, %3, 1, 1, 2.5, 2.5)")
                 .arg(lines).arg(c.mode).arg(c.type).toUtf8().constData());
        ui::MessageDriver messages([&](const ui::ShownMessage& m) { return m.text == save ? c.answer : ui::msg::IdOk; });
        auto step = [&](TfrmBaseBillEdit& f) {
            QApplication::setActiveWindow(&f);
            headerByKeys(f, c.header);
            if (!c.quantity.isEmpty()) {
                enterTo(f, "Number");
                typeInGrid(f, c.quantity);
            }
            if (c.meanwhile)
                exec(c.meanwhile);
            // 后单 clicked while the quantity's cell is still open
            QTest::mouseClick(f.dxBarManager1->widgetForAction(f.bbNext), Qt::LeftButton);
            EXPECT_EQ(messageTexts(messages).join(" | ").toStdString(), c.shown.join(" | ").toStdString());
            const int number = f.gridMain->columns()->byField("Number")->index();
            if (c.stays) {
                EXPECT_EQ(f.CurBillID, 5);
                for (const auto& [edit, typed] : c.header)
                    EXPECT_EQ(f.findChild<ui::ButtonEdit*>(edit)->text().toStdString(), stock ? "王五" : "东方");
                EXPECT_EQ(f.gridMain->cellText(0, number).toStdString(), c.quantity.toStdString());
            } else {
                EXPECT_EQ(f.CurBillID, 6);
                EXPECT_EQ(f.gridMain->cellText(0, number).toDouble(), 1);
            }
            f.reject();
        };
        if (stock)
            openExist(c.mode, 5, [&](TfrmExistBillEdit& f) { step(f); });
        else
            open(c.mode, 5, [&](TfrmBillEdit& f) { step(f); });
        EXPECT_EQ(rows(QString("SELECT I.\"Type\", I.%1, S.\"Number\", S.Total FROM %2 I JOIN %3 S ON S.IndexID = I.ID"
                               " WHERE I.ID = 5")
                           .arg(stock ? "EmployeID" : "UnitID", headers, lines))
                      .join(' ')
                      .toStdString(),
                  c.stored.toStdString());
    }
    // drafts and orders move nothing
    EXPECT_EQ(rows("SELECT count(*) FROM UnitMoney"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT \"Number\" FROM WareStock"), QStringList{"100"});
}

// An assembly draft whose 金额 is stored as 22.74 (3 × 7.58), walked through
// by Enter, is unchanged although the assembly reckons 3 × 7.58 again, which
// is a hair off 22.74 in binary: Esc closes it without asking.
TEST_F(BillEditWindow, AnUnchangedAssemblyDraftClosesWithoutAsking)
{
    exec("INSERT INTO ExistIndex (ID, \"Mode\", \"Type\", UserCode, BillDate, DepotID, EmployeID, WareID, Price,"
         " \"Number\", Total) VALUES (12, 132, 3, 'ZZ12', '2006-07-05', 1, 3, 1, 7.58, 3, 22.74)");
    exec("INSERT INTO ExistList (IndexID, \"Mode\", \"Type\", WareID, \"Number\", Price, Total) VALUES"
         " (12, 132, 3, 1, 3, 2.5, 7.5)");
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdCancel));
    openExist(132, 12, [&](TfrmExistBillEdit& f) {
        QApplication::setActiveWindow(&f);
        headerByKeys(f, {});
        EXPECT_EQ(f.edtTotal->text(), "22.74");
        for (int i = 0; i < 4 && f.isVisible() && messages.shown().empty(); ++i)
            press(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(messages.shown().empty()) << messageTexts(messages).join(' ').toStdString();
        EXPECT_FALSE(f.isVisible());
        if (f.isVisible())
            f.done(0);
    });
    EXPECT_EQ(rows("SELECT Total FROM ExistIndex"), QStringList{"22.74"});
}
