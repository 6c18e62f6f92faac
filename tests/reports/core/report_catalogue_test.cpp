// Every report code's layout and query run on the fixture set: its columns
// exist in the query's rows and a few telling values are right.
#include "report_fixture.h"

#include "frame/core/comma_list.h"

#include <cmath>
#include <map>

namespace {

// expected holds one string per matching row, in any order, because both sides are sorted before
// the comparison. rows() compares value with the key field as text, and an empty key checks every
// row.
struct Check {
    QString fields;  // fields shown, joined by "|" per row
    QString key;     // only rows whose key field has this value
    QVariant value;
    QStringList expected;
};

// caption must equal the catalogue entry's caption, and rowCount is the record count the query
// gives on the fixture data.
struct Case {
    int code;
    QString caption;
    int rowCount;  // -1: the report has no query
    std::vector<Check> checks;
};

// Each value can be worked out from the fixture bills. For example, report 341 gives apples a
// sales total of 10 and a cost of 5, so the profit is 10 - 5 = 5. For report 355, 2 of 3 counted
// staff give 66.67.
std::vector<Case> Cases()
{
    return {
        {41, "客户详细资料查询", 3, {{"Name,Receive", "ID", 1, {"客户甲|100"}}}},
        {42, "供应商详细资料查询", 1, {{"Name,Payable", {}, {}, {"供应商甲|200"}}}},
        {43, "员工详细资料查询", 3, {}},
        {44, "商品详细资料查询", 4, {{"SumNumber,SumTotal", "ID", 2, {"2|23"}}, {"SumNumber", "ID", 4, {"null"}}}},
        {45, "仓库详细资料查询", 3, {}},
        // Goods with stock only; a quantity of 0 has price 0.
        {301, "商品库存查询", 2, {{"SumNumber,Price,SumTotal", "ID", 2, {"2|11.5|23"}}, {"SumNumber,Price", "ID", 3, {"0|0"}}}},
        {302, "商品分仓库存查询", 2, {{"总仓,分仓", "ID", 2, {"2|0"}}, {"总仓,分仓", "ID", 3, {"2|-2"}}}},
        // One row per stock row; a row of quantity 0 has no price.
        {303, "商品价格管理", 6, {{"Number,Price", "ID", 2, {"2|11.5", "0|null"}}, {"Number,Price", "ID", 4, {"null|null"}}}},
        {304, "期初库存修改", 3, {{"Number,Price,Total,Initial", "ID", 2, {"3|4|12|1"}}}},
        {305, "库存商品明细表", 17,
         {{"BillMode,SumNumber,Total", "ID", 3, {"102|4|12", "114|-2|-16", "132|1|9", "132|-1|-9", "123|-2|-6"}},
          {"SumNumber,Total", "BillMode", 112, {"-1|-10", "-1|-10", "-1|-10"}},
          {"SumNumber", "BillMode", 115, {"1"}},
          {"SumNumber", "BillMode", 104, {"-5"}},
          {"SumNumber", "BillMode", 121, {"-2"}},
          {"ID,SumNumber", "BillMode", 132, {"2|-1", "2|2", "3|1", "3|-1"}},
          {"BillType,SumNumber,Total,BillID", "BillType", "期初库存", {"期初库存|3|12|null"}}}},
        // Two prices of one goods: two rows.
        {311, "商品采购订单汇总表", 2, {{"Price,SumNumber,Total", {}, {}, {"5|2|10", "6|2|12"}}}},
        {312, "业务员采购订单汇总表", 1, {{"Name,SumNumber,Total", {}, {}, {"张三|4|22"}}}},
        {313, "供应商供货订单汇总表", 1, {{"Name,AreaName,SumNumber", {}, {}, {"供应商甲|东区|4"}}}},
        {314, "商品销售订单汇总表", 1, {{"Name,SumNumber,Total", {}, {}, {"梨|1|8"}}}},
        {315, "业务员销售订单汇总表", 1, {{"Name,SumNumber", {}, {}, {"李四|1"}}}},
        {316, "客户销售订单汇总表", 1, {{"Name,SumNumber", {}, {}, {"客户甲|1"}}}},
        // The draft is left out, the return is negative.
        {321, "业务员采购汇总表", 1, {{"Name,SumNumber,Total", {}, {}, {"张三|9|52"}}}},
        {322, "商品采购汇总表", 2, {{"SumNumber,Total", "ID", 2, {"5|40"}}, {"SumNumber,Total", "ID", 3, {"4|12"}}}},
        {323, "供应商供货汇总表", 1, {{"SumNumber,Total", {}, {}, {"9|52"}}}},
        {324, "业务员采购明细表", 3, {{"WareName,SumNumber,Total", "BillMode", 104, {"苹果|-5|-10"}}}},
        {325, "商品采购明细表", 3, {{"UnitName,Price,SumNumber,Total", "BillMode", 104, {"供应商甲|2|-5|-10"}}}},
        {326, "供应商供货明细表", 3, {{"WareName,SumNumber", "BillMode", 104, {"苹果|-5"}}}},
        {331, "商品销售汇总表", 2, {{"SumNumber,Total", "ID", 2, {"1|10"}}, {"SumNumber,Total", "ID", 3, {"2|16"}}}},
        {332, "业务员销售汇总表", 1, {{"Name,SumNumber,Total", {}, {}, {"李四|3|26"}}}},
        {333, "客户销售汇总表", 2, {{"SumNumber,Total", "ID", 1, {"1|10"}}}},
        {334, "商品销售明细表", 4, {{"WareName,SumNumber,Total", "BillMode", 115, {"苹果|-1|-10"}}}},
        {335, "业务员销售明细表", 4, {{"SumNumber", "BillMode", 112, {"1", "1"}}}},
        {336, "客户销售明细表", 4, {{"Name,SumNumber,Total", "BillMode", 114, {"客户乙|2|16"}}}},
        {341, "商品销售利润表", 2,
         {{"Total,CBTotal,LRTotal", "ID", 2, {"10|5|5"}}, {"Total,CBTotal,LRTotal", "ID", 3, {"16|6|10"}}}},
        {342, "业务员销售利润表", 1, {{"Total,CBTotal,LRTotal", {}, {}, {"26|11|15"}}}},
        {343, "客户销售利润表", 2, {{"Total,CBTotal,LRTotal", "ID", 1, {"10|5|5"}}}},
        // A customer without a balance row: 0 billed, its opening as balance.
        {345, "客户应收查询", 3,
         {{"ARTotal,DoARTotal,OverARTotal", "ID", 1, {"20|20|100"}}, {"ARTotal,DoARTotal,OverARTotal", "ID", 3, {"0|0|7"}}}},
        {346, "供应商应付查询", 1, {{"Payable,ARTotal,DoARTotal,OverARTotal", {}, {}, {"200|52|30|222"}}}},
        {347, "客户应收款明细", 7,
         {{"iUserCode,SumTotal,DoTotal", "ID", 1, {"期初|100|0", "NO-3|20|0", "NO-4|-10|0", "NO-6|0|20"}},
          {"SumTotal,DoTotal", "BillMode", 114, {"16|16"}}}},
        {348, "供应商应付款明细", 4,
         {{"BillMode,SumTotal,DoTotal", {}, {}, {"0|200|0", "102|62|0", "104|-10|0", "103|0|30"}}}},
        {51, "固定资产详细资料查询", 4, {}},
        {53, "固定资产工作量录入", 4, {{"WID,Work", "ID", 1, {"1|8"}}, {"WID,Work", "ID", 3, {"null|null"}}}},
        // Entered within the range, decreased ones included.
        {351, "固定资产清单", 3, {{"UserCode", "ID", 4, {"F4"}}}},
        {352, "固定资产折旧表", 2,
         {{"SumDep,NowSumMod,NowSumValue", "ID", 1, {"120|1.2|12"}}, {"SumDep,NowSumMod,NowSumValue", "ID", 3, {"5|0|0"}}}},
        {353, "固定资产累计折旧余额表", -1, {}},
        {354, "固定资产工作量查询", -1, {}},
        {355, "员工结构分析", 2,
         {{"count,Percent", "Learning", "本科", {"2|66.67"}}, {"count,Percent", "Learning", "大专", {"1|33.33"}}}},
        {59, "工资数据录入", 3, {{"A0,A1,A2", "ID", 2, {"100|50|250"}}, {"WID,A0", "ID", 3, {"null|null"}}}},
        {356, "打印工资条", 3, {}},
        {357, "打印工资发放表", 3, {}},
        {358, "部门工资汇总表", 2, {{"Wage,A0", "Dept", "销售部", {"2200|100"}}}},
        {361, "操作日志查询", 1, {{"Employee,Operate", {}, {}, {"张三|商品库存查询"}}}},
    };
}

// GetListItem counts from 1. Items are trimmed because layout fields carry padding spaces, such as
// "Name " in report 305, that the query's field names lack.
QStringList Items(const QString& list)
{
    QStringList items;
    for (int i = 1; i <= GetItemCount(list); ++i)
        items << GetListItem(list, i).trimmed();
    return items;
}

using ReportCatalogue = ReportFixture;

}  // namespace

