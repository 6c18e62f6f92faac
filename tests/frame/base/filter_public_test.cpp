// The filter dialog: row enabling rules and the expression it builds.

#include "frame/base/filter_public.h"
#include "frame/base/find_public.h"
#include "frame/base/grid_services.h"
#include "frame/base/window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A filter dialog over four columns. The third list gives each column a type (Str, Int or Date),
// and the type decides the row's operator and editor.
struct FilterDialog : TfrmFilterPublic {
    FilterDialog()
    {
        SetColumns({QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("日期"), QStringLiteral("备注")},
                   {QStringLiteral("Name"), QStringLiteral("Price"), QStringLiteral("Date"), QStringLiteral("Memo")},
                   {QStringLiteral("Str"), QStringLiteral("Int"), QStringLiteral("Date"), QStringLiteral("Str")});
    }
    // A row counts as enabled only when both its value editor and its column choice are enabled.
    bool rowEnabled(int r) const { return edtValue[r]->isEnabled() && edtRow[r]->isEnabled(); }
};

}  // namespace

TEST(FilterPublic, TextRowsAreContainmentTestsAndOtherRowsCompareAsChosen)
{
    FilterDialog d;
    EXPECT_EQ(d.edtRow[0]->currentIndex(), 0);
    EXPECT_FALSE(d.edtComp[0]->isEnabled());  // a text column forces 等于
    // Row 1 stays disabled until row 0 has a value.
    EXPECT_FALSE(d.rowEnabled(1));

    d.edtValue[0]->setText(QStringLiteral(" abc "));
    // A value in row 0 enables row 1, which is joined with 并且 by default.
    EXPECT_TRUE(d.rowEnabled(1));
    EXPECT_EQ(d.edtAnd[1]->currentText(), QStringLiteral("并且"));
    d.edtRow[1]->setCurrentIndex(1);  // 单价, a number column
    EXPECT_TRUE(d.edtComp[1]->isEnabled());
    d.edtComp[1]->setCurrentIndex(4);  // 大于
    d.edtValue[1]->setText(QStringLiteral("5"));
    // The text row becomes Like with its value trimmed and wrapped in '*'. The number row uses the
    // chosen operator with its value quoted too.
    EXPECT_EQ(d.FilterExpression(), QStringLiteral("Name Like '*abc*' and Price>'5'"));

    // A date column in row 3 shows its date editor; its text becomes the value.
    d.edtAnd[2]->setCurrentIndex(1);
    d.edtRow[2]->setCurrentIndex(2);
    // A date column hides the value editor and shows the date editor instead.
    EXPECT_FALSE(d.edtDate[2]->isHidden());
    EXPECT_TRUE(d.edtValue[2]->isHidden());
    d.edtComp[2]->setCurrentIndex(2);
    d.edtDate[2]->setDate(QDate(2026, 3, 1));
    // The date editor writes yyyy-MM-dd into the hidden value editor, and `FilterExpression` reads
    // it from there.
    EXPECT_EQ(d.edtValue[2]->text(), QStringLiteral("2026-03-01"));
    // A text column chosen in row 4 leaves the operator of row 3 alone.
    d.edtRow[3]->setCurrentIndex(3);
    EXPECT_TRUE(d.edtComp[2]->isEnabled());
    // Joiner index 1 adds "or" and operator index 2 is ">=". Row 3 has no value, so it adds
    // nothing.
    EXPECT_EQ(d.FilterExpression(),
              QStringLiteral("Name Like '*abc*' and Price>'5' or Date>='2026-03-01'"));

    // A quote in a value is doubled, so the expression stays one value.
    d.edtValue[0]->setText(QStringLiteral("O'Neil"));
    EXPECT_TRUE(d.FilterExpression().startsWith(QStringLiteral("Name Like '*O''Neil*' and ")));
    // What was typed is sought as typed: its wildcard characters stand for themselves.
    d.edtValue[0]->setText(QStringLiteral("50%_*?"));
    // Each of %, _, * and ? is put in brackets, so it matches only itself.
    EXPECT_TRUE(d.FilterExpression().startsWith(QStringLiteral("Name Like '*50[%][_][*][?]*' and ")));
}

