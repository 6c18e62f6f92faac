// 确定 of a bill editor posts the line value still being typed into the grid.
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "frame/window_fixture.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/database_file.h"
#include "trading/bill_edit.h"
#include "trading/exist_bill_edit.h"
#include "trading/trading_windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Sets the login date, the menu state and the trading windows, seeds one unit, employee, depot and
// ware, and registers pickers for base-info codes 41 to 45. Each picker returns a fixed ID as
// text, e.g. 41 and 42 give "7", the unit 甲公司, so the editors' pick buttons fill their fields
// without showing a dialog.
class BillTypedValues : public WindowFixture {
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
        for (const auto& [code, answer] : {std::pair{41, "7"}, {42, "7"}, {43, "3"}, {44, "1"}, {45, "1"}})
            WindowRegistry().add(TWindowEntry::BaseInfo, code, [answer = QString::fromLatin1(answer)](
                                                                    const TWindowRequest&) {
                return TPickResult::text(answer);
            });
    }
    void exec(const char* sql) { data->ADOConnet.exec(QString::fromUtf8(sql), db::Dialect::Sqlite); }
};

// Types into the quantity cell of the current line without Enter, then clicks 确定.
void typeQuantityAndConfirm(TfrmBaseBillEdit& f, const QString& quantity)
{
    // The cell is found through the Number column by field name; row 0 is the line
    // PickWareIntoLine filled.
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
    // Typing without Enter leaves the value only in the cell editor, so clicking OK has to commit
    // it for the stored line to read 3.
    QTest::keyClicks(editor, quantity);
    QTest::mouseClick(f.bbOk, Qt::LeftButton);
}

}  // namespace

TEST_F(BillTypedValues, ConfirmPostsTheQuantityStillBeingTyped)
{
    struct Case {
        int mode;
        const char* lines;  // the stored lines' quantities
    };
    // Mode 102 stores its lines in BillStock, 124 in ExistList.
    const Case cases[] = {{102, "SELECT \"Number\" FROM BillStock"}, {124, "SELECT \"Number\" FROM ExistList"}};
    // Answers Yes to the save question the OK click raises.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdYes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ui::ModalDriver driver([&](QDialog& dialog) {
            // The stock bill editor has no unit picker, so only the purchase editor picks a unit.
            if (auto* f = qobject_cast<TfrmBillEdit*>(&dialog)) {
                f->edtUnitButtonClick();
                f->edtEmployeButtonClick();
                f->edtDepotButtonClick();
                f->PickWareIntoLine();
                typeQuantityAndConfirm(*f, QStringLiteral("3"));
            } else if (auto* e = qobject_cast<TfrmExistBillEdit*>(&dialog)) {
                e->edtDepotButtonClick();
                e->edtEmployeButtonClick();
                e->PickWareIntoLine();
                typeQuantityAndConfirm(*e, QStringLiteral("3"));
            }
            // Every dialog shown is rejected after its handling, including any that neither branch
            // matched.
            dialog.reject();
        });
        QString result;
        if (c.mode == 102)
            ShowBillEdit(c.mode, 0, result);
        else
            ShowExistBillEdit(c.mode, 0, result);
        EXPECT_EQ(testsupport::queryRows(data->ADOConnet, QString::fromLatin1(c.lines)), QStringList{"3"});
    }
    // The 3 units of each bill together make one stock row of 6.
    EXPECT_EQ(testsupport::queryRows(data->ADOConnet, QStringLiteral("SELECT \"Number\" FROM WareStock")),
              QStringList{"6"});
}
