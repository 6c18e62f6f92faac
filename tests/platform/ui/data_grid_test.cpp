/*
 * Tests DataGrid over a MemorySource of goods rows. It covers the two-way link between the grid's
 * current index and the source's current row, cell text by field and editor kind, and editors
 * committing through the source. It also covers the footer bar and its hooks, the band header,
 * style and paint hooks, export, the grid outliving its source, header sorting that leaves the
 * source's order alone, and Tab handling. GridFixture shows a 600×400 window with six 80-pixel
 * columns and ID hidden. Model column n is field n, and the first visible column is 1.
 */
#include "memory_source.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_view_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QKeyEvent>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Row i gets ID i, Name 商品i, Total i×10, a January date whose day is i%9+1 (row 1 gives
// 2024-01-02), Use 1 and Unit 件.
MemorySource* goods(QObject* owner, int rows = 5)
{
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data.append({i, QString("商品%1").arg(i), i * 10.0, QString("2024-01-0%1").arg(i % 9 + 1), 1, "件"});
    auto* s = new MemorySource({"ID", "Name", "Total", "BillDate", "Use", "Unit"}, data,
                               {{"ID", FieldKind::Integer}, {"Total", FieldKind::Money},
                                {"BillDate", FieldKind::Date}, {"Use", FieldKind::Integer}});
    s->setParent(owner);
    return s;
}

struct GridFixture {
    QWidget window;
    DataGrid* grid;
    MemorySource* source;
    explicit GridFixture(int rows = 5)
    {
        window.resize(600, 400);
        grid = new DataGrid(&window);
        grid->setObjectName("gridMain");
        grid->setGeometry(0, 0, 600, 400);
        source = goods(&window, rows);
        const char* fields[] = {"ID", "Name", "Total", "BillDate", "Use", "Unit"};
        const char* captions[] = {"ID", "商品名称", "金额", "录单日期", "使用", "单位"};
        for (int i = 0; i < 6; ++i) {
            GridColumn* c = grid->columns()->add(fields[i]);
            c->setCaption(QString::fromUtf8(captions[i]));
            c->setWidth(80);
        }
        grid->columns()->at(0)->setVisible(false);
        grid->setSource(source);
        window.show();
    }
};

}  // namespace

TEST(DataGrid, CurrentRowFollowsTheDataSetBothWays)
{
    GridFixture f;
    EXPECT_EQ(f.grid->currentIndex().row(), 0);
    EXPECT_EQ(f.grid->currentIndex().column(), 1);  // the first visible column
    f.source->setCurrentRow(3);
    EXPECT_EQ(f.grid->currentIndex().row(), 3);
    f.grid->setCurrentIndex(f.grid->model()->index(1, 2));
    EXPECT_EQ(f.source->currentRow(), 1);

    // While controls are disabled the grid stays; enabling brings it up to date.
    f.source->disableControls();
    // While controls are disabled, the source's move, append and direct write leave the grid at
    // row 1 with 5 rows.
    f.source->setCurrentRow(4);
    f.source->appendRow({6, "新商品", 5.0, QVariant(), 0, "个"});
    f.source->setValueDirect(0, "Name", "改名");
    EXPECT_EQ(f.grid->currentIndex().row(), 1);
    EXPECT_EQ(f.grid->model()->rowCount(), 5);
    // Enabling replays every change at once: 6 rows, current row 4 and the renamed first cell.
    f.source->enableControls();
    EXPECT_EQ(f.grid->model()->rowCount(), 6);
    EXPECT_EQ(f.grid->currentIndex().row(), 4);
    EXPECT_EQ(f.grid->cellText(0, 1), "改名");
    EXPECT_EQ(f.grid->cellText(5, 1), "新商品");

    // Removing row 5 and then the current row 4 leaves 4 rows with the current index on the new
    // last row, 3.
    f.source->removeRow(5);
    f.source->removeRow(4);
    EXPECT_EQ(f.grid->model()->rowCount(), 4);
    EXPECT_EQ(f.grid->currentIndex().row(), 3);
}