TEST(FilterPublic, EmptyingRowOneDisablesOnlyRowTwoAndClearEnablesOk)
{
    FilterDialog d;
    d.edtValue[0]->setText(QStringLiteral("a"));
    d.edtValue[1]->setText(QStringLiteral("b"));
    d.edtValue[2]->setText(QStringLiteral("c"));
    EXPECT_TRUE(d.rowEnabled(3));
    EXPECT_TRUE(d.bbYes->isEnabled());

    d.edtValue[0]->clear();
    // Emptying row 0 disables OK and row 1 only.
    EXPECT_FALSE(d.bbYes->isEnabled());
    EXPECT_FALSE(d.rowEnabled(1));
    EXPECT_TRUE(d.rowEnabled(2));  // rows below keep their state
    // Rows 0 and 1 add nothing to the expression below, so row 2's " and " joiner opens it.
    EXPECT_TRUE(d.rowEnabled(3));
    // A disabled row takes no part even with a value.
    EXPECT_EQ(d.FilterExpression(), QStringLiteral(" and Name Like '*c*'"));

    QStringList filters;
    d.setFilterText = [&](const QString& text) { filters << text; };
    // Clear sends one empty filter text, enables OK, disables rows 1 onward and leaves an empty
    // expression.
    d.bbClearClick();
    EXPECT_EQ(filters, QStringList{QString()});
    EXPECT_TRUE(d.bbYes->isEnabled());
    for (int r = 1; r < TfrmFilterPublic::kRows; ++r)
        EXPECT_FALSE(d.rowEnabled(r)) << r;
    EXPECT_EQ(d.FilterExpression(), QString());
}


using FilterPublicOnGrid = GoodsGrid;

TEST_F(FilterPublicOnGrid, ConditionsFilterTheGridsDatasetAndClearShowsAll)
{
    QStringList offered;
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto& d = static_cast<TfrmFilterPublic&>(dialog);
        // The dialog offers the grid's captions, and index 1 is 商品名称.
        for (int i = 0; i < d.edtRow[0]->count(); ++i)
            offered << d.edtRow[0]->itemText(i);
        d.edtRow[0]->setCurrentIndex(1);  // 商品名称
        d.edtValue[0]->setText(QStringLiteral("apple"));
        d.edtRow[1]->setCurrentIndex(2);  // 参考售价
        d.edtComp[1]->setCurrentIndex(4);  // 大于
        d.edtValue[1]->setText(QStringLiteral("5"));
        ui::clickButton(&d, QStringLiteral("确 定"));
    });
    ShowFilterPublic(grid);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("参考售价")}));
    // The filter is set on the grid's data set with filtering on. Captions are replaced by field
    // names, so 参考售价 becomes Pos_Price.
    EXPECT_EQ(set->filter(), QStringLiteral("Name Like '*apple*' and Pos_Price>'5'"));
    EXPECT_TRUE(set->isFiltered());
    EXPECT_EQ(names(), QStringList{QStringLiteral("apple pie")});  // texts compare without case

    // 等于 on a number column is equality; a value the column cannot take keeps the dialog open.
    runner.setHandler([&](QDialog& dialog) {
        auto& d = static_cast<TfrmFilterPublic&>(dialog);
        d.edtRow[0]->setCurrentIndex(2);
        d.edtValue[0]->setText(QStringLiteral("贵"));
        ui::clickButton(&d, QStringLiteral("确 定"));
        // "贵" is refused for the price column, so OK keeps the dialog open and the filter
        // unchanged.
        EXPECT_TRUE(d.isVisible());
        d.edtValue[0]->setText(QStringLiteral("3"));
        ui::clickButton(&d, QStringLiteral("确 定"));
        // "3" is accepted, so OK closes the dialog.
        EXPECT_FALSE(d.isVisible());
    });
    ShowFilterPublic(grid);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Apple Juice")});

    // 清 除 empties the filter text and every row shows again; 取 消 keeps that.
    runner.setHandler([&](QDialog& dialog) {
        // Clear empties the filter at once, so the cancel that follows still shows every row.
        ui::clickButton(&dialog, QStringLiteral("清 除"));
        ui::clickButton(&dialog, QStringLiteral("取 消"));
    });
    ShowFilterPublic(grid);
    EXPECT_EQ(set->filter(), QString());
    // The data set and the grid model both return to all 4 rows.
    EXPECT_EQ(set->recordCount(), 4);
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

