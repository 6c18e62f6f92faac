// The row editor over an editable report grid.

#include "frame/base/grid_row_edit.h"
#include "frame/base/grid_services.h"

#include "platform/ui/data_grid.h"
#include "platform/ui/memory_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A grid over one row: ID, then fields F1..Fn (F1 a text, the others numbers).
struct RowGrid {
    // The window owns the grid and, through setParent, the source, so both are destroyed together
    // with the RowGrid.
    QWidget window;
    // A default member initializer runs before the constructor body, so the grid already exists
    // when setSource is called.
    ui::DataGrid* grid = new ui::DataGrid(&window);
    MemorySource* source;
    // One row: ID 1, F1 the text "原文", and each later Fi equal to i * 1.5 (F2 is 3, F7 is 10.5);
    // F2 onward are marked Float and ID Integer, while F1 keeps the source's default kind.
    explicit RowGrid(int fields)
    {
        QStringList names{QStringLiteral("ID")};
        QVariantList row{1};
        QHash<QString, ui::FieldKind> kinds{{QStringLiteral("ID"), ui::FieldKind::Integer}};
        for (int i = 1; i <= fields; ++i) {
            names << QStringLiteral("F%1").arg(i);
            row << (i == 1 ? QVariant(QStringLiteral("原文")) : QVariant(i * 1.5));
            if (i > 1)
                kinds.insert(names.last(), ui::FieldKind::Float);
        }
        source = new MemorySource(names, {row}, kinds);
        source->setParent(&window);
        grid->setSource(source);
        QStringList captions{QStringLiteral("ID")};
        for (int i = 1; i <= fields; ++i)
            captions << QStringLiteral("列%1").arg(i);
        // Captions 列1..列n belong to F1..Fn; every field but ID is opened for editing and ID is
        // then hidden, so the editor sees exactly n visible editable columns.
        SetGridColumns(grid, names.join(QLatin1Char(',')), captions.join(QLatin1Char(',')));
        SetEditColumns(grid, names.mid(1).join(QLatin1Char(',')));
        grid->columns()->at(0)->setVisible(false);
    }
};

}  // namespace

// Six editable fields give the labelled form (Panel1) rather than the list (MainGrid). The first
// OK is refused because of "-", the second succeeds, so the handler reaches ++attempts once.
TEST(GridRowEdit, FormLayoutUpToSixFieldsWritesCheckedValues)
{
    RowGrid g(6);
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    int attempts = 0;
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmGridRowEdit&>(dialog);
        EXPECT_FALSE(form.Panel1->isHidden());
        EXPECT_TRUE(form.MainGrid->isHidden());
        EXPECT_EQ(form.lbl[0]->text(), QStringLiteral("列1"));
        EXPECT_EQ(form.edt[0]->text(), QStringLiteral("原文"));
        EXPECT_EQ(form.edt[1]->text(), QStringLiteral("3"));
        EXPECT_EQ(form.edtType[1]->text(), QStringLiteral("Int"));
        // Each editor carries its column caption as the accessible name.
        EXPECT_EQ(form.edt[0]->accessibleName(), QStringLiteral("列1"));
        form.edt[0]->setText(QStringLiteral(" 新文 "));
        form.edt[1]->setText(QStringLiteral("abc"));  // no digits: 0
        form.edt[2]->setText(QStringLiteral("-"));    // rejected: nothing is written
        ui::clickButton(&form, QStringLiteral("确 定"));
        ++attempts;
        // After the refused OK the dialog stays open and F1 still holds its old text, so one bad
        // field keeps every field unwritten.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(g.source->value(0, QStringLiteral("F1")).toString(), QStringLiteral("原文"));
        form.edt[2]->setText(QStringLiteral("12.5元"));
        // Trailing non-digit text is dropped, so "12.5元" is stored as 12.5.
        ui::clickButton(&form, QStringLiteral("确 定"));
    });
    EXPECT_TRUE(ShowGridRowEdit(g.grid));
    EXPECT_EQ(attempts, 1);
    // Only the refused "-" raised a message; the accepted values raised none.
    ASSERT_EQ(messages.shown().size(), 1u);
    // Text is written untrimmed: the spaces around 新文 survive.
    EXPECT_EQ(g.source->value(0, QStringLiteral("F1")).toString(), QStringLiteral(" 新文 "));
    EXPECT_DOUBLE_EQ(g.source->value(0, QStringLiteral("F2")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(g.source->value(0, QStringLiteral("F3")).toDouble(), 12.5);
}

// From seven fields on, the editor uses the tree list, one item per field with the caption in
// column 0 and the value in column 1.
TEST(GridRowEdit, ListLayoutFromSevenFieldsAndCancelWritesNothing)
{
    RowGrid g(7);
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmGridRowEdit&>(dialog);
        EXPECT_TRUE(form.Panel1->isHidden());
        ASSERT_EQ(form.MainGrid->topLevelItemCount(), 7);
        EXPECT_EQ(form.MainGrid->topLevelItem(6)->text(0), QStringLiteral("列7"));
        EXPECT_EQ(form.MainGrid->topLevelItem(6)->text(1), QStringLiteral("10.5"));
        form.MainGrid->topLevelItem(6)->setText(1, QStringLiteral("99"));
        // Cancel drops the typed 99: the call returns false and F7 keeps 10.5.
        ui::clickButton(&form, QStringLiteral("取 消"));
    });
    EXPECT_FALSE(ShowGridRowEdit(g.grid));
    EXPECT_DOUBLE_EQ(g.source->value(0, QStringLiteral("F7")).toDouble(), 10.5);

    // setHandler replaces the handler for the next dialog run on the same driver.
    runner.setHandler([&](QDialog& dialog) {
        auto& form = static_cast<TfrmGridRowEdit&>(dialog);
        form.MainGrid->topLevelItem(6)->setText(1, QStringLiteral("99"));
        ui::clickButton(&form, QStringLiteral("确 定"));
    });
    EXPECT_TRUE(ShowGridRowEdit(g.grid));
    EXPECT_DOUBLE_EQ(g.source->value(0, QStringLiteral("F7")).toDouble(), 99);
}

TEST(GridRowEdit, NoEditableVisibleColumnShowsNothing)
{
    RowGrid g(3);
    // With an empty edit list no visible column is editable, so ShowGridRowEdit returns false
    // before any dialog is opened.
    SetEditColumns(g.grid, QString());
    ui::ModalDriver runner;
    EXPECT_FALSE(ShowGridRowEdit(g.grid));
    EXPECT_TRUE(runner.shown().empty());
}
