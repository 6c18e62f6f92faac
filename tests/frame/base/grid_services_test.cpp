// The grid builders and grid services over a data grid and tree list.

#include "frame/base/grid_services.h"
#include "frame/base/window_fixture.h"

#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/memory_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The goods details of report 44.
const QString kFields = QStringLiteral(
    "ID,UserCode,Name,Sort,Unit,Model,Spec,SumNumber,SumTotal,Pos_purch,Pos_Price,Up_Limit,Down_Limit");
// Item i of the captions belongs to item i of kFields.
const QString kCaptions = QStringLiteral(
    "ID,商品编号,商品名称,商品分类,计量单位,型号,规格,存货数量,总金额,参考进价,参考售价,库存上限,库存下限");
// The widths follow the same order, in pixels.
const QString kWidths = QStringLiteral("30,80,120,70,70,70,70,70,70,70,70,70,70");
// A "$" item marks the column at that place as money; the other items here are numbers and do not,
// so money falls on SumTotal, Pos_purch and Pos_Price.
const QString kMoney = QStringLiteral("1,2,3,4,5,6,7,8,$,$,$,10,11");

// A grid with its own window; rows() installs a new in-memory source parented to that window, so
// sources replaced earlier still live until the Grid is destroyed.
struct Grid {
    QWidget window;
    ui::DataGrid* grid = new ui::DataGrid(&window);
    MemorySource* source = nullptr;
    Grid() { grid->setObjectName(QStringLiteral("gridMain")); }
    void rows(const QStringList& fields, const QList<QVariantList>& data, QHash<QString, ui::FieldKind> kinds = {})
    {
        source = new MemorySource(fields, data, std::move(kinds));
        source->setParent(&window);
        grid->setSource(source);
    }
    // Each column becomes field|caption|width|visible|$, where visible prints as 1 or 0 and $
    // marks a money editor, so a whole layout compares as strings.
    QStringList layout() const
    {
        QStringList list;
        for (const ui::GridColumn* c : grid->columns()->all())
            list << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(c->fieldName(), c->caption())
                        .arg(c->width())
                        .arg(c->isVisible())
                        .arg(c->editorKind() == ui::EditorKind::Money ? QStringLiteral("$") : QString());
        return list;
    }
};

}  // namespace

