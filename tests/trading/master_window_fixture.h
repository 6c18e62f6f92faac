#pragma once

// An account set open in the data module, every right granted, the master-data
// windows registered, and scripted steps for the windows the flow shows (by
// class, in order) and answers for its message boxes (OK unless queued).
#include "frame/base/dispatch.h"
#include "frame/core/window_registry.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/base/window_fixture.h"
#include "support/database_file.h"
#include "support/window_steps.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/trading_windows.h"

#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <deque>
#include <functional>

class MasterWindowTest : public WindowFixture {
protected:
    using Step = testsupport::WindowSteps::Step;

    void SetUp() override
    {
        WindowFixture::SetUp();
        AccountStarted = false;
        CurMenuState() = TMenuState::FromItemTable();
        ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('1')));  // every item of the menu
        WindowRegistry().clear();
        RegisterTradingWindows(WindowRegistry());
        modal = std::make_unique<ui::ModalDriver>([this](QDialog& d) { steps.play(d); });
        messages = std::make_unique<ui::MessageDriver>([this](const ui::ShownMessage&) {
            if (answers.empty())
                return ui::msg::IdOk;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        EXPECT_EQ(steps.pending(), 0) << "a scripted window was never shown";
        messages.reset();
        modal.reset();
        CurMenuState() = TMenuState();
        AccountStarted = false;
        WindowFixture::TearDown();
    }

    // The next shown window of the class runs the step.
    void on(const QString& className, Step step) { steps.on(className, std::move(step)); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages->shown())
            texts << m.text;
        return texts;
    }
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const auto& d : modal->shown())
            titles << d.title;
        return titles;
    }
    QStringList rows(const QString& sql) { return testsupport::queryRows(data->ADOConnet, sql); }
    void sqlite(const QString& sql) { data->ADOConnet.exec(sql, db::Dialect::Sqlite); }

    std::unique_ptr<ui::ModalDriver> modal;
    std::unique_ptr<ui::MessageDriver> messages;
    std::deque<int> answers;

private:
    testsupport::WindowSteps steps;
};

using testsupport::typeInto;
