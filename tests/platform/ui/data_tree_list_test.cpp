#include "memory_source.h"
#include "platform/ui/data_tree_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// ID, TreeParent, Name
MemorySource* treeRows(QObject* owner)
{
    auto* s = new MemorySource({"ID", "TreeParent", "Name", "Total"},
                               {
                                   {1, -1, "五金", 0.0},        // root value: top
                                   {2, 1, "螺丝", 1.5},
                                   {3, 2, "大螺丝", 2.0},
                                   {4, 0, "电器", 0.0},         // 0: top
                                   {5, QVariant(), "杂项", 0.0}, // null: top
                                   {6, 99, "孤儿", 1.0},        // missing parent: top
                                   {7, 7, "自指", 1.0},         // own parent: top
                                   {8, 9, "环甲", 1.0},         // 8 -> 9 -> 8: a loop
                                   {9, 8, "环乙", 1.0},
                                   {10, 1, "钉子", 3.0},
                                   {11, "4", "灯泡", 4.0},      // parent as text
                               },
                               {{"ID", FieldKind::Integer}, {"TreeParent", FieldKind::Integer}, {"Total", FieldKind::Money}});
    s->setParent(owner);
    return s;
}

// A{B{C{D}, E{F}}, G}, H: rows 0..7.
MemorySource* branchRows(QObject* owner)
{
    auto* s = new MemorySource({"ID", "TreeParent", "Name"}, {{1, -1, "A"},
                                                             {2, 1, "B"},
                                                             {3, 2, "C"},
                                                             {4, 3, "D"},
                                                             {5, 2, "E"},
                                                             {6, 5, "F"},
                                                             {7, 1, "G"},
                                                             {8, -1, "H"}});
    s->setParent(owner);
    return s;
}

// The data-set rows of the nodes shown, in display order.
QList<int> shownRows(const DataTreeModel* m)
{
    QList<int> rows;
    for (int i = 0; i < m->rowCount(); ++i) rows << m->rowOf(m->index(i, 1));
    return rows;
}

// The first and last model row of each block a model inserts or removes.
struct Blocks {
    QList<QPair<int, int>> inserted, removed;
    explicit Blocks(QAbstractItemModel* m)
    {
        QObject::connect(m, &QAbstractItemModel::rowsInserted, m,
                         [this](const QModelIndex&, int first, int last) { inserted.append({first, last}); });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, m,
                         [this](const QModelIndex&, int first, int last) { removed.append({first, last}); });
    }
};

void press(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

void mouse(QWidget* w, QEvent::Type type, const QPoint& at)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, const QPoint& at)
{
    mouse(w, QEvent::MouseButtonPress, at);
    mouse(w, QEvent::MouseButtonRelease, at);
}

void doubleClick(QWidget* w, const QPoint& at)
{
    click(w, at);
    mouse(w, QEvent::MouseButtonDblClick, at);
    mouse(w, QEvent::MouseButtonRelease, at);
}

struct TreeFixture {
    QWidget window;
    DataTreeList* tree;
    MemorySource* source;
    explicit TreeFixture(MemorySource* (*rows)(QObject*) = treeRows)
    {
        window.resize(500, 400);
        tree = new DataTreeList(&window);
        tree->setObjectName("treeMain");
        tree->setGeometry(0, 0, 500, 400);
        source = rows(&window);
        for (const char* f : {"ID", "Name", "Total"}) tree->columns()->add(f)->setCaption(f);
        tree->columns()->at(0)->setVisible(false);
        tree->setSource(source);
        window.show();
    }
    DataTreeModel* model() const { return tree->treeModel(); }
    QList<int> children(int row) const { return tree->treeModel()->childRows(row); }
};

}  // namespace

TEST(DataTreeList, ParentingRules)
{
    TreeFixture f;
    DataTreeModel* m = f.tree->treeModel();
    // Rows are data-set rows (ID - 1).
    EXPECT_EQ(f.children(-1), (QList<int>{0, 3, 4, 5, 6, 7}));
    EXPECT_EQ(f.children(0), (QList<int>{1, 9}));
    EXPECT_EQ(f.children(1), (QList<int>{2}));
    EXPECT_EQ(f.children(3), (QList<int>{10}));
    // The loop is broken at its first row, which goes to the top with the other under it.
    EXPECT_EQ(f.children(7), (QList<int>{8}));
    EXPECT_EQ(m->rowCount(), 6);  // the top-level nodes shown, all collapsed
    EXPECT_EQ(f.tree->cellText(f.children(0).at(1), 1), "钉子");
    EXPECT_EQ(m->parentRow(2), 1);

    // A changed parent moves the node.
    f.source->setValueDirect(9, "TreeParent", 4);
    EXPECT_EQ(f.children(0), (QList<int>{1}));
    EXPECT_EQ(f.children(3), (QList<int>{9, 10}));

    // Other key fields and root value.
    f.tree->setKeyFields("ID", "TreeParent", 0);
    EXPECT_EQ(m->parentRow(0), -1);
}

