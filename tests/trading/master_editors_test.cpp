// The master-data editors inside the complex list: captions, required fields,
// derived columns, checks, 保存新增 and the closing question.
#include "master_window_fixture.h"

#include "frame/base/expression_form.h"
#include "frame/core/py_code.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"
#include "support/first_focus.h"
#include "trading/master/base2_info_form.h"
#include "trading/master/base_info_form.h"
#include "trading/master/subject_edit_form.h"
#include "trading/master/wage_item_edit_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <map>
#include <QKeyEvent>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

namespace {

using MasterEditors = MasterWindowTest;

// Drives the master-data editors end to end through the fixture. Each test seeds SQLite rows and
// registers handlers by dialog class name, which act when the list window and then its editors
// open. It then opens the list by a code and afterwards checks the stored rows and the collected
// message texts. The list's bbAdd, bbSub and bbEdit open an editor for a new row, a child or the
// located row. Handlers registered for the same class are relied on to take its openings in
// registration order. Later tests use one handler on modal that tells the list from an editor by
// cast.
TfrmBase2Info& listOf(QDialog& d) { return static_cast<TfrmBase2Info&>(d); }
// Like listOf, an unchecked static_cast: the handler must only be given an editor deriving from
// TfrmMasterEditForm, whose bbOk, bbNo and bbAdd the editor tests press.
TfrmMasterEditForm& editorOf(QDialog& d) { return static_cast<TfrmMasterEditForm&>(d); }

// The new name 青苹果饮料公司 with code A01 clashes with row 1, so OK reports and the editor stays. After
// the cancel answer to the unsaved-data question it still stays. Code A03 then saves row 3 with
// mode 44 and a short name of the name's first four characters, 青苹果饮.
TEST_F(MasterEditors, GoodsCodeIsUniqueAndAnUnsavedNameAsksBeforeLeaving)
{
    // Row 2 starts with a blank code, so editing it covers both a clash with another row and the
    // blank-code case.
    sqlite("INSERT INTO Ware (ID, TreeParent, UserCode, Name) VALUES (1, 0, 'A01', '苹果'), (2, 0, '', '香蕉')");
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = listOf(d);
        // The three triggers open, in turn, a new-row editor, the editor for located row 2 and
        // another new-row editor, each taken by the next handler below.
        list.bbAdd->trigger();
        list.ADOSetBase2Info->locate(QStringLiteral("ID"), 2);
        list.bbEdit->trigger();
        list.bbAdd->trigger();
    });
    on("TfrmBase2InfoWare", [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品详细资料"));
        typeInto(d, "edtName", QStringLiteral("青苹果饮料公司"));
        typeInto(d, "edtUserCode", QStringLiteral("A01"));
        editorOf(d).bbOk->click();  // the code is taken
        EXPECT_TRUE(d.isVisible());
        // Cancel is the reply given to the unsaved-data question, so the editor must stay open
        // after bbNo.
        answers = {ui::msg::IdCancel};
        editorOf(d).bbNo->click();  // a name was typed: asked, and stays
        EXPECT_TRUE(d.isVisible());
        typeInto(d, "edtUserCode", QStringLiteral("A03"));
        editorOf(d).bbOk->click();
    });
    // Editing row 2: A01 clashes with row 1, then a blank code saves; row 2 is then expected with
    // mode 44 but an empty short name.
    on("TfrmBase2InfoWare", [](QDialog& d) {
        typeInto(d, "edtUserCode", QStringLiteral("A01"));
        editorOf(d).bbOk->click();  // taken by another row
        typeInto(d, "edtUserCode", QStringLiteral(""));
        editorOf(d).bbOk->click();  // a blank code is never compared
    });
    on("TfrmBase2InfoWare", [](QDialog& d) { editorOf(d).bbNo->click(); });  // no name: no question
    OpenBaseInfo(44);
    // Only rows written by an editor carry mode 44; row 1, never edited, keeps 0.
    EXPECT_EQ(rows("SELECT ID, UserCode, Name, ShortName, Mode FROM Ware ORDER BY ID"),
              QStringList({"1|A01|苹果||0", "2||香蕉||44", "3|A03|青苹果饮料公司|青苹果饮|44"}));
    // Messages are expected in the order the clicks above raised them; the third editor's bbNo
    // adds none.
    EXPECT_EQ(messageTexts(), QStringList({"相同编号的商品已存在，请重新输入编号！", "你没有保存数据，确定要退出吗？",
                                           "相同编号的商品已存在，请重新输入编号！"}));
}

