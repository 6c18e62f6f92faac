// The rights editor: pages and boxes, strings in and out, saving on 保存 and
// when another operator is selected.
#include "frame/core/user_limit.h"
#include "frame/login/user_limit_form.h"
#include "login_fixture.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_tree_list.h"
#include "support/first_focus.h"
#include "support/tab_keys.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

using namespace logintest;

namespace {

class RightsEditor : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // The account set path is kept in set so that execOn, valueOn and stored query the same
        // database the editor opened on data->ADOConnet.
        set = folder.newAccountSet("Data/权限.RDB");
        data->ADOConnet.open(set);
    }
    // Inserts an operator whose UserCode and Name are both name and returns its ID, read back as
    // max(ID). With the default invalid limitStr, no UserLimit row is written, which is how tests
    // model an operator whose rights were never saved.
    int addOperator(const QString& name, int admin, const QVariant& limitStr = {})
    {
        execOn(set, "INSERT INTO Employe (UserCode, Name, Admin) VALUES (?, ?, ?)", {name, name, admin});
        const int id = valueOn(set, "SELECT max(ID) FROM Employe").toInt();
        if (limitStr.isValid())
            execOn(set, "INSERT INTO UserLimit (UserID, LimitStr) VALUES (?, ?)", {id, limitStr});
        return id;
    }
    // Reads back what the editor saved for the operator; tests compare it with ones() or with an
    // empty string.
    QVariant stored(int id) const { return valueOn(set, "SELECT LimitStr FROM UserLimit WHERE UserID=?", {id}); }
    // Runs the editor through ShowUserLimit with the step.
    void edit(std::function<void(TfrmUserLimit&)> step)
    {
        // The step is registered for the dialog class before ShowUserLimit opens it, so it runs on
        // the live dialog and the test continues once the dialog is closed.
        on("TfrmUserLimit", [step](QDialog& d) { step(static_cast<TfrmUserLimit&>(d)); });
        ShowUserLimit();
    }
    // A box is named Chx followed by its 1-based position in the limit string. findChild returns
    // nullptr where a position has no box, such as a sub-menu or an unused position.
    static QCheckBox* box(TfrmUserLimit& f, int position)
    {
        return f.findChild<QCheckBox*>(QStringLiteral("Chx%1").arg(position));
    }
    QString set;
};

// Builds a 255-character string of '0' with '1' at each given 1-based position. For example,
// ones({11, 30}) has '1' at indexes 10 and 29. Positions must lie in 1..255.
QString ones(std::initializer_list<int> positions)
{
    QString s(255, QLatin1Char('0'));
    for (int p : positions)
        s[p - 1] = QLatin1Char('1');
    return s;
}

}  // namespace

TEST_F(RightsEditor, PagesAndBoxesFollowTheMenuTable)
{
    addOperator("甲", 0);
    edit([](TfrmUserLimit& f) {
        EXPECT_EQ(f.windowTitle(), "用户权限设置");
        ASSERT_EQ(f.PageControl->count(), 13);
        // Page 0 is hidden, so the first shown page, 文件, sits at index 1.
        EXPECT_EQ(f.PageControl->currentIndex(), 1);
        QStringList visiblePages;
        for (int i = 0; i < f.PageControl->count(); ++i)
            if (f.PageControl->isTabVisible(i))
                visiblePages << f.PageControl->tabText(i);
        EXPECT_EQ(visiblePages, (QStringList{"文件", "资料", "进货", "销售", "库存", "报表", "系统设置"}));
        // 文件: 新建账套 (11), 更换账套 (12), 关闭账套 (13), 账套选项 (14), 启用账套 (98) ...
        EXPECT_EQ(box(f, 11)->text(), "新建账套");
        // Rows of four, 30 apart; columns 120 wide, or as wide as the longest caption.
        const int column = box(f, 11)->width();
        EXPECT_GE(column, 120);
        EXPECT_EQ(box(f, 11)->geometry(), QRect(20, 5, column, 21));
        EXPECT_EQ(box(f, 12)->geometry().topLeft(), QPoint(20 + column, 5));
        // Position 98 follows 14 on 文件, so it wraps to the second row: y is 5 + 30 = 35, back at x
        // 20.
        EXPECT_EQ(box(f, 98)->geometry().topLeft(), QPoint(20, 35));
        EXPECT_EQ(box(f, 34)->text(), "零售单[POS]");
        EXPECT_EQ(box(f, 143)->text(), "库存单据查询");
        EXPECT_EQ(box(f, 86)->text(), "Feldrin软件");
        EXPECT_EQ(box(f, 0), nullptr);    // sub-menus have no box
        EXPECT_EQ(box(f, 130), nullptr);
        EXPECT_EQ(box(f, 116), nullptr);  // unused position
    });
}

