/*
 * Works out an asset's monthly depreciation by method, keeps the linked values of an asset card in
 * step, and writes or removes one period's FixedDepreciate rows. RunDepreciation and
 * UndoDepreciation share forActiveAssets. It loads every asset whose Delete flag is 0, together
 * with its depreciation from earlier periods and its first workload row, and then starts the
 * progress. After that it runs a per-asset callback inside one transaction. A db::DbError from any
 * asset returns 0 before the commit. DepreciationResultMessage turns the 1, 0 or -1 result into
 * the text shown to the user.
 */
#include "trading/core/fixed_assets.h"

#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <cmath>
#include <vector>

namespace {

// Plain repeated multiplication: an exponent of 0 or below gives 1, and base 3 with exponent 2
// gives 9.
double integerPower(double base, int exponent)
{
    double result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// Percent of the divisor, with 0 instead of a division by zero; for example, 50 of 1000 gives 5.
double rateOf(double amount, double divisor)
{
    return divisor == 0 ? 0 : amount / divisor * 100;
}

// Rounds to four decimals by formatting through RoundFloat and reading the text back as a double.
double round4(double value)
{
    return RoundFloat(QStringLiteral("0.0000"), value).toDouble();
}

}  // namespace

// The strings are compared verbatim in CalcMonthDepreciation and LifeNotWholeYears, so any change
// must be made in all three places.
QStringList DepreciationMethods()
{
    return {QStringLiteral("不计提折旧"), QStringLiteral("平均年限法(一)"), QStringLiteral("平均年限法(二)"),
            QStringLiteral("工作量法"), QStringLiteral("双倍余额递减法"), QStringLiteral("年数总和法")};
}

bool CalcMonthDepreciation(const QString& Method, double& Rate, double& Amount, double BornValue, double AllAbate,
                           double /*NetValue*/, double FutuPvalue, double FutuValue, double UseMonth,
                           double CountMonth, double Work)
{
    Rate = 0;
    Amount = 0;
    // Short aliases for the formulas below; NetValue is ignored.
    const double B = BornValue, A = AllAbate, r = FutuPvalue, F = FutuValue, L = UseMonth, M = CountMonth;
    if (B == 0 || L == 0 || L <= M)
        return false;
    // Straight line (一): the rate comes from the residual rate and the amount from the residual
    // value. With B=12000, F=600, r=5 and L=60, Rate=0.95/60×100≈1.5833 and Amount=11400/60=190. A
    // 年数总和法 asset with a 12-month life is spread the same way.
    if (Method == QStringLiteral("平均年限法(一)") || (Method == QStringLiteral("年数总和法") && L == 12)) {
        Rate = (1 - r / 100) / L * 100;
        Amount = (B - F) / L;
        return true;
    }
    // Straight line (二) spreads what is left, B−A−F, over the months left, L−M. With B=12000,
    // A=2400, F=600, L=60 and M=12, Amount=9000/48=187.5 and Rate=187.5/11400×100≈1.6447.
    if (Method == QStringLiteral("平均年限法(二)")) {
        Amount = (B - A - F) / (L - M);
        Rate = rateOf(Amount, B - F);
        return true;
    }
    if (Method == QStringLiteral("双倍余额递减法")) {
        // t is the life in whole years, and u is the current year, counted from 1, taken from the
        // months already counted.
        const double t = std::trunc(L / 12);
        const int u = int(std::trunc(M / 12 + 1));
        // With B=12000, L=60 and M=0: t=5 and u=1, so Amount=24000×1/(5×12)=400 and
        // Rate=400/12000×100≈3.333.
        if (L - M > 24) {
            // B × (2/t) × (1 − 2/t)^(u − 1) / 12; L − M > 24 makes t at least 2.
            Amount = 2 * B * integerPower(t - 2, u - 1) / (integerPower(t, u) * 12);
            Rate = rateOf(Amount, B);
        } else {
            // In the last 24 months, the value left is spread evenly over 24 months.
            Amount = (B - A - F) / 24;
            Rate = rateOf(Amount, B - F);
        }
        return true;
    }
    if (Method == QStringLiteral("年数总和法")) {
        // k is the number of full years already counted, and the t−k years left are weighed
        // against the sum of years t(t+1)/2. With L=60, M=0, B=12000 and F=600:
        // Rate=5/15/12×100≈2.7778 and Amount≈316.67.
        const double t = std::trunc(L / 12);
        const double k = std::trunc(M / 12);
        if (t == 0)
            return false;  // less than a year of life: no year to depreciate in
        Rate = ((t - k) / (t * (t + 1) / 2)) / 12 * 100;
        Amount = (B - F) * Rate / 100;
        return true;
    }
    // The rate stays 0 here, and a Work of 0 still returns true with an amount of 0.
    if (Method == QStringLiteral("工作量法")) {
        if (Work != 0)
            Amount = Work * B * (1 - r / 100) / L;
        return true;
    }
    // 不计提折旧 and any unknown method end here.
    return false;
}

// Any Side other than 'P' is handled as the net side. On the 'P' side, B=10000, A=2000 and r=5
// give a net value of 8000 and a residual value of 500; a residual rate of 0 leaves the residual
// value as it was. An entry value of 0 or below zeroes the dependent pair, which also avoids
// dividing by it.
void SyncFixedAssetValues(char Side, FixedAssetValues& v)
{
    if (v.bornValue > 0) {
        if (Side == 'P') {
            v.netValue = v.bornValue - v.allAbate;
            if (v.futuPvalue != 0)
                v.futuValue = v.bornValue * v.futuPvalue / 100;
        } else {
            v.allAbate = v.bornValue - v.netValue;
            v.futuPvalue = v.futuValue * 100 / v.bornValue;
        }
    } else if (Side == 'P') {
        v.netValue = 0;
        v.futuPvalue = 0;
    } else {
        v.allAbate = 0;
        v.futuValue = 0;
    }
}

// Blank text, or any exception from the conversion, counts as no notice.
bool LifeNotWholeYears(const QString& Method, const QString& UseMonthText)
{
    if (Method != QStringLiteral("双倍余额递减法") && Method != QStringLiteral("年数总和法"))
        return false;
    if (IsBlank(UseMonthText))
        return false;
    try {
        return TextToInt(UseMonthText) % 12 != 0;
    } catch (...) {
        return false;
    }
}

// The asset's own ID is excluded, so a card being edited does not clash with itself. The result is
// true as soon as one row exists.
bool FixedAssetNumberTaken(db::Connection& Connection, const QString& Number, int OwnID)
{
    db::Statement st = Connection.prepare(
        QStringLiteral("SELECT ID FROM FixedAssets WHERE \"Delete\"=0 AND UserCode=? AND ID<>?"), db::Dialect::Sqlite,
        {Number, OwnID});
    return st.step();
}

bool SetFixedAssetDeleted(const QString& ID, const QString& Flag)
{
    bool ok = false;
    // The ID must parse as an integer after trimming; otherwise no statement runs.
    const int id = TrimBlanks(ID).toInt(&ok);
    if (!ok)
        return false;
    return ExecSQL(QStringLiteral(" Update FixedAssets Set [Delete]=") + Flag + QStringLiteral(" Where ID=")
                   + QString::number(id));
}

namespace {

// One asset in the column order of activeAssets' query. sumDep is the depreciation of periods
// before the run's period, and work is the first FixedWork row.
struct ActiveAsset {
    int id = 0;
    QString method;
    double born = 0, allAbate = 0, net = 0, futuP = 0, futu = 0, life = 0, count = 0, sumDep = 0, work = 0;
};

// The active assets with the depreciation written before the period and their
// workload. Throws DbError when the query cannot run.
std::vector<ActiveAsset> activeAssets(db::Connection& c, int period)
{
    // IFNULL gives 0 to an asset without earlier depreciation or workload rows, and ORDER BY ID
    // processes the assets in a fixed order.
    db::Statement st = c.prepare(
        QStringLiteral("SELECT F.ID, F.AbateMode, F.BornValue, F.AllAbate, F.NetValue, F.FutuPvalue, F.FutuValue, "
                       "F.UseMonth, F.CountMonth, "
                       "IFNULL((SELECT SUM(D.MAbateValue) FROM FixedDepreciate D "
                       "WHERE D.FixID=F.ID AND D.\"Period\"<?1), 0), "
                       "IFNULL((SELECT W.\"Work\" FROM FixedWork W WHERE W.FixID=F.ID ORDER BY W.ID LIMIT 1), 0) "
                       "FROM FixedAssets F WHERE F.\"Delete\"=0 ORDER BY F.ID"),
        db::Dialect::Sqlite, {period});
    std::vector<ActiveAsset> assets;
    while (st.step()) {
        ActiveAsset a;
        a.id = st.value(0).toInt();
        // Trimmed so that a padded AbateMode still matches the method strings.
        a.method = TrimBlanks(st.value(1).toString());
        a.born = st.value(2).toDouble();
        a.allAbate = st.value(3).toDouble();
        a.net = st.value(4).toDouble();
        a.futuP = st.value(5).toDouble();
        a.futu = st.value(6).toDouble();
        a.life = st.value(7).toDouble();
        a.count = st.value(8).toDouble();
        a.sumDep = st.value(9).toDouble();
        a.work = st.value(10).toDouble();
        assets.push_back(a);
    }
    return assets;
}

// Runs `each` for every active asset in one transaction, after starting the
// progress with `stepsPerAsset` steps each: 1 done, 0 failed (nothing kept),
// -1 no active asset.
int forActiveAssets(db::Connection& c, int period, const DepreciationProgress& progress, int stepsPerAsset,
                    const std::function<void(const ActiveAsset&)>& each)
{
    try {
        // The assets are read before the transaction opens. With none, the result is -1 and the
        // progress is never started.
        const std::vector<ActiveAsset> assets = activeAssets(c, period);
        if (assets.empty())
            return -1;
        // The step count is assets times steps; for example, 10 assets in a run with 2 steps each
        // give 20.
        if (progress.start)
            progress.start(int(assets.size()) * stepsPerAsset);
        // The commit is reached only after every callback has run, so an exception from any asset
        // skips it.
        db::Transaction transaction(c);
        for (const ActiveAsset& a : assets)
            each(a);
        transaction.commit();
        return 1;
    } catch (const db::DbError&) {
        return 0;
    }
}

}  // namespace

int RunDepreciation(db::Connection& Connection, int Period, const DepreciationProgress& Progress)
{
    // Two steps per asset: one before the calculation and one after the insert.
    return forActiveAssets(Connection, Period, Progress, 2, [&](const ActiveAsset& a) {
        if (Progress.step)
            Progress.step();
        // The result of CalcMonthDepreciation is not checked, so a method that does not apply
        // still inserts a row with a rate and amount of 0. With born=12000, allAbate=2400 and
        // sumDep=600, the value passed in is 9000.
        double rate = 0, amount = 0;
        // The run depreciates the book value at the start of the period.
        CalcMonthDepreciation(a.method, rate, amount, a.born - (a.allAbate + a.sumDep), a.allAbate, a.net, a.futuP,
                              a.futu, a.life, a.count, a.work);
        Connection.exec(QStringLiteral("INSERT INTO FixedDepreciate (FixID, \"Period\", MAbateMod, MAbateValue) "
                                       "VALUES (?, ?, ?, ?)"),
                        db::Dialect::Sqlite, {a.id, Period, round4(rate), round4(amount)});
        if (Progress.step)
            Progress.step();
    });
}

// Only the period's rows of assets whose Delete flag is 0 are removed, and each asset takes one
// step.
int UndoDepreciation(db::Connection& Connection, int Period, const DepreciationProgress& Progress)
{
    return forActiveAssets(Connection, Period, Progress, 1, [&](const ActiveAsset& a) {
        Connection.exec(QStringLiteral("DELETE FROM FixedDepreciate WHERE FixID=? AND \"Period\"=?"),
                        db::Dialect::Sqlite, {a.id, Period});
        if (Progress.step)
            Progress.step();
    });
}

// Any Action other than 'D' is treated as a reversal, and any Result other than 1 or -1 gives the
// error text.
QString DepreciationResultMessage(char Action, int Result)
{
    if (Action == 'D') {
        if (Result == 1)
            return QStringLiteral("本期固定资产计提折旧成功！");
        if (Result == -1)
            return QStringLiteral("本期没有要计提折旧的固定资产！");
        return QStringLiteral("计提折旧出错，请检查固定资产明细后重试！");
    }
    if (Result == 1)
        return QStringLiteral("本期固定资产反计提折旧成功！");
    if (Result == -1)
        return QStringLiteral("本期没有固定资产计提折旧数据！");
    return QStringLiteral("反计提折旧出错，请检查后重再试！");
}
