/*
 * Tests that a grid and a tree list bound through one DataSetSource follow a data set over a fresh
 * account set. The fixture inserts five Ware rows and opens the data set ordered by ID, so
 * data-set row n holds ID n+1; buildGrid adds the banded columns, footers and row colours. The
 * tests check that current rows stay in step both ways and that cell edits post to the table. They
 * also cover footer sums, filters applied while controls are disabled, tree parenting by
 * TreeParent, a screenshot, and an .xls export read back cell by cell.
 */
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/fonts.h"
#include "platform/ui/grid_view_support.h"
#include "platform/ui/xls_writer.h"
#include "support/program_folder.h"
#include "xls_test_support.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// An account set with a goods tree: two categories and their goods.
class AccountSetGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test opens a new account set from its own program folder, so the inserted IDs never
        // collide with earlier runs.
        conn.open(folder.newAccountSet());
        // IDs 1 and 4 are the categories, with TreeParent -1 and 0; the tree test expects both of
        // them at the top level.
        conn.exec(R"(
            INSERT INTO Ware (ID, TreeParent, UserCode, Name, Unit, Pos_Purch, Pos_Price, Up_Limit, Down_Limit, "Use")
            VALUES (1, -1, '01', '五金', '', 0, 0, 0, 0, 0),
                   (2, 1, '0101', '螺丝钉', '盒', 2.5, 3.75, 100, 10, 1),
                   (3, 1, '0102', '膨胀螺栓', '个', 0.8, 1.2, 500, 50, 0),
                   (4, 0, '02', '电器', '', 0, 0, 0, 0, 0),
                   (5, 4, '0201', '插座（五孔）', '个', 12, 18.5, 60, 5, 1);)",
                  db::Dialect::Sqlite);
        ds.open("SELECT ID, TreeParent, UserCode, Name, Unit, Pos_Purch, Pos_Price, Up_Limit, Down_Limit, [Use] "
                "FROM Ware ORDER BY ID");
    }

    // The report-44 style grid: hidden ID, bands "　,商品价格,库存报警", money columns, footers.
    void buildGrid(DataGrid& grid)
    {
        const QStringList fields = {"ID", "UserCode", "Name", "Unit", "Pos_Purch", "Pos_Price", "Up_Limit", "Down_Limit"};
        const QStringList captions = {"ID", "商品编号", "商品名称", "计量单位", "参考进价", "参考售价", "库存上限", "库存下限"};
        for (int i = 0; i < fields.size(); ++i) {
            GridColumn* c = grid.columns()->add(fields[i]);
            c->setCaption(captions[i]);
            c->setWidth(i == 0 ? 30 : 80);
            // Columns 0–3 go to band 0, Pos_Purch and Pos_Price to band 1 (the money columns), and
            // the two limits to band 2.
            c->setBandIndex(i < 4 ? 0 : i < 6 ? 1 : 2);
            if (i == 4 || i == 5) c->setEditorKind(EditorKind::Money);
        }
        grid.columns()->at(0)->setVisible(false);
        grid.columns()->setBands({{QStringLiteral("　"), 240}, {"商品价格", 160}, {"库存报警", 160}});
        GridColumn* code = grid.columns()->at(1);
        code->setSummaryType(SummaryType::Count);
        // The count replaces the format's 0, giving "记录条数: 5" for the five rows.
        code->setSummaryFormat("记录条数: 0");
        for (int i : {4, 5}) {
            grid.columns()->at(i)->setSummaryType(SummaryType::Sum);
            // The Pos_Price sum is 0 + 3.75 + 1.2 + 0 + 18.5 = 23.45; after ID 3 is edited to 1.5
            // it becomes 23.75.
            grid.columns()->at(i)->setSummaryFormat("0.00");
        }
        grid.setBandsVisible(true);
        grid.setFooterVisible(true);
        grid.setRuledEmptyRows(true);
        grid.setRowStyleHook([](int row, CellStyle& s) {
            s.background = row % 2 ? QColor(240, 240, 240) : QColor(230, 240, 240);
        });
    }

    testsupport::ProgramFolder folder;
    db::Connection conn;
    db::DataSet ds{conn};
};