TEST_F(ReportCatalogue, EveryCodeOpensWithItsColumnsAndValues)
{
    const std::vector<Case> cases = Cases();
    std::vector<int> tested;
    for (const Case& c : cases)
        tested.push_back(c.code);
    // ReportCodes() must return the same codes in ascending order. A report code without a case
    // fails here, and so does a code listed twice in Cases.
    std::sort(tested.begin(), tested.end());
    EXPECT_EQ(tested, ReportCodes());

    // Each report runs with and without the second unit, because twoUnit changes the layout's
    // columns and bands.
    for (bool twoUnit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("report %1%2").arg(c.code).arg(twoUnit ? " two units" : "").toStdString());
            const TReportEntry* entry = FindReportEntry(c.code);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->caption, c.caption);
            TReportParams p = params();
            p.twoUnit = twoUnit;
            // The layout is resolved against the account set, because the wage reports take their
            // columns from its WageItem rows.
            const TReportLayout layout = ResolveReportLayout(*entry, p, account);
            EXPECT_TRUE(layout.error.isEmpty());
            const QStringList fields = Items(layout.fields);
            // fields, captions and moneyMarks are parallel lists with one item per grid column,
            // and the first column must be the row ID.
            EXPECT_EQ(fields.size(), Items(layout.captions).size());
            EXPECT_EQ(fields.size(), Items(layout.moneyMarks).size());
            EXPECT_EQ(fields.first(), QStringLiteral("ID"));
            // Where bandSpans is given, the header bands must together cover every column. For
            // report 305 with one unit, 7 + 4 = 11 fields.
            if (!layout.bandSpans.isEmpty()) {
                int spanned = 0;
                for (const QString& span : Items(layout.bandSpans))
                    spanned += span.toInt();
                EXPECT_EQ(spanned, fields.size()) << layout.bandSpans.toStdString();
            }
            std::unique_ptr<db::DataSet> set;
            ASSERT_NO_THROW(set = open(c.code, p));
            // A negative rowCount marks a report with no query, for which open() returns null.
            if (c.rowCount < 0) {
                EXPECT_EQ(set, nullptr);
                continue;
            }
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->recordCount(), c.rowCount);
            // Every column that is shown, summed in the footer or edited must be a field of the
            // query, except for the three skips below.
            for (const QString& field : fields + Items(layout.footer) + Items(layout.edit.columns)) {
                // A warehouse without stock has no pivot column: its grid column stays empty.
                if (field == layout.calcField || (c.code == 361 && field == QStringLiteral("ID")) ||
                    (c.code == 302 && field == QStringLiteral("空仓")))
                    continue;
                EXPECT_NE(set->findField(field), nullptr) << field.toStdString();
            }
            if (!layout.group.isEmpty()) {
                EXPECT_NE(set->findField(layout.group), nullptr);
            }
            // The third item of the chart description names a field, which the query must supply.
            const QString chartValue = GetListItem(layout.chart, 3);
            if (!chartValue.isEmpty()) {
                EXPECT_NE(set->findField(chartValue), nullptr) << chartValue.toStdString();
            }
            // With two units, a layout that has a calculated column also needs its quantityField
            // in the query.
            if (twoUnit && !layout.calcField.isEmpty()) {
                EXPECT_NE(set->findField(layout.quantityField), nullptr);
            }
            for (const Check& check : c.checks) {
                SCOPED_TRACE(check.fields.toStdString());
                // Sorting both sides makes the check independent of the order in which the query
                // returns the rows.
                QStringList got = rows(*set, check.fields, check.key, check.value);
                QStringList want = check.expected;
                got.sort();
                want.sort();
                EXPECT_EQ(got.join(QStringLiteral(" ; ")).toStdString(), want.join(QStringLiteral(" ; ")).toStdString());
            }
        }
    }
}