TEST(DataTreeList, CurrentNodeFollowsTheDataSetAndNodeImagesFollowExpansion)
{
    TreeFixture f;
    QPixmap red(8, 8), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QIcon normal(red), open(blue);
    f.tree->setNodeImages(normal, open);
    DataTreeModel* m = f.tree->treeModel();
    auto imageColor = [&](int row) {
        QIcon icon = m->indexOfRow(row, 1).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(8, 8).toImage().pixelColor(4, 4);
    };
    EXPECT_EQ(imageColor(0), QColor(Qt::red));

    // The data set moves to a nested row: its ancestors open and the node is current.
    f.source->setCurrentRow(2);
    EXPECT_EQ(f.tree->focusedRow(), 2);
    EXPECT_TRUE(f.tree->isRowExpanded(0));
    EXPECT_TRUE(f.tree->isRowExpanded(1));
    EXPECT_EQ(f.tree->focusedColumn()->fieldName(), "Name");  // the tree column, "ID" being hidden
    EXPECT_EQ(imageColor(0), QColor(Qt::blue));
    EXPECT_EQ(imageColor(2), QColor(Qt::red));  // a leaf
    f.tree->setRowExpanded(0, false);
    EXPECT_EQ(imageColor(0), QColor(Qt::red));

    f.tree->setCurrentIndex(m->indexOfRow(3, 1));
    EXPECT_EQ(f.source->currentRow(), 3);

    // Edits go through the data set; the footer sums all rows.
    EXPECT_TRUE(m->setData(m->indexOfRow(3, 1), "家电", Qt::EditRole));
    EXPECT_EQ(f.source->stored(3, "Name").toString(), "家电");
    GridColumn* total = f.tree->columns()->byField("Total");
    total->setSummaryType(SummaryType::Sum);
    total->setSummaryFormat("0.00");
    f.tree->setFooterVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(f.tree->footer()->cellText(2), "14.50");
    EXPECT_EQ(f.tree->footer()->geometry().top(), f.tree->viewport()->geometry().bottom() + 1);
}

TEST(DataTreeList, DeepChainsAndLoopsShowEveryRow)
{
    // A 20,000-deep chain (stored deepest first), a loop and a row that leads into it.
    constexpr int depth = 20000;
    QList<QVariantList> rows;
    for (int id = depth; id >= 1; --id) rows.append({id, id - 1, QString("节点%1").arg(id)});
    rows.append({depth + 1, depth + 3, "入环"});
    rows.append({depth + 2, depth + 3, "环甲"});
    rows.append({depth + 3, depth + 2, "环乙"});
    QWidget window;
    auto* tree = new DataTreeList(&window);
    tree->resize(300, 200);
    MemorySource source({"ID", "TreeParent", "Name"}, rows);
    for (const char* f : {"ID", "Name"}) tree->columns()->add(f)->setCaption(f);
    tree->setSource(&source);
    DataTreeModel* m = tree->treeModel();

    // Every row is reached once from the top.
    int reached = 0;
    QList<int> pending = m->childRows(-1);
    while (!pending.isEmpty()) {
        const int r = pending.takeLast();
        ++reached;
        pending += m->childRows(r);
    }
    EXPECT_EQ(reached, rows.size());
    tree->expandAll();
    EXPECT_EQ(m->rowCount(), rows.size());
    EXPECT_EQ(m->parentRow(0), 1);               // the deepest node under its parent
    EXPECT_EQ(m->parentRow(depth - 1), -1);      // ID 1 under the root value 0
    EXPECT_EQ(m->parentRow(depth + 1), -1);      // the loop broken at its first row
    EXPECT_EQ(m->parentRow(depth + 2), depth + 1);
    EXPECT_EQ(m->parentRow(depth), depth + 2);   // the row leading into the loop stays under it

    // Making the deepest node current opens its path.
    source.setCurrentRow(0);
    EXPECT_TRUE(tree->isRowExpanded(1));
    EXPECT_TRUE(tree->isRowExpanded(depth - 1));
    EXPECT_EQ(tree->focusedRow(), 0);

    // An edit that moves no node repaints it; one that changes a parent moves it.
    source.setValueDirect(5, "Name", "改名");
    EXPECT_EQ(tree->cellText(5, 1), "改名");
    source.setValueDirect(0, "TreeParent", depth + 2);
    EXPECT_EQ(m->parentRow(0), depth + 1);
}

