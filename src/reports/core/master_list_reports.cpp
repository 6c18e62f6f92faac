// Detailed master-data lists: customers, suppliers, staff, goods, warehouses.
#include "reports/core/report_catalogue.h"

namespace {

constexpr unsigned kListOptions = RoTypeSwitch | RoHideDetail | RoHideChart;

TReportQuery Customers(const TReportParams&) { return {QStringLiteral("SELECT * FROM Unit WHERE Mode=41")}; }
TReportQuery Suppliers(const TReportParams&) { return {QStringLiteral("SELECT * FROM Unit WHERE Mode=42")}; }
TReportQuery Staff(const TReportParams&) { return {QStringLiteral("SELECT * FROM Employe WHERE Admin<>1")}; }
TReportQuery Depots(const TReportParams&) { return {QStringLiteral("SELECT * FROM Depot")}; }

TReportQuery Goods(const TReportParams&)
{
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
    std::vector<TReportEntry> entries(5);
    TReportEntry& e41 = entries[0];
    e41.code = 41;
    e41.caption = QStringLiteral("客户详细资料查询");
    e41.fields = QStringLiteral("ID,UserCode,Name,LinkMan,Phone,PhoneFax,Address,AreaName,Receive");
    e41.captions = QStringLiteral("ID,用户编号,用户全名,联系人,联系电话,传真,地址,地区,应收款");
    e41.widths = QStringLiteral("30,80,150,80,70,70,120,80,60");
    e41.money = e41.footer = QStringLiteral("Receive");
    e41.options = kListOptions;
    e41.query = Customers;

    TReportEntry& e42 = entries[1];
    e42.code = 42;
    e42.caption = QStringLiteral("供应商详细资料查询");
    e42.fields = QStringLiteral("ID,UserCode,Name,LinkMan,Phone,PhoneFax,Address,AreaName,Payable");
    e42.captions = QStringLiteral("ID,用户编号,用户全名,联系人,联系电话,传真,地址,地区,应付款");
    e42.widths = QStringLiteral("30,80,150,80,70,70,120,80,60");
    e42.money = e42.footer = QStringLiteral("Payable");
    e42.options = kListOptions;
    e42.query = Suppliers;

    TReportEntry& e43 = entries[2];
    e43.code = 43;
    e43.caption = QStringLiteral("员工详细资料查询");
    e43.fields = QStringLiteral("ID,UserCode,Name,ComeDate,Sex,Dept,Learning,Place,Phone,PhoneMove");
    e43.captions = QStringLiteral("ID,员工编号,员工名称,出生日期,性别,部门,学历,籍贯,电话,手机");
    e43.widths = QStringLiteral("30,80,100,80,50,70,60,60,60,60");
    e43.options = kListOptions;
    e43.query = Staff;

    TReportEntry& e44 = entries[3];
    e44.code = 44;
    e44.caption = QStringLiteral("商品详细资料查询");
    e44.fields = QStringLiteral("ID,UserCode,Name,Sort,Unit,Model,Spec,SumNumber,SumTotal,Pos_purch,Pos_Price,Up_Limit,Down_Limit");
    e44.captions = QStringLiteral("ID,商品编号,商品名称,商品分类,计量单位,型号,规格,存货数量,总金额,参考进价,参考售价,库存上限,库存下限");
    e44.widths = QStringLiteral("30,80,120,70,70,70,70,70,70,70,70,70,70");
    e44.money = QStringLiteral("SumTotal,Pos_purch,Pos_Price");
    e44.bandCaptions = QStringLiteral("　,商品价格,库存报警");
    e44.bandSpans = QStringLiteral("7,4,2");
    e44.options = kListOptions;
    e44.query = Goods;

    TReportEntry& e45 = entries[4];
    e45.code = 45;
    e45.caption = QStringLiteral("仓库详细资料查询");
    e45.fields = QStringLiteral("ID,UserCode,Name,PinYin,Address,Explain");
    e45.captions = QStringLiteral("ID,仓库编号,仓库名称,拼音编码,位置,说明");
    e45.widths = QStringLiteral("30,80,150,70,100,100");
    e45.options = kListOptions;
    e45.query = Depots;
    return entries;
}