// bbSub on department row 1 opens the child editor. Each save-and-add stores a row under parent 1,
// raises the parent's SeedCount (1 after the first, 2 after the second), clears the name and keeps
// the editor open.
TEST_F(MasterEditors, EmployeeSaveAndAddPostsCountsTheParentAndStartsANewRow)
{
    sqlite("INSERT INTO Employe (ID, TreeParent, Name) VALUES (1, 0, '销售部')");
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = listOf(d);
        list.ADOSetBase2Info->locate(QStringLiteral("ID"), 1);
        list.bbSub->trigger();
    });
    on("TfrmBase2InfoEmp", [this](QDialog& d) {
        auto& edit = editorOf(d);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("员工详细资料"));
        typeInto(d, "edtName", QStringLiteral("张三"));
        edit.bbAdd->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(edit.edtName->text(), QString());
        EXPECT_EQ(rows("SELECT SeedCount FROM Employe WHERE ID=1"), QStringList({"1"}));
        typeInto(d, "edtName", QStringLiteral("李四"));
        edit.bbAdd->click();
        // With the name already cleared by the save-and-add, bbNo closes without the unsaved-data
        // question, so no answer is queued.
        edit.bbNo->click();
    });
    OpenBaseInfo(43);
    // PinYin is expected to equal GetPYCode of the name, computed here the same way.
    EXPECT_EQ(rows("SELECT TreeParent, Name, PinYin FROM Employe WHERE ID>1 ORDER BY ID"),
              QStringList({"1|张三|" + GetPYCode("张三"), "1|李四|" + GetPYCode("李四")}));
    EXPECT_EQ(rows("SELECT SeedCount FROM Employe WHERE ID=1"), QStringList({"2"}));
}

// An empty name blocks the first OK with a message. The second OK saves, and the warehouse keeps
// GetPYCode of its name in the PinYin column.
TEST_F(MasterEditors, WarehouseShortNameLivesInPinYin)
{
    on("TfrmBase2Info", [](QDialog& d) { listOf(d).bbAdd->trigger(); });
    on("TfrmBase2InfoDepot", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("仓库基本信息编辑"));
        editorOf(d).bbOk->click();
        typeInto(d, "edtName", QStringLiteral("一号库"));
        editorOf(d).bbOk->click();
    });
    OpenBaseInfo(45);
    EXPECT_EQ(rows("SELECT Name, PinYin FROM Depot"), QStringList({"一号库|" + GetPYCode("一号库")}));
    EXPECT_EQ(messageTexts(), QStringList({"仓库名称不能为空！"}));
}

