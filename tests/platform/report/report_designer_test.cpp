/*
 * Tests the report designer on a one-band template. Each edit made through its methods or keys
 * must be one command on its undo stack. Saving must leave the edited template both in the
 * caller's object and in the file. Band names must be drawn beside the views in the scene. The
 * designer takes a template, a save path that may be empty, a table whose columns feed
 * insertField, and a title.
 */
#include "platform/report/core/report_file.h"
#include "platform/report/report_designer.h"
#include "platform/ui/modal_runner.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace report;

namespace {

ReportTemplate smallTemplate()
{
    ReportTemplate tpl;
    ReportPage& page = tpl.addPage();
    ReportBand band;
    band.kind = BandKind::ReportTitle;
    band.name = QStringLiteral("BandReportTitle");
    band.top = 20;
    band.height = 60;
    page.bands << band;
    ReportView memo;
    memo.name = QStringLiteral("Memo1");
    memo.geometry = {20, 20, 100, 20};
    memo.lines = {QStringLiteral("标题")};
    page.views << memo;
    return tpl;
}

}  // namespace

TEST(ReportDesigner, EveryEditIsOneUndoableCommand)
{
    ReportTemplate tpl = smallTemplate();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.Rep"));
    TableData data({QStringLiteral("Name")});
    {
        // The designer works on tpl, and after the save at the end of this block tpl holds the
        // result.
        ReportDesigner d(tpl, path, &data, QStringLiteral("测试"));
        d.selectView(QStringLiteral("Memo1"));
        // Worked through: the move takes Memo1 from (20, 20) to (23, 24), the resize turns 100 by
        // 20 into 50 by 25, and insertField appends [Name] to the new text.
        d.moveSelected(3, 4);
        d.resizeSelected(-50, 5);
        d.setSelectedText(QStringLiteral("新标题"));
        d.insertField(QStringLiteral("Name"));
        d.addMemo();
        EXPECT_EQ(d.selectedName(), QStringLiteral("Memo2"));
        // The new memo goes at Memo1's left, just below it: the top 24 plus the height 25 gives
        // 49.
        EXPECT_EQ(d.page().view(QStringLiteral("Memo2"))->geometry.topLeft(), QPoint(23, 49));
        // Five commands for the five edits; selectView adds none.
        EXPECT_EQ(d.undoStack()->count(), 5);
        d.undoStack()->undo();
        EXPECT_FALSE(d.page().view(QStringLiteral("Memo2")));
        // Undoing the field insertion gives back the text before it. The redo after it puts [Name]
        // back, so the saved text ends in it.
        d.undoStack()->undo();
        EXPECT_EQ(d.page().view(QStringLiteral("Memo1"))->text(), QStringLiteral("新标题"));
        d.undoStack()->redo();
        // Deleting and undoing brings the view back as it was.
        d.selectView(QStringLiteral("Memo1"));
        d.deleteSelected();
        EXPECT_FALSE(d.page().view(QStringLiteral("Memo1")));
        d.undoStack()->undo();
        EXPECT_TRUE(d.page().view(QStringLiteral("Memo1")));
        // From the keyboard: arrows move, Shift+arrows resize, Delete deletes.
        for (auto [key, modifiers] : {std::pair{Qt::Key_Right, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::ShiftModifier}}) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(d.view(), &press);
        }
        // Right moves the memo one to the right, 23 to 24, and Shift+Down adds one to its height,
        // 25 to 26.
        EXPECT_EQ(d.page().view(QStringLiteral("Memo1"))->geometry, QRect(24, 24, 50, 26));
        d.undoStack()->undo();
        // Both key edits are undone, so the saved geometry is the one from the method calls: (23,
        // 24) at 50 by 25.
        d.undoStack()->undo();
        ASSERT_TRUE(d.save());
    }
    const ReportView* memo = tpl.pages[0].view(QStringLiteral("Memo1"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->geometry, QRect(23, 24, 50, 25));
    EXPECT_EQ(memo->text(), QStringLiteral("新标题[Name]"));
    ReportTemplate saved;
    ASSERT_TRUE(loadTemplate(path, saved));
    // The file on disk must hold exactly what the caller's template holds.
    EXPECT_EQ(templateToXml(saved), templateToXml(tpl));
}

TEST(ReportDesigner, BandNamesStandBesideTheViewsNotOnThem)
{
    ReportTemplate tpl = smallTemplate();
    ReportView memo;  // a view at the very left of the band, where a name would stand
    memo.name = QStringLiteral("Memo2");
    memo.geometry = {0, 20, 60, 20};
    memo.lines = {QStringLiteral("左")};
    tpl.pages.front().views << memo;
    TableData data({QStringLiteral("Name")});
    ReportDesigner d(tpl, QString(), &data, QStringLiteral("测试"));
    QList<QGraphicsSimpleTextItem*> names;
    QList<QRectF> views;
    // Only top-level items count. Text items are taken as band names, and other items at z 0 or
    // above as the two memo views.
    for (QGraphicsItem* item : d.view()->scene()->items()) {
        if (item->parentItem())
            continue;
        if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            names << text;
        else if (item->zValue() >= 0)
            views << item->sceneBoundingRect();
    }
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0]->text(), QStringLiteral("BandReportTitle"));
    ASSERT_EQ(views.size(), 2);
    for (const QRectF& view : views)
        EXPECT_FALSE(names[0]->sceneBoundingRect().intersects(view));
    // The name is level with its band and inside the scene that the view scrolls over.
    EXPECT_EQ(names[0]->scenePos().y(), 20);
    // The name sits at the band's top, 20, and lies within the scene rectangle, so scrolling can
    // reach it.
    EXPECT_TRUE(d.view()->sceneRect().contains(names[0]->sceneBoundingRect()));
}
