// Commands of a window act on what is on the screen: a cell still being typed
// into, or a data-aware edit whose text was not taken, is committed before a
// toolbar button, push button, menu item or shortcut acts (a shortcut the cell
// editor would take for itself too); a refused value stops the command and
// keeps the cell open.
#include "memory_source.h"

#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/message_service.h"
#include "platform/ui/pending_edits.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A window with a grid over two goods, a toolbar button, a push button, a menu
// command and a shortcut; each command notes the name the data set holds.
struct CommandWindow {
    // Owns every widget of the test; the source is parented to it, so it is destroyed with the
    // window.
    QDialog window;
    DataGrid* grid;
    MemorySource* source;
    QToolBar* bar;
    QAction* save;
    QPushButton* ok;
    QMenu* menu;
    QAction* print;
    QAction* refresh;
    QAction* add;  // a key the open cell editor would take for itself (Copy)
    DbLineEdit* amount;
    QStringList seen;

    CommandWindow()
    {
        // Installed before any command can fire, because committing the pending edits depends on
        // this guard.
        installPendingEditsGuard();
        // Row 0 starts with its original name and a Total of 1.0, and note() reports these stored
        // values.
        source = new MemorySource({"ID", "Name", "Total"}, {{1, "甲", 1.0}, {2, "乙", 2.0}},
                                  {{"ID", FieldKind::Integer}, {"Total", FieldKind::Float}});
        source->setParent(&window);
        auto* layout = new QVBoxLayout(&window);
        bar = new QToolBar(&window);
        save = bar->addAction(QStringLiteral("保存"));
        grid = new DataGrid(&window);
        for (const char* field : {"ID", "Name", "Total"})
            grid->columns()->add(QString::fromLatin1(field))->setWidth(80);
        grid->setSource(source);
        amount = new DbLineEdit(&window);
        // Binds to Total of the current row; this is the second place where an uncommitted value
        // can wait.
        amount->bind(source, QStringLiteral("Total"));
        ok = new QPushButton(QStringLiteral("确定(&Y)"), &window);
        menu = new QMenu(&window);
        print = menu->addAction(QStringLiteral("打印"));
        refresh = new QAction(QStringLiteral("刷新"), &window);
        refresh->setShortcut(QKeySequence(Qt::Key_F5));
        window.addAction(refresh);
        add = new QAction(QStringLiteral("增加"), &window);
        add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
        window.addAction(add);
        layout->addWidget(bar);
        layout->addWidget(grid);
        layout->addWidget(amount);
        layout->addWidget(ok);
        for (QAction* action : {save, print, refresh, add})
            QObject::connect(action, &QAction::triggered, &window, [this, action] { note(action->text()); });
        QObject::connect(ok, &QPushButton::clicked, &window, [this] { note(ok->text()); });
        window.resize(400, 300);
        window.show();
        // The window must be active for key clicks and shortcuts to reach it, and the EXPECT fails
        // the test if it never becomes active.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void note(const QString& command)
    {
        // Reads stored(), not value(), so a command sees only posted data. An expected name of Ink
        // therefore proves that the typed text was both committed and posted before the command
        // ran.
        seen << command + QLatin1Char(':') + source->stored(0, "Name").toString() + QLatin1Char(':') +
                    source->stored(0, "Total").toString();
    }
    // Opens the name cell of the first row and types into it, without Enter.
    QLineEdit* typeName(const QString& text)
    {
        const QModelIndex at = grid->model()->index(0, 1);
        grid->setCurrentIndex(at);
        // edit() opens the editor as the index widget, and the typed text stays in the editor
        // until it is committed.
        grid->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
        EXPECT_NE(editor, nullptr);
        if (editor) {
            editor->setFocus();
            // Selecting everything first makes the typed text replace the old name instead of
            // being added to it.
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    }
};

struct Command {
    const char* name;
    std::function<void(CommandWindow&)> run;
};

const Command kCommands[] = {
    {"保存", [](CommandWindow& w) { QTest::mouseClick(w.bar->widgetForAction(w.save), Qt::LeftButton); }},
    {"确定(&Y)", [](CommandWindow& w) { QTest::mouseClick(w.ok, Qt::LeftButton); }},
    {"打印",
     [](CommandWindow& w) {
         // The menu is popped up and clicked at the centre of the print action, then closed in
         // case the click left it open.
         w.menu->popup(w.window.mapToGlobal(QPoint(10, 10)));
         QTest::mouseClick(w.menu, Qt::LeftButton, {}, w.menu->actionGeometry(w.print).center());
         w.menu->close();
     }},
    {"打印",  // chosen by the keyboard
     [](CommandWindow& w) {
         w.menu->popup(w.window.mapToGlobal(QPoint(10, 10)));
         w.menu->setActiveAction(w.print);
         QTest::keyClick(w.menu, Qt::Key_Return);
         w.menu->close();
     }},
    {"刷新", [](CommandWindow& w) { QTest::keyClick(w.grid->indexWidget(w.grid->currentIndex()), Qt::Key_F5); }},
    {"增加",
     [](CommandWindow& w) {
         QTest::keyClick(w.grid->indexWidget(w.grid->currentIndex()), Qt::Key_Insert, Qt::ControlModifier);
     }},
    {"确定(&Y)",  // its Alt key
     [](CommandWindow& w) {
         QTest::keyClick(w.grid->indexWidget(w.grid->currentIndex()), Qt::Key_Y, Qt::AltModifier);
         QTest::qWait(300);  // the button's click follows its animation
     }},
};

}  // namespace

TEST(PendingEdits, EveryKindOfCommandSeesTheCellStillBeingTyped)
{
    MessageDriver messages(MessageDriver::answer(msg::IdOk));
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        CommandWindow w;
        ASSERT_NE(w.typeName(QStringLiteral("Ink")), nullptr);
        command.run(w);
        // The expected text is the command, the typed name and the unchanged Total of 1. The name
        // was committed and posted before the command ran, and the Total was left alone.
        EXPECT_EQ(w.seen, QStringList{QString::fromUtf8(command.name) + QStringLiteral(":Ink:1")});
        // Once the command has run, no editor is left open on the current cell.
        EXPECT_EQ(w.grid->indexWidget(w.grid->currentIndex()), nullptr);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(PendingEdits, ARefusedCellStopsEveryKindOfCommandAndStaysOpen)
{
    MessageDriver messages(MessageDriver::answer(msg::IdOk));
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        messages.clear();
        CommandWindow w;
        // setFieldValue now throws "rejected" for Name, so committing the typed text fails.
        w.source->rejectField(QStringLiteral("Name"));
        QLineEdit* editor = w.typeName(QStringLiteral("Ink"));
        ASSERT_NE(editor, nullptr);
        command.run(w);
        EXPECT_TRUE(w.seen.isEmpty());
        ASSERT_EQ(messages.shown().size(), 1u);
        // The exception text reaches the user as a message with this caption, answered by the
        // driver.
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("rejected"));
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("提示"));
        // The same editor stays open with the typed text, and the stored name is unchanged.
        EXPECT_EQ(w.grid->indexWidget(w.grid->currentIndex()), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("Ink"));
        EXPECT_EQ(w.source->stored(0, "Name").toString(), QStringLiteral("甲"));
    }
}

TEST(PendingEdits, ADataAwareEditHandsOverItsTextOrStopsTheCommand)
{
    MessageDriver messages(MessageDriver::answer(msg::IdOk));
    struct Case {
        const char* typed;
        QStringList seen;
        const char* message;
    };
    // A valid number reaches the stored Total before Save runs. For "abc" a message is shown, Save
    // never runs and the edit keeps the typed text.
    const Case cases[] = {
        {"12.5", {"保存:甲:12.5"}, nullptr},
        {"abc", {}, "'abc' 不是有效的数值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        CommandWindow w;
        w.amount->setFocus();
        w.amount->selectAll();
        QTest::keyClicks(w.amount, QString::fromUtf8(c.typed));
        w.source->post();
        QTest::mouseClick(w.bar->widgetForAction(w.save), Qt::LeftButton);
        EXPECT_EQ(w.seen, c.seen);
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(w.amount->text(), QString::fromUtf8(c.typed));
        } else {
            EXPECT_TRUE(messages.shown().empty());
        }
    }
}
