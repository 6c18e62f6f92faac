// Services of the edit windows: the required-field check, locking editors,
// focus helpers and inserting into a memo.

#include "frame/base/edit_services.h"

#include "platform/ui/cell_editors.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog whose helpers create named labels and line edits as its children. The tests pass these
// object names to the services under test.
struct Window : QDialog {
    QLabel* label(const QString& name, const QString& text)
    {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    }
    QLineEdit* edit(const QString& name, const QString& text = {})
    {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    }
};

}  // namespace

TEST(CheckEditFields, RequiredFieldMessageIsTheLabelUpToItsColon)
{
    struct Case {
        QString caption;
        QString message;
    };
    // The third caption holds a full-width colon before an ASCII one. The cut is made at the ASCII
    // colon, so the full-width colon stays in the message.
    const Case cases[] = {
        {QStringLiteral("录单日期："), QStringLiteral("录单日期不能为空！")},
        {QStringLiteral("客户名称"), QStringLiteral("客户名称不能为空！")},         // no colon: whole caption
        {QStringLiteral("编号：a:b"), QStringLiteral("编号：a不能为空！")},         // the ASCII colon wins
    };
    for (const Case& c : cases) {
        Window w;
        w.label(QStringLiteral("lblDate"), c.caption);
        auto* edit = new ui::ButtonEdit(&w);  // a button editor is a text editor too
        edit->setObjectName(QStringLiteral("edtDate"));
        // Two spaces count as empty, so the text is trimmed before the check.
        edit->setText(QStringLiteral("  "));
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        // Mode 1 with an empty required field returns false and shows exactly one message,
        // captioned 提示.
        EXPECT_FALSE(CheckEditFields(1, &w, {QStringLiteral("lblDate")}, {QStringLiteral("edtDate")}));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("提示"));
    }
}

TEST(CheckEditFields, ModesAndPairsThatDoNotCount)
{
    Window w;
    w.label(QStringLiteral("lbl1"), QStringLiteral("名称："));
    w.edit(QStringLiteral("edt1"), QStringLiteral("甲"));
    w.label(QStringLiteral("lbl2"), QStringLiteral("备注："));
    QLineEdit* hidden = w.edit(QStringLiteral("edt2"));
    hidden->hide();
    auto* date = new QDateEdit(&w);
    date->setObjectName(QStringLiteral("edt3"));
    w.label(QStringLiteral("lbl3"), QStringLiteral("日期："));

    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    // A hidden editor, a missing label and blank names are not checked.
    EXPECT_TRUE(CheckEditFields(1, &w, {QStringLiteral("lbl1"), QStringLiteral("lbl2"), QStringLiteral("lblX"), QString()},
                                {QStringLiteral("edt1"), QStringLiteral("edt2"), QStringLiteral("edt1"), QStringLiteral("edt1")}));
    // With no pairs, mode 1 has nothing to refuse and returns true.
    EXPECT_TRUE(CheckEditFields(1, &w, {}, {}));
    // Mode 0 asks whether every field is empty: a filled one answers false, silently.
    EXPECT_FALSE(CheckEditFields(0, &w, {QStringLiteral("lbl3"), QStringLiteral("lbl1")},
                                 {QStringLiteral("edt3"), QStringLiteral("edt1")}));
    // Clearing edt1 makes it empty for the mode-0 checks that follow.
    w.findChild<QLineEdit*>(QStringLiteral("edt1"))->clear();
    EXPECT_FALSE(CheckEditFields(0, &w, {QStringLiteral("lbl3")}, {QStringLiteral("edt3")}));  // a date editor shows its date
    EXPECT_TRUE(CheckEditFields(0, &w, {QStringLiteral("lbl1")}, {QStringLiteral("edt1")}));
    // Mode -1 with an empty edt1 also returns true and shows no message.
    EXPECT_TRUE(CheckEditFields(-1, &w, {QStringLiteral("lbl1")}, {QStringLiteral("edt1")}));
    // No call in this test showed a message. Mode 0 answers silently, and the mode-1 call found
    // only a filled editor, a hidden one and pairs it skips.
    EXPECT_TRUE(messages.shown().empty());
}

TEST(EditServices, ReadOnlyFocusAndMemoInsertion)
{
    Window w;
    auto* layout = new QVBoxLayout(&w);
    auto* panel = new QWidget(&w);
    layout->addWidget(panel);
    auto* panelLayout = new QVBoxLayout(panel);
    QLineEdit* outside = w.edit(QStringLiteral("edtOutside"));
    layout->insertWidget(0, outside);
    auto* first = new QLineEdit(panel);
    first->setObjectName(QStringLiteral("edtFirst"));
    auto* second = new QDateEdit(panel);
    second->setObjectName(QStringLiteral("edtSecond"));
    panelLayout->addWidget(second);
    panelLayout->addWidget(first);
    // The tab order puts edtFirst before edtSecond, while the layout puts edtSecond above it. That
    // difference lets the focus check below tell which order `FocusFirstControl` uses.
    QWidget::setTabOrder(first, second);
    w.show();
    // The window is shown and made active so that focus can really move; `GetFocusedControl` reads
    // it below.
    QApplication::setActiveWindow(&w);

    auto* button = new ui::ButtonEdit(panel);
    panelLayout->addWidget(button);
    button->show();
    // Returns true and sets read-only on line edits, date editors and the button editor's inner
    // line edit, all of them inside a nested panel.
    EXPECT_TRUE(SetEditsReadOnly(&w, true));
    EXPECT_TRUE(first->isReadOnly());
    EXPECT_TRUE(second->isReadOnly());
    EXPECT_TRUE(button->lineEdit()->isReadOnly());
    SetEditsReadOnly(&w, false);
    EXPECT_FALSE(first->isReadOnly());

    QString name = QStringLiteral("unchanged");
    // edtFirst is chosen although it sits below edtSecond, so the tab order decides. `name`
    // receives the focused control's object name.
    FocusFirstControl(&w, panel, name);
    EXPECT_EQ(name, QStringLiteral("edtFirst"));
    EXPECT_EQ(GetFocusedControl(&w), first);
    QWidget empty;
    name = QStringLiteral("unchanged");
    // A widget with no editors focuses nothing and leaves `name` as it was.
    FocusFirstControl(&w, &empty, name);
    EXPECT_EQ(name, QStringLiteral("unchanged"));

    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("商品名称"));
    QTextCursor cursor = memo.textCursor();
    // The position counts characters, so 2 lies between 商品 and 名称.
    cursor.setPosition(2);  // after two Chinese characters
    memo.setTextCursor(cursor);
    EXPECT_TRUE(InsertMemoText(&memo, QStringLiteral("+单价")));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("商品+单价名称"));
    // The text is inserted at the cursor, and the cursor ends after it: 2 plus the 3 characters of
    // "+单价" gives 5.
    EXPECT_EQ(memo.textCursor().position(), 5);
}
