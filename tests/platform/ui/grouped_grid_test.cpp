// A grid grouped by a column over a real data set: group rows lead each value's
// rows, the current row follows the data set through them, sorting orders rows
// inside their groups and an edit of the group column regroups.

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/group_rows_model.h"
#include "support/program_folder.h"

#include <QKeyEvent>
#include <QApplication>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class GroupedGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(folder.newAccountSet());
        conn.exec(R"(
            CREATE TABLE Lines (ID INTEGER PRIMARY KEY AUTOINCREMENT, Emp TEXT, Qty DOUBLE);
            INSERT INTO Lines (Emp, Qty) VALUES ('张三', 3), ('李四', 1), ('张三', 2), (NULL, 5), ('李四', 4);)",
                  db::Dialect::Sqlite);
        ds.open("SELECT ID, Emp, Qty FROM Lines ORDER BY ID", db::Dialect::Sqlite);
        const char* captions[] = {"ID", "职员", "数量"};
        int i = 0;
        for (const char* f : {"ID", "Emp", "Qty"}) grid.columns()->add(f)->setCaption(QString::fromUtf8(captions[i++]));
        grid.columns()->at(0)->setVisible(false);
        grid.columns()->at(2)->setSummaryType(SummaryType::Sum);
        grid.setFooterVisible(true);
        grid.setSource(&source);
        grid.resize(400, 300);
    }

    // Each row as shown: a group row's text, or "emp/qty" of a data row.
    QStringList shown() const
    {
        QStringList rows;
        const QAbstractItemModel* m = grid.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (grid.groupModel()->isGroupRow(r))
                rows << "[" + m->index(r, 1).data().toString() + "]";
            else
                rows << m->index(r, 1).data().toString() + "/" + m->index(r, 2).data().toString();
        }
        return rows;
    }

    testsupport::ProgramFolder folder;
    db::Connection conn;
    db::DataSet ds{conn};
    DataSetSource source{&ds};
    DataGrid grid;
};

}  // namespace

TEST_F(GroupedGrid, GroupRowsLeadTheRowsOfEachValueAndTheCurrentRowFollows)
{
    grid.setSortOnHeaderClick(true);
    grid.sortByColumn(1, Qt::AscendingOrder);
    grid.setGroupColumn(1);
    EXPECT_EQ(grid.groupColumn(), 1);
    EXPECT_EQ(shown(), (QStringList{"[职员 : ]", "/5", "[职员 : 张三]", "张三/3", "张三/2", "[职员 : 李四]", "李四/1",
                                    "李四/4"}));
    EXPECT_EQ(grid.groupModel()->groupCount(), 3);
    EXPECT_EQ(grid.columnSpan(0, 1), 2);  // the group text spans the visible columns
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)).testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(grid.footer()->cellText(2), footerText(*grid.columns()->at(2), &source));

    // The data set's current row is shown under its group, and back.
    ds.locate("Qty", 4.0);
    EXPECT_EQ(grid.currentIndex().row(), 7);
    grid.setCurrentIndex(grid.model()->index(3, 1));
    EXPECT_EQ(ds.fieldByName("Qty").asFloat(), 3.0);
    // The keyboard steps over the group row.
    grid.setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    grid.setCurrentIndex(grid.model()->index(4, 1));
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(grid.currentIndex().row(), 6);
    EXPECT_EQ(ds.fieldByName("Qty").asFloat(), 1.0);

    // Sorting by another column orders the rows inside their groups.
    grid.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(shown(), (QStringList{"[职员 : ]", "/5", "[职员 : 李四]", "李四/4", "李四/1", "[职员 : 张三]", "张三/3",
                                    "张三/2"}));

    // An edit of the group column moves the row to its new group.
    ds.locate("Qty", 5.0);
    ds.edit();
    ds.fieldByName("Emp").setValue("张三");
    ds.post();
    // Groups keep the order of their first rows.
    EXPECT_EQ(shown(), (QStringList{"[职员 : 张三]", "张三/5", "张三/3", "张三/2", "[职员 : 李四]", "李四/4", "李四/1"}));
    EXPECT_EQ(grid.currentIndex().row(), 1);

    // Ending the grouping shows the rows alone.
    grid.setGroupColumn(-1);
    EXPECT_EQ(grid.model(), grid.dataModel());
    EXPECT_EQ(grid.groupModel(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.columnSpan(0, 1), 1);
}