TEST(DataTreeList, ExpandingAndCollapsingMoveOneBlockOfRows)
{
    TreeFixture f(branchRows);
    DataTreeModel* m = f.model();
    Blocks blocks(m);
    EXPECT_EQ(shownRows(m), (QList<int>{0, 7}));

    // A node inside a collapsed one keeps its flag and shows nothing yet.
    f.tree->setRowExpanded(4, true);
    EXPECT_TRUE(f.tree->isRowExpanded(4));
    EXPECT_TRUE(blocks.inserted.isEmpty());

    f.tree->setRowExpanded(0, true);
    f.tree->setRowExpanded(1, true);  // B's rows come with E's child: one block
    EXPECT_EQ(shownRows(m), (QList<int>{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(blocks.inserted, (QList<QPair<int, int>>{{1, 2}, {2, 4}}));

    f.tree->setRowExpanded(1, false);
    EXPECT_EQ(shownRows(m), (QList<int>{0, 1, 6, 7}));
    f.tree->setRowExpanded(0, false);
    EXPECT_EQ(shownRows(m), (QList<int>{0, 7}));
    EXPECT_EQ(blocks.removed, (QList<QPair<int, int>>{{2, 4}, {1, 2}}));
    EXPECT_TRUE(f.tree->isRowExpanded(4));

    // Collapsing a node over the current one makes the node current, in the data set too.
    f.tree->expandAll();
    EXPECT_EQ(m->rowCount(), 8);
    f.source->setCurrentRow(5);
    f.tree->setRowExpanded(1, false);
    EXPECT_EQ(f.tree->focusedRow(), 1);
    EXPECT_EQ(f.source->currentRow(), 1);
    f.tree->collapseAll();
    EXPECT_EQ(shownRows(m), (QList<int>{0, 7}));
    EXPECT_EQ(f.source->currentRow(), 0);

    // A rebuild keeps nodes expanded by their keys, wherever their rows moved.
    for (int row : {0, 1, 4}) f.tree->setRowExpanded(row, true);
    f.source->removeRow(3);  // D: E and F move up a row
    EXPECT_TRUE(f.tree->isRowExpanded(3));
    EXPECT_FALSE(f.tree->isRowExpanded(4));
    EXPECT_EQ(shownRows(m), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(DataTreeList, CurrentRowOpensItsPathAsOneBlock)
{
    TreeFixture f(branchRows);
    DataTreeModel* m = f.model();
    f.tree->setRowExpanded(4, true);  // E, under the path's collapsed nodes
    Blocks blocks(m);
    f.source->setCurrentRow(3);  // D under A, B and C
    EXPECT_EQ(blocks.inserted, (QList<QPair<int, int>>{{1, 6}}));
    EXPECT_EQ(shownRows(m), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(f.tree->focusedRow(), 3);
    for (int row : {0, 1, 2}) EXPECT_TRUE(f.tree->isRowExpanded(row)) << row;

    // A data set that will not leave its row keeps the node over it open.
    struct Stuck : MemorySource {
        using MemorySource::MemorySource;
        void setCurrentRow(int) override {}
    };
    Stuck stuck({"ID", "TreeParent", "Name"}, {{1, -1, "A"}, {2, 1, "B"}});
    f.tree->setSource(&stuck);
    f.tree->expandAll();
    f.tree->setCurrentIndex(m->indexOfRow(1, 1));
    EXPECT_EQ(f.tree->focusedRow(), 0);  // the view went back to the data set's row
    stuck.MemorySource::setCurrentRow(1);
    f.tree->setRowExpanded(0, false);
    EXPECT_TRUE(f.tree->isRowExpanded(0));
    EXPECT_EQ(f.tree->focusedRow(), 1);
    f.tree->setSource(f.source);
}

TEST(DataTreeList, KeysAndClicksOpenAndCloseNodes)
{
    TreeFixture f(branchRows);
    DataTreeModel* m = f.model();
    f.tree->setReadOnly(true);
    f.tree->setFocus();
    struct Step {
        int key;
        const char* text;
        int focused;
        QList<int> shown;
    };
    const Step steps[] = {
        {Qt::Key_Right, "", 0, {0, 1, 6, 7}},                  // opens A
        {Qt::Key_Right, "", 1, {0, 1, 6, 7}},                  // to its first child
        {Qt::Key_Plus, "+", 1, {0, 1, 2, 4, 6, 7}},            // opens B
        {Qt::Key_Minus, "-", 1, {0, 1, 6, 7}},                 // closes B
        {Qt::Key_Left, "", 0, {0, 1, 6, 7}},                   // to the parent
        {Qt::Key_Left, "", 0, {0, 7}},                         // closes A
        {Qt::Key_Asterisk, "*", 0, {0, 1, 2, 3, 4, 5, 6, 7}},  // opens the whole branch
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(&s - steps));
        press(f.tree, s.key, QString::fromLatin1(s.text));
        EXPECT_EQ(f.tree->focusedRow(), s.focused);
        EXPECT_EQ(shownRows(m), s.shown);
    }
    EXPECT_EQ(f.source->currentRow(), 0);

    // A click on the indicator toggles the node and leaves the current row;
    // a double click on a node does too.
    const QRect b = f.tree->visualRect(m->indexOfRow(1, 1));
    const QPoint indicator(b.left() + f.tree->indentation() * 3 / 2, b.center().y());
    click(f.tree->viewport(), indicator);
    EXPECT_FALSE(f.tree->isRowExpanded(1));
    EXPECT_EQ(shownRows(m), (QList<int>{0, 1, 6, 7}));
    EXPECT_EQ(f.tree->focusedRow(), 0);
    click(f.tree->viewport(), indicator);
    EXPECT_TRUE(f.tree->isRowExpanded(1));
    const QPoint text(b.left() + f.tree->indentation() * 3, b.center().y());
    doubleClick(f.tree->viewport(), text);
    EXPECT_FALSE(f.tree->isRowExpanded(1));
    EXPECT_EQ(f.tree->focusedRow(), 1);
}
