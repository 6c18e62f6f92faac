// A value typed into a grid cell and not entered yet is what a toolbar command
// saves: the editable reports and the voucher window, driven with the mouse
// and the keyboard as a user does.
#include "read_query_fixture.h"

#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "reports/account_voucher.h"
#include "support/database_file.h"
#include "support/window_steps.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

// Every test starts with depotAnswer holding MainDepot written as decimal text and with Zhang as
// the current user. This is set after the base SetUp has run.
class TypedValues : public ReadQueryTest {
protected:
    void SetUp() override
    {
        ReadQueryTest::SetUp();
        depotAnswer = QString::number(MainDepot);
        CurUserID = Zhang;
    }
    // Runs the query on the fixture's connection. Each returned string is one result row, in the
    // form the expected lists below are written in.
    QStringList rows(const char* sql) { return testsupport::queryRows(data->ADOConnet, QString::fromUtf8(sql)); }
};

// Types text as key presses (Chinese characters arrive as the input method
// hands them over: a key event with the text only).
void typeKeys(QWidget* widget, const QString& text)
{
    // ASCII characters go through QTest::keyClick, which derives the key code from the character.
    // Any other character, for example 收, is sent as a single KeyPress with key code 0 and only
    // its text, and no release event follows.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
}

// Opens the cell editor of a column on the grid's current row and types the
// text into it, without Enter.
QLineEdit* typeIntoCell(ui::DataGrid* grid, const QString& field, const QString& text)
{
    const ui::GridColumn* column = grid->columns()->byField(field);
    EXPECT_NE(column, nullptr) << field.toStdString();
    if (!column)
        return nullptr;
    // With no current row, currentIndex().row() is -1. The max clamps it to 0, so the editor opens
    // on the first row.
    const QModelIndex at = grid->model()->index(std::max(grid->currentIndex().row(), 0), column->index());
    grid->setCurrentIndex(at);
    grid->edit(at);
    QWidget* editor = grid->indexWidget(at);
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Some columns edit through a ui::ButtonEdit rather than a bare QLineEdit. The text then goes
    // into the line edit inside it.
    if (!line)
        if (auto* button = qobject_cast<ui::ButtonEdit*>(editor))
            line = button->lineEdit();
    EXPECT_NE(line, nullptr) << field.toStdString();
    if (!line)
        return nullptr;
    // Selecting all first makes the typed text replace the cell's current contents. For example,
    // Apple's stored Number of 3 becomes 5, not 35.
    line->selectAll();
    // No Enter follows. The value stays in the open editor, uncommitted, which is the state the
    // toolbar commands must handle.
    typeKeys(line, text);
    return line;
}

void clickToolButton(QToolBar* bar, QAction* action)
{
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr) << action->text().toStdString();
    // The click goes to the toolbar's button widget, as a user's click does, instead of triggering
    // the QAction directly.
    QTest::mouseClick(button, Qt::LeftButton);
}

// One editable report mode, the row to locate by ID, the cell to type into, and a query whose rows
// must equal expected after the save.
struct ReportCase {
    int mode;
    bool pickDepot;  // 304 edits one warehouse's stock
    int rowId;       // the report row's ID
    const char* field;
    const char* typed;
    const char* stored;  // the query that reads the saved value back
    QStringList expected;
};

}  // namespace

TEST_F(TypedValues, ToolbarSaveOfAnEditableReportStoresTheCellStillBeingTyped)
{
    const ReportCase cases[] = {
        {304, true, Pear, "Number", "7", "SELECT Number FROM WareStock0 WHERE WareID = 3 AND DepotID = 1", {"7"}},
        {303, false, Pear, "Pos_Price", "9.5", "SELECT Pos_Price FROM Ware WHERE ID = 3", {"9.5"}},
        {53, false, 1, "Work", "7", "SELECT Work FROM FixedWork WHERE FixID = 1", {"7"}},
        {59, false, Li, "A0", "7", "SELECT A0 FROM WageTable WHERE EmployeID = 3", {"7"}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // The driver receives the dialog once ShowReadQuery shows it modally. Clicking bbExit
        // inside the callback closes the dialog, so ShowReadQuery can return.
        ui::ModalDriver driver([&](QDialog& dialog) {
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            if (c.pickDepot)
                form.bbDepotClick();
            ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), c.rowId));
            ASSERT_NE(typeIntoCell(form.MainGrid, QString::fromLatin1(c.field), QString::fromLatin1(c.typed)),
                      nullptr);
            clickToolButton(form.dxBarManager1, form.bbSave);
            // A disabled bbSave is taken as the sign that the pending edit was stored.
            EXPECT_FALSE(form.bbSave->isEnabled());  // saved
            clickToolButton(form.dxBarManager1, form.bbExit);
        });
        QString result;
        ShowReadQuery(c.mode, 0, QString(), result);
        // Each mode must show exactly one dialog.
        EXPECT_EQ(driver.shown().size(), 1u);
        EXPECT_EQ(rows(c.stored), c.expected);
    }
}

