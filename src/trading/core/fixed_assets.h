#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

// Fixed assets: the monthly depreciation by method, the values of a card, and
// the period depreciation run with its reversal.

// The depreciation methods in the order of the card's drop-down.
QStringList DepreciationMethods();

// The monthly rate (percent) and amount of an asset. Rate and Amount are set to
// 0 first; false when the method does not apply (不计提折旧, an unknown method,
// no value, no life, the life used up, or 年数总和法 with less than a year),
// leaving them 0. A rate whose divisor is 0 stays 0.
bool CalcMonthDepreciation(const QString& Method, double& Rate, double& Amount, double BornValue, double AllAbate,
                           double NetValue, double FutuPvalue, double FutuValue, double UseMonth,
                           double CountMonth, double Work);

// The values of a card that follow each other: from the entry-value side ('P':
// entry value, accumulated depreciation, residual rate) or the net side ('I':
// net value, residual value).
struct FixedAssetValues {
    double bornValue = 0;
    double allAbate = 0;
    double netValue = 0;
    double futuPvalue = 0;
    double futuValue = 0;
};
void SyncFixedAssetValues(char Side, FixedAssetValues& Values);

// True when the method wants whole years and the life text is a number of
// months that is not a multiple of 12 (the card then shows a notice).
bool LifeNotWholeYears(const QString& Method, const QString& UseMonthText);
inline constexpr const char* kLifeNotWholeYearsMessage = "双倍余额递减法、年数总和法中预计使用月份应能被12整除！";

// Whether an active asset other than OwnID already has the number.
bool FixedAssetNumberTaken(db::Connection& Connection, const QString& Number, int OwnID);

// Marks an asset decreased ("TRUE") or active again ("FALSE"); false when the
// statement failed or ID is no number.
bool SetFixedAssetDeleted(const QString& ID, const QString& Flag);

// Progress of a run: the number of steps, then one call per step.
struct DepreciationProgress {
    std::function<void(int)> start;
    std::function<void()> step;
};

// The depreciation of the period for every active asset (one FixedDepreciate
// row each), all in one transaction: 1 done, 0 failed (nothing written), -1 no
// active asset.
int RunDepreciation(db::Connection& Connection, int Period, const DepreciationProgress& Progress = {});
// Removes the period's depreciation rows of the active assets, in one
// transaction: 1 done, 0 failed (nothing removed), -1 no active asset.
int UndoDepreciation(db::Connection& Connection, int Period, const DepreciationProgress& Progress = {});

// The message of a run ('D') or reversal ('U') for its result.
QString DepreciationResultMessage(char Action, int Result);