// The cells read back from a sheet equal the rows an export gives as values.
void expectSheetCells(const QJsonArray& cells, const QList<QVariantList>& expected)
{
    ASSERT_EQ(cells.size(), expected.size());
    // Sheet dates are day serials counted from this epoch, so 2024-02-29 is 45351. A date-time
    // adds the day fraction, so 08:30 adds 30600000 / 86400000.
    static const QDate epoch(1899, 12, 30);
    for (int r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(cells[r].toArray().size(), expected[r].size());
        for (int c = 0; c < expected[r].size(); ++c) {
            SCOPED_TRACE(QString("%1,%2").arg(r).arg(c).toStdString());
            const QVariant v = expected[r][c];
            const QJsonValue got = cells[r][c];
            if (v.typeId() == QMetaType::Double) EXPECT_EQ(got.toDouble(), v.toDouble());
            else if (v.typeId() == QMetaType::QDate) EXPECT_EQ(got.toString(), QString::asprintf("date:%g", double(epoch.daysTo(v.toDate()))));
            else if (v.typeId() == QMetaType::QDateTime)
                EXPECT_EQ(got.toString(), QString::asprintf("date:%g", epoch.daysTo(v.toDate()) +
                                                                         v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0));
            else if (v.toString().isEmpty()) EXPECT_TRUE(got.isNull());
            else EXPECT_EQ(got.toString(), v.toString());
        }
    }
}

}  // namespace

TEST_F(AccountSetGrid, GridFollowsTheDataSetAndEditsPostThroughIt)
{
    DataGrid grid;
    grid.setObjectName("MainGrid");
    buildGrid(grid);
    DataSetSource source(&ds);
    grid.setSource(&source);
    grid.resize(700, 300);
    grid.show();

    // Row 1 is ID 2, and column 5 is its Pos_Price.
    EXPECT_EQ(grid.cellText(1, 5), "3.75");
    EXPECT_EQ(grid.footer()->cellText(1), "记录条数: 5");
    EXPECT_EQ(grid.footer()->cellText(5), "23.45");
    // Moving the data set moves the grid, and moving the grid moves the data set. recNo is
    // one-based, so grid row 1 gives recNo 2.
    ds.last();
    EXPECT_EQ(grid.currentIndex().row(), 4);
    grid.setCurrentIndex(grid.model()->index(1, 2));
    EXPECT_EQ(ds.recNo(), 2);

    // A cell edit lands in the table.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(2, 5), "1.5", Qt::EditRole));
    // Editing a cell on row 2 makes that row current and posts at once, leaving the data set in
    // Browse.
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    // The table is read directly to show the post reached the database, not just the data set's
    // buffer.
    db::Statement st = conn.prepare("SELECT Pos_Price FROM Ware WHERE ID = 3");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toDouble(), 1.5);
    EXPECT_EQ(grid.footer()->cellText(5), "23.75");

    // The data set's own changes: insert, filter, disable/enable.
    ds.append();
    ds.fieldByName("Name").setValue("新商品");
    ds.fieldByName("Pos_Price").setValue(10);
    ds.post();
    // The appended row comes last as row 5 and becomes current.
    EXPECT_EQ(grid.model()->rowCount(), 6);
    EXPECT_EQ(grid.currentIndex().row(), 5);
    EXPECT_EQ(grid.footer()->cellText(1), "记录条数: 6");
    // While controls are disabled, the filter and the move to the first row reach the grid only at
    // enableControls, so the row count stays 6.
    ds.disableControls();
    ds.setFilter("Name Like '*螺*'");
    ds.setFiltered(true);
    ds.first();
    EXPECT_EQ(grid.model()->rowCount(), 6);
    ds.enableControls();
    // Only 螺丝钉 and 膨胀螺栓 match the filter, so 膨胀螺栓 is row 1.
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.cellText(1, 2), "膨胀螺栓");
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // A refused edit (the AutoNumber key) reports the data set's message.
    QStringList failures;
    QObject::connect(&grid, &DataGrid::editFailed, [&](const QString& m) { failures << m; });
    // The hidden ID column is shown so that column 0 of the model addresses it; the refused edit
    // emits editFailed once.
    grid.columns()->at(0)->setVisible(true);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), "77", Qt::EditRole));
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(AccountSetGrid, TreeListOverIdAndTreeParent)
{
    DataTreeList tree;
    tree.setObjectName("TreeMain");
    for (const char* f : {"ID", "Name", "Pos_Price"}) tree.columns()->add(f)->setCaption(f);
    tree.columns()->at(0)->setVisible(false);
    DataSetSource source(&ds);
    tree.setSource(&source);
    DataTreeModel* m = tree.treeModel();
    // childRows lists data-set rows: the rows of IDs 1 and 4 at the top, and each category's goods
    // under it.
    EXPECT_EQ(m->childRows(-1), (QList<int>{0, 3}));
    EXPECT_EQ(m->childRows(0), (QList<int>{1, 2}));
    EXPECT_EQ(m->childRows(3), (QList<int>{4}));
    // setRecNo is one-based, so 5 means row 4.
    ds.setRecNo(5);
    EXPECT_EQ(tree.focusedRow(), 4);
    tree.setRowExpanded(0, true);  // only shown nodes can be made current in the view
    tree.setCurrentIndex(m->indexOfRow(1, 1));
    EXPECT_EQ(ds.recNo(), 2);
    // Moving a row under another category through the data set.
    ds.edit();
    // Moving ID 2 (row 1) under ID 4 puts it beside row 4, in row order, and keeps it focused.
    ds.fieldByName("TreeParent").setValue(4);
    ds.post();
    EXPECT_EQ(m->childRows(3), (QList<int>{1, 4}));
    EXPECT_EQ(tree.focusedRow(), 1);
}

