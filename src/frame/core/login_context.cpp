#include "frame/core/login_context.h"

#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace {

// An account setting. A set another program keeps busy beyond the wait is an
// error (FileInUseError), never an empty setting: a bill posted with the
// costing or the period read as 0 would be posted wrongly.
QString setting(db::Connection& accountSet, const QString& name)
{
    try {
        db::Statement s = accountSet.prepare(QStringLiteral("SELECT sValue FROM SystemIni WHERE sName = ?1"),
                                             db::Dialect::Sqlite, {name});
        return s.step() ? s.value(0).toString() : QString();
    } catch (const db::FileInUseError&) {
        throw;
    } catch (const db::DbError&) {
        return {};  // as the settings service reads a set without the setting
    }
}

}  // namespace

LoginContext CurrentLoginContext(db::Connection& accountSet)
{
    LoginContext context;
    context.date = LoginDate;
    context.operatorId = CurUserID;
    context.operatorName = CurUserName;
    context.twoUnitMode = TwoUnitMode;
    context.accountStarted = AccountStarted;
    context.costing = TextToInt(setting(accountSet, QStringLiteral("OutOrder")));
    context.period = TextToInt(setting(accountSet, QStringLiteral("Period")));
    return context;
}
