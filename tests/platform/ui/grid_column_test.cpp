/*
 * Tests how GridColumns names its columns, how replace carries a column's settings over, which
 * band captions count as blank, how check values match and how footerText builds a footer from a
 * MemorySource. Each column's object name is the grid's object name plus a number, and that name
 * stays with the column when it moves. A number freed by remove or clear is given to the next
 * column added, and the smallest free number is taken first. footerText applies the column's
 * summary type and summary format to the source's values, unless a footer text hook supplies the
 * text instead.
 */
#include "memory_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/grid_footer.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace ui;

TEST(GridColumns, NamesStayWithTheColumnAndReuseTheSmallestFreeNumber)
{
    QWidget grid;
    grid.setObjectName("gridMain");
    GridColumns cols(&grid);
    // Columns added in order take the numbers 1, 2 and 3, so "Name" becomes gridMainColumn2 and
    // can be found by that name among the grid's children.
    for (const char* f : {"ID", "Name", "Total"}) cols.add(f);
    EXPECT_EQ(cols.at(0)->objectName(), "gridMainColumn1");
    EXPECT_EQ(cols.at(2)->objectName(), "gridMainColumn3");
    EXPECT_EQ(grid.findChild<GridColumn*>("gridMainColumn2")->fieldName(), "Name");

    // Moving index 2 to index 0 leaves the order Total, ID, Name, and each column keeps its name.
    cols.move(2, 0);
    EXPECT_EQ(cols.at(0)->objectName(), "gridMainColumn3");
    // Index 1 is now ID, so number 1 is freed and the next add takes 1 rather than 4.
    cols.remove(1);  // the "ID" column
    EXPECT_EQ(cols.add("Memo")->objectName(), "gridMainColumn1");

    // A replaced column keeps position, settings and name.
    GridColumn* total = cols.byField("Total");
    total->setCaption("金额");
    total->setWidth(70);
    total->setBandIndex(2);
    // replace puts a new column object at the same index, and the asserts below show it keeps the
    // caption, width, band index, field name and object name of the column it replaces.
    GridColumn* money = cols.replace(cols.indexOf(total));
    money->setEditorKind(EditorKind::Money);
    EXPECT_EQ(cols.indexOf(money), 0);
    EXPECT_EQ(money->objectName(), "gridMainColumn3");
    EXPECT_EQ(money->caption(), "金额");
    EXPECT_EQ(money->width(), 70);
    EXPECT_EQ(money->bandIndex(), 2);
    EXPECT_EQ(money->fieldName(), "Total");

    // After clear no number is in use, so numbering starts again at 1.
    cols.clear();
    EXPECT_EQ(cols.add("ID")->objectName(), "gridMainColumn1");
}

TEST(GridColumns, BlankBandCaptions)
{
    EXPECT_TRUE(isBlankBandCaption(""));
    EXPECT_TRUE(isBlankBandCaption("  "));
    // The asserts show that a single ideographic space, alone or padded with ASCII spaces, counts
    // as blank, while two ideographic spaces do not.
    EXPECT_TRUE(isBlankBandCaption(QStringLiteral("　")));
    EXPECT_TRUE(isBlankBandCaption(QStringLiteral(" 　 ")));
    EXPECT_FALSE(isBlankBandCaption(QStringLiteral("　　")));
    EXPECT_FALSE(isBlankBandCaption(QStringLiteral("商品价格")));
}

TEST(GridColumns, CheckValuesCompareAsText)
{
    QWidget grid;
    GridColumns cols(&grid);
    GridColumn* c = cols.add("Use");
    c->setCheckValues("是", "否");
    EXPECT_TRUE(c->isChecked("是"));
    EXPECT_FALSE(c->isChecked("否"));
    EXPECT_FALSE(c->isChecked(QVariant()));
    // After the integer pair 1 and 0 is set, both bool true and a 64-bit 1 count as checked and a
    // 64-bit 0 does not.
    c->setCheckValues(1, 0);
    EXPECT_TRUE(c->isChecked(true));
    EXPECT_TRUE(c->isChecked(qlonglong(1)));
    EXPECT_FALSE(c->isChecked(qlonglong(0)));
}

TEST(GridFooter, SumsAndCountsThroughFormatMasks)
{
    QList<QVariantList> rows;
    // There are 25 rows, and Total is i*0.5, so its sum is 0.5*(25*26/2) = 162.5. Price is 1.005
    // in every row except row 3, which is null.
    for (int i = 1; i <= 25; ++i) rows.append({i, QString("商品%1").arg(i), i * 0.5, i == 3 ? QVariant() : QVariant(1.005)});
    MemorySource source({"ID", "Name", "Total", "Price"}, rows,
                        {{"Total", FieldKind::Money}, {"Price", FieldKind::Float}});
    QWidget grid;
    GridColumns cols(&grid);
    GridColumn* name = cols.add("Name");
    GridColumn* total = cols.add("Total");
    GridColumn* price = cols.add("Price");

    struct Case { GridColumn* column; SummaryType type; const char* format; const char* expected; };
    // A Count format with a 0 placeholder takes the count, and a format without one is shown
    // unchanged. The 0.00 format pads 162.5 to 162.50, and an empty format gives plain 162.5.
    // Price sums 24*1.005 = 24.12. SummaryType::None gives empty text whatever the format.
    const Case cases[] = {
        {name, SummaryType::Count, "记录条数: 0", "记录条数: 25"},
        {name, SummaryType::Count, "合  计", "合  计"},
        {total, SummaryType::Sum, "0.00", "162.50"},
        {total, SummaryType::Sum, "", "162.5"},
        {price, SummaryType::Sum, "0.00", "24.12"},  // 24 values, the null one skipped
        {price, SummaryType::None, "0.00", ""},
    };
    for (const Case& c : cases) {
        c.column->setSummaryType(c.type);
        c.column->setSummaryFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(footerText(*c.column, &source), QString::fromUtf8(c.expected)) << c.format;
    }

    // Once a hook is set, its return value is used as the footer text and no summary is computed.
    price->setFooterTextHook([](const GridColumn& c) { return c.fieldName() + "!"; });
    EXPECT_EQ(footerText(*price, &source), "Price!");
}
