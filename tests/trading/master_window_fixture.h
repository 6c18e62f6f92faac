#pragma once

// An account set open in the data module, every right granted, the master-data
// windows registered, and scripted steps for the windows the flow shows (by
// class, in order) and answers for its message boxes (OK unless queued).
#include "frame/dispatch.h"
#include "frame/core/window_registry.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/window_fixture.h"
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
    QStringList rows(const QString& sql)
    {
        db::Statement s = data->ADOConnet.prepare(sql, db::Dialect::Sqlite);
        QStringList out;
        while (s.step()) {
            QStringList cols;
            for (int i = 0; i < s.columnCount(); ++i)
                cols << s.value(i).toString();
            out << cols.join('|');
        }
        return out;
    }
    void sqlite(const QString& sql) { data->ADOConnet.exec(sql, db::Dialect::Sqlite); }

    std::unique_ptr<ui::ModalDriver> modal;
    std::unique_ptr<ui::MessageDriver> messages;
    std::deque<int> answers;

private:
    testsupport::WindowSteps steps;
};

// Types into a line edit of the dialog as the user would (the bound field follows).
inline void typeInto(QWidget& dialog, const char* name, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        if (auto* button = dialog.findChild<ui::ButtonEdit*>(QLatin1String(name)))
            edit = button->lineEdit();
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
}