// The seeded subject with ClassID 2 is expected on tab index 1, while index 0 lists nothing. Its
// child keeps ClassID 2 and RootID 5 and raises the parent's SeedCount to 1.
TEST_F(MasterEditors, SubjectsPerTabWithDirectionAndCurrency)
{
    sqlite("INSERT INTO Subject (ID, TreeParent, Name, ClassID, RootID) VALUES (1, 0, '应付账款', 2, 5)");
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = listOf(d);
        ASSERT_EQ(list.tabCtrl->count(), 5);
        EXPECT_EQ(list.tabCtrl->tabText(4), QStringLiteral("损益"));
        EXPECT_EQ(list.ADOSetBase2Info->recordCount(), 0);
        list.tabCtrl->setCurrentIndex(1);
        EXPECT_EQ(list.ADOSetBase2Info->recordCount(), 1);
        // bbSub adds a child of the one row on tab 1; once that editor closes, the new row is
        // located by name and opened for editing.
        list.bbSub->trigger();
        list.ADOSetBase2Info->locate(QStringLiteral("Name"), QStringLiteral("短期借款"));
        list.bbEdit->trigger();
    });
    on("TfrmBase2InfoSubject", [](QDialog& d) {
        auto& edit = static_cast<TfrmBase2InfoSubject&>(d);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("会计科目信息编辑"));
        // A new subject starts with srbD and no currency checked.
        EXPECT_TRUE(edit.srbD->isChecked());
        EXPECT_TRUE(edit.srbNoCurrency->isChecked());
        typeInto(d, "edtName", QStringLiteral("短期借款"));
        edit.srbOneCurrency->setChecked(true);
        edit.bbOk->click();
    });
    on("TfrmBase2InfoSubject", [](QDialog& d) {
        auto& edit = static_cast<TfrmBase2InfoSubject&>(d);
        // Reopened, the editor shows the stored one-currency choice. Switching to srbJ stores 借方,
        // and the currency choice is kept as 2.
        EXPECT_TRUE(edit.srbOneCurrency->isChecked());
        edit.srbJ->setChecked(true);
        edit.bbOk->click();
    });
    OpenBaseInfo(46);
    EXPECT_EQ(rows("SELECT TreeParent, Name, Direction, Currency, ClassID, RootID FROM Subject WHERE ID>1"),
              QStringList({"1|短期借款|借方|2|2|5"}));
    EXPECT_EQ(rows("SELECT SeedCount FROM Subject WHERE ID=1"), QStringList({"1"}));
}

// With orders 1 and 3 taken, the new item is expected at order 2. Checking chk2 asks for a
// formula, so the first OK reports and stays. The formula dialog lists existing item names in
// order, and its text becomes Expression.
TEST_F(MasterEditors, WageItemDefaultsFormulaRuleAndItemNames)
{
    sqlite("INSERT INTO WageItem (ID, Name, [Order]) VALUES (1, '基本工资', 1), (2, '奖金', 3)");
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = listOf(d);
        // Wage items show no bbSub.
        EXPECT_FALSE(list.bbSub->isVisible());
        list.bbAdd->trigger();
    });
    on("TfrmBase2InfoWageItem", [](QDialog& d) {
        auto& edit = static_cast<TfrmBase2InfoWageItem&>(d);
        EXPECT_EQ(edit.edtType->currentText(), QStringLiteral("增项"));
        EXPECT_TRUE(edit.chk1->isChecked());
        EXPECT_FALSE(edit.chk2->isChecked());
        typeInto(d, "edtName", QStringLiteral("应发工资"));
        edit.chk2->setChecked(true);
        edit.bbOk->click();  // formula chosen but empty
        edit.edtExp->button()->click();
        edit.bbOk->click();
    });
    // Opened by the button of edtExp inside the editor handler above.
    on("TfrmExpression", [](QDialog& d) {
        auto& formula = static_cast<TfrmExpression&>(d);
        QStringList items;
        for (int i = 0; i < formula.ListBox->count(); ++i)
            items << formula.ListBox->item(i)->text();
        EXPECT_EQ(items, QStringList({"基本工资", "奖金"}));
        formula.Memo1->setPlainText(QStringLiteral("基本工资+奖金"));
        formula.bbYes->click();
    });
    // The menu button of wage items carries no function code: the window opens directly.
    ShowBase2Info(58, 0, QString(), 0, 0, QString());
    EXPECT_EQ(rows("SELECT Name, Type, state, CanExp, Expression, [Order] FROM WageItem WHERE ID=3"),
              QStringList({"应发工资|增项|使用|使用|基本工资+奖金|2"}));
    EXPECT_EQ(messageTexts(), QStringList({"您选择了使用公式，请录入正确的公式！"}));
}

