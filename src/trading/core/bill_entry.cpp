/*
 * Builds the SQL the bill editors read headers and lines with, checks a bill's lines before a
 * save, computes line values, and does the point-of-sale sums of discount, amount due and change.
 * Most readers go through realAt, so a missing field or a cell holding no number counts as 0.
 * Money is summed and compared as a cell shows it: shownMoney rounds each amount to the cent, and
 * the till's discount is shared over those rounded amounts. ApplyPosDiscount and RestorePosLines
 * write through writeLineAmounts with the data set's beforePost hook switched off, and
 * ApplyPosDiscount's result is what RestorePosLines writes back. The editor SQL texts splice the
 * numeric IDs into the query, while the two connection queries bind them as parameters.
 */
#include "trading/core/bill_entry.h"

#include "frame/core/convert_error.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/field_value.h"
#include "platform/text/delphi_format.h"
#include "trading/core/bill_posting.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// The ware columns every goods line shows.
constexpr const char* kWareColumns =
    "bs.ID,bs.Mode,w.UserCode as WareCode,w.Name as WareName,w.Unit as WareUnit,w.Unit2,w.Scale,w.Model,w.Spec,w.Area,"
    "bs.WareID,";

// Callers may pass a field straight from findField: a null field, or a cell for which numberAt
// gives no number, reads as 0.
double realAt(const db::DataSet& set, int row, const db::Field* field)
{
    double value = 0;
    return field && set.numberAt(row, field->index(), &value) ? value : 0.0;
}

// An amount as a money cell shows it: rounded to the cent, half a cent away
// from zero ("0.00").
double shownMoney(double amount)
{
    // Infinite and NaN amounts come back unchanged, and only finite ones take the round trip
    // through the "0.00" text, so -0.125 becomes -0.13.
    return std::isfinite(amount) ? StrToFloat(RoundFloat(QStringLiteral("0.00"), amount)) : amount;
}

// Each line's amount as its cell shows it.
std::vector<double> shownLineAmounts(const db::DataSet& lines)
{
    // A set without a Total column gives one 0 per row, since realAt reads the null field as 0.
    const db::Field* total = lines.findField(QStringLiteral("Total"));
    std::vector<double> amounts;
    for (int row = 0; row < lines.recordCount(); ++row)
        amounts.push_back(shownMoney(realAt(lines, row, total)));
    return amounts;
}

// The sum of the lines as they show, to the cent.
double shownLinesTotal(const std::vector<double>& amounts)
{
    double sum = 0;
    for (double amount : amounts)
        sum += amount;
    // The amounts are whole cents, but their double sum can carry binary noise, so it is rounded
    // again: three lines of 0.333 show 0.33 each and sum to 0.99.
    return shownMoney(sum);
}

}  // namespace

QString BuildBillSQL(int Kind, int Mode, qint64 BillID, QString* lineTable)
{
    const PurchaseSaleEntry* entry = FindPurchaseSaleEntry(Mode);
    if (!entry)
        return {};
    const QString mode = QString::number(Mode);
    // Kind 1 returns before lineTable is set, so a caller asking only for headers finds lineTable
    // unchanged.
    if (Kind == 1)
        return QStringLiteral(" SELECT * FROM BillIndex B where b.mode=") + mode + QStringLiteral(" order by b.ID");
    // Modes from 111 up read BillSale and lower modes BillStock, which matches the line tables
    // bill_kinds gives 101–104 and 111–116.
    const bool sale = Mode >= 111;
    const QString table = sale ? QStringLiteral("BillSale") : QStringLiteral("BillStock");
    if (lineTable)
        *lineTable = table;
    const QString id = QString::number(BillID);
    // Allocation lines join BillIndex on OtherID, the bill they pay, not on their own IndexID, and
    // lines whose paid bill has Type 4 or 5 are not read.
    if (entry->allocation)
        return QStringLiteral(" SELECT bs.ID, bs.Mode, bs.WareID, bs.Number, bs.Price, bs.Total, bs.ToNumber, bs.UnNumber,"
                              " bs.OtherID, bs.Memo, bs.IndexID, bs.Date, bs.BillName, bs.Sum,bs.Finish,bi.UserCode,"
                              " bi.Name, bi.BillDate,bs.Type FROM ") +
               table +
               QStringLiteral(" AS bs, BillIndex AS bi  WHERE bi.Type<> 4 and bi.Type <> 5 and (bs.OtherID=bi.[ID]) and "
                              " bs.IndexID =") +
               id;
    // The column set depends on the table: sale lines add TaxPrice, TaxTotal and PeiCi, which
    // BillStock lines do not get.
    QString sql = QStringLiteral(" SELECT ") + QLatin1String(kWareColumns) +
                  QStringLiteral("bs.Number, bs.Price,bs.ConstPrice, bs.Total,");
    if (sale)
        sql += QStringLiteral("bs.TaxPrice,bs.TaxTotal,");
    sql += QStringLiteral(" bs.ToNumber,bs.UnNumBer,bs.otherID,bs.Memo, bs.IndexID, bs.Date, bs.BillName, bs.Sum,");
    if (sale)
        sql += QStringLiteral("bs.PeiCi,");
    sql += QStringLiteral("bs.Type FROM ") + table + QStringLiteral(" bs INNER JOIN Ware w on bs.WareID=w.ID WHERE "
                                                                     " bs.IndexID =") + id + QStringLiteral(" ORDER BY bs.ID");
    return sql;
}

