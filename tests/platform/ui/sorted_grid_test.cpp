// A grid sorted by a column over a real data set: edits, inserts and deletes
// move single rows, footers follow by difference, and scopes that change
// nothing leave the model alone.

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

class SortedGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(folder.newAccountSet());
        conn.exec(R"(
            CREATE TABLE Lines (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE, Qty DOUBLE);
            INSERT INTO Lines (Name, Qty) VALUES ('pear', 1.1), ('Apple', 2.2), ('螺丝钉', 3.3), (NULL, 4.4),
              ('apple', 5.5), ('_under', 6.6), ('Zebra', 0.7), ('banana', NULL);)",
                  db::Dialect::Sqlite);
        ds.open("SELECT ID, Name, Qty FROM Lines ORDER BY ID", db::Dialect::Sqlite);
        for (const char* f : {"ID", "Name", "Qty"}) grid.columns()->add(f)->setCaption(f);
        grid.columns()->at(0)->setVisible(false);
        grid.columns()->at(2)->setSummaryType(SummaryType::Sum);
        grid.columns()->at(2)->setSummaryFormat("0.00");
        grid.setFooterVisible(true);
        grid.setSource(&source);
        grid.resize(400, 300);
    }

    // The names as the grid shows them, and as the database sorts them.
    QStringList shown() const
    {
        QStringList names;
        for (int r = 0; r < grid.dataModel()->rowCount(); ++r) names << grid.dataModel()->index(r, 1).data().toString();
        return names;
    }
    QStringList sortedByDatabase(Qt::SortOrder order)
    {
        const QString dir = order == Qt::AscendingOrder ? "" : " DESC";
        db::Statement s = conn.prepare("SELECT Name FROM Lines ORDER BY Name COLLATE NOCASE" + dir + ", ID",
                                       db::Dialect::Sqlite);
        QStringList names;
        while (s.step()) names << s.value(0).toString();
        return names;
    }
    // The view's current row is the data set's.
    bool currentAgrees() const
    {
        return grid.dataModel()->sourceRow(grid.currentIndex().row()) == ds.recNo() - 1;
    }

    testsupport::ProgramFolder folder;
    db::Connection conn;
    db::DataSet ds{conn};
    DataSetSource source{&ds};
    DataGrid grid;
};

// Counts the resets of a model from its creation on.
struct ResetCount {
    explicit ResetCount(QAbstractItemModel* model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset, &guard, [this] { ++resets; });
    }
    int count() const { return resets; }
    QObject guard;
    int resets = 0;
};

}  // namespace

TEST_F(SortedGrid, EditInsertAndDeleteKeepTheOrderTheCurrentRowAndTheFooter)
{
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
        grid.setSortOnHeaderClick(true);
        grid.sortByColumn(1, order);
        ASSERT_EQ(shown(), sortedByDatabase(order));
        ResetCount resets(grid.dataModel());
        auto footerIsFresh = [&] {
            return grid.footer()->cellText(2) == footerText(*grid.columns()->at(2), &source);
        };

        // An edit moves the row to its new place and keeps it current.
        ds.setRecNo(3);
        const db::Bookmark edited = ds.bookmark();
        ds.edit();
        ds.fieldByName("Name").setValue("aardvark");
        ds.fieldByName("Qty").setValue(10.25);
        ds.post();
        EXPECT_EQ(shown(), sortedByDatabase(order));
        EXPECT_EQ(ds.bookmark(), edited);
        EXPECT_TRUE(currentAgrees());
        EXPECT_TRUE(footerIsFresh());

        // An insert lands in its sorted place and becomes current.
        ds.append();
        ds.fieldByName("Name").setValue("Mango");
        ds.fieldByName("Qty").setValue(0.05);
        ds.post();
        EXPECT_EQ(shown(), sortedByDatabase(order));
        EXPECT_EQ(ds.fieldByName("Name").asString(), "Mango");
        EXPECT_TRUE(currentAgrees());
        EXPECT_TRUE(footerIsFresh());

        // A delete takes the row out; the data set's next row is current.
        ds.locate("Name", "pear");
        ds.deleteRecord();
        EXPECT_EQ(shown(), sortedByDatabase(order));
        EXPECT_TRUE(currentAgrees());
        EXPECT_TRUE(footerIsFresh());

        // A cancelled edit restores the row where it was.
        ds.setRecNo(1);
        ds.edit();
        ds.fieldByName("Name").setValue("zzz");
        ds.cancel();
        EXPECT_EQ(shown(), sortedByDatabase(order));
        EXPECT_EQ(resets.count(), 0);

        // An emptied value leaves the sum.
        ds.setRecNo(2);
        ds.edit();
        ds.fieldByName("Qty").clear();
        ds.post();
        EXPECT_TRUE(footerIsFresh());
        EXPECT_EQ(resets.count(), 0);
    }
}

TEST_F(SortedGrid, ScopesThatChangeNoRowLeaveTheModelAlone)
{
    grid.setSortOnHeaderClick(true);
    grid.sortByColumn(1, Qt::AscendingOrder);
    ResetCount resets(grid.dataModel());

    // Walking the rows with the controls disabled only moves the current row.
    {
        db::ControlsDisabled quiet(ds);
        ds.last();
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(currentAgrees());

    // A filter that shows the same rows.
    ds.setFilter("ID > 0");
    ds.setFiltered(true);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(currentAgrees());

    // One that hides rows resets, still sorted.
    ds.setFilter("Qty > 3");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(shown(), (QStringList{"", "_under", "apple", "螺丝钉"}));

    // A change made while disabled is caught up when enabled.
    {
        db::ControlsDisabled quiet(ds);
        ds.setRecNo(1);
        ds.edit();
        ds.fieldByName("Qty").setValue(100);
        ds.post();
    }
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(grid.footer()->cellText(2), footerText(*grid.columns()->at(2), &source));
}
