// Stock and price reports: stock per goods, per warehouse, prices, opening
// stock and the stock movements of posted bills.
#include "reports/core/report_catalogue.h"
#include "reports/core/trade_query.h"

namespace {

TReportQuery GoodsStock(const TReportParams& p)
{
    // A chosen warehouse narrows the stock rows before the join; 0 uses the whole table.
    const QString source = p.depotId ? QStringLiteral("(SELECT * FROM WareStock WHERE DepotID=%1)").arg(p.depotId)
                                     : QStringLiteral("WareStock");
    // The tree view joins LEFT, so goods without stock rows still appear, with null sums.
    const QString join = p.kind == 2 ? QStringLiteral("LEFT") : QStringLiteral("INNER");
    const QString goods = QStringLiteral("W.ID, W.TreeParent, W.UserCode, W.Unit, W.Unit2, W.Scale, W.Name, W.Sort");
    // Moving average: one row per goods, and price is value divided by quantity, or 0 at zero
    // quantity. For example, 10 units worth 25 give 2.5.
    if (p.costing == 0)
        return {QStringLiteral("SELECT %1, Sum(WS.Number) AS SumNumber, Sum(WS.Total) AS SumTotal,"
                               " IIf(Sum(WS.Number)=0, 0, Sum(WS.Total)/Sum(WS.Number)) AS Price"
                               " FROM Ware AS W %2 JOIN %3 AS WS ON W.ID = WS.WareID GROUP BY %1")
                    .arg(goods, join, source)};
    // Batches: rows are also grouped by price, so each batch price gets its own row valued at
    // price times quantity. For example, 4 units at 2 and 6 at 3 give rows of 8 and 18.
    return {QStringLiteral("SELECT %1, Sum(WS.Number) AS SumNumber, WS.Price AS Price,"
                           " WS.Price*Sum(WS.Number) AS SumTotal"
                           " FROM Ware AS W %2 JOIN %3 AS WS ON W.ID = WS.WareID GROUP BY %1, WS.Price")
                .arg(goods, join, source)};
}

TReportQuery StockPerWarehouse(const TReportParams&)
{
    // A Jet crosstab with one column per warehouse name, matching the columns FillWarehouseColumns
    // appends. No parameter is used, and 302 offers no depot picker.
    return {QStringLiteral(
        " TRANSFORM Sum(K.Number) SELECT W.ID,W.UserCode,W.Name,W.Sort,W.Unit FROM WareStock AS K,Ware AS W,Depot AS D"
        " WHERE K.WareID=W.ID and K.DepotID=D.ID GROUP BY W.ID,W.UserCode,W.Name,W.Sort,W.Unit PIVOT D.Name")};
}

// A stock row of quantity 0 has no price under moving-average costing.
TReportQuery Prices(const TReportParams& p)
{
    const QString price = p.costing == 0 ? QStringLiteral("IIf(WS.Number=0, Null, WS.Total/WS.Number) AS Price")
                                         : QStringLiteral("WS.Price");
    // Not grouped: a goods with several stock rows shows one row for each.
    return {QStringLiteral(" SELECT W.ID, W.TreeParent, W.UserCode, W.Name, W.Sort, WS.Number,  W.Pos_Purch, %1,"
                           " W.Pos_Price, W.Price1, W.Price2, W.Price3, W.Price4"
                           " FROM Ware AS W LEFT JOIN WareStock AS WS ON W.ID = WS.WareID")
                .arg(price)};
}

TReportQuery OpeningStock(const TReportParams& p)
{
    // Before the account starts, LEFT lists every goods with SeedCount 0; once started, only goods
    // with opening rows are listed.
    const QString join = p.accountStarted ? QStringLiteral("INNER") : QStringLiteral("LEFT");
    const QString goods = QStringLiteral("w.ID, W.UserCode, W.Name, w.Unit, w.Unit2, w.Scale, W.Sort");
    // All warehouses: rows are summed per goods and price and carry WSID 0, so saving such a row
    // inserts rather than updates.
    if (p.depotId == 0)
        return {QStringLiteral("SELECT %1, 1 AS Initial, 0 AS WSID, Sum(WS.Number) AS [Number], WS.Price,"
                               " Sum(WS.Number*WS.Price) AS Total"
                               " FROM Ware AS W %2 JOIN WareStock0 AS WS ON W.ID = WS.WareID WHERE W.SeedCount=0"
                               " GROUP BY %1, w.TreeParent, WS.Price")
                    .arg(goods, join)};
    // One warehouse: each opening row keeps its own WSID, and WareID and DepotID come with it for
    // inserts. The first arg fills %1 and %2; the second fills both %3.
    return {QStringLiteral("SELECT %1, w.ID AS WareID, 1 AS Initial, WS.ID AS WSID, WS.Number AS [Number], WS.Price,"
                           " Sum(WS.Number*WS.Price) AS Total, %3 AS DepotID"
                           " FROM Ware AS W %2 JOIN (SELECT * FROM WareStock0 WHERE DepotID=%3) AS WS"
                           " ON W.ID = WS.WareID WHERE W.SeedCount=0"
                           " GROUP BY %1, w.TreeParent, WS.ID, WS.Number, WS.Price")
                .arg(goods, join)
                .arg(p.depotId)};
}

// Every movement of posted bills and the opening stock, signed as posting
// moves the stock. Identical lines stay separate rows (UNION ALL), so the
// sums match the bills.
TReportQuery StockMovements(const TReportParams&)
{
    const QString goods = QStringLiteral("W.ID, W.TreeParent, W.UserCode, W.Name, W.ShortName AS Shortname");
    const QString bill = QStringLiteral("i.ID AS BillID, i.UserCode AS iUserCode, i.Name AS BillType, i.Mode AS BillMode,"
                                        " W.Unit, W.Unit2, W.Scale");
    // A template for bill lines: %1 goods, %2 bill, %3 partner unit name, %4 sign, %5 joined
    // tables, %6 modes. Only bills and lines of Type 2 count.
    const QString lines = QStringLiteral(
        "SELECT %1, %2, %3 AS UnitName, i.BillDate AS Billdate, s.Price, %4*s.Number AS SumNumber,"
        " %4*") + kLineAmount + QStringLiteral(" AS Total FROM %5 WHERE i.[Type]=2 AND s.[Type]=2 AND i.Mode IN (%6)");
    const QString trade = QStringLiteral(
        "((BillIndex AS i INNER JOIN %1 AS s ON i.ID = s.IndexID) INNER JOIN Ware AS W ON s.WareID = W.ID)"
        " LEFT JOIN Unit AS u ON i.UnitID = u.ID");
    const QString stock = QStringLiteral(
        "(ExistIndex AS i INNER JOIN ExistList AS s ON i.ID = s.IndexID) INNER JOIN Ware AS W ON s.WareID = W.ID");
    QStringList parts;
    // Mode 104 counts negative and 102 positive.
    parts << lines.arg(goods, bill, QStringLiteral("u.Name"), QStringLiteral("IIf(i.Mode=104,-1,1)"),
                       trade.arg(QStringLiteral("BillStock")), QStringLiteral("102,104"));
    // Mode 115 counts positive and the other sale modes negative.
    parts << lines.arg(goods, bill, QStringLiteral("u.Name"), QStringLiteral("IIf(i.Mode=115,1,-1)"),
                       trade.arg(QStringLiteral("BillSale")), QStringLiteral("112,114,115,116"));
    // Modes 121, 123 and 125, and mode 132 with isUnite 1, count negative; the rest count
    // positive. UnitName is blank.
    parts << lines.arg(goods, bill, QStringLiteral("''"),
                       QStringLiteral("IIf(i.Mode=121 OR i.Mode=123 OR i.Mode=125 OR (i.Mode=132 AND i.isUnite=1),-1,1)"),
                       stock, QStringLiteral("121,122,123,124,125,126,127,132"));
    // 库存变动 moves in for 入库类 and out for any other direction, at the line's cost.
    parts << QStringLiteral(
                 "SELECT %1, %2, '' AS UnitName, i.BillDate AS Billdate, s.ConstPrice AS Price, %3*s.Number AS SumNumber,"
                 " %3*s.Number*s.ConstPrice AS Total FROM %4 WHERE i.[Type]=2 AND s.[Type]=2 AND i.Mode=133")
                 .arg(goods, bill, QStringLiteral("IIf(i.ChangeType='入库类',1,-1)"), stock);
    // Mode 132 also moves its header's own goods, with the opposite sign to its lines: isUnite 1
    // adds the header's number.
    parts << QStringLiteral(
                 "SELECT %1, %2, '' AS UnitName, i.BillDate AS Billdate, i.Price AS Price,"
                 " IIf(i.isUnite=1,1,-1)*i.Number AS SumNumber, IIf(i.isUnite=1,1,-1)*i.Number*i.Price AS Total"
                 " FROM ExistIndex AS i INNER JOIN Ware AS W ON i.WareID = W.ID WHERE i.[Type]=2 AND i.Mode=132")
                 .arg(goods, bill);
    // Opening stock has no bill, so BillID, BillMode and the date are Null.
    parts << QStringLiteral(
                 "SELECT %1, Null AS BillID, '' AS iUserCode, '期初库存' AS BillType, Null AS BillMode,"
                 " W.Unit, W.Unit2, W.Scale, '' AS UnitName, Null AS Billdate, S.Price AS Price,"
                 " S.Number AS SumNumber, S.Total AS Total FROM Ware AS W INNER JOIN WareStock0 AS S ON W.ID = S.WareID")
                 .arg(goods);
    // Every part selects the same 17 columns in the same order, as UNION ALL needs.
    return {parts.join(QStringLiteral(" UNION ALL "))};
}

}  // namespace

