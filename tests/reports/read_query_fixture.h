#pragma once

// The report window over the report fixture's account set: the report windows
// registered, bills opening into a recorder, the warehouse picker answering
// `depotAnswer`, the date dialog answered with July 2006.
#include "frame/base/window_fixture.h"
#include "reports/core/report_fixture.h"

#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "frame/base/date_form.h"
#include "reports/read_query.h"
#include "reports/report_windows.h"

#include <QDateEdit>
#include <QStringList>

class ReadQueryTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ReportData(data->ADOConnet, data->ADOConnetLogin).fill();
        WindowRegistry().clear();
        RegisterReportWindows(WindowRegistry());
        // Bills open into a recorder; the warehouse picker answers `depotAnswer`.
        for (int mode : {102, 104, 112, 114, 115, 116})
            WindowRegistry().add(TWindowEntry::Bill, mode, [this](const TWindowRequest& r) {
                openedBills << QStringLiteral("%1:%2").arg(r.code).arg(r.mode);
                return TPickResult();
            });
        WindowRegistry().add(TWindowEntry::BaseInfo, 45, [this](const TWindowRequest&) {
            return TPickResult::text(depotAnswer);
        });
        CurMenuState() = TMenuState::FromItemTable();
        LoginDate = QDate(2006, 7, 10);
        RememberedStartDate() = QDate();
        RememberedEndDate() = QDate();
    }

    // Answers the date dialog with the fixture's range.
    static bool answerDates(QDialog& dialog, bool ok = true)
    {
        auto* dates = qobject_cast<TfrmDateForm*>(&dialog);
        if (!dates)
            return false;
        dates->edtStartDate->setDate(QDate(2006, 7, 1));
        dates->edtEndDate->setDate(QDate(2006, 7, 31));
        if (ok)
            dates->bbOkClick();
        else
            dates->bbNoClick();
        return true;
    }

    static QStringList column(TfrmReadQuery& form, const QString& field)
    {
        QStringList values;
        db::DataSet& set = *form.DataSetQuery;
        for (set.first(); !set.eof(); set.next())
            values << set.fieldByName(field).asString();
        return values;
    }

    QStringList openedBills;
    QString depotAnswer;
};