TEST_F(ReportCatalogue, TwoUnitColumnGoesAfterTheQuantityAndWidensItsBand)
{
    struct Expect {
        int code;
        QString fields;
        QString spans;
        QString footer;
    };
    // With two units, TwoNumber follows the quantity column and the band holding it grows by one,
    // so report 305's spans go from 7,4 to 7,5. Report 321 gets neither TwoNumber nor a calculated
    // field. The lists are compared raw, padding spaces included.
    const Expect cases[] = {
        {301, "ID,UserCode,Name,Sort,Unit,SumNumber,TwoNumber,Price,SumTotal", "", "SumNumber,SumTotal"},
        {305, "ID,UserCode,Name ,Unit ,UnitName,iUserCode,BillType,Billdate ,SumNumber,TwoNumber,Price,Total", "7,5",
         "SumNumber,Total"},
        {331, "ID,UserCode,Name  ,Unit  ,SumNumber,TwoNumber,Total", "4,3", "SumNumber,Total"},
        {304, "ID,UserCode,Name,Sort,Number,TwoNumber,Price,Total", "", "Number,Total"},
        {321, "ID,UserCode,Name ,SumNumber,Total", "3,2", "SumNumber,Total"},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.code);
        TReportParams p = params();
        p.twoUnit = true;
        const TReportLayout layout = ResolveReportLayout(*FindReportEntry(e.code), p, account);
        EXPECT_EQ(layout.fields, e.fields);
        EXPECT_EQ(layout.bandSpans, e.spans);
        EXPECT_EQ(layout.footer, e.footer);
        EXPECT_EQ(layout.calcField, e.code == 321 ? QString() : QStringLiteral("TwoNumber"));
    }
    const TReportLayout one = ResolveReportLayout(*FindReportEntry(305), params(), account);
    EXPECT_EQ(one.fields, QStringLiteral("ID,UserCode,Name ,Unit ,UnitName,iUserCode,BillType,Billdate ,SumNumber,Price,Total"));
    EXPECT_EQ(one.bandSpans, QStringLiteral("7,4"));
    EXPECT_TRUE(one.calcField.isEmpty());
}

