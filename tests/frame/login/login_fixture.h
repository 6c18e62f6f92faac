/*
 * A shared fixture for the login-window tests. SetUp clears the program arguments and opens a data
 * module, then builds, tags and registers the main menu bars. It installs a ModalDriver that plays
 * the step registered for each shown dialog class, and a MessageDriver that takes answers from a
 * queue, OK once it is empty. Tests register steps with on() before calling ShowLoginForm. They
 * then check what was shown through messageTexts and shownWindows, and the login database through
 * loginDb.
 */
#pragma once

// A program folder with the data module open and scripted answers for the
// login windows and the message boxes.
#include "frame/core/data_module.h"
#include "frame/login/login_form.h"
#include "frame/core/login_state.h"
#include "frame/core/main_menu_items.h"
#include "frame/core/user_limit.h"
#include "frame/main_window/main_menu_bars.h"
#include "platform/db/connection.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/database_file.h"
#include "support/frame_state.h"
#include "support/program_folder.h"
#include "support/window_steps.h"

#include <QDialog>
#include <QHash>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace logintest {

using testsupport::execOn;
using testsupport::valueOn;

class LoginFixture : public ::testing::Test {
protected:
    using Step = testsupport::WindowSteps::Step;

    void SetUp() override
    {
        // The arguments are cleared so that a command-line file set by an earlier test is not
        // taken as the file to open.
        ProgramArguments().clear();
        data = std::make_unique<TfrmData>();
        // The bars are built and tagged before the menu state is loaded and they are registered as
        // the main bar manager.
        BuildMainMenu(bars);
        AssignMenuTags(bars);
        CurMenuState() = TMenuState::FromItemTable();
        SetMainBarManager(&bars);
        // Each shown dialog runs the step registered for its class name.
        modal = std::make_unique<ui::ModalDriver>([this](QDialog& d) { steps.play(d); });
        messages = std::make_unique<ui::MessageDriver>([this](const ui::ShownMessage&) {
            // The queue is read front first, one answer per message box, and gives IdOk once it
            // runs dry.
            return answers.empty() ? ui::msg::IdOk : takeAnswer();
        });
    }

    void TearDown() override
    {
        // The drivers are reset before the data module is destroyed, the reverse of the order
        // SetUp made them in.
        messages.reset();
        modal.reset();
        data.reset();
    }

    // The next shown window of the class runs the step.
    void on(const QString& className, Step step) { steps.on(className, std::move(step)); }
    // The deque must not be empty; the message driver only calls this after checking.
    int takeAnswer()
    {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages->shown())
            texts << m.text;
        return texts;
    }
    QStringList shownWindows() const
    {
        QStringList names;
        for (const auto& d : modal->shown())
            names << d.className;
        return names;
    }

    QString loginDb() const { return folder.file("LoginDB.mdb"); }
    // Lists a set in the login database; its ID.
    int listSet(const QString& name, const QString& path)
    {
        // Each listed set gets the company name of its own name plus "公司".
        execOn(loginDb(), "INSERT INTO Login (Name, CoName, Path) VALUES (?, ?, ?)", {name, name + "公司", path});
        // The new row is taken to be the one with the highest ID.
        return valueOn(loginDb(), "SELECT max(ID) FROM Login").toInt();
    }
    int loginRows() const { return valueOn(loginDb(), "SELECT count(*) FROM Login").toInt(); }

    // Declared first, so it is destroyed after every other member.
    testsupport::FrameStateScope state;
    testsupport::ProgramFolder folder;
    std::unique_ptr<TfrmData> data;
    ui::BarManager bars;
    std::unique_ptr<ui::ModalDriver> modal;
    std::unique_ptr<ui::MessageDriver> messages;
    std::deque<int> answers;

private:
    // Private, so tests add steps only through on().
    testsupport::WindowSteps steps;
};

}  // namespace logintest
