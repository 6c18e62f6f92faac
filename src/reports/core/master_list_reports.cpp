// Detailed master-data lists: customers, suppliers, staff, goods, warehouses.
#include "reports/core/report_catalogue.h"

namespace {

// All five lists share these options, and their queries ignore the parameters.
constexpr unsigned kListOptions = RoTypeSwitch | RoHideDetail | RoHideChart;

TReportQuery Customers(const TReportParams&) { return {QStringLiteral("SELECT * FROM Unit WHERE Mode=41")}; }
TReportQuery Suppliers(const TReportParams&) { return {QStringLiteral("SELECT * FROM Unit WHERE Mode=42")}; }
// Only staff rows whose Admin is not 1 are listed.
TReportQuery Staff(const TReportParams&) { return {QStringLiteral("SELECT * FROM Employe WHERE Admin<>1")}; }
TReportQuery Depots(const TReportParams&) { return {QStringLiteral("SELECT * FROM Depot")}; }

TReportQuery Goods(const TReportParams&)
{
    // The left join keeps goods with no WareStock rows, whose sums are then Null. Every selected
    // Ware column appears in the GROUP BY, as the aggregate query requires.
    return {QStringLiteral(
        "SELECT W.ID, W.TreeParent, W.UserCode, W.Unit, W.Unit2, W.Scale, W.Name, W.Sort, W.Model, W.Spec,"
        " W.Pos_purch, W.Pos_Price, W.Up_Limit, W.Down_Limit, Sum(WS.Number) AS SumNumber, Sum(WS.Total) AS SumTotal"
        " FROM Ware AS W LEFT JOIN WareStock AS WS ON W.ID = WS.WareID"
        " GROUP BY W.ID, W.TreeParent, W.UserCode, W.Unit, W.Unit2, W.Scale, W.Name, W.Sort, W.Model, W.Spec,"
        " W.Pos_purch, W.Pos_Price, W.Up_Limit, W.Down_Limit")};
}

}  // namespace

std::vector<TReportEntry> MasterListReports()
{
    // The vector is sized once, so the references taken to its elements below stay valid while
    // they are filled.
    std::vector<TReportEntry> entries(5);
    // Each entry's field, caption and width lists have the same count, nine here, one per column.
    entries[0] = ReportEntry(41, "客户详细资料查询", "ID,UserCode,Name,LinkMan,Phone,PhoneFax,Address,AreaName,Receive", "ID,用户编号,用户全名,联系人,联系电话,传真,地址,地区,应收款",
                               "30,80,150,80,70,70,120,80,60");
    TReportEntry& e41 = entries[0];
    // The chained assignment sets money and footer to the same column.
    e41.money = e41.footer = QStringLiteral("Receive");
    e41.options = kListOptions;
    e41.query = Customers;

    entries[1] = ReportEntry(42, "供应商详细资料查询", "ID,UserCode,Name,LinkMan,Phone,PhoneFax,Address,AreaName,Payable", "ID,用户编号,用户全名,联系人,联系电话,传真,地址,地区,应付款",
                               "30,80,150,80,70,70,120,80,60");
    TReportEntry& e42 = entries[1];
    e42.money = e42.footer = QStringLiteral("Payable");
    e42.options = kListOptions;
    e42.query = Suppliers;

    entries[2] = ReportEntry(43, "员工详细资料查询", "ID,UserCode,Name,ComeDate,Sex,Dept,Learning,Place,Phone,PhoneMove", "ID,员工编号,员工名称,出生日期,性别,部门,学历,籍贯,电话,手机",
                               "30,80,100,80,50,70,60,60,60,60");
    TReportEntry& e43 = entries[2];
    e43.options = kListOptions;
    e43.query = Staff;

    entries[3] = ReportEntry(44, "商品详细资料查询", "ID,UserCode,Name,Sort,Unit,Model,Spec,SumNumber,SumTotal,Pos_purch,Pos_Price,Up_Limit,Down_Limit", "ID,商品编号,商品名称,商品分类,计量单位,型号,规格,存货数量,总金额,参考进价,参考售价,库存上限,库存下限",
                               "30,80,120,70,70,70,70,70,70,70,70,70,70");
    TReportEntry& e44 = entries[3];
    e44.money = QStringLiteral("SumTotal,Pos_purch,Pos_Price");
    e44.bandCaptions = QStringLiteral("　,商品价格,库存报警");
    // The spans 7, 4 and 2 cover the thirteen columns: the first band over seven columns, the
    // second over the four quantity and price columns, and the third over the two stock limits.
    e44.bandSpans = QStringLiteral("7,4,2");
    e44.options = kListOptions;
    e44.query = Goods;

    entries[4] = ReportEntry(45, "仓库详细资料查询", "ID,UserCode,Name,PinYin,Address,Explain", "ID,仓库编号,仓库名称,拼音编码,位置,说明",
                               "30,80,150,70,100,100");
    TReportEntry& e45 = entries[4];
    e45.options = kListOptions;
    e45.query = Depots;
    return entries;
}