TEST_F(AccountSetGrid, BandedGridScreenshotAndExcelExport)
{
    // Substitutions let design font names such as 宋体 resolve to installed fonts before the window
    // is built.
    installFontSubstitutions();
    QWidget window;
    window.setObjectName("frmDemo");
    window.setWindowTitle("商品明细");
    window.setFont(designFont("宋体", 12));
    auto* layout = new QHBoxLayout(&window);
    auto* grid = new DataGrid(&window);
    grid->setObjectName("MainGrid");
    auto* tree = new DataTreeList(&window);
    tree->setObjectName("TreeMain");
    layout->addWidget(tree, 1);
    layout->addWidget(grid, 3);
    buildGrid(*grid);
    for (const char* f : {"ID", "Name"}) tree->columns()->add(f)->setCaption(f);
    tree->columns()->at(0)->setVisible(false);
    tree->columns()->at(1)->setCaption("商品分类");
    tree->columns()->at(1)->setWidth(140);
    // One source feeds both views, so both follow the same current row.
    DataSetSource source(&ds);
    grid->setSource(&source);
    tree->setSource(&source);
    tree->expandAll();
    window.resize(1000, 360);
    window.show();
    // Events are processed so the layout and painting are done before the grab.
    QApplication::processEvents();

    // The screenshot goes to a test-artifacts folder beside the build's program folder; only the
    // save itself is checked.
    const QString artifacts = QDir(testsupport::ProgramFolder::buildProgramDir()).absoluteFilePath("../test-artifacts");
    QDir().mkpath(artifacts);
    EXPECT_TRUE(window.grab().save(artifacts + "/banded_grid.png"));

    const QString path = folder.file("商品明细.xls");
    QString error;
    // exportRows gives a caption row plus five data rows and leaves out the hidden ID column, so
    // cell 0,0 is "商品编号" and column 4 is Pos_Price.
    ASSERT_TRUE(writeXlsWorkbook(path, window.windowTitle(), grid->exportRows(), {}, &error)) << error.toStdString();
    QJsonArray book = readXlsBack(path, &error);
    ASSERT_EQ(book.size(), 1) << error.toStdString();
    // The second entry of the first sheet holds its cell rows.
    const QJsonArray cells = book[0][1].toArray();
    ASSERT_EQ(cells.size(), 6);
    expectSheetCells(cells, grid->exportRows());
    EXPECT_EQ(cells[0][0].toString(), "商品编号");
    EXPECT_EQ(cells[5][1].toString(), "插座（五孔）");
    EXPECT_EQ(cells[5][4].toDouble(), 18.5);
}

