/*
 * Sets up voucher window tests on a fresh account set opened from a ProgramFolder. SetUp logs in
 * 张三 as user 7 on a fixed date, seeds the employee and subject rows, registers the report windows
 * and routes the voucher picker to a lookup in picks. TearDown restores the picker hook captured
 * when the fixture was constructed. The helpers run SQL, read rows as '|'-joined text, send key
 * events, and open a bill through the window registry, as OpenBill does.
 */
#pragma once

// A program folder with an account set, a logged-in operator 张三 (Employe 7),
// the subject 固定资产 (ID 3) and the voucher windows registered; the pickers
// answer from `picks` (code -> answer).
#include "frame/core/data_module.h"
#include "frame/core/login_state.h"
#include "reports/account_voucher.h"
#include "frame/core/window_registry.h"
#include "reports/report_windows.h"
#include "support/frame_state.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class VoucherFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = std::make_unique<TfrmData>();
        data->ADOConnet.open(folder.newAccountSet());
        LoginDate = QDate(2026, 3, 5);
        CurUserID = 7;
        CurUserName = QStringLiteral("张三");
        sql("INSERT INTO Employe(ID, Name) VALUES (7, '张三')");
        sql("INSERT INTO Subject(ID, Name) VALUES (3, '固定资产')");
        RegisterReportWindows(WindowRegistry());
        // A code missing from picks answers an empty QString, because QMap::value returns a
        // default-constructed value.
        TfrmAccountVoucher::PickHook() = [this](int code, const QString&) { return picks.value(code); };
    }

    void sql(const char* statement) { data->ADOConnet.exec(QString::fromUtf8(statement), db::Dialect::Sqlite); }
    QStringList rows(const char* query)
    {
        db::Statement st = data->ADOConnet.prepare(QString::fromUtf8(query), db::Dialect::Sqlite);
        QStringList out;
        while (st.step()) {
            QStringList cols;
            for (int i = 0; i < st.columnCount(); ++i)
                cols << st.value(i).toString();
            // A row of ID 3 and name 固定资产 reads back as "3|固定资产".
            out << cols.join(u'|');
        }
        return out;
    }
    static void key(QWidget* w, int k, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    static void typeText(QWidget* w, const QString& text)
    {
        for (QChar c : text)
            key(w, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : 0, QString(c));
    }

    // Opens a registered voucher window as OpenBill does once the right is granted.
    static QString openBill(int code, int mode = 0)
    {
        TWindowRequest request;
        request.entry = TWindowEntry::Bill;
        request.code = code;
        request.mode = mode;
        const TWindowRegistration* registration = WindowRegistry().find(TWindowEntry::Bill, code);
        EXPECT_TRUE(registration && registration->open);
        // An unregistered code records a test failure and returns an empty string instead of
        // calling a null callback.
        return registration && registration->open ? registration->open(request).toText() : QString();
    }

    void TearDown() override { TfrmAccountVoucher::PickHook() = m_savedPick; }

    QMap<int, QString> picks;
    // Initialised during construction, before SetUp replaces the hook, so TearDown puts back
    // whatever hook was installed before the test.
    std::function<QString(int, const QString&)> m_savedPick = TfrmAccountVoucher::PickHook();
    testsupport::FrameStateScope state;
    testsupport::ProgramFolder folder;
    // Declared last, so it is destroyed first, before folder and the frame state scope.
    std::unique_ptr<TfrmData> data;
};
