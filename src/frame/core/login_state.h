#pragma once

#include <QDate>
#include <QString>

// The login state of the run, set at login and read everywhere.

// The Login row of the open account set when it was chosen from the list, else 0.
extern int CurAccountID;
// Full path of the account-set file the login opened.
extern QString CurAccountPath;
// Its name (Login.Name); empty when the set was opened from a file.
extern QString CurAccountName;
// The operator (Employe.ID, 0 when nobody is logged in) and the operator's name.
extern int CurUserID;
extern QString CurUserName;
// The business date given at login: the date of new bills.
extern QDate LoginDate;
// The account set is started (setting "StartAccount").
extern bool AccountStarted;
// Goods have an auxiliary unit (setting "UseTwoUnit").
extern bool TwoUnitMode;