TEST(GridServices, ReportListsBuildColumnsMoneyAndBands)
{
    Grid g;
    ASSERT_TRUE(SetGridColumns(g.grid, kFields, kCaptions, kWidths, kMoney));
    ui::GridColumns* columns = g.grid->columns();
    // Thirteen items in each list give thirteen columns.
    ASSERT_EQ(columns->count(), 13);
    const QStringList layout = g.layout();
    EXPECT_EQ(layout[0], QStringLiteral("ID|ID|30|1|"));
    EXPECT_EQ(layout[7], QStringLiteral("SumNumber|存货数量|70|1|"));
    EXPECT_EQ(layout[8], QStringLiteral("SumTotal|总金额|70|1|$"));
    EXPECT_EQ(layout[10], QStringLiteral("Pos_Price|参考售价|70|1|$"));
    EXPECT_EQ(layout[11], QStringLiteral("Up_Limit|库存上限|70|1|"));
    // The object name is the grid's name, "Column" and the 1-based place, so index 9 is
    // gridMainColumn10.
    EXPECT_EQ(columns->at(9)->objectName(), QStringLiteral("gridMainColumn10"));  // the name stays with the place

    // The counts 7, 4 and 2 take columns in order: 7 + 4 + 2 covers all 13.
    ASSERT_TRUE(SetGridBands(g.grid, QStringLiteral("　,商品价格,库存报警"), QStringLiteral("7,4,2")));
    ASSERT_EQ(columns->bands().size(), 3);
    EXPECT_EQ(columns->bands()[0].caption, QStringLiteral("　"));  // kept, not trimmed away
    EXPECT_EQ(columns->bands()[0].width, 80 + 120 + 70 * 4);         // columns 1-6
    // Four columns of 70 give 280; the last band's two columns give 140.
    EXPECT_EQ(columns->bands()[1].width, 280);
    EXPECT_EQ(columns->bands()[2].width, 140);
    QList<int> bandOf;
    for (const ui::GridColumn* c : columns->all())
        bandOf << c->bandIndex();
    // Each column's band index follows the counts: seven 0s, four 1s, two 2s.
    EXPECT_EQ(bandOf, (QList<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
    EXPECT_TRUE(g.grid->bandsVisible());
    // Built again (the report window's layout step runs again): the same bands.
    SetGridBands(g.grid, QStringLiteral("　,商品价格,库存报警"), QStringLiteral("7,4,2"));
    // Building again replaces the bands rather than appending three more.
    EXPECT_EQ(columns->bands().size(), 3);
    // A caption list holding only spaces counts as blank and is refused.
    EXPECT_FALSE(SetGridBands(g.grid, QStringLiteral("  "), QStringLiteral("1")));
    // GetGridCaptions joins the captions with the separator; the first seven characters are the
    // first two captions.
    EXPECT_EQ(GetGridCaptions(g.grid, QStringLiteral(",")).left(7), QStringLiteral("ID,商品编号"));
}

TEST(GridServices, BuildersCountOnlyNonBlankItems)
{
    Grid g;
    // Without a field list or a caption list the builder returns false and adds no column.
    EXPECT_FALSE(SetGridColumns(g.grid, QString(), kCaptions));
    EXPECT_FALSE(SetGridColumns(g.grid, kFields, QString()));
    EXPECT_EQ(g.grid->columns()->count(), 0);

    // Two captions over three fields; a blank field item shifts nothing; "12ab" is 12 pixels.
    ASSERT_TRUE(SetGridColumns(g.grid, QStringLiteral("ID,, Name ,Price"), QStringLiteral("ID,名称"),
                               QStringLiteral(" 30,,12ab,x"), QStringLiteral("1,,2,$")));
    // Blank items are skipped in each list: fields ID, Name (trimmed), Price; captions fit the
    // first two; widths " 30" -> 30, "12ab" -> 12, "x" -> 0; money "1", "2", "$" puts $ on Price.
    // The uncaptioned Price is hidden.
    EXPECT_EQ(g.layout(), (QStringList{"ID|ID|30|1|", "Name|名称|12|1|", "Price||0|0|$"}));
    // Price, hidden and without a caption, is left out of the names.
    EXPECT_EQ(GetGridFieldNames(g.grid, QStringLiteral(";")), QStringLiteral("ID;Name"));
    EXPECT_EQ(GetTreeFieldCaption(g.grid, QStringLiteral("Name")), QStringLiteral("名称"));
    // An unknown field gives an empty caption.
    EXPECT_EQ(GetTreeFieldCaption(g.grid, QStringLiteral("Memo")), QString());

    ui::DataTreeList tree;
    // A null tree is refused.
    EXPECT_FALSE(SetTreeColumns(nullptr, kFields, kCaptions));
    EXPECT_TRUE(SetTreeColumns(&tree, kFields, kCaptions, kWidths, kMoney));
    // The tree parses the money list the same way: column 8, SumTotal, is money.
    EXPECT_EQ(tree.columns()->at(8)->editorKind(), ui::EditorKind::Money);
}

TEST(GridServices, FootersTotalsAndRowCalculation)
{
    Grid g;
    g.rows({"ID", "WareName", "Number", "Price", "Total", "Show"},
           {{1, "甲", 3, 2.5, 0.0, "40.00"}, {2, "乙", 2, 0.125, 0.0, "60.00"}},
           {{"Number", ui::FieldKind::Float}, {"Price", ui::FieldKind::Float}, {"Total", ui::FieldKind::Money}});
    SetGridColumns(g.grid, QStringLiteral("ID,WareName,Number,Price,Total,Show"),
                   QStringLiteral("ID,商品,数量,单价,金额,显示"), {}, QStringLiteral(",,,,$"));
    // In the footer, WareName shows the total label and Number shows 3 + 2 = 5.
    ASSERT_TRUE(SetGridFooter(g.grid, QStringLiteral("WareName,Number,Total")));
    EXPECT_TRUE(g.grid->footerVisible());
    EXPECT_EQ(g.grid->footer()->cellText(1), QStringLiteral("合  计"));
    EXPECT_EQ(g.grid->footer()->cellText(2), QStringLiteral("5"));

    // 3 x 2.5 into Total, posted; kind 2 over Number,Price is Price - Number.
    EXPECT_DOUBLE_EQ(CalcGridFields(g.grid, QStringLiteral("Number,Price"), QStringLiteral("Total"), 1, true), 7.5);
    EXPECT_DOUBLE_EQ(g.source->value(0, QStringLiteral("Total")).toDouble(), 7.5);
    // Kind 2 gives 2.5 - 3 = -0.5 and kind 0 gives 3 + 2.5 = 5.5; with no target field nothing is
    // written.
    EXPECT_DOUBLE_EQ(CalcGridFields(g.grid, QStringLiteral("Number,Price"), QString(), 2, false), -0.5);
    EXPECT_DOUBLE_EQ(CalcGridFields(g.grid, QStringLiteral("Number,Price"), QString(), 0, false), 5.5);

    // The text values "40.00" and "60.00" add to 100, shown without decimals.
    EXPECT_EQ(GetColumnTotal(g.grid, QStringLiteral("Show"), 1), QStringLiteral("100"));
    // Kind 1 sums the Price column: 2.5 + 0.125 = 2.625, shown as 2.63.
    EXPECT_EQ(GetColumnTotal(g.grid, QStringLiteral("Price"), 1), QStringLiteral("2.63"));
    EXPECT_EQ(GetColumnTotal(g.grid, QStringLiteral("Price"), 3), QStringLiteral("0"));  // starts at 0
    // Kind 2 gives 2.5, the larger of the two prices.
    EXPECT_EQ(GetColumnTotal(g.grid, QStringLiteral("Price"), 2), QStringLiteral("2.5"));
    EXPECT_EQ(GetFooterValue(g.grid, g.grid->columns()->byField(QStringLiteral("WareName"))), QStringLiteral("合  计"));
    EXPECT_EQ(GetFooterValue(g.grid, g.grid->columns()->byField(QStringLiteral("Total"))), QStringLiteral("7.5"));
    // Column 4 (Total) of row 0 holds the 7.5 posted above, shown in money format.
    EXPECT_EQ(GetNodeText(g.grid, 4, 0), QStringLiteral("7.50"));  // money shows 0.00

    // The field name is trimmed before lookup, and kind 1 gives the footer the 0.00 format, so
    // 2.625 shows as 2.63.
    SetFooterType(g.grid, QStringLiteral(" Price "), 1);
    EXPECT_EQ(g.grid->columns()->byField(QStringLiteral("Price"))->summaryFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(g.grid->footer()->cellText(3), QStringLiteral("2.63"));

    g.source->setReadOnly(true);
    // Over a read-only source the calculation returns 0.
    EXPECT_DOUBLE_EQ(CalcGridFields(g.grid, QStringLiteral("Number,Price"), QStringLiteral("Total"), 1, true), 0);
}

TEST(GridServices, TotalOfSmallValuesRoundsToTwoDecimals)
{
    Grid g;
    // V holds text; 0.125 + 0.2 = 0.325, expected as 0.33.
    g.rows({"ID", "V"}, {{1, "0.125"}, {2, "0.2"}});
    SetGridColumns(g.grid, QStringLiteral("ID,V"), QStringLiteral("ID,V"));
    EXPECT_EQ(GetColumnTotal(g.grid, QStringLiteral("V"), 1), QStringLiteral("0.33"));
}

TEST(GridServices, EditColumnsAndRowColours)
{
    Grid g;
    SetGridColumns(g.grid, QStringLiteral("ID,Name,Number,Price"), QStringLiteral("ID,名称,数量,单价"));
    // An empty edit list makes every column read-only and tinted, and leaves the indicator as it
    // was.
    SetEditColumns(g.grid, QString());
    for (const ui::GridColumn* c : g.grid->columns()->all()) {
        EXPECT_TRUE(c->isReadOnly());
        EXPECT_EQ(c->color(), QColor(0xFF, 0xFF, 0xE1));
    }
    EXPECT_TRUE(g.grid->indicatorVisible());  // view options unchanged without a list
    // Listed fields become editable and white, the unknown Missing is passed over, and the
    // indicator is turned off.
    SetEditColumns(g.grid, QStringLiteral("Number,Price,Missing"));
    EXPECT_FALSE(g.grid->columns()->at(2)->isReadOnly());
    EXPECT_EQ(g.grid->columns()->at(3)->color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(g.grid->columns()->at(1)->isReadOnly());
    EXPECT_FALSE(g.grid->indicatorVisible());

    // Rows 0 and 3 get different shades.
    EXPECT_EQ(GetRowColor(0), QColor(230, 240, 240));
    EXPECT_EQ(GetRowColor(3), QColor(240, 240, 240));
}

TEST(GridServices, ExportFileNamesAndTheWrittenWorkbook)
{
    // .XLS and .Xls are kept as they stand, any other extension or none gets .xls appended, and a
    // bare "xls" name is not treated as an extension.
    const std::pair<const char*, const char*> names[] = {
        {"/t/商品明细", "/t/商品明细.xls"},
        {"/t/a.XLS", "/t/a.XLS"},
        {"/t/a.Xls", "/t/a.Xls"},
        {"/t/a.csv", "/t/a.csv.xls"},
        {"/t/xls", "/t/xls.xls"},
    };
    for (auto [chosen, written] : names)
        EXPECT_EQ(ExcelFileName(QString::fromUtf8(chosen)), QString::fromUtf8(written));

    Grid g;
    g.rows({"ID", "Name", "Total"}, {{1, "甲", 12.5}, {2, "乙", 3.0}}, {{"Total", ui::FieldKind::Money}});
    SetGridColumns(g.grid, QStringLiteral("ID,Name,Total"), QStringLiteral("ID,名称,金额"), {}, QStringLiteral(",,$"));
    g.grid->columns()->at(0)->setVisible(false);
    QTemporaryDir dir;
    QString proposed;
    // The handler records the proposed path, then picks a name without an extension, so the
    // written file must be 导出.xls.
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        proposed = files.selectedFiles().value(0);
        files.selectFile(dir.filePath(QStringLiteral("导出")));
        QMetaObject::invokeMethod(&files, "accept");
    });
    ExportGridToExcel(QStringLiteral("商品明细"), g.grid);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("商品明细.xls")));
    QFile file(dir.filePath(QStringLiteral("导出.xls")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\xD0\xCF\x11\xE0"));  // a compound file

    // Cancelled: nothing is written.
    runner.setHandler([](QDialog& dialog) { dialog.reject(); });
    ExportGridToExcel(QStringLiteral("另一个"), g.grid);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(GridServices, ExportAboveTheSheetLimitWritesNothingAndSaysWhy)
{
    // 65,536 rows and the captions do not fit the 65,536 rows of a sheet; one row fewer does.
    for (int rows : {65536, 65535}) {
        SCOPED_TRACE(rows);
        Grid g;
        // Every row holds the same values; only the count matters.
        QList<QVariantList> data(rows, QVariantList{1, "甲"});
        g.rows({"ID", "Name"}, data);
        SetGridColumns(g.grid, QStringLiteral("ID,Name"), QStringLiteral("ID,名称"));
        QTemporaryDir dir;
        ui::ModalDriver runner([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            files.selectFile(dir.filePath(QStringLiteral("导出.xls")));
            QMetaObject::invokeMethod(&files, "accept");
        });
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        ExportGridToExcel(QStringLiteral("明细"), g.grid);
        // The captions take one sheet row, so 65,535 data rows fill the sheet's 65,536 rows
        // exactly.
        const bool fits = rows == 65535;
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("导出.xls"))), fits);
        ASSERT_EQ(messages.shown().size(), fits ? 0u : 1u);
        if (!fits) {
            // The refusal message names the row limit.
            EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("65536")));
        }
    }
}

