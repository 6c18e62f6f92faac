// Leaving a cell editor with Enter or Tab in any grid or tree list: a value the
// data set refuses is told and its cell stays open with what was typed; a date
// cell left without a date typed keeps its emptiness. Ctrl+Enter in a button
// cell presses its button.
#include "memory_source.h"

#include "platform/ui/cell_editors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace ui;

namespace {

// A window with one view over two rows (ID, Name, Total, Day); its first
// visible column is the name, then the amount and the day.
template <typename View>
struct ViewWindow {
    QWidget window;
    View* view;
    MemorySource* source;

    ViewWindow()
    {
        source = new MemorySource({"ID", "TreeParent", "Name", "Total", "Day"},
                                  {{1, -1, "甲", 1.0, QVariant()}, {2, -1, "乙", 2.0, "2024-03-01"}},
                                  {{"ID", FieldKind::Integer}, {"Total", FieldKind::Money}, {"Day", FieldKind::Date}});
        source->setParent(&window);
        view = new View(&window);
        for (const char* field : {"ID", "Name", "Total", "Day"})
            view->columns()->add(QString::fromLatin1(field))->setWidth(90);
        view->columns()->at(0)->setVisible(false);
        view->columns()->byField("Total")->setEditorKind(EditorKind::Money);
        view->columns()->byField("Day")->setEditorKind(EditorKind::Date);
        view->setSource(source);
        (new QVBoxLayout(&window))->addWidget(view);
        window.resize(420, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QModelIndex cell(int row, const char* field) const
    {
        return view->model()->index(row, view->columns()->byField(QLatin1String(field))->index());
    }
    QWidget* open(int row, const char* field)
    {
        const QModelIndex at = cell(row, field);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QWidget* editor = view->indexWidget(at);
        if (editor)
            editor->setFocus();
        return editor;
    }
};

// A key on the focused widget as a user presses it, then the queued work
// (a message box closed meanwhile gives the window back its activation).
void key(QWidget& window, int code)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(code));
    QApplication::processEvents();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

template <typename View>
void refusedValueStaysOpen()
{
    struct Case {
        const char* name;
        int key;
        bool realBox;  // a message box on the screen takes the focus meanwhile
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, false},
        {"Tab", Qt::Key_Tab, false},
        {"Enter, a real box", Qt::Key_Return, true},
        {"Tab, a real box", Qt::Key_Tab, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWindow<View> w;
        QStringList told;
        std::unique_ptr<MessageDriver> messages;
        ModalDriver boxes([&](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(box));  // as the user sees it
                told << box->text();
                box->buttons().first()->click();
            }
        });
        if (!c.realBox)
            messages = std::make_unique<MessageDriver>([&](const ShownMessage& m) {
                told << m.text;
                return msg::IdOk;
            });
        auto* editor = qobject_cast<QLineEdit*>(w.open(0, "Total"));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("."));
        key(w.window, c.key);
        EXPECT_EQ(told, QStringList{QStringLiteral("'.' 不是有效的数值")});
        ASSERT_EQ(w.view->indexWidget(w.cell(0, "Total")), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("."));
        EXPECT_EQ(QApplication::focusWidget(), editor) << QApplication::focusWidget()->metaObject()->className();
        EXPECT_EQ(w.source->stored(0, "Total").toDouble(), 1.0);
        // corrected, the key takes it and leaves the cell
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7.5"));
        key(w.window, c.key);
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(w.source->stored(0, "Total").toDouble(), 7.5);
        EXPECT_EQ(w.view->indexWidget(w.cell(0, "Total")), nullptr);
    }
}

// Ctrl+Enter in a button cell presses the button once, whether or not Enter
// clicks it too, and the cell stays open: it then shows what the handler wrote
// into the row, even the value that was there before the typing, and keeps
// the typing when the handler wrote nothing.
template <typename View>
void ctrlEnterPressesTheCellButton()
{
    struct Case {
        const char* name;
        bool enterClicks;
        QVariant written;
        const char* shown;
    };
    const Case cases[] = {
        {"a new value", false, "丙", "丙"},
        {"the value before the typing", false, "甲", "甲"},
        {"nothing written", false, QVariant(), "typed"},
        {"Enter clicks too", true, "丙", "丙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWindow<View> w;
        GridColumn* name = w.view->columns()->byField("Name");
        name->setEditorKind(EditorKind::Button);
        name->setEnterClicksButton(c.enterClicks);
        QList<int> pressed;
        QObject::connect(name, &GridColumn::buttonClicked, &w.window, [&](int row) {
            pressed << row;
            if (c.written.isValid())
                w.source->setFieldValue("Name", c.written);
        });
        auto* editor = qobject_cast<ButtonEdit*>(w.open(0, "Name"));  // 甲
        ASSERT_NE(editor, nullptr);
        editor->lineEdit()->selectAll();
        QTest::keyClicks(editor->lineEdit(), "typed");
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(pressed, QList<int>{0});
        ASSERT_EQ(w.view->indexWidget(w.cell(0, "Name")), editor);
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.shown));
    }
}

}  // namespace

TEST(CellKeys, ARefusedValueIsToldAndItsGridCellStaysOpen) { refusedValueStaysOpen<DataGrid>(); }

TEST(CellKeys, ARefusedValueIsToldAndItsTreeCellStaysOpen) { refusedValueStaysOpen<DataTreeList>(); }

TEST(CellKeys, ADateCellLeftWithoutADateStaysEmpty)
{
    MessageDriver messages(MessageDriver::answer(msg::IdOk));
    struct Case {
        const char* name;
        int row;
        std::function<void(QDateEdit&)> typing;
        QVariant stored;
    };
    const QDate today = QDate::currentDate();
    const Case cases[] = {
        {"opened and left", 0, [](QDateEdit&) {}, QVariant()},
        {"today typed over today", 0, [&](QDateEdit& e) { QTest::keyClicks(&e, today.toString("yyyy")); }, today},
        {"a day later by the arrow", 0, [](QDateEdit& e) { QTest::keyClick(&e, Qt::Key_Up); }, today.addDays(1)},
        {"a stored date opened and left", 1, [](QDateEdit&) {}, QDate(2024, 3, 1)},
    };
    for (const Case& c : cases) {
        for (int code : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(c.name) + (code == Qt::Key_Tab ? ", Tab" : ", Enter"));
            ViewWindow<DataGrid> w;
            auto* editor = qobject_cast<QDateEdit*>(w.open(c.row, "Day"));
            ASSERT_NE(editor, nullptr);
            editor->setCurrentSection(QDateTimeEdit::DaySection);
            if (c.name == std::string("today typed over today"))
                editor->setCurrentSection(QDateTimeEdit::YearSection);
            c.typing(*editor);
            key(w.window, code);
            EXPECT_EQ(w.view->indexWidget(w.cell(c.row, "Day")), nullptr);
            const QVariant stored = w.source->stored(c.row, "Day");
            if (c.stored.isValid())
                EXPECT_EQ(stored.toDate(), c.stored.toDate());
            else
                EXPECT_TRUE(stored.isNull() || !stored.isValid()) << stored.toString().toStdString();
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(CellKeys, CtrlEnterPressesTheButtonOfAGridCell) { ctrlEnterPressesTheCellButton<DataGrid>(); }

TEST(CellKeys, CtrlEnterPressesTheButtonOfATreeCell) { ctrlEnterPressesTheCellButton<DataTreeList>(); }