QString BuildExistBillSQL(int Kind, int Mode, qint64 BillID, QString* lineTable)
{
    const StockMoneyEntry* entry = FindStockMoneyEntry(Mode);
    if (!entry)
        return {};
    if (Kind == 1)
        return QStringLiteral(" SELECT * FROM ") + (entry->money ? QStringLiteral("BillIndex") : QStringLiteral("ExistIndex")) +
               QStringLiteral(" e where e.mode=") + QString::number(Mode) + QStringLiteral(" order by e.ID");
    const QString id = QString::number(BillID);
    // Money modes keep their lines in BillMoney joined to Subject, so WareID there names a
    // subject; stock modes use ExistIndex and ExistList joined to Ware.
    if (entry->money) {
        if (lineTable)
            *lineTable = QStringLiteral("BillMoney");
        return QStringLiteral(" SELECT BM.ID, BM.IndexID, BM.Date, BM.BillDate, BM.Mode, BM.BillName, BM.WareID,"
                              " BM.Number, BM.ToNumber, BM.UnNumber, BM.ConstPrice, BM.Price, BM.Total, BM.Sum,"
                              " BM.OtherID, BM.Memo, BM.Finish, BM.Type, A.UserCode as WareCode, A.Name as WareName"
                              " FROM BillMoney AS BM INNER JOIN Subject AS A ON BM.WareID = A.ID where bm.IndexID=") +
               id + QStringLiteral(" ORDER BY BM.ID");
    }
    if (lineTable)
        *lineTable = QStringLiteral("ExistList");
    return QStringLiteral(" SELECT ") + QLatin1String(kWareColumns) +
           QStringLiteral("bs.Number, bs.Price,bs.Price1,bs.ConstPrice, bs.Total, bs.ToNumber,bs.UnNumBer,bs.otherID,"
                          "bs.Memo, bs.IndexID, bs.Date, bs.BillName, bs.Sum,bs.Type FROM ExistList bs,Ware w WHERE "
                          "w.ID=bs.WareID and bs.IndexID =") +
           id + QStringLiteral(" ORDER BY bs.ID");
}

QString RequiredFieldMessage(const QString& labelCaption)
{
    QString name = labelCaption;
    // The cut is at the first ASCII or full-width colon, so "仓库：" and "Depot:" both lose the colon
    // and whatever follows it; a caption with no colon is used whole.
    const int colon = name.indexOf(QRegularExpression(QStringLiteral("[:：]")));
    if (colon >= 0)
        name.truncate(colon);
    return name + QStringLiteral("不能为空！");
}