// Keys turn only the shown pages, so the rights of the hidden ones are never
// in reach.
TEST_F(RightsEditor, NoKeyReachesAHiddenPage)
{
    addOperator("甲", 0);
    edit([](TfrmUserLimit& f) {
        testsupport::firstFocus(f);
        // The expected indexes are exactly the shown pages from the first test, so the hidden
        // pages 0 and 6 to 9 are never reached.
        EXPECT_EQ(testsupport::pagesReachedByKeys(f.PageControl), (QList<int>{1, 2, 3, 4, 5, 10, 11}));
    });
}

// Each shown page's sheet must be a QScrollArea, every box must lie wholly inside its viewport,
// and no box may be narrower than its size hint, all within a 1024 by 768 dialog.
TEST_F(RightsEditor, EveryBoxIsInSightAtTheOpeningSize)
{
    addOperator("甲", 0);
    edit([](TfrmUserLimit& f) {
        EXPECT_LE(f.width(), 1024);
        EXPECT_LE(f.height(), 768);
        QStringList seen;
        for (int page = 0; page < f.PageControl->count(); ++page) {
            if (!f.PageControl->isTabVisible(page))
                continue;
            // The page is made current first so its sheet is measured at the size it has when
            // shown.
            f.PageControl->setCurrentIndex(page);
            auto* sheet = qobject_cast<QScrollArea*>(f.PageControl->widget(page));
            ASSERT_NE(sheet, nullptr);
            const QWidget* viewport = sheet->viewport();
            for (const QCheckBox* b : sheet->widget()->findChildren<QCheckBox*>()) {
                // mapTo gives the box's corner in viewport coordinates, so the check is against
                // the visible part and not the scrolled content.
                const QRect at(b->mapTo(viewport, QPoint(0, 0)), b->size());
                EXPECT_TRUE(viewport->rect().contains(at))
                    << f.PageControl->tabText(page).toStdString() << ": " << b->text().toStdString();
                EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString() << " is cut";
                seen << b->objectName();
            }
        }
        // The boxes that were out of sight: the fourth column of 文件 and the last rows of 报表.
        for (const char* name : {"Chx14", "Chx101", "Chx129", "Chx85"})
            EXPECT_TRUE(seen.contains(QString::fromLatin1(name))) << name;
    });
}