TEST_F(ReportCatalogue, StockReportsFollowDisplayKindWarehouseAndCosting)
{
    TReportParams p = params();
    // Kind 2 lists the category as well as its three goods, which makes 4 rows. Kind 1 with
    // SideDepot lists only that warehouse's stock.
    p.kind = 2;  // tree: every goods and category
    EXPECT_EQ(open(301, p)->recordCount(), 4);
    p.kind = 1;
    p.depotId = SideDepot;
    auto side = open(301, p);
    QStringList sideRows = rows(*side, "ID,SumNumber");
    sideRows.sort();
    // The side warehouse's bills leave apples at 0 and pears at -2.
    EXPECT_EQ(sideRows, QStringList({"2|0", "3|-2"}));
    p.depotId = 0;
    p.costing = 1;  // batches: one row per goods and price
    // A second apple stock row at price 7 gives three apple batches: the new one, 2 at 8, and a
    // zero row without a price.
    sql("INSERT INTO WareStock (WareID, DepotID, Number, Price, Total) VALUES (2, 1, 6, 7, 42)");
    auto batches = open(301, p);
    QStringList apple = rows(*batches, "Price,SumNumber,SumTotal", "ID", Apple);
    apple.sort();
    EXPECT_EQ(apple, QStringList({"7|6|42", "8|2|16", "null|0|null"}));
    auto prices = open(303, p);
    // Report 303 follows the same stock rows, so it shows three for apples.
    EXPECT_EQ(rows(*prices, "Number", "ID", Apple).size(), 3);

    // Opening stock of one warehouse: a row per opening row, every leaf goods.
    p.depotId = MainDepot;
    // Goods 3 and 4 have no opening row in the main warehouse, so their WSID and quantity come
    // back null.
    auto opening = open(304, p);
    QStringList openingRows = rows(*opening, "ID,WSID,Number,DepotID");
    openingRows.sort();
    EXPECT_EQ(openingRows, QStringList({"2|1|3|1", "3|null|null|1", "4|null|null|1"}));
    // Once the account has started, only the existing opening row remains.
    p.accountStarted = true;
    EXPECT_EQ(open(304, p)->recordCount(), 1);
}