// Each OK reports only the first empty required field, so three OKs give three messages in the
// order name, kind, price, and the fourth saves.
TEST_F(MasterEditors, ProcessRequiredFieldsInOrder)
{
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = listOf(d);
        list.bbAdd->trigger();
        list.bbSub->trigger();  // processes have no children
    });
    on("TfrmBase2InfoWageProcedure", [](QDialog& d) {
        auto& edit = editorOf(d);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("工资工序详细资料"));
        edit.bbOk->click();
        typeInto(d, "edtName", QStringLiteral("车削"));
        edit.bbOk->click();
        typeInto(d, "edtGZ", QStringLiteral("车工"));
        edit.bbOk->click();
        typeInto(d, "edtGJ", QStringLiteral("1.5"));
        edit.bbOk->click();
    });
    ShowBase2Info(57, 0, QString(), 0, 0, QString());
    EXPECT_EQ(rows("SELECT WageOrder, WageKind, WagePrice FROM WageOrder"), QStringList({"车削|车工|1.5"}));
    EXPECT_EQ(messageTexts(), QStringList({"工序名称不能为空！", "所属工种不能为空！", "工    价不能为空！"}));
}

}  // namespace

namespace {

// Sends a synthetic event straight to the widget with sendEvent, so it is handled at once,
// bypassing the event queue. For a double click the key and modifiers are ignored, and a
// left-button double click lands at (2, 2) inside the widget.
void pressIn(QWidget* widget, QEvent::Type type, int key = 0, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (type == QEvent::MouseButtonDblClick) {
        QMouseEvent event(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        return;
    }
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Enter in edtDept and a double click in ebtLearning each open the list window, whose handler
// selects its current row. Down in the date edit opens the calendar instead of stepping the date.
TEST_F(MasterEditors, PickersByButtonEnterAndDoubleClick)
{
    // Each row is the entry one picker below is expected to fill in.
    sqlite("INSERT INTO BaseInfo (TreeParent, Name1, Mode) VALUES (-1, '销售部', 12), (-1, '本科', 14)");
    on("TfrmBase2Info", [](QDialog& d) { listOf(d).bbAdd->trigger(); });
    on("TfrmBase2InfoEmp", [](QDialog& d) {
        auto* dept = d.findChild<ui::DbButtonEdit*>(QStringLiteral("edtDept"));
        dept->lineEdit()->setFocus();
        pressIn(dept->lineEdit(), QEvent::KeyPress, Qt::Key_Return);
        EXPECT_EQ(dept->text(), QStringLiteral("销售部"));
        auto* learning = d.findChild<ui::DbButtonEdit*>(QStringLiteral("ebtLearning"));
        pressIn(learning->lineEdit(), QEvent::MouseButtonDblClick);
        EXPECT_EQ(learning->text(), QStringLiteral("本科"));
        EXPECT_EQ(learning->lineEdit()->accessibleName(), QStringLiteral("学    历"));
        auto* born = d.findChild<ui::DbDateEdit*>(QStringLiteral("edtComeDate"));
        born->setFocus();
        pressIn(born, QEvent::KeyPress, Qt::Key_Down);  // the calendar, not the previous day
        EXPECT_TRUE(born->calendarWidget()->isVisible());
        // The calendar popup is hidden through its window so that typing and OK afterwards go to
        // the editor.
        born->calendarWidget()->window()->hide();
        typeInto(d, "edtName", QStringLiteral("王五"));
        editorOf(d).bbOk->click();
    });
    // One handler per list opening: the first serves the Enter in edtDept, the second the double
    // click in ebtLearning.
    on("TfrmBaseInfo", [](QDialog& d) { QMetaObject::invokeMethod(&d, "bbSelectClick"); });
    on("TfrmBaseInfo", [](QDialog& d) { QMetaObject::invokeMethod(&d, "bbSelectClick"); });
    OpenBaseInfo(43);
    EXPECT_EQ(rows("SELECT Name, Dept, Learning FROM Employe"), QStringList({"王五|销售部|本科"}));
}

// A picker whose list opens by its button only: Enter moves on, Ctrl+Enter
// presses the button.
TEST_F(MasterEditors, CtrlEnterPressesThePickerButtonThatEnterLeaves)
{
    sqlite("INSERT INTO Subject (ID, TreeParent, Name, ClassID, RootID) VALUES (1, 0, '应付账款', 2, 5)");
    // The only entry the currency list offers, picked by the Ctrl+Enter below.
    sqlite("INSERT INTO BaseInfo (TreeParent, Name1, Mode) VALUES (-1, '美元', 19)");
    on("TfrmBase2Info", [](QDialog& d) {
        auto& list = listOf(d);
        list.tabCtrl->setCurrentIndex(1);
        list.bbSub->trigger();
    });
    // Counts list openings, proving plain Enter opened none and Ctrl+Enter exactly one.
    int lists = 0;
    on("TfrmBase2InfoSubject", [&](QDialog& d) {
        typeInto(d, "edtName", QStringLiteral("短期借款"));
        auto* currency = d.findChild<ui::DbButtonEdit*>(QStringLiteral("edtCurrency"));
        currency->lineEdit()->setFocus();
        pressIn(currency->lineEdit(), QEvent::KeyPress, Qt::Key_Return);
        // Plain Enter only moves the focus on, opening no list.
        EXPECT_NE(d.focusWidget(), currency->lineEdit());
        EXPECT_EQ(lists, 0);
        currency->lineEdit()->setFocus();
        pressIn(currency->lineEdit(), QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(lists, 1);
        EXPECT_EQ(currency->text(), QStringLiteral("美元"));
        // After the pick the focus returns to the picker's line edit.
        EXPECT_EQ(d.focusWidget(), currency->lineEdit());
        editorOf(d).bbOk->click();
    });
    on("TfrmBaseInfo", [&](QDialog& d) {
        ++lists;
        QMetaObject::invokeMethod(&d, "bbSelectClick");
    });
    OpenBaseInfo(46);
    EXPECT_EQ(rows("SELECT Name, CurrencyName FROM Subject WHERE ID>1"), QStringList({"短期借款|美元"}));
}

// For codes 41 and 42, edtName and edtAddress must end at the same right edge as edtPinYin and be
// over twice as wide as edtUserCode.
TEST_F(MasterEditors, CustomerAndSupplierNamesAndAddressesTakeTheWholeRow)
{
    for (int code : {41, 42}) {
        on("TfrmBase2Info", [](QDialog& d) { listOf(d).bbAdd->trigger(); });
        on("TfrmBase2InfoUnit", [code](QDialog& d) {
            // Right edge of a named child in dialog coordinates: its top-right corner mapped
            // through its parents.
            const auto right = [&d](const char* name) {
                const QWidget* w = d.findChild<QWidget*>(QLatin1String(name));
                return w->mapTo(&d, QPoint(w->width(), 0)).x();
            };
            const auto width = [&d](const char* name) { return d.findChild<QWidget*>(QLatin1String(name))->width(); };
            for (const char* wide : {"edtName", "edtAddress"}) {
                EXPECT_EQ(right(wide), right("edtPinYin")) << code << " " << wide;
                EXPECT_GT(width(wide), 2 * width("edtUserCode")) << code << " " << wide;
            }
            editorOf(d).bbNo->click();
        });
        // Each pass registers fresh handlers before opening; bbNo with nothing typed closes the
        // editor unsaved.
        ShowBase2Info(code, 0, QString(), 0, 0, QString());
    }
}

// The list first opens filtered by the typed 华 and finds nothing. After refresh the only row's
// name is two spaces, and selecting it must leave 华 in place.
TEST_F(MasterEditors, CustomerAreaPickIgnoresABlankChoice)
{
    sqlite("INSERT INTO BaseInfo (TreeParent, Name1, Mode) VALUES (-1, '  ', 11)");
    on("TfrmBase2Info", [](QDialog& d) { listOf(d).bbAdd->trigger(); });
    on("TfrmBase2InfoUnit", [](QDialog& d) {
        typeInto(d, "edtAreaName", QStringLiteral("华"));
        d.findChild<ui::DbButtonEdit*>(QStringLiteral("edtAreaName"))->button()->click();
        typeInto(d, "edtName", QStringLiteral("客户甲"));
        editorOf(d).bbOk->click();
    });
    on("TfrmBaseInfo", [](QDialog& d) {
        auto& list = static_cast<TfrmBaseInfo&>(d);
        EXPECT_EQ(list.ADOSetBaseInfo->recordCount(), 0);  // searched for 华
        list.bbRefreshClick();
        list.bbSelectClick();
    });
    OpenBaseInfo(41);
    EXPECT_EQ(rows("SELECT Name, AreaName FROM Unit"), QStringList({"客户甲|华"}));
}

}  // namespace

namespace {

// Every editor of a dialog that a user can reach has a name for assistive tools.
QStringList unnamedEditors(QWidget& dialog)
{
    QStringList unnamed;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // The line edit inside a spin box or combo box is named by its owner.
        const bool inner = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                           qobject_cast<QComboBox*>(w->parentWidget());
        // isHidden is true only for widgets hidden themselves, so editors on tab pages not
        // currently shown are still checked.
        const bool editor = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                            qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        // A name of only spaces counts as missing; each entry is class name plus object name, for
        // the failure message.
        if (editor && !inner && !w->isHidden() && w->accessibleName().trimmed().isEmpty())
            unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
    return unnamed;
}

// Codes run in ascending key order; for each, the editor's focus right after opening must be on
// the listed field and take typed text.
TEST_F(MasterEditors, EveryEditorOpensWithTheFocusInItsFirstField)
{
    const std::map<int, QString> firstField = {{41, "edtUserCode"}, {43, "edtUserCode"}, {44, "edtUserCode"},
                                               {45, "edtUserCode"}, {46, "edtUserCode"}, {57, "edtName"},
                                               {58, "edtName"}};
    for (const auto& [code, field] : firstField) {
        SCOPED_TRACE(code);
        QString focused, typed;
        modal->setHandler([&](QDialog& d) {
            if (auto* list = qobject_cast<TfrmBase2Info*>(&d)) {
                list->bbAdd->trigger();
                return;
            }
            // Activating the dialog makes focusWidget report its focus and lets the key clicks
            // reach it.
            QApplication::setActiveWindow(&d);
            QWidget* focus = QApplication::focusWidget();
            focused = focus ? focus->objectName() : QString();
            if (focus)
                QTest::keyClicks(focus, "A9");
            // If the focus was elsewhere, this field keeps its old text and typed differs from A9.
            if (auto* edit = d.findChild<QLineEdit*>(field))
                typed = edit->text();
        });
        ShowBase2Info(code, 0, QString(), 0, 0, QString());
        EXPECT_EQ(focused, field);
        EXPECT_EQ(typed, "A9");
    }
}

// shown must reach 7, proving each code opened an editor that was checked, not only the list.
TEST_F(MasterEditors, EveryEditorCarriesItsLabel)
{
    QStringList shown;
    modal->setHandler([&](QDialog& d) {
        if (auto* list = qobject_cast<TfrmBase2Info*>(&d)) {
            list->bbAdd->trigger();
            return;
        }
        shown << QString::fromLatin1(d.metaObject()->className());
        EXPECT_EQ(unnamedEditors(d), QStringList()) << d.metaObject()->className();
    });
    for (int code : {41, 43, 44, 45, 46, 57, 58})
        ShowBase2Info(code, 0, QString(), 0, 0, QString());
    EXPECT_EQ(shown.size(), 7);
}

}  // namespace

namespace {

// Tab from the first field of a new row through every editor with a memo: a
// memo takes the typed note and Tab leaves it like any other field, on to
// 确 定, whose Enter stores the note without a tab character. Blank dates
// (the employee's) are passed too.
TEST_F(MasterEditors, TabLeavesTheMemoAndReachesOkInEveryEditor)
{
    // The memo query for 46 uses ID>1 to skip this seeded row.
    sqlite("INSERT INTO Subject (ID, TreeParent, Name, ClassID, RootID) VALUES (1, 0, '应付账款', 2, 5)");
    const struct {
        int code;
        const char* memoQuery;
        std::map<const char*, QString> required;
    } editors[] = {
        {41, "SELECT Memo FROM Unit WHERE Mode=41", {{"edtName", "客户甲"}}},
        {42, "SELECT Memo FROM Unit WHERE Mode=42", {{"edtName", "供应商乙"}}},
        {43, "SELECT Memo FROM Employe", {{"edtName", "王五"}}},
        {44, "SELECT Memo FROM Ware", {{"edtName", "梨"}}},
        {45, "SELECT Memo FROM Depot", {{"edtName", "北仓"}}},
        {46, "SELECT Memo FROM Subject WHERE ID>1", {{"edtName", "短期借款"}}},
        {57, "SELECT Memo FROM WageOrder", {{"edtName", "车削"}, {"edtGZ", "车工"}, {"edtGJ", "1.5"}}},
        {58, "SELECT Memo FROM WageItem", {{"edtName", "奖金"}}},
    };
    // Each editor adds one row; 41 and 42 both write Unit, so their queries filter by Mode to see
    // only their own row.
    for (const auto& e : editors) {
        SCOPED_TRACE(e.code);
        QStringList walk;
        modal->setHandler([&](QDialog& d) {
            if (auto* list = qobject_cast<TfrmBase2Info*>(&d)) {
                list->bbAdd->trigger();
                return;
            }
            // Required fields are filled first so that the Enter on OK can save.
            for (const auto& [name, text] : e.required)
                typeInto(d, name, text);
            testsupport::firstFocus(d);
            auto& editor = editorOf(d);
            // walk lists the fields visited; entries marked (memo) are where note was typed, and
            // exactly one is expected.
            walk = testsupport::tabToTypingInMemos(editor.bbOk, "note");
            EXPECT_EQ(walk.filter(QStringLiteral("(memo)")).size(), 1) << walk.join(" > ").toStdString();
            // A failed ASSERT only ends this handler; ShowBase2Info still returns and the row
            // check still runs.
            ASSERT_EQ(QApplication::focusWidget(), editor.bbOk) << walk.join(" > ").toStdString();
            // Enter on the focused OK must save and close; the stored memo must be exactly note,
            // with no tab character in it.
            QTest::keyClick(editor.bbOk, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        ShowBase2Info(e.code, 0, QString(), 0, 0, QString());
        EXPECT_EQ(rows(QString::fromUtf8(e.memoQuery)), QStringList{"note"});
    }
}

}  // namespace

namespace {

// The name of the field holding the focus: a button editor's, not its inner line edit's.
QString focusedField()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    // When a ButtonEdit's inner line edit holds the focus, the owner's name is reported so it
    // matches the field names.
    if (auto* owner = qobject_cast<ui::ButtonEdit*>(focus->parentWidget()))
        return owner->objectName();
    return focus->objectName();
}

// A customer by Enter alone, new or stored: the region's list opens once, the
// pick moves on, and the walk goes on through the fields to the buttons.
TEST_F(MasterEditors, CustomerEnterWalkGoesPastAPickedRegion)
{
    // The only region row. After refresh both the new and the stored customer pick it, so both end
    // with 华东.
    sqlite("INSERT INTO BaseInfo (TreeParent, Name1, Mode) VALUES (-1, '华东', 11)");
    sqlite("INSERT INTO Unit (ID, TreeParent, Mode, Name, AreaName) VALUES (7, -1, 41, '老客户', '华南')");
    // The stored run edits row 7, whose region 华南 is replaced by the pick.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "new");
        int lists = 0;
        QStringList walk;
        on("TfrmBase2Info", [&](QDialog& d) {
            if (stored) {
                ASSERT_TRUE(listOf(d).ADOSetBase2Info->locate("ID", 7));
                listOf(d).bbEdit->trigger();
            } else {
                listOf(d).bbAdd->trigger();
            }
        });
        on("TfrmBase2InfoUnit", [&](QDialog& d) {
            if (!stored)
                typeInto(d, "edtName", QStringLiteral("客户甲"));
            testsupport::firstFocus(d);
            // At most 30 Enters, so a walk that never reaches a push button ends instead of
            // looping.
            for (int i = 0; i < 30 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i) {
                walk << focusedField();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            // After the tab bar the next Enter lands on bbAdd, the first push button reached.
            EXPECT_EQ(QApplication::focusWidget(), editorOf(d).bbAdd);
            editorOf(d).bbOk->click();
        });
        on("TfrmBaseInfo", [&](QDialog& d) {
            ++lists;
            auto& list = static_cast<TfrmBaseInfo&>(d);
            list.bbRefreshClick();  // the list opens on the name shown; all names
            list.bbSelectClick();
        });
        OpenBaseInfo(41);
        // The region list opens once per run, during the Enter on edtAreaName.
        EXPECT_EQ(lists, 1);
        EXPECT_EQ(walk, (QStringList{"edtUserCode", "edtName", "edtShortName", "edtPinYin", "edtAreaName",
                                     "edtLinkMan", "edtPhone", "edtPhoneMove", "edtPhoneFax", "edtARTotal",
                                     "edtAddress", "edtMemo", "qt_tabwidget_tabbar"}));
    }
    // Both runs saved through bbOk, new row after row 7.
    EXPECT_EQ(rows("SELECT Name, AreaName FROM Unit ORDER BY ID"), QStringList({"老客户|华东", "客户甲|华东"}));
}

// One Enter in the region opens its list, filled or empty; a pick moves on in
// the same Enter, and so does a list declined on an empty field or a stored
// name, while a typed name whose list was declined stays to be corrected.
TEST_F(MasterEditors, EnterInTheRegionOpensItsListFilledOrEmpty)
{
    sqlite("INSERT INTO BaseInfo (TreeParent, Name1, Mode) VALUES (-1, '华东', 11)");
    sqlite("INSERT INTO Unit (ID, TreeParent, Mode, Name, AreaName) VALUES (7, -1, 41, '老客户', '华南')");
    const struct {
        const char* what;
        bool stored;        // the stored customer, else a new one
        const char* typed;  // typed into the region first; null: nothing typed
        bool pick;          // the list picks 华东, else it is left without a choice
        const char* region;
        const char* focus;
    } cases[] = {
        {"stored name, picked", true, nullptr, true, "华东", "edtLinkMan"},
        {"stored name, declined", true, nullptr, false, "华南", "edtLinkMan"},
        {"empty, picked", false, nullptr, true, "华东", "edtLinkMan"},
        {"empty, declined", false, nullptr, false, "", "edtLinkMan"},
        {"typed, picked", false, "华", true, "华东", "edtLinkMan"},
        {"typed, declined", false, "华", false, "华", "edtAreaName"},
        {"stored name typed over, declined", true, "华北", false, "华北", "edtAreaName"},
    };
    // Later stored cases still expect 华南, so each case's closing with bbNo must leave row 7
    // unsaved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int lists = 0;
        on("TfrmBase2Info", [&](QDialog& d) {
            if (c.stored) {
                ASSERT_TRUE(listOf(d).ADOSetBase2Info->locate("ID", 7));
                listOf(d).bbEdit->trigger();
            } else {
                listOf(d).bbAdd->trigger();
            }
        });
        on("TfrmBase2InfoUnit", [&](QDialog& d) {
            auto* region = d.findChild<ui::DbButtonEdit*>(QStringLiteral("edtAreaName"));
            if (c.typed)
                typeInto(d, "edtAreaName", QString::fromUtf8(c.typed));
            QApplication::setActiveWindow(&d);
            region->lineEdit()->setFocus();
            // A single Enter in the region field; the list handler below decides pick or decline.
            QTest::keyClick(region->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(lists, 1);
            EXPECT_EQ(region->text(), QString::fromUtf8(c.region));
            // Picked, or declined on an empty or stored value, moves on to edtLinkMan; a typed
            // value whose list was declined keeps the focus in edtAreaName.
            EXPECT_EQ(focusedField(), c.focus);
            editorOf(d).bbNo->click();
        });
        on("TfrmBaseInfo", [&](QDialog& d) {
            ++lists;
            auto& list = static_cast<TfrmBaseInfo&>(d);
            list.bbRefreshClick();  // the list opens on the name shown; all names
            if (c.pick)
                list.bbSelectClick();
            else
                d.reject();
        });
        OpenBaseInfo(41);
    }
}

}  // namespace
