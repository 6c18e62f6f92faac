/*
 * Defines the login globals, which stay zero, empty or false until login sets them.
 */
#include "frame/core/login_state.h"

int CurAccountID = 0;
QString CurAccountPath;
QString CurAccountName;
int CurUserID = 0;
QString CurUserName;
QDate LoginDate;
bool AccountStarted = false;
bool TwoUnitMode = false;