QString CheckBillLines(db::DataSet& lines, const LineChecks& checks)
{
    if (!lines.isOpen())
        return {};
    // An edit still open is posted first so the checks see the typed value, which is why lines is
    // not const here.
    if (lines.state() == db::DataSetState::Edit || lines.state() == db::DataSetState::Insert)
        lines.post();
    if (QString problem = CheckLineValues(lines); !problem.isEmpty())
        return problem;
    const db::Field* number = lines.findField(QStringLiteral("Number"));
    const db::Field* price = lines.findField(QStringLiteral("Price"));
    // Gives the 1-based row of the first zero cell, or 0 when there is none, which makes the if
    // below false; a missing field reads 0 on every row, so row 1 is reported.
    auto firstZero = [&](const db::Field* field) {
        for (int row = 0; row < lines.recordCount(); ++row)
            if (realAt(lines, row, field) == 0)
                return row + 1;
        return 0;
    };
    if (int row = firstZero(number))
        return QStringLiteral("表格第%1行数量不能为0！").arg(row);
    if (checks.price)
        if (int row = firstZero(price))
            return QStringLiteral("表格第%1行单价不能为0！").arg(row);
    // The stock check comes last and its result is returned as it is, so a zero quantity is
    // reported before any shortage.
    if (checks.stock)
        return StockIssueShortage(lines, checks.issue, checks.costing);
    return {};
}