TEST_F(TypedValues, ARefusedCellValueStopsTheSaveAndKeepsTheCellOpen)
{
    // Every message box is answered with OK and recorded, so a refusal message neither blocks the
    // test nor goes unchecked.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        form.bbDepotClick();
        ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), Pear));
        // A lone "-" cannot be read as a number. This is what makes the save refuse the cell.
        QLineEdit* editor = typeIntoCell(form.MainGrid, QStringLiteral("Number"), QStringLiteral("-"));
        ASSERT_NE(editor, nullptr);
        clickToolButton(form.dxBarManager1, form.bbSave);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("'-' 不是有效的数值"));
        EXPECT_EQ(form.MainGrid->indexWidget(form.MainGrid->currentIndex()), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("-"));
        EXPECT_TRUE(form.bbSave->isEnabled());  // nothing was saved
        // No stock row exists for ware 3 yet, so the refused value reached the table in no form.
        EXPECT_TRUE(rows("SELECT Number FROM WareStock0 WHERE WareID = 3").isEmpty());

        // Closing is refused the same way; corrected, the value is saved.
        clickToolButton(form.dxBarManager1, form.bbExit);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(messages.shown().size(), 2u);
        QTest::keyClicks(editor, QStringLiteral("4"));
        clickToolButton(form.dxBarManager1, form.bbSave);
        EXPECT_FALSE(form.bbSave->isEnabled());
        clickToolButton(form.dxBarManager1, form.bbExit);
    });
    QString result;
    ShowReadQuery(304, 0, QString(), result);
    EXPECT_EQ(rows("SELECT Number FROM WareStock0 WHERE WareID = 3"), QStringList{"-4"});
}

TEST_F(TypedValues, VoucherSaveStoresTheSummaryStillBeingTyped)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmAccountVoucher*>(&dialog);
        ASSERT_NE(form, nullptr);
        // The voucher is given a user code before the summary is typed, and the save is expected
        // to finish without a single message box.
        testsupport::typeInto(*form, "edtUserCode", QStringLiteral("记-1"));
        ASSERT_NE(typeIntoCell(form->gridMain, QStringLiteral("Summary"), QStringLiteral("收货款")), nullptr);
        clickToolButton(form->dxBarManager1, form->bbSave);
        clickToolButton(form->dxBarManager1, form->bbExit);
    });
    // Voucher code 190 is one of the two bill codes registered by RegisterReportWindows.
    ShowAccountVoucher(190, 0, 0);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(rows("SELECT Summary FROM AccountTable"), QStringList{"收货款"});
}

TEST_F(TypedValues, OpeningStockSaveValuesEveryChangedRow)
{
    struct Case {
        int ware;
        // The pairs are typed into successive cells of one row, none of them confirmed with Enter.
        std::vector<std::pair<const char*, const char*>> typed;  // field, text, in order
        QStringList stored;                                       // Number|Price|Total
    };
    const Case cases[] = {
        {Pear, {{"Number", "10"}, {"Price", "3"}}, {"10|3|30"}},  // a new row
        {Apple, {{"Number", "5"}}, {"5|4|20"}},                   // the stored 3 × 4 row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ware);
        ui::ModalDriver driver([&](QDialog& dialog) {
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            form.bbDepotClick();
            ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), c.ware));
            // When a second field is typed, the editor moves to a new cell while the first value
            // was never entered. Both values must still reach the stored row.
            for (const auto& [field, text] : c.typed)
                ASSERT_NE(typeIntoCell(form.MainGrid, QString::fromLatin1(field), QString::fromLatin1(text)), nullptr);
            clickToolButton(form.dxBarManager1, form.bbSave);
            clickToolButton(form.dxBarManager1, form.bbExit);
        });
        QString result;
        ShowReadQuery(304, 0, QString(), result);
        // The ware ID is bound to the placeholder, and each row's columns are joined with '|', as
        // in "10|3|30".
        EXPECT_EQ(testsupport::queryRows(data->ADOConnet,
                                         QStringLiteral("SELECT Number, Price, Total FROM WareStock0 WHERE WareID = ? "
                                                        "AND DepotID = 1"),
                                         {c.ware}),
                  c.stored);
    }
}