using AddDataSetFieldTest = GoodsGrid;

TEST_F(AddDataSetFieldTest, CalculatedFieldIsAddedLastAndTheDatasetReopened)
{
    const int before = set->fieldCount();
    AddDataSetField(set.get(), QStringLiteral("Number2"), QStringLiteral("X"));  // unknown letter: nothing
    EXPECT_EQ(set->fieldCount(), before);
    // The calculation doubles Pos_Price into Number2 and is set before the field exists, so it
    // applies when the dataset is reopened.
    set->onCalcFields = [](db::DataSet& d) {
        d.fieldByName(QStringLiteral("Number2")).setValue(d.fieldByName(QStringLiteral("Pos_Price")).asFloat() * 2);
    };
    // The letter "F" adds a float field, calculated and placed last.
    AddDataSetField(set.get(), QStringLiteral("Number2"), QStringLiteral("F"));
    ASSERT_TRUE(set->isOpen());
    ASSERT_EQ(set->fieldCount(), before + 1);
    EXPECT_EQ(set->field(before).name(), QStringLiteral("Number2"));
    EXPECT_TRUE(set->field(before).isCalculated());
    EXPECT_EQ(set->field(before).kind(), db::FieldKind::Float);
    // 25 is twice the current row's Pos_Price of 12.5.
    EXPECT_DOUBLE_EQ(set->fieldByName(QStringLiteral("Number2")).asFloat(), 25);
}