std::vector<TReportEntry> StockReports()
{
    // Sized first, so the references taken below stay valid while each entry is filled.
    std::vector<TReportEntry> entries(5);
    // The two-unit column sits right after the quantity.
    entries[0] = ReportEntry(301, "商品库存查询", "ID,UserCode,Name,Sort,Unit,SumNumber|,Price,SumTotal", "ID,商品编号,商品名称,商品分类,单位,数量|,单价,总金额",
                               "30,80,150,90,90,90|,90,90");
    TReportEntry& e301 = entries[0];
    e301.money = QStringLiteral("Price,SumTotal");
    // The two-unit column is text: the footer sums only the quantity and value.
    e301.footer = QStringLiteral("SumNumber,SumTotal");
    e301.chart = QStringLiteral("5,Name,SumNumber");
    e301.options = RoDepotPicker | RoHideDetail | RoTypeSwitch;
    e301.drill = 305;
    e301.query = GoodsStock;

    // The lists end with a comma for the warehouse columns, which also become the footer.
    entries[1] = ReportEntry(302, "商品分仓库存查询", "ID,UserCode,Name,Sort,Unit,", "ID,商品编号,商品名称,商品分类,单位,",
                               "30,80,150,90,90,");
    TReportEntry& e302 = entries[1];
    e302.options = RoHideDetail | RoTypeSwitch;
    e302.query = StockPerWarehouse;

    entries[2] = ReportEntry(303, "商品价格管理", "ID,UserCode,Name,Sort,Number,Pos_Purch,Price,Pos_Price,Price1,Price2,Price3,Price4", "ID,商品编号,商品名称,商品分类,数量,参考进价,成本单价,参考售价,预设售价1,预设售价2,预设售价3,预设售价4",
                               "30,80,150,90,90,90,90,90,90,90,90,90");
    TReportEntry& e303 = entries[2];
    e303.money = QStringLiteral("Pos_Purch,Price,Pos_Price,Price1,Price2,Price3,Price4");
    e303.options = RoSaveButton | RoHideDetail | RoTypeSwitch;
    // Five sale prices are written to Ware by ID; with no skip field, every changed row is saved.
    e303.edit = {QStringLiteral("Pos_Price,Price1,Price2,Price3,Price4"), QStringLiteral("Ware"), QStringLiteral("ID"), {}};
    e303.query = Prices;

    entries[3] = ReportEntry(304, "期初库存修改", "ID,UserCode,Name,Sort,Number|,Price,Total", "ID,商品编号,商品名称,商品分类,库存数量|,成本单价,金额",
                               "30,80,150,90,90|,90,90");
    TReportEntry& e304 = entries[3];
    e304.footer = QStringLiteral("Number,Total");
    e304.chart = QStringLiteral("5,Name,Number");
    e304.options = RoDepotPicker | RoSaveButton | RoHideDetail;
    // Quantity and price are written to WareStock0 by WSID; a row with a blank Number is not
    // saved.
    e304.edit = {QStringLiteral("Number,Price"), QStringLiteral("WareStock0"), QStringLiteral("WSID"), QStringLiteral("Number")};
    e304.query = OpeningStock;

    entries[4] = ReportEntry(305, "库存商品明细表", "ID,UserCode,Name ,Unit ,UnitName,iUserCode,BillType,Billdate ,SumNumber|,Price,Total", "ID,商品编号,商品名称,计量单位,往来单位,单据编号,单据类型,日期,数量|,单价,金额",
                               "30,80,120,90,90,90,90,90,90|,90,90");
    TReportEntry& e305 = entries[4];
    e305.money = QStringLiteral("Price,Total");
    e305.footer = QStringLiteral("SumNumber,Total");
    e305.bandCaptions = QStringLiteral("　,明细数据");
    // The first band runs from ID to BillType, 7 columns; the second covers Billdate, SumNumber,
    // Price and Total, 4 columns. With two units, TwoNumber follows SumNumber, making 5.
    e305.bandSpans = QStringLiteral("7,4");
    e305.bandSpansTwoUnit = QStringLiteral("7,5");
    e305.group = QStringLiteral("Name");
    e305.chart = QStringLiteral("5,Billdate,Total");
    e305.options = RoTypeSwitch;
    // A row opens its bill through the BillID the query selects; the opening stock rows have none.
    e305.drill = kDrillBill;
    e305.query = StockMovements;
    return entries;
}