TEST(DataGrid, CellTextsByEditorAndFieldKind)
{
    GridFixture f;
    // 1234567.005 is shown rounded to two decimals, and a null Total is shown as empty text.
    f.source->setValueDirect(0, "Total", 1234567.005);
    f.source->setValueDirect(1, "Total", QVariant());
    f.source->setValueDirect(2, "BillDate", "2024-02-29 13:05:00");
    GridColumn* use = f.grid->columns()->byField("Use");
    use->setEditorKind(EditorKind::CheckBox);
    use->setCheckValues(1, 0);
    EXPECT_EQ(f.grid->cellText(0, 2), "1234567.01");  // no symbol, no grouping
    EXPECT_EQ(f.grid->cellText(1, 2), "");
    EXPECT_EQ(f.grid->cellText(0, 3), "2024-01-02");
    // A date string carrying a time keeps the time in the cell text, while a plain date shows only
    // the date.
    EXPECT_EQ(f.grid->cellText(2, 3), "2024-02-29 13:05:00");
    // A check-box column shows no text. Its value 1 equals the checked value and appears through
    // CheckStateRole.
    EXPECT_EQ(f.grid->cellText(0, 4), "");
    EXPECT_EQ(f.grid->model()->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The hidden ID column still yields text by its model column.
    EXPECT_EQ(f.grid->cellText(0, 0), "1");
}

TEST(DataGrid, EditorsCommitThroughTheDataSet)
{
    GridFixture f;
    GridColumn* total = f.grid->columns()->byField("Total");
    total->setEditorKind(EditorKind::Money);
    GridColumn* date = f.grid->columns()->byField("BillDate");
    date->setEditorKind(EditorKind::Date);
    GridColumn* unit = f.grid->columns()->byField("Unit");
    unit->setEditorKind(EditorKind::PickList);
    unit->setPickItems({"件", "个", "箱"});
    GridColumn* use = f.grid->columns()->byField("Use");
    use->setEditorKind(EditorKind::CheckBox);
    use->setCheckValues(1, 0);
    GridColumn* name = f.grid->columns()->byField("Name");
    name->setEditorKind(EditorKind::Button);

    // Makes the cell current, opens its editor and returns the viewport's last direct child, taken
    // as the editor just opened.
    auto editCell = [&](int row, int column) -> QWidget* {
        QModelIndex i = f.grid->model()->index(row, column);
        f.grid->setCurrentIndex(i);
        f.grid->edit(i);
        const auto editors = f.grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return editors.isEmpty() ? nullptr : editors.last();
    };
    // Acts as a delegate finishing an edit: the editor's data is written first, then the editor is
    // closed.
    auto commit = [&](QWidget* editor) {
        emit f.grid->itemDelegate()->commitData(editor);
        emit f.grid->itemDelegate()->closeEditor(editor);
    };

    // Money: typed plain, stored as a number on row 2 (the edit moves the data set there).
    auto* money = qobject_cast<QLineEdit*>(editCell(2, 2));
    ASSERT_NE(money, nullptr);
    // The money editor shows Total 30 as "30.00". After the commit, the typed 12.5 is stored as a
    // number and shown as "12.50".
    EXPECT_EQ(money->text(), "30.00");
    money->setText("12.5");
    commit(money);
    EXPECT_EQ(f.source->currentRow(), 2);
    EXPECT_EQ(f.source->stored(2, "Total").toDouble(), 12.5);
    EXPECT_EQ(f.grid->cellText(2, 2), "12.50");

    // A number the data set cannot take: refused, reported, row unchanged.
    QStringList failures;
    QObject::connect(f.grid, &DataGrid::editFailed, [&](const QString& m) { failures << m; });
    // Calls the data model directly. "1.2.3" is no number, so editFailed fires once and Total
    // keeps 12.5.
    f.grid->dataModel()->setData(f.grid->model()->index(2, 2), "1.2.3", Qt::EditRole);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(f.source->stored(2, "Total").toDouble(), 12.5);
    // The source refuses Unit, and its message reaches editFailed unchanged. The empty name on the
    // later line ends the refusal so the edits below are accepted.
    f.source->rejectField("Unit");
    f.grid->dataModel()->setData(f.grid->model()->index(2, 5), "箱", Qt::EditRole);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[1], "rejected");
    f.source->rejectField({});

    auto* dateEdit = qobject_cast<QDateEdit*>(editCell(1, 3));
    ASSERT_NE(dateEdit, nullptr);
    // Date cells open with a calendar popup on the stored date. Row 1 holds day 3.
    EXPECT_TRUE(dateEdit->calendarPopup());
    EXPECT_EQ(dateEdit->date(), QDate(2024, 1, 3));
    dateEdit->setDate(QDate(2025, 6, 30));
    commit(dateEdit);
    EXPECT_EQ(f.source->stored(1, "BillDate").toDate(), QDate(2025, 6, 30));

    auto* combo = qobject_cast<QComboBox*>(editCell(0, 5));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "件");
    combo->setCurrentIndex(2);
    commit(combo);
    EXPECT_EQ(f.source->stored(0, "Unit").toString(), "箱");

    // Check box: custom values, no editor.
    QModelIndex check = f.grid->model()->index(3, 4);
    // The check cell is toggled through CheckStateRole without any editor, writing the column's
    // values 0 and 1.
    EXPECT_TRUE(f.grid->model()->flags(check) & Qt::ItemIsUserCheckable);
    f.grid->model()->setData(check, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(f.source->stored(3, "Use").toInt(), 0);
    f.grid->model()->setData(check, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(f.source->stored(3, "Use").toInt(), 1);

    // Ellipsis button: click and Enter raise the column's signal with the row;
    // the editor then shows what the handler wrote.
    QList<int> clicks;
    // The handler writes and posts Name on the current row, and the open editor then shows what
    // was written.
    QObject::connect(name, &GridColumn::buttonClicked, [&](int row) {
        clicks << row;
        f.source->setFieldValue("Name", "选中的商品");
        f.source->post();
    });
    auto* button = qobject_cast<ButtonEdit*>(editCell(4, 1));
    ASSERT_NE(button, nullptr);
    button->button()->click();
    EXPECT_EQ(clicks, QList<int>{4});
    EXPECT_EQ(button->text(), "选中的商品");
    // Enter is sent straight to the line edit. With enterClicksButton not yet turned off, it
    // raises a second click on row 4.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button->lineEdit(), &enter);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(f.source->stored(4, "Name").toString(), "选中的商品");

    // A pick that was cancelled (the handler wrote nothing) keeps the typed text;
    // a column that leaves Enter to the grid raises nothing on Enter.
    QObject::disconnect(name, &GridColumn::buttonClicked, nullptr, nullptr);
    QObject::connect(name, &GridColumn::buttonClicked, [&](int row) { clicks << row; });
    name->setEnterClicksButton(false);
    button = qobject_cast<ButtonEdit*>(editCell(3, 1));
    ASSERT_NE(button, nullptr);
    button->lineEdit()->setText("手输的名称");
    button->button()->click();
    EXPECT_EQ(clicks.size(), 3);
    // The handler wrote nothing, so the typed name stays. Enter then raises no click, and commit
    // stores the typed text.
    EXPECT_EQ(button->text(), "手输的名称");
    QApplication::sendEvent(button->lineEdit(), &enter);
    EXPECT_EQ(clicks.size(), 3);
    commit(button);
    EXPECT_EQ(f.source->stored(3, "Name").toString(), "手输的名称");
    // an editor closed empty over an empty cell leaves the cell as it was
    f.source->setValueDirect(2, "Name", QVariant());
    // Committing an empty editor over a null cell stores nothing, so Name stays invalid rather
    // than becoming an empty string.
    commit(editCell(2, 1));
    EXPECT_FALSE(f.source->stored(2, "Name").isValid());

    // Read-only column, grid and data set refuse editing.
    name->setReadOnly(true);
    // Each read-only level alone removes editing: the column removes Name's editable flag, the
    // grid removes the check cell's checkability, and the source makes Total non-editable.
    EXPECT_FALSE(f.grid->model()->flags(f.grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    f.grid->setReadOnly(true);
    EXPECT_FALSE(f.grid->model()->flags(check) & Qt::ItemIsUserCheckable);
    f.grid->setReadOnly(false);
    f.source->setReadOnly(true);
    EXPECT_FALSE(f.grid->model()->flags(f.grid->model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST(DataGrid, AClearedNumberCellStoresNothingAndAnUnchangedCellLeavesTheRowWhereItIs)
{
    GridFixture f;
    f.grid->columns()->byField("Total")->setEditorKind(EditorKind::Money);
    QStringList failures;
    QObject::connect(f.grid, &DataGrid::editFailed, [&](const QString& m) { failures << m; });
    struct Case {
        int row;
        QVariant typed;
        QVariant stored;  // Total of the row afterwards
        int currentRow;   // the data set's row afterwards
    };
    // The cases run in order on one grid. Rows 1 and 3 are cleared and each becomes current.
    // Clearing row 1 again changes nothing, so the current row stays 3. Row 4 already holds 50, so
    // typing "50" also leaves the current row at 3.
    const Case cases[] = {
        {1, "", QVariant(), 1},      // cleared: null, the row is the edited one
        {3, "", QVariant(), 3},
        {1, " ", QVariant(), 3},     // already empty: nothing changes, the data set stays
        {4, "50", 50.0, 3},          // the same value: the data set stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(f.grid->dataModel()->setData(f.grid->model()->index(c.row, 2), c.typed, Qt::EditRole));
        const QVariant stored = f.source->stored(c.row, "Total");
        // A cleared money cell must end up null or invalid, not zero.
        EXPECT_EQ(stored.isValid() && !stored.isNull(), c.stored.isValid());
        if (c.stored.isValid()) {
            EXPECT_EQ(stored.toDouble(), c.stored.toDouble());
        }
        EXPECT_EQ(f.source->currentRow(), c.currentRow);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('|').toStdString();
}

TEST(DataGrid, FooterHookTextFollowsEveryRowChangeAndADateColumnIsNeverSummed)
{
    GridFixture f(3);
    GridColumn* total = f.grid->columns()->byField("Total");
    total->setSummaryType(SummaryType::Sum);
    // a hook that reads every row, as the bill and voucher footers do
    total->setFooterTextHook([&f](const GridColumn&) {
        double sum = 0;
        for (int r = 0; r < f.source->rowCount(); ++r)
            sum += f.source->value(r, "Total").toDouble();
        return QString::number(sum);
    });
    GridColumn* date = f.grid->columns()->byField("BillDate");
    date->setSummaryType(SummaryType::Sum);
    f.grid->setFooterVisible(true);
    QApplication::processEvents();
    // all is the starting sum: 10+20+30 = 60. A change of row 0 to first+5 must show 60−10+15 =
    // 65.
    const double first = f.source->value(0, "Total").toDouble();
    const double all = f.grid->footer()->cellText(2).toDouble();
    for (double changed : {first + 5, first + 12.5, first}) {
        SCOPED_TRACE(changed);
        f.source->setValueDirect(0, "Total", changed);
        EXPECT_EQ(f.grid->footer()->cellText(2), QString::number(all - first + changed));
    }
    // Sum over a date column shows nothing, and clearing its hook with an empty function keeps it
    // empty.
    EXPECT_EQ(f.grid->footer()->cellText(3), "");
    date->setFooterTextHook({});
    EXPECT_EQ(f.grid->footer()->cellText(3), "");
}

TEST(DataGrid, FooterUnderTheViewportFollowsDataAndScrolling)
{
    // 25 rows of Total i×10 sum to 10×325 = 3250. Raising row 0 from 10 to 20 gives 3260.
    GridFixture f(25);
    GridColumn* name = f.grid->columns()->byField("Name");
    name->setSummaryType(SummaryType::Count);
    name->setSummaryFormat("记录条数: 0");
    GridColumn* total = f.grid->columns()->byField("Total");
    total->setSummaryType(SummaryType::Sum);
    total->setSummaryFormat("0.00");
    f.grid->setFooterVisible(true);
    QApplication::processEvents();

    const QRect vp = f.grid->viewport()->geometry();
    const QRect bar = f.grid->footer()->geometry();
    EXPECT_TRUE(f.grid->footer()->isVisible());
    // The footer sits directly below the viewport with the viewport's width.
    EXPECT_EQ(bar.top(), vp.bottom() + 1);
    EXPECT_EQ(bar.width(), vp.width());
    EXPECT_GT(bar.height(), 0);
    EXPECT_EQ(f.grid->footer()->cellText(1), "记录条数: 25");
    EXPECT_EQ(f.grid->footer()->cellText(2), "3250.00");
    f.source->setValueDirect(0, "Total", 20.0);
    EXPECT_EQ(f.grid->footer()->cellText(2), "3260.00");

    // Sideways scrolling moves the footer cells with the columns.
    for (int i = 1; i < 6; ++i) f.grid->columns()->at(i)->setWidth(200);
    QApplication::processEvents();
    const int before = f.grid->footer()->cellRect(2).left();
    EXPECT_EQ(before, f.grid->columnViewportPosition(2));
    f.grid->horizontalScrollBar()->setValue(f.grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LT(f.grid->footer()->cellRect(2).left(), before);
    EXPECT_EQ(f.grid->footer()->cellRect(2).left(), f.grid->columnViewportPosition(2));
    // The hidden ID column has no footer cell.
    EXPECT_TRUE(f.grid->footer()->cellRect(0).isEmpty());

    const int footerBottom = f.grid->footer()->geometry().bottom();
    f.grid->setFooterVisible(false);
    QApplication::processEvents();
    // Hiding the footer gives its height back to the viewport.
    EXPECT_EQ(f.grid->viewport()->geometry().bottom(), footerBottom);
}

TEST(DataGrid, BandHeaderLayoutAndBlankBandsMergeWithTheColumnHeader)
{
    GridFixture f;
    // Bands "　,商品价格,库存报警" over the six columns: 2, 2, 2.
    f.grid->columns()->setBands({{QStringLiteral("　"), 0}, {"商品价格", 0}, {"库存报警", 0}});
    // Column i goes to band i/2: ID and Name under the blank band, Total and BillDate under 商品价格,
    // Use and Unit under 库存报警.
    for (int i = 0; i < 6; ++i) f.grid->columns()->at(i)->setBandIndex(i / 2);
    BandHeader* h = f.grid->bandHeader();
    const int plainHeight = h->sizeHint().height();
    f.grid->setBandsVisible(true);
    QApplication::processEvents();
    // With bands shown the header has a band row and a column row, so it is twice the plain
    // height.
    EXPECT_EQ(h->sizeHint().height(), 2 * plainHeight);
    EXPECT_EQ(h->height(), 2 * plainHeight);

    EXPECT_TRUE(h->bandRect(0).isEmpty());  // blank band: no band cell
    const QRect price = h->bandRect(1);
    EXPECT_EQ(price.left(), h->columnRect(2).left());
    EXPECT_EQ(price.right(), h->columnRect(3).right());
    EXPECT_EQ(price.height(), h->rowHeight());
    // Name lies under the blank band and spans both header rows; Total begins below its band row.
    EXPECT_EQ(h->columnRect(1).top(), 0);  // under the blank band: full height
    EXPECT_EQ(h->columnRect(1).height(), h->height());
    EXPECT_EQ(h->columnRect(2).top(), h->rowHeight());
    EXPECT_TRUE(h->columnRect(0).isEmpty());  // hidden column

    // Bands without a column row: band cells fill the header, blank ones too.
    h->setColumnRowVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(h->height(), plainHeight);
    EXPECT_EQ(h->bandRect(0).height(), h->height());
    EXPECT_TRUE(h->columnRect(2).isEmpty());
    h->setColumnRowVisible(true);

    // Widths follow the columns, and a dragged column moves in the column list.
    f.grid->columns()->at(2)->setWidth(150);
    EXPECT_EQ(h->sectionSize(2), 150);
    h->resizeSection(3, 60);
    EXPECT_EQ(f.grid->columns()->at(3)->width(), 60);
    // A band is as wide as its columns: Total 150 plus BillDate 60 gives 210.
    EXPECT_EQ(h->bandRect(1).width(), 210);
    GridColumn* unit = f.grid->columns()->byField("Unit");
    // Dragging Unit (section 5) to position 1 reorders the column list itself, so Unit becomes
    // column 1 and its visual index equals its logical index.
    h->moveSection(5, 1);
    QApplication::processEvents();
    EXPECT_EQ(f.grid->columns()->indexOf(unit), 1);
    EXPECT_EQ(h->visualIndex(1), 1);

    f.grid->setBandsVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(h->height(), plainHeight);
}

TEST(DataGrid, StyleHooksAndColumnColours)
{
    GridFixture f;
    f.grid->columns()->byField("Name")->setColor(kReadOnlyColumnColor);
    f.grid->columns()->byField("Total")->setColor(kEditableColumnColor);
    EXPECT_EQ(kReadOnlyColumnColor.name(), "#ffffe1");
    auto bg = [&](int r, int c) { return f.grid->model()->index(r, c).data(Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(bg(0, 1), kReadOnlyColumnColor);
    // Once a row hook is set, it decides the background over the column colour, so row 0's Name no
    // longer shows the read-only colour.
    f.grid->setRowStyleHook([](int row, CellStyle& s) {
        s.background = row % 2 ? QColor(240, 240, 240) : QColor(230, 240, 240);
    });
    f.grid->setCellStyleHook([](int row, const GridColumn& c, CellStyle& s) {
        if (row == 2 && c.fieldName() == "Total") s.foreground = Qt::red;
    });
    EXPECT_EQ(bg(0, 1), QColor(230, 240, 240));
    EXPECT_EQ(bg(1, 2), QColor(240, 240, 240));
    EXPECT_EQ(f.grid->model()->index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    QList<int> painted;
    // The hook returns true only for Name cells and records their rows, giving one entry for each
    // of the 5 rows.
    f.grid->setCellPaintHook([&](QPainter*, const QStyleOptionViewItem&, int row, const GridColumn& c) {
        if (c.fieldName() == "Name") painted << row;
        return c.fieldName() == "Name";
    });
    // Ruled empty rows draw lines below the last row. The pixel checked lies two row heights below
    // row 4's top, at column 2's left edge.
    f.grid->setRuledEmptyRows(true);
    QImage image(f.grid->size(), QImage::Format_ARGB32);
    f.grid->render(&image);
    EXPECT_EQ(painted.size(), 5);
    // Below the last row the ruled rows are drawn in silver.
    const int y = f.grid->viewport()->mapTo(f.grid, QPoint(0, f.grid->rowViewportPosition(4) + 2 * f.grid->rowHeight(4))).y();
    const int x = f.grid->viewport()->mapTo(f.grid, QPoint(f.grid->columnViewportPosition(2), 0)).x();
    EXPECT_EQ(QColor(image.pixel(x, y)), QColor(192, 192, 192));
}

TEST(DataGrid, ExportRowsTakeVisibleColumnsInDisplayOrderAndAllRows)
{
    GridFixture f(3);
    f.grid->columns()->byField("Unit")->setVisible(false);
    // Total moves before Name. Hidden ID and Unit are left out of the export.
    f.grid->columns()->move(2, 1);  // Total before Name
    QList<QVariantList> rows = f.grid->exportRows();
    // One caption row plus one row per data row.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QVariantList{"金额", "商品名称", "录单日期", "使用"}));
    EXPECT_EQ(rows[1][0].toDouble(), 10.0);
    EXPECT_EQ(rows[1][1].toString(), "商品1");
    // Values keep their types: the date as a date, and Total and Use as numbers.
    EXPECT_EQ(rows[1][2].toDate(), QDate(2024, 1, 2));
    EXPECT_EQ(rows[1][3].toDouble(), 1.0);
}

TEST(DataGrid, OutlivesItsDataSet)
{
    GridFixture f;
    GridColumn* name = f.grid->columns()->byField("Name");
    name->setSummaryType(SummaryType::Count);
    name->setSummaryFormat("记录条数: 0");
    f.grid->setFooterVisible(true);
    EXPECT_EQ(f.grid->footer()->cellText(1), "记录条数: 5");
    // Deleting the source must empty the model and reset the count to 0, and rendering afterwards
    // must not touch the deleted source.
    delete f.source;
    EXPECT_EQ(f.grid->model()->rowCount(), 0);
    EXPECT_EQ(f.grid->footer()->cellText(1), "记录条数: 0");
    QImage image(f.grid->size(), QImage::Format_ARGB32);
    f.grid->render(&image);
}

TEST(DataGrid, SortOnHeaderClickKeepsTheDataSetOrderAndItsCurrentRow)
{
    GridFixture f;
    // Row 1's null and row 3's 5 make the ascending Total order 商品2, 商品4, then 10, 30 and 50.
    f.source->setValueDirect(1, "Total", QVariant());
    f.source->setValueDirect(3, "Total", 5.0);
    f.grid->setSortOnHeaderClick(true);
    EXPECT_EQ(f.grid->dataModel()->sortColumn(), -1);  // enabling does not sort
    EXPECT_EQ(f.grid->model()->index(0, 1).data().toString(), "商品1");

    auto order = [&] {
        QStringList names;
        for (int r = 0; r < f.grid->model()->rowCount(); ++r) names << f.grid->model()->index(r, 1).data().toString();
        return names;
    };
    f.source->setCurrentRow(4);
    f.grid->sortByColumn(2, Qt::AscendingOrder);  // Total: null first, numbers as numbers
    EXPECT_EQ(order(), (QStringList{"商品2", "商品4", "商品1", "商品3", "商品5"}));
    // The source keeps its current row 4 (商品5), which after sorting is also the last view row.
    EXPECT_EQ(f.source->currentRow(), 4);
    EXPECT_EQ(f.grid->currentIndex().row(), 4);
    f.grid->setCurrentIndex(f.grid->model()->index(1, 1));
    // View row 1 holds 商品4, which is source row 3.
    EXPECT_EQ(f.source->currentRow(), 3);
    EXPECT_EQ(f.grid->cellText(3, 1), "商品4");  // by data-set row

    // An edit of the sorted column moves the row; the data set keeps its order.
    EXPECT_TRUE(f.grid->model()->setData(f.grid->model()->index(1, 2), "100", Qt::EditRole));
    EXPECT_EQ(f.source->stored(3, "Total").toDouble(), 100.0);
    EXPECT_EQ(order(), (QStringList{"商品2", "商品1", "商品3", "商品5", "商品4"}));
    EXPECT_EQ(f.grid->currentIndex().row(), 4);

    f.grid->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(order(), (QStringList{"商品5", "商品4", "商品3", "商品2", "商品1"}));
    // A change of the columns drops the sort.
    f.grid->columns()->move(1, 2);
    EXPECT_EQ(f.grid->dataModel()->sortColumn(), -1);
    EXPECT_EQ(f.grid->model()->index(0, 2).data().toString(), "商品1");
}

TEST(DataGrid, GridsAreBuiltWithTheirFooterInPlace)
{
    // Setting the headers and the model lays the view out while it is being
    // built: the footer must exist by then (a build with QV_SANITIZE=undefined
    // stops on a member call through a null footer).
    DataGrid grid;
    DataTreeList tree;
    for (QAbstractScrollArea* view : std::initializer_list<QAbstractScrollArea*>{&grid, &tree}) {
        view->resize(300, 200);
        view->show();
    }
    // Footers are turned on only after both views are built and shown, and each must then sit
    // right under its viewport.
    grid.setFooterVisible(true);
    tree.setFooterVisible(true);
    EXPECT_EQ(grid.footer()->geometry().top(), grid.viewport()->geometry().bottom() + 1);
    EXPECT_EQ(tree.footer()->geometry().top(), tree.viewport()->geometry().bottom() + 1);
}

// A read-only grid is a list to choose a row from: Tab and Shift+Tab leave it
// and come back to the same row and cell. A grid that is typed into walks its
// cells with Tab.
TEST(DataGrid, TabLeavesAReadOnlyGridAndKeepsItsRow)
{
    // When read-only, Tab goes to next and Shift+Tab returns to the same cell and source row 2.
    // When editable, Tab stays in the grid and moves the current cell.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "typed into");
        GridFixture f;
        auto* next = new QLineEdit(&f.window);
        next->setObjectName("next");
        next->show();
        f.grid->setReadOnly(readOnly);
        QApplication::setActiveWindow(&f.window);
        f.grid->setFocus();
        // Two Down presses from row 0 make row 2 current in both the grid and the source.
        QTest::keyClick(f.grid, Qt::Key_Down);
        QTest::keyClick(f.grid, Qt::Key_Down);
        const QModelIndex cell = f.grid->currentIndex();
        ASSERT_EQ(f.source->currentRow(), 2);
        QTest::keyClick(f.grid, Qt::Key_Tab);
        if (!readOnly) {
            EXPECT_EQ(QApplication::focusWidget(), f.grid);
            EXPECT_NE(f.grid->currentIndex(), cell);
            continue;
        }
        EXPECT_EQ(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), f.grid);
        EXPECT_EQ(f.grid->currentIndex(), cell);
        EXPECT_EQ(f.source->currentRow(), 2);
    }
}