TEST_F(RightsEditor, StringsAndBoxes)
{
    addOperator("甲", 0);
    edit([](TfrmUserLimit& f) {
        // The two extra characters beyond position 255 are ignored, and the string read back is
        // exactly 255 long.
        f.LimitStrToBoxes(ones({11, 30}) + "  ");
        EXPECT_TRUE(box(f, 11)->isChecked());
        EXPECT_TRUE(box(f, 30)->isChecked());
        EXPECT_FALSE(box(f, 12)->isChecked());
        EXPECT_EQ(f.BoxesToLimitStr(), ones({11, 30}));

        f.LimitStrToBoxes("1");  // shorter than the positions: nothing granted
        EXPECT_FALSE(box(f, 11)->isChecked());
        // A string with no box ticked comes back empty, not as 255 zeros.
        EXPECT_EQ(f.BoxesToLimitStr(), "");

        // 选择 and 删除 work on the current page (进货), 全选 on every page.
        f.PageControl->setCurrentIndex(3);
        f.bbSelect->trigger();
        // Only 进货's boxes, positions 29 to 33, were ticked.
        EXPECT_EQ(f.BoxesToLimitStr(), ones({29, 30, 31, 32, 33}));
        f.bbAllSelect->trigger();
        box(f, 11)->setChecked(false);
        const QString all = f.BoxesToLimitStr();
        // all[10] is position 11, which was unticked just above.
        EXPECT_EQ(all[10], '0');
        for (int p : {86, 87, 89, 121, 145, 53})  // help and hidden pages included
            EXPECT_EQ(all[p - 1], '1') << p;
        EXPECT_EQ(all[0], '0');    // a sub-menu
        EXPECT_EQ(all[129], '0');  // 详细基础资料, a sub-menu
        f.bbDel->trigger();
        // mid(28, 5) covers positions 29 to 33, showing that 删除 cleared only 进货's boxes.
        EXPECT_EQ(f.BoxesToLimitStr().mid(28, 5), "00000");
        f.bbAlldel->trigger();
        EXPECT_EQ(f.BoxesToLimitStr(), "");
    });
}

TEST_F(RightsEditor, SaveStoresTheBoxesAndAnAllZeroStringAsEmpty)
{
    const int a = addOperator("甲", 0, ones({30}));
    const int b = addOperator("乙", 0);
    addOperator("管理员", 1);
    edit([&](TfrmUserLimit& f) {
        // Three operators were added, but the administrator (Admin 1) is left out of the list.
        EXPECT_EQ(f.DataSet->recordCount(), 2);  // administrators are not listed
        // The first listed operator, a, is shown when the dialog opens, with its stored position
        // 30 ticked.
        EXPECT_EQ(f.ShownUserID, a);
        EXPECT_TRUE(box(f, 30)->isChecked());
        EXPECT_FALSE(f.bbSave->isEnabled());
        box(f, 30)->click();
        EXPECT_TRUE(f.bbSave->isEnabled());
        f.bbSave->trigger();
        EXPECT_FALSE(f.bbSave->isEnabled());
        // Unticking 30 left nothing ticked, so the saved value is the empty string.
        EXPECT_EQ(stored(a), QVariant(QString()));
        // Qt only delivers focus-in to a widget in the active window, so the dialog is activated
        // before focusing box 12.
        QApplication::setActiveWindow(&f);
        box(f, 12)->setFocus();  // entering the page control
        EXPECT_TRUE(f.bbSave->isEnabled());

        // Selecting another operator in the tree saves the boxes for the one they showed.
        box(f, 15)->click();
        ASSERT_EQ(f.treeMain->treeModel()->rowCount(), 2);
        // Row 1 of the tree is operator b.
        f.treeMain->setCurrentIndex(f.treeMain->treeModel()->indexOfRow(1));
        EXPECT_EQ(f.ShownUserID, b);
        // a's row holds only 15: the click was saved for a before b's boxes replaced the ticks.
        EXPECT_EQ(stored(a).toString(), ones({15}));
        EXPECT_FALSE(box(f, 15)->isChecked());
        box(f, 16)->click();
        // Closing without 保存 discards the ticks.
    });
    // b's tick on 16 was never saved, and b gets no row at all.
    EXPECT_EQ(stored(b).toString(), "");
    EXPECT_EQ(valueOn(set, "SELECT count(*) FROM UserLimit").toInt(), 1);
}

