/*
 * Seeds the BillSetup table with a bill kind's default grid columns when the kind has none stored.
 * A compiled table holds, per mode, each column as a space-separated spec. InitBillSetup opens the
 * mode's stored rows and, only when there are none, parses that spec and appends one row per
 * column through AddBillSetupRow in a single transaction. The overload taking only a mode runs the
 * same on the data module's connection and turns any std::exception into false.
 */
#include "trading/core/bill_setup_defaults.h"

#include "frame/core/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"

#include <QStringList>
#include <exception>

namespace {

// Each column as "UserID Field TopName Width Flags", flags D Display, R Read,
// N Nodisplay, S SysRead ("-" none); columns separated by ";".
struct DefaultLayout {
    // The key findDefaults matches; each mode is listed once, so the first match is the only one.
    int mode;
    const char* billName;
    // For example "8 Number 数量 50 D" gives UserID 8, Field Number, TopName 数量, Width 50, and
    // Display alone true; "-" contains none of D, R, N or S, so all four flags come out false.
    const char* columns;
};

// UserID is taken as written in each spec, not from its position, so a gap such as 114's jump from
// 10 to 12 is stored as it stands.
const DefaultLayout kDefaults[] = {
    {101, "进货订单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 DR; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 单价 52 D; 10 Total 金额 66 DR; 11 ToNumber 收货数量 67 D; 12 Memo 备注 124 D"},
    {102, "进货单", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 D; 10 Total 金额 60 DR; 11 UnNumber 退货数量 56 N; 12 Memo 备注 128 D"},
    {103, "进货付款", "1 ID 单据ID 80 NS; 2 UserCode 进货单号 80 DRS; 3 Date 进货日期 80 DRS; 4 Number 总金额 80 DR; 5 ToNumber 已付金额 80 DR; 6 UnNumber 未付金额 80 DR; 7 Total 本次付款 80 D; 8 Finish 已付 80 RN; 9 Memo 备注 80 D"},
    {104, "进货退货", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 D; 10 Total 金额 60 DR; 11 OtherID 收货单号 60 D; 12 Memo 备注 124 D"},
    {111, "销售订单", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 D; 10 Total 金额 60 DR; 11 ToNumber 发货数量 60 D; 12 Memo 备注 124 D"},
    {112, "销售单", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 D; 10 Total 金额 60 DR; 11 UnNumber 退货数量 60 N; 12 Memo 备注 124 D"},
    {113, "销售收款", "1 ID 单据ID 80 N; 2 UserCode 销售单号 80 DRS; 3 Date 销售日期 80 DRS; 4 Number 总金额 80 DR; 5 ToNumber 已收金额 80 DR; 6 UnNumber 未收金额 80 DR; 7 Total 本次收款 80 D; 8 Finish 已收 80 RN; 9 Memo 备注 80 D"},
    {114, "现款销售", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 D; 10 Total 金额 60 DR; 12 UnNumber 退货数量 60 D; 13 Memo 备注 124 D"},
    {115, "销售退货", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 D; 10 Total 金额 60 DR; 11 OtherID 收货单号 60 D; 12 Memo 备注 124 D"},
    {116, "零售单(POS)", "1 WareID 商品ID 30 N; 2 WareCode 商品编号 80 DS; 3 WareName 商品名称 125 DS; 4 WareUnit 单位 60 D; 5 Model 型号 62 R; 6 Spec 规格 62 R; 7 Area 产地 90 R; 8 Number 数量 50 D; 9 Price 单价 50 DRS; 10 Total 金额 60 DR; 12 UnNumber 退货数量 60 -; 13 Memo 备注 124 D"},
    {121, "领料单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 价格 51 DR; 10 Total 金额 51 D; 11 Memo 备注 124 D"},
    {122, "退料单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 价格 51 DR; 10 Total 金额 51 D; 11 Memo 备注 124 D"},
    {123, "报损单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Memo 备注 124 D"},
    {124, "报溢单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Memo 备注 124 D"},
    {125, "赠送单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Memo 备注 124 D"},
    {126, "获赠单", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Memo 备注 124 D"},
    {127, "产品进仓", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 价格 51 D; 10 Total 金额 51 D; 11 Memo 备注 124 D"},
    {128, "库存盘点", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 库存数量 55 DR; 9 ToNumber 盘点数量 55 D; 10 UnNumber 盈亏数量 55 D; 11 Memo 备注 124 D"},
    {129, "存货调价", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 原单价 80 DR; 10 Price1 新单价 80 D; 11 Total 金额 127 DR; 12 Memo 备注 126 D"},
    {130, "仓库调拨", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Memo 备注 128 D"},
    {131, "变价调拨", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 单价 105 D; 10 Total 金额 127 DR; 11 Memo 备注 128 D"},
    {132, "组装拆卸", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 9 Price 单价 105 D; 10 Total 金额 127 DR; 11 Memo 备注 127 D"},
    {133, "库存变动", "1 WareID 商品ID 21 N; 2 WareCode 商品编号 96 DS; 3 WareName 商品名称 90 DS; 4 WareUnit 单位 62 D; 5 Model 型号 62 DR; 6 Spec 规格 62 DR; 7 Area 产地 90 R; 8 Number 数量 51 D; 11 Memo 备注 126 D"},
    {140, "其它费用单", "1 WareID 科目ID 21 N; 2 WareCode 费用编号 96 DS; 3 WareName 费用名称 90 DS; 4 Total 金额 51 D; 5 Memo 备注 126 D"},
    {141, "其它收入单", "1 WareID 科目ID 21 N; 2 WareCode 收入编号 96 DS; 3 WareName 收入名称 90 DS; 4 Total 金额 51 D; 5 Memo 备注 126 D"},
    {142, "银行存取款", "1 WareID 科目ID 21 N; 2 WareCode 科目编号 96 DS; 3 WareName 科目名称 90 DS; 4 Total 存取金额 51 D; 5 Memo 备注 126 D"},
};

// A linear search over the table; nullptr for a mode without default columns.
const DefaultLayout* findDefaults(int mode)
{
    for (const DefaultLayout& layout : kDefaults)
        if (layout.mode == mode)
            return &layout;
    return nullptr;
}

// SkipEmptyParts drops an empty piece such as one after a trailing ';'. Each piece keeps its
// leading space, which the later split on spaces with SkipEmptyParts drops again.
QStringList columnsOf(const DefaultLayout& layout)
{
    return QString::fromUtf8(layout.columns).split(u';', Qt::SkipEmptyParts);
}

}  // namespace

// Counts the default layout's columns, not the rows stored in BillSetup; e.g. 101 gives 12, and a
// mode without defaults gives 0.
int DefaultBillSetupRowCount(int mode)
{
    const DefaultLayout* layout = findDefaults(mode);
    return layout ? int(columnsOf(*layout).size()) : 0;
}

// Appends and posts one BillSetup row from the given values. Its result is true whenever it
// returns, so it never reports failure through the result.
bool AddBillSetupRow(db::DataSet& dataSet, int UserID, const QString& BillName, const QString& TopName,
                     const QString& CustomName, const QString& Field, bool Display, bool Read, bool Nodisplay,
                     bool SysRead, int Width, int Mode)
{
    // append puts the data set in insert state; post after the last field stores the row.
    dataSet.append();
    dataSet.fieldByName(QStringLiteral("UserID")).setValue(UserID);
    dataSet.fieldByName(QStringLiteral("BillName")).setValue(BillName);
    dataSet.fieldByName(QStringLiteral("TopName")).setValue(TopName);
    dataSet.fieldByName(QStringLiteral("CustomName")).setValue(CustomName);
    dataSet.fieldByName(QStringLiteral("Field")).setValue(Field);
    dataSet.fieldByName(QStringLiteral("Display")).setValue(Display);
    dataSet.fieldByName(QStringLiteral("Read")).setValue(Read);
    dataSet.fieldByName(QStringLiteral("Nodisplay")).setValue(Nodisplay);
    dataSet.fieldByName(QStringLiteral("SysRead")).setValue(SysRead);
    dataSet.fieldByName(QStringLiteral("Width")).setValue(Width);
    dataSet.fieldByName(QStringLiteral("Mode")).setValue(Mode);
    // Posting per row means each column is written before the next append starts.
    dataSet.post();
    return true;
}

// Returns false when the mode already has rows, changing nothing. Returns true when the mode has
// no defaults (nothing written) and after seeding.
bool InitBillSetup(db::Connection& connection, int mode)
{
    db::DataSet rows(connection);
    // One data set serves both purposes: it checks whether rows exist and then receives the
    // appended rows.
    rows.open(QStringLiteral("SELECT * FROM BillSetup WHERE Mode=") + QString::number(mode));
    if (!rows.isEmpty())
        return false;
    const DefaultLayout* layout = findDefaults(mode);
    if (!layout)
        return true;
    // Commit comes only after every column has been added, so an exception from any append leaves
    // commit unreached.
    db::Transaction transaction(connection);
    const QString billName = QString::fromUtf8(layout->billName);
    for (const QString& column : columnsOf(*layout)) {
        // parts.value gives an empty string for a missing index, so a short spec yields 0 for
        // UserID or Width and no flags.
        const QStringList parts = column.split(u' ', Qt::SkipEmptyParts);
        // E.g. "DRS" sets Display, Read and SysRead; "RN" sets Read and Nodisplay.
        const QString flags = parts.value(4);
        // CustomName starts empty. The spec's order is UserID, Field, TopName, Width, Flags, while
        // the call takes TopName before Field.
        AddBillSetupRow(rows, parts.value(0).toInt(), billName, parts.value(2), QString(), parts.value(1),
                        flags.contains(u'D'), flags.contains(u'R'), flags.contains(u'N'), flags.contains(u'S'),
                        parts.value(3).toInt(), mode);
    }
    transaction.commit();
    return true;
}

// A database error gives false, the same result as a mode that is already seeded, so the caller
// cannot tell the two apart.
bool InitBillSetup(int mode)
{
    try {
        // Uses the data module's shared connection, so the rows land in the account set that
        // connection has open.
        return InitBillSetup(frmData->ADOConnet, mode);
    } catch (const std::exception&) {
        return false;
    }
}
