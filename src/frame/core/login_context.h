#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// What a business service needs of the login, passed to it rather than read
// from the login globals, so the service runs the same in a window and a test.
struct LoginContext {
    QDate date;            // the business date given at login
    int operatorId = 0;    // Employe.ID of the operator
    QString operatorName;
    bool twoUnitMode = false;  // goods have an auxiliary unit ("UseTwoUnit")
    int costing = 0;           // "OutOrder": 0 moving average, 1 FIFO, 2 LIFO, 3 batch chosen by hand
    int period = 0;            // "Period": the current accounting period
    bool accountStarted = false;
};

// The context of the current login, with the costing setting and the period
// read from the given account set. Throws db::FileInUseError when another
// program keeps the set busy beyond the wait.
LoginContext CurrentLoginContext(db::Connection& accountSet);