// 库存变动 (133) moves stock in when its direction is 入库类 and out
// otherwise, at the line's cost: report 305 lists its lines so signed, so
// that per goods the movements of posted bills add up to the stock.
TEST_F(ReportCatalogue, StockMovementsFollowStockChangesByTheirDirection)
{
    const struct {
        int type;
        int ware;
        double number;
        int depot;
        const char* direction;
    } changes[] = {
        {2, Apple, 4, MainDepot, "入库类"},
        {2, Pear, 1, MainDepot, "出库类"},
        {2, Apple, 1, SideDepot, ""},     // no direction: an issue
        {3, Peach, 7, MainDepot, "入库类"},  // a draft moves nothing
    };
    // the side warehouse holds no apple: the issue takes it below 0
    sql("INSERT INTO SystemIni (sName, sValue) VALUES ('CanMinusWare', '-1')");
    // Every change carries line price 9 and cost 5, or 3 for pears. Peach's type 3 bill is the
    // draft.
    for (const auto& c : changes)
        data.bill(133, c.type, "2006-07-13", 0, Zhang, {{c.ware, c.number, 9, c.ware == Pear ? 3.0 : 5.0}}, 0,
                  c.depot, true, 0, 0, 0, QString::fromUtf8(c.direction));
    auto movements = open(305, params());
    QStringList stockChanges = rows(*movements, "ID,SumNumber,Price,Total", "BillMode", 133);
    stockChanges.sort();
    // Report 305 shows the cost, not the price 9. Apple 4 in at 5 gives 2|4|5|20, pear 1 out at 3
    // gives 3|-1|3|-3, and the side warehouse's apple issue gives 2|-1|5|-5.
    EXPECT_EQ(stockChanges, QStringList({"2|-1|5|-5", "2|4|5|20", "3|-1|3|-3"}));

    // The opening rows of the fixture are not in the stock: they are left out.
    std::map<qint64, double> moved;
    // Movements are summed per goods, with every row except the opening rows.
    for (movements->first(); !movements->eof(); movements->next())
        if (movements->fieldByName("BillType").asString() != QStringLiteral("期初库存"))
            moved[movements->fieldByName("ID").asInteger()] += movements->fieldByName("SumNumber").asFloat();
    std::map<qint64, double> stock;
    // WareStock summed per goods over all warehouses is the stock the movements must add up to.
    db::Statement s = account.prepare("SELECT WareID, Sum(\"Number\") FROM WareStock GROUP BY WareID", db::Dialect::Sqlite);
    while (s.step())
        stock[s.value(0).toLongLong()] = s.value(1).toDouble();
    EXPECT_EQ(moved, stock);
}

TEST_F(ReportCatalogue, WageReportsTakeTheirItemColumnsFromTheItemsInUse)
{
    TReportParams p = params();
    const TReportLayout wages = ResolveReportLayout(*FindReportEntry(59), p, account);
    // The three items in use become A0 to A2 in their Order, between Wage and Signature, with
    // their names as captions. 停用项 gets no column.
    EXPECT_EQ(wages.fields, QStringLiteral("ID,Dept,UserCode,Name,Wage,A0,A1,A2,Signature"));
    EXPECT_EQ(wages.captions, QStringLiteral("ID,部门,职员编号,职员名称,基本工资,基本,奖金,应发,签名"));
    EXPECT_EQ(wages.widths, QStringLiteral("30,90,100,150,80,80,80,80,80"));
    // A2, the item with an expression, is not editable. The expressions are positional, so only
    // the third item holds 应发's formula.
    EXPECT_EQ(wages.edit.columns, QStringLiteral("Signature,A0,A1,"));
    EXPECT_EQ(wages.wage.expressions, QStringLiteral(",,基本*2+奖金,"));
    // The bands are four identifying columns, then Wage with the three items, then Signature:
    // 4,4,1. Report 358 has ID and Dept, then Wage and the items: 2,4.
    EXPECT_EQ(wages.bandSpans, QStringLiteral("4,4,1"));
    EXPECT_EQ(wages.footer, QStringLiteral("Wage,A0,A1,A2,"));
    const TReportLayout dept = ResolveReportLayout(*FindReportEntry(358), p, account);
    EXPECT_EQ(dept.fields, QStringLiteral("ID,Dept,Wage,A0,A1,A2,"));
    EXPECT_EQ(dept.bandSpans, QStringLiteral("2,4"));

    // With every item out of use, only Wage remains in the middle band, giving 4,1,1.
    sql("UPDATE WageItem SET state='停用'");
    const TReportLayout none = ResolveReportLayout(*FindReportEntry(59), p, account);
    EXPECT_EQ(none.fields, QStringLiteral("ID,Dept,UserCode,Name,Wage,Signature"));
    EXPECT_EQ(none.bandSpans, QStringLiteral("4,1,1"));

    // More items than wage columns: refused with a message, no item columns.
    for (int n = 0; n < 32; ++n)
        sql(QStringLiteral("INSERT INTO WageItem (Name, state, \"Order\") VALUES ('项%1', '使用', %1)").arg(n));
    const TReportLayout tooMany = ResolveReportLayout(*FindReportEntry(59), p, account);
    // The error comes with a fallback to the layout without item columns.
    EXPECT_FALSE(tooMany.error.isEmpty());
    EXPECT_EQ(tooMany.fields, QStringLiteral("ID,Dept,UserCode,Name,Wage,Signature"));
}
