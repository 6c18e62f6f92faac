// Saving the editable reports and the wage recalculation.
#include "report_fixture.h"

#include "reports/core/report_edits.h"

namespace {

using ReportEdits = ReportFixture;

// Every edit test opens its report query here, with batch locking, so that the rows it edits and
// posts can then be handed to SaveReportRows by bookmark.
std::unique_ptr<db::DataSet> editable(db::Connection& c, const QString& sql)
{
    auto set = std::make_unique<db::DataSet>(c);
    set->setLockType(db::LockType::Batch);
    set->open(sql);
    return set;
}

}  // namespace

// Names are replaced longest first, so 基本奖金 is matched before 基本 can split it. Each value is
// wrapped in parentheses, and an empty value becomes (0). Values pair with names by position, so
// for 基本奖金+基本 the values 7 and 100 give (7)+(100).
TEST(WageSubstitution, LongestNameFirstValuesInParentheses)
{
    const QStringList names{"奖金", "基本", "基本奖金", "扣款"};
    const struct {
        const char* expression;
        QStringList values;
        const char* expected;
    } cases[] = {
        {"基本*2", {"", "100", "", ""}, "(100)*2"},
        // The longer name is one token, not 基本 followed by 奖金.
        {"基本奖金+基本", {"5", "100", "7", ""}, "(7)+(100)"},
        // A negative value after an operator stays a valid formula.
        {"基本-扣款", {"", "100", "", "-5"}, "(100)-(-5)"},
        {"奖金+1", {"", "", "", ""}, "(0)+1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(SubstituteWageItems(QString::fromUtf8(c.expression), names, c.values), QString::fromUtf8(c.expected));
    }
}

TEST_F(ReportEdits, WageRowRecalculatesComputedItemsAndSavesRowsWithA0)
{
    TReportParams p = params();
    const TReportLayout layout = ResolveReportLayout(*FindReportEntry(59), p, account);
    auto set = editable(account, FindReportEntry(59)->query(p).sql);
    // 张三 has a wage row; 李四 none and gets one; 王五 none and no A0: not saved.
    std::vector<db::Bookmark> changed;
    for (set->first(); !set->eof(); set->next()) {
        const int id = set->fieldByName("ID").asInteger();
        set->edit();
        if (id == Zhang)
            set->fieldByName("A0").setValue(100);
        if (id == Li) {
            set->fieldByName("A0").setValue(-3);
            set->fieldByName("A1").setValue(10);
        }
        if (id == Wang)
            set->fieldByName("A1").setValue(99);
        // CalcWageRow recomputes 应发 (A2) from 基本*2+奖金: for Zhang 100*2 + 50 = 250, and for Li -3*2
        // + 10 = 4.
        CalcWageRow(*set, layout.wage);
        set->post();
        changed.push_back(set->bookmark());
    }
    // Every row is passed as changed. Wang's row, with no A0, is not stored, and Li gets a new
    // WageTable row.
    EXPECT_TRUE(SaveReportRows(*set, layout.edit, changed));
    db::DataSet stored(account);
    stored.open("SELECT EmployeID, A0, A1, A2 FROM WageTable ORDER BY EmployeID");
    EXPECT_EQ(rows(stored, "EmployeID,A0,A1,A2"), QStringList({"2|100|50|250", "3|-3|10|4"}));
}

TEST_F(ReportEdits, PriceSaveWritesOnlyTheEditedRowOfAWare)
{
    TReportParams p = params();
    auto set = editable(account, FindReportEntry(303)->query(p).sql);
    // Apple has two stock rows; the price is edited on the second one.
    ASSERT_TRUE(set->locate("ID", Apple));
    // Report 303 has one row per stock row, so the second Apple row directly follows the located
    // first one.
    set->next();
    ASSERT_EQ(set->fieldByName("ID").asInteger(), Apple);
    set->edit();
    set->fieldByName("Pos_Price").setValue(18.5);
    set->post();
    // Only the edited row's bookmark is passed. Ware 2 gets the new price, and its name stays as
    // it was.
    EXPECT_TRUE(SaveReportRows(*set, FindReportEntry(303)->edit, {set->bookmark()}));
    db::DataSet ware(account);
    ware.open("SELECT Pos_Price, Name FROM Ware WHERE ID = 2");
    EXPECT_EQ(rows(ware, "Pos_Price,Name"), QStringList({"18.5|苹果"}));
}

TEST_F(ReportEdits, OpeningStockOfAWarehouseInsertsAndUpdatesItsRows)
{
    TReportParams p = params();
    p.depotId = MainDepot;
    auto set = editable(account, FindReportEntry(304)->query(p).sql);
    std::vector<db::Bookmark> changed;
    for (set->first(); !set->eof(); set->next()) {
        const int id = set->fieldByName("ID").asInteger();
        set->edit();
        if (id == Apple)
            set->fieldByName("Number").setValue(6);
        if (id == Pear) {
            set->fieldByName("Number").setValue(2);
            set->fieldByName("Price").setValue(3);
            set->fieldByName("Total").setValue(6);
        }
        set->post();  // Peach keeps an empty quantity: not saved
        changed.push_back(set->bookmark());
    }
    // Apple's opening row is updated to 6 and keeps its price of 4. Pear gets a new row in the
    // main warehouse, marked Initial 1 like Apple's.
    EXPECT_TRUE(SaveReportRows(*set, FindReportEntry(304)->edit, changed));
    db::DataSet stored(account);
    stored.open("SELECT WareID, DepotID, Number, Price, Initial FROM WareStock0 ORDER BY WareID");
    EXPECT_EQ(rows(stored, "WareID,DepotID,Number,Price,Initial"), QStringList({"2|1|6|4|1", "3|1|2|3|1"}));
}