TEST_F(FilterPublicOnGrid, ARefusedFilterLeavesTheOneInForce)
{
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto& d = static_cast<TfrmFilterPublic&>(dialog);
        d.edtRow[0]->setCurrentIndex(1);  // 商品名称
        d.edtValue[0]->setText(QStringLiteral("apple"));
        ui::clickButton(&d, QStringLiteral("确 定"));
    });
    ShowFilterPublic(grid);
    ASSERT_EQ(names(), (QStringList{QStringLiteral("Apple Juice"), QStringLiteral("apple pie")}));

    // A price of 贵 is refused; 取 消 leaves the name filter, not every row.
    runner.setHandler([&](QDialog& dialog) {
        auto& d = static_cast<TfrmFilterPublic&>(dialog);
        d.edtRow[0]->setCurrentIndex(2);  // 参考售价
        d.edtValue[0]->setText(QStringLiteral("贵"));
        ui::clickButton(&d, QStringLiteral("确 定"));
        EXPECT_TRUE(d.isVisible());
        // While the dialog is still open after the refusal, the grid keeps the two rows of the
        // earlier name filter.
        EXPECT_EQ(grid->model()->rowCount(), 2);
        ui::clickButton(&d, QStringLiteral("取 消"));
    });
    ShowFilterPublic(grid);
    // Cancel after a refusal leaves the previous filter text exactly as it was.
    EXPECT_EQ(set->filter(), QStringLiteral("Name Like '*apple*'"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Apple Juice"), QStringLiteral("apple pie")}));
}

using FindPublicOnGrid = GoodsGrid;

TEST_F(FindPublicOnGrid, FoundRowBecomesTheGridsCurrentRow)
{
    QString text = QStringLiteral("香蕉");
    int column = 1;
    // The handler only clicks 查 找, so the passed text and column are searched.
    ui::ModalDriver runner([](QDialog& dialog) { ui::clickButton(&dialog, QStringLiteral("查  找")); });
    // The call returns false even though 香蕉 was found. The found record 3 becomes the grid's
    // current row, which is row 2 because grid rows count from 0.
    EXPECT_FALSE(ShowFindPublic(grid, text, column));
    EXPECT_EQ(set->recNo(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(FindPublicOnGrid, SearchComparesTheShownTextsOfTextAndNumberColumns)
{
    ui::MessageDriver messages{ui::MessageDriver::answer(ui::msg::IdOk)};
    // Each search builds a form on the grid's columns and data set, starts at record 1, and gives
    // the found record number or 0.
    auto search = [&](int column, const QString& text, bool whole) {
        TfrmFindPublic form;
        form.Setup(*grid->columns(), set.get(), text, column, nullptr);
        form.checkAll->setChecked(whole);
        set->first();
        return form.Search(false) ? set->recNo() : 0;
    };
    // A whole search must match the full shown text, so "香" finds nothing. An empty text finds
    // nothing. A number column is searched by its shown text, so "2.25" and "12" are found.
    const struct {
        int column;
        const char* text;
        bool whole;
        int found;  // the record found, 0 for none
    } cases[] = {
        {1, "苹果", false, 1}, {1, "香蕉", true, 3}, {1, "香", true, 0},   {1, "apple", false, 4},
        {1, "", false, 0},     {2, "2.25", true, 3}, {2, "12", false, 1}, {0, "B0", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(c.column, QString::fromUtf8(c.text), c.whole), c.found);
    }
    // Bytes that are not UTF-8 show as a replacement character, and are found by it.
    data->ADOConnet.exec(QStringLiteral("UPDATE Ware SET Name = CAST(x'41ff' AS TEXT) WHERE UserCode = 'A02'"),
                         db::Dialect::Sqlite);
    // Requery lets the data set see the changed name.
    set->requery();
    // Record 2's shown name now holds the replacement character, and a partial search finds it.
    EXPECT_EQ(search(1, QString(QChar::ReplacementCharacter), false), 2);
    // The shown text holds more than "A", so a whole search fails while the partial search below
    // finds it.
    EXPECT_EQ(search(1, QStringLiteral("A"), true), 0);
    EXPECT_EQ(search(1, QStringLiteral("A"), false), 2);
}

using FilterPublicDates = WindowFixture;

TEST_F(FilterPublicDates, DateColumnComparesWithTheDateEditorsText)
{
    // Three employees with dates. ">= 2026-02-10" keeps the last two.
    for (auto [name, date] : {std::pair{"甲", "2026-01-05"}, {"乙", "2026-02-10"}, {"丙", "2026-03-15"}})
        data->ADOConnet.exec(QStringLiteral("INSERT INTO Employe (Name, ComeDate) VALUES (?, ?)"), db::Dialect::Sqlite,
                             {QString::fromUtf8(name), QString::fromUtf8(date)});
    QWidget window;
    db::DataSet set(data->ADOConnet);
    set.open(QStringLiteral("SELECT ID, Name, ComeDate FROM Employe ORDER BY ID"));
    auto* source = new ui::DataSetSource(&set, &window);
    auto* grid = new ui::DataGrid(&window);
    grid->setSource(source);
    SetGridColumns(grid, QStringLiteral("ID,Name,ComeDate"), QStringLiteral("ID,姓名,入职日期"));
    ui::ModalDriver runner([](QDialog& dialog) {
        auto& d = static_cast<TfrmFilterPublic&>(dialog);
        // Index 2 picks 入职日期, the date column, which hides the value editor and enables the
        // operator.
        d.edtRow[0]->setCurrentIndex(2);
        EXPECT_TRUE(d.edtValue[0]->isHidden());
        EXPECT_TRUE(d.edtComp[0]->isEnabled());
        d.edtComp[0]->setCurrentIndex(2);  // 大于等于
        d.edtDate[0]->setDate(QDate(2026, 2, 10));
        ui::clickButton(&d, QStringLiteral("确 定"));
    });
    ShowFilterPublic(grid);
    // The date is quoted like any other value, and two records remain.
    EXPECT_EQ(set.filter(), QStringLiteral("ComeDate>='2026-02-10'"));
    EXPECT_EQ(set.recordCount(), 2);
}