TEST_F(AccountSetGrid, ExportReadsStoredCellsAsTheirValuesWouldBeWritten)
{
    // The export reads the data set's cells as stored (texts by their number
    // in its pool): texts shared by rows and columns, empty texts, bytes that
    // are not UTF-8, an integer in a text column, a text in a money column,
    // ISO and other texts in a date column, and a text changed after the
    // query was read all come out as the values would.
    ds.open("SELECT ID, Name, Unit, Name AS Again, CAST(x'61ff62' AS TEXT) AS Bad, CAST(x'61fe62' AS TEXT) AS Bad2, "
            "CASE ID WHEN 2 THEN 7 ELSE Unit END AS Mixed, CASE ID WHEN 3 THEN 'n/a' ELSE Pos_Price END AS Price, "
            "CASE ID WHEN 5 THEN '下月' WHEN 4 THEN '2024-02-29 08:30:00' ELSE '2024-02-29' END AS Made "
            "FROM Ware ORDER BY ID",
            db::Dialect::Sqlite);
    // Under batch locking, the edited Name of ID 2 is posted to the data set. The export must show
    // the changed text, while Again keeps the text as it was queried.
    ds.setLockType(db::LockType::Batch);
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName("Name").setValue(QStringLiteral("螺丝钉（新）"));
    ds.post();
    DataGrid grid;
    for (const QString& f : ds.fieldNames()) grid.columns()->add(f)->setCaption(f);
    // Field order puts Price at 7 and Made at 8, so the text 'n/a' lands in a money column and
    // '下月' in a date column.
    grid.columns()->at(7)->setEditorKind(EditorKind::Money);
    grid.columns()->at(8)->setEditorKind(EditorKind::Date);
    DataSetSource source(&ds);
    grid.setSource(&source);

    const QString path = folder.file("导出.xls");
    QString error;
    // exportToXls reads the source directly. Its sheet must match what grid.exportRows gives for
    // the same cells.
    ASSERT_TRUE(exportToXls(*grid.columns(), &source, path, {}, &error)) << error.toStdString();
    const QJsonArray book = readXlsBack(path, &error);
    ASSERT_EQ(book.size(), 1) << error.toStdString();
    const QJsonArray cells = book[0][1].toArray();
    expectSheetCells(cells, grid.exportRows());
    EXPECT_EQ(cells[2][1].toString(), QStringLiteral("螺丝钉（新）"));
    EXPECT_EQ(cells[2][3].toString(), QStringLiteral("螺丝钉"));
    // The bytes that are not UTF-8 must read back exactly as QString::fromUtf8 decodes them.
    EXPECT_EQ(cells[1][4].toString(), QString::fromUtf8("a\xff" "b"));
    // For ID 2, Mixed holds the integer 7 in a text column and reads back as the text "7".
    EXPECT_EQ(cells[2][6].toString(), "7");
    // The ISO date of ID 1 comes back as a day serial.
    EXPECT_EQ(cells[1][8].toString(), "date:45351");
}