QString CheckLineValues(const db::DataSet& lines)
{
    if (!lines.isOpen())
        return {};
    const db::Field* number = lines.findField(QStringLiteral("Number"));
    // Prices go to LineValuesProblem in the order Price, ConstPrice, Price1; a column the set
    // lacks counts 0.
    const db::Field* prices[3] = {lines.findField(QStringLiteral("Price")), lines.findField(QStringLiteral("ConstPrice")),
                                  lines.findField(QStringLiteral("Price1"))};
    const db::Field* total = lines.findField(QStringLiteral("Total"));
    for (int row = 0; row < lines.recordCount(); ++row) {
        const double values[3] = {realAt(lines, row, prices[0]), realAt(lines, row, prices[1]),
                                  realAt(lines, row, prices[2])};
        const QString problem = LineValuesProblem(row + 1, realAt(lines, row, number), values, realAt(lines, row, total));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString CheckLineGoods(const db::DataSet& lines, bool subjects)
{
    if (!lines.isOpen())
        return {};
    const db::Field* ware = lines.findField(QStringLiteral("WareID"));
    // A set with no WareID column passes without any check.
    if (!ware)
        return {};
    QList<const db::Field*> amounts;
    for (const char* name : {"Number", "Price", "Total"})
        if (const db::Field* field = lines.findField(QLatin1String(name)))
            amounts << field;
    for (int row = 0; row < lines.recordCount(); ++row) {
        // A WareID above 0 counts as picked; any other row fails only if its Number, Price or
        // Total is non-zero, so an all-zero blank row passes.
        if (realAt(lines, row, ware) > 0)
            continue;
        for (const db::Field* amount : amounts)
            if (realAt(lines, row, amount) != 0)
                return QStringLiteral("表格第%1行没有选择%2！")
                    .arg(row + 1)
                    .arg(subjects ? QStringLiteral("科目") : QStringLiteral("商品"));
    }
    return {};
}

bool BillRowDiffers(const db::DataSet& set, int row, int mode, bool lines)
{
    // an allocation line shows what a bill totals, paid and pays as prices
    const PurchaseSaleEntry* sale = FindPurchaseSaleEntry(mode);
    // The mode's entry is read only for the allocation flag; a mode with no purchase/sale entry,
    // or a header row, compares Total and TaxTotal at two decimals.
    const bool allocation = lines && sale && sale->allocation;
    return set.rowDiffers(row, [allocation](const QString& field) {
        const bool amount = field.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0 ||
                            field.compare(QLatin1String("TaxTotal"), Qt::CaseInsensitive) == 0;
        return amount && !allocation ? 2 : 4;
    });
}

bool PaymentMatchesLines(double payment, double lineSum)
{
    // Both sides become whole cents through llround, so 10.004 and 9.996 both give 1000 and match.
    return std::llround(payment * 100.0) == std::llround(lineSum * 100.0);
}

double ColumnSum(const db::DataSet& lines, const QString& field)
{
    const db::Field* f = lines.findField(field);
    double sum = 0;
    // A missing field reads 0 on every row, so its sum is 0.
    for (int row = 0; row < lines.recordCount(); ++row)
        sum += realAt(lines, row, f);
    return sum;
}

void SetLineValue(db::DataSet& lines, ExistLineCalc calc)
{
    // Typed-amount lines, a set not being edited, and a line whose WareID is null or below 1 are
    // left as typed.
    if (calc == ExistLineCalc::TypedAmount ||
        (lines.state() != db::DataSetState::Edit && lines.state() != db::DataSetState::Insert))
        return;
    const db::Field* ware = lines.findField(QStringLiteral("WareID"));
    if (!ware || ware->isNull() || ware->asInteger() < 1)
        return;
    // A missing or null input counts 0.
    auto value = [&](const char* name) {
        const db::Field* f = lines.findField(QLatin1String(name));
        return f && !f->isNull() ? f->asFloat() : 0.0;
    };
    switch (calc) {
    case ExistLineCalc::StockCount:
        lines.fieldByName(QStringLiteral("UnNumber")).setValue(value("ToNumber") - value("Number"));
        break;
    case ExistLineCalc::Revaluation:
        // Price 5, Price1 7 and Number 3 give Total (7 − 5) × 3 = 6.
        lines.fieldByName(QStringLiteral("Total")).setValue((value("Price1") - value("Price")) * value("Number"));
        break;
    default:
        lines.fieldByName(QStringLiteral("Total")).setValue(value("Number") * value("Price"));
        break;
    }
}

void CalcLineValue(db::DataSet& lines, ExistLineCalc calc)
{
    if (!lines.isOpen() || lines.isEmpty())
        return;
    // A browsing set is put into edit because SetLineValue writes only in edit or insert; the post
    // below runs even when nothing was written.
    if (lines.state() == db::DataSetState::Browse)
        lines.edit();
    SetLineValue(lines, calc);
    lines.post();
}

QVariant LastSaleCost(db::Connection& connection, int wareId)
{
    // ?1 is bound once and used twice: the subquery takes the highest IndexID holding the ware,
    // and LIMIT 1 takes one line when that bill has several for it.
    db::Statement s = connection.prepare(
        QStringLiteral("SELECT ConstPrice FROM BillSale WHERE WareID = ?1 AND IndexID ="
                       " (SELECT max(IndexID) FROM BillSale WHERE WareID = ?1) LIMIT 1"),
        db::Dialect::Sqlite, {wareId});
    return s.step() ? s.value(0) : QVariant();
}

PickedCost PickedLineCost(db::Connection& connection, int mode, int wareId, int depotId, int costing, int batch)
{
    if (LineIssuesStock(mode))
        return IssuedLineCost(connection, wareId, depotId, costing, batch);
    PickedCost picked;
    picked.cost = WareCost(connection, wareId, costing);
    // Mode 115 is the sales return of bill_kinds; when the ware has a sale line, its ConstPrice
    // replaces WareCost.
    if (mode == 115) {
        const QVariant lastCost = LastSaleCost(connection, wareId);
        if (lastCost.isValid())
            picked.cost = lastCost.toDouble();
    }
    return picked;
}

PickedCost CopiedLineCost(db::Connection& connection, int mode, int wareId, int depotId, int costing)
{
    // Batch 0 means no chosen batch is used.
    return PickedLineCost(connection, mode, wareId, depotId, costing, 0);
}

double PosAmountDue(double total, const QString& discount)
{
    if (discount.trimmed().isEmpty())
        return db::roundTo4Decimals(total);
    // a discounted amount is charged in whole cents, half a cent up
    const qint64 due4 = std::llround(db::roundTo4Decimals(total * PosTypedNumber(discount)) * 10000.0);
    // Integer division truncates toward zero, so adding ±50 first rounds half a cent away from
    // zero: total 10, discount "0.8555" gives 8.555, due4 85550, (85550 + 50) / 100 = 856, so
    // 8.56; −85550 gives −8.56.
    return double((due4 + (due4 < 0 ? -50 : 50)) / 100) / 100.0;
}

double PosTypedNumber(const QString& text)
{
    try {
        return TextToFloat(text);
    } catch (const EConvertError&) {
        return 0;
    }
}

QString PosTotalText(const db::DataSet& lines)
{
    return text::FormatFloat(QStringLiteral("0.00"), shownLinesTotal(shownLineAmounts(lines)));
}

QString CheckPosDiscount(const QString& discount)
{
    if (discount.trimmed().isEmpty())
        return {};
    try {
        // StrToFloat throws on a half-typed text, and the throw falls through to the same message
        // as a zero or negative number.
        if (StrToFloat(discount) > 0)
            return {};
    } catch (const EConvertError&) {
    }
    return QStringLiteral("打折必须是大于0的数字！");
}

namespace {

// Sets each line's Price and Total to what value gives for its row, as they
// are: not valued again from quantity × price. The current row is kept.
void writeLineAmounts(db::DataSet& lines, const std::function<PosLineAmount(int)>& value)
{
    // The hook is taken out so that none of these posts runs it; the scope guard puts it back even
    // if a post throws.
    auto hook = std::exchange(lines.beforePost, nullptr);
    const auto restoreHook = qScopeGuard([&] { lines.beforePost = std::move(hook); });
    // recNo is 1-based, so row r is record r + 1; the saved record is restored once the loop ends.
    const int current = lines.recNo();
    for (int row = 0; row < lines.recordCount(); ++row) {
        const PosLineAmount amount = value(row);
        lines.setRecNo(row + 1);
        lines.edit();
        lines.fieldByName(QStringLiteral("Price")).setValue(amount.price);
        lines.fieldByName(QStringLiteral("Total")).setValue(amount.total);
        lines.post();
    }
    lines.setRecNo(current);
}

}  // namespace

std::vector<PosLineAmount> ApplyPosDiscount(db::DataSet& lines, const QString& discount)
{
    if (!lines.isOpen())
        return {};
    // An open edit is posted first so the shown amounts include it.
    if (lines.state() == db::DataSetState::Edit || lines.state() == db::DataSetState::Insert)
        lines.post();
    // the lines as they show and their sum, 总金额: without a discount (or
    // with nothing to take it off) each line charges what it shows, else the
    // amount due is shared over them
    const std::vector<double> shown = shownLineAmounts(lines);
    const double sum = shownLinesTotal(shown);
    const std::vector<double> charged = discount.trimmed().isEmpty() || std::llround(sum * 100.0) == 0
                                            ? shown
                                            : ShareAmount(PosAmountDue(sum, discount), sum, shown);
    const db::Field* price = lines.findField(QStringLiteral("Price"));
    const db::Field* total = lines.findField(QStringLiteral("Total"));
    const db::Field* number = lines.findField(QStringLiteral("Number"));
    std::vector<PosLineAmount> before;
    std::vector<double> amounts;
    for (int row = 0; row < lines.recordCount(); ++row) {
        // before keeps the raw cell values, nulls included, so RestorePosLines writes back exactly
        // what was there.
        before.push_back({lines.valueAt(row, price->index()), lines.valueAt(row, total->index())});
        amounts.push_back(realAt(lines, row, total));
    }
    // Compared at four decimals: with no discount, a stored 0.333 differs from its charged 0.33,
    // so that line is rewritten.
    if (std::equal(charged.begin(), charged.end(), amounts.begin(), amounts.end(),
                   [](double a, double b) { return std::llround(a * 10000.0) == std::llround(b * 10000.0); }))
        return {};  // the lines already charge it: they stay as typed
    amounts = charged;
    writeLineAmounts(lines, [&](int row) {
        const double quantity = realAt(lines, row, number);
        // A line of quantity 0 keeps its old Price; otherwise Price is the new amount over the
        // quantity at four decimals, so 10.00 over 3 gives 3.3333.
        return PosLineAmount{quantity != 0 ? QVariant(db::roundTo4Decimals(amounts[size_t(row)] / quantity)) : before[size_t(row)].price,
                             amounts[size_t(row)]};
    });
    return before;
}

void RestorePosLines(db::DataSet& lines, const std::vector<PosLineAmount>& before)
{
    // Values are written back by row position, so nothing is written when before is empty or the
    // row count has changed since.
    if (before.empty() || int(before.size()) != lines.recordCount())
        return;
    writeLineAmounts(lines, [&](int row) { return before[size_t(row)]; });
}

double PosChange(double received, double due) { return db::roundTo4Decimals(received - due); }

QString CheckPosReceipt(const QString& received)
{
    // Accepts an optional sign, then digits with up to four decimals, or a point with one to four
    // decimals: "12", "12." and "-.5" pass, while "." and "-" do not.
    static const QRegularExpression amount(QStringLiteral("^[-+]?(\\d+(\\.\\d{0,4})?|\\.\\d{1,4})$"));
    const QString text = received.trimmed();
    if (text.isEmpty() || amount.match(text).hasMatch())
        return {};
    return QStringLiteral("收款必须是有效的金额！");
}

// 103 pays 102 and 113 pays 112; every other mode gives 0.
int PaidBillMode(int Mode) { return Mode == 103 ? 102 : Mode == 113 ? 112 : 0; }

QString OpenBillsSQL(int UnitID, int Mode)
{
    const int paid = PaidBillMode(Mode);
    if (!paid)
        return {};
    const QString lines = Mode == 103 ? QStringLiteral("BillStock") : QStringLiteral("BillSale");
    // T1 sums each bill of the paid mode for the unit, and T2 sums the allocation lines by the
    // bill their OtherID names; through the LEFT JOIN, a bill with no payment gets YFTotal 0. A
    // bill totalling 100 and paid 100 is dropped, while a bill totalling 0 stays.
    return QStringLiteral(" SELECT T1.ID, T1.UserCode, T1.Name, T1.BillDate, T1.AllTotal,"
                          "iif(isnull(T2.YFTotal),0,T2.YFTotal) as YFTotal,"
                          " (T1.AllTotal-iif(isnull(T2.YFTotal),0,T2.YFTotal)) AS WFTotal FROM (SELECT I.ID,I.UserCode,"
                          " I.Name, I.BillDate,Sum(S.Total)as AllTotal FROM BillIndex as I,") +
           lines +
           QStringLiteral(" as S WHERE S.[Type]<>4 and S.[Type] <> 5 and I.ID=S.IndexID And I.UnitID=") +
           QString::number(UnitID) + QStringLiteral(" And I.Mode=") + QString::number(paid) +
           QStringLiteral(" GROUP BY I.ID,I.UserCode, I.Name, I.BillDate) T1 LEFT JOIN (SELECT S.OtherID,Sum(S.Total)as"
                          " YFTotal FROM ") +
           lines +
           QStringLiteral(" as S  where S.[Type]<>4 and S.[Type] <> 5 GROUP BY S.OtherID) T2 on T1.ID=T2.OtherID "
                          " WHERE not (Abs(T1.AllTotal)>=0.005 and"
                          " Abs(T1.AllTotal-iif(isnull(T2.YFTotal),0,T2.YFTotal))<0.005)"
                          " ORDER BY T1.ID");
}

AllocationAmounts OpenBillAmounts(double allTotal, double paidTotal)
{
    AllocationAmounts amounts;
    amounts.total = shownMoney(allTotal);
    amounts.open = shownMoney(allTotal - paidTotal);
    // Paid is taken from the two rounded figures, not from paidTotal, so total = paid + open: 39
    // and 38.99 give open 0.01, total 39.00 and paid 38.99.
    amounts.paid = shownMoney(amounts.total - amounts.open);
    return amounts;
}

QStringList LongestBillNumbers(db::Connection& connection, int Mode, int count)
{
    // DISTINCT keeps a repeated number once and NULL numbers are skipped; numbers of equal length
    // come in whatever order the database gives.
    db::Statement s = connection.prepare(
        QStringLiteral("SELECT DISTINCT UserCode FROM BillIndex WHERE \"Mode\" = ?1 AND UserCode IS NOT NULL"
                       " ORDER BY length(UserCode) DESC LIMIT ?2"),
        db::Dialect::Sqlite, {Mode, count});
    QStringList numbers;
    while (s.step())
        numbers << s.value(0).toString();
    return numbers;
}
