/*
 * Copies the login globals into a LoginContext and reads the costing and period settings from the
 * given account set.
 */
#include "frame/core/login_context.h"

#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"

LoginContext CurrentLoginContext(db::Connection& accountSet)
{
    LoginContext context;
    context.date = LoginDate;
    context.operatorId = CurUserID;
    context.operatorName = CurUserName;
    context.twoUnitMode = TwoUnitMode;
    context.accountStarted = AccountStarted;
    // Both settings are read again on every call, not cached.
    context.costing = TextToInt(ReadSysIni(accountSet, QStringLiteral("OutOrder")));
    context.period = TextToInt(ReadSysIni(accountSet, QStringLiteral("Period")));
    return context;
}