// Boxes ticked by keyboard, by an assistive tool or by the tick buttons are
// saved like boxes ticked with the mouse; showing another operator's rights
// changes the boxes without enabling 保存.
TEST_F(RightsEditor, EveryChangeOfABoxEnablesSave)
{
    // a starts with no rights row; b has position 30 stored.
    const int a = addOperator("甲", 0);
    const int b = addOperator("乙", 0, ones({30}));
    // Space is pressed and released straight at the box, the way a keyboard user toggles a check
    // box.
    auto space = [](QCheckBox* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    };
    // The box is toggled through Qt's accessibility action interface. The assertion ends the case
    // if the box offers no such interface.
    auto assistiveToggle = [](QCheckBox* target) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    struct Case {
        const char* how;
        std::function<void(TfrmUserLimit&)> change;
        QString saved;
    };
    const Case cases[] = {
        {"keyboard", [&](TfrmUserLimit& f) { space(box(f, 12)); }, ones({12})},
        {"assistive tool", [&](TfrmUserLimit& f) { assistiveToggle(box(f, 13)); }, ones({13})},
        {"选择 on the page", [](TfrmUserLimit& f) { f.PageControl->setCurrentIndex(3); f.bbSelect->trigger(); },
         ones({29, 30, 31, 32, 33})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // a's row is deleted before each case, so the saved string is only what that case ticked.
        execOn(set, "DELETE FROM UserLimit WHERE UserID=?", {a});
        edit([&](TfrmUserLimit& f) {
            ASSERT_EQ(f.ShownUserID, a);
            ASSERT_FALSE(f.bbSave->isEnabled());
            c.change(f);
            ASSERT_TRUE(f.bbSave->isEnabled());
            f.bbSave->trigger();
        });
        EXPECT_EQ(stored(a).toString(), c.saved);
    }

    // Loading b's stored string ticks box 30, but because that is a load and not an edit, 保存 stays
    // disabled.
    edit([&](TfrmUserLimit& f) {
        f.treeMain->setCurrentIndex(f.treeMain->treeModel()->indexOfRow(1));
        ASSERT_EQ(f.ShownUserID, b);
        EXPECT_TRUE(box(f, 30)->isChecked());
        EXPECT_FALSE(f.bbSave->isEnabled());
    });
}

// With only an administrator, no operator is listed: the password button is disabled, and even a
// forced 保存 writes no row and shows no message.
TEST_F(RightsEditor, WithoutOperatorsSaveDoesNothingAndPasswordIsDisabled)
{
    addOperator("管理员", 1);
    edit([](TfrmUserLimit& f) {
        EXPECT_FALSE(f.bbPassword->isEnabled());
        f.bbAllSelect->trigger();
        // 保存 is enabled by hand because, with no operator shown, no change could enable it.
        f.bbSave->setEnabled(true);
        f.bbSave->trigger();
    });
    EXPECT_EQ(valueOn(set, "SELECT count(*) FROM UserLimit").toInt(), 0);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(RightsEditor, PasswordButtonSetsTheSelectedOperatorsPassword)
{
    addOperator("甲", 0);
    const int b = addOperator("乙", 0);
    on("TfrmChangePass", [](QDialog& d) {
        d.findChild<QLineEdit*>("edtNew1")->setText("pw");
        ui::clickButton(&d, "确 定");
    });
    edit([b](TfrmUserLimit& f) {
        // locate makes b the current record, and the password change applies to that record rather
        // than the first row.
        ASSERT_TRUE(f.DataSet->locate("ID", b));
        f.bbPassword->trigger();
    });
    // Exactly one operator has a non-empty password, and it is b.
    EXPECT_EQ(valueOn(set, "SELECT count(*) FROM Employe WHERE Password<>''").toInt(), 1);
    EXPECT_EQ(valueOn(set, "SELECT ID FROM Employe WHERE Password<>''").toInt(), b);
}

TEST_F(RightsEditor, RefusedWithoutTheRight)
{
    addOperator("甲", 0);
    // Hiding the menu item dxBarButton98 takes the right away, so ShowUserLimit shows only the
    // refusal message and opens no window.
    CurMenuState().setVisible(MainMenuIndexOf("dxBarButton98"), false);  // 权限设置, code 364
    ShowUserLimit();
    EXPECT_EQ(messageTexts(), QStringList{"对不起，你没有权限使用此功能！"});
    EXPECT_TRUE(shownWindows().isEmpty());
}
