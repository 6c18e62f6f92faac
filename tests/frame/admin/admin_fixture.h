#pragma once

// The account administration windows over a fresh program folder: the open
// set is Data/Test.RDB, logged in as its first operator; message boxes are
// answered OK and recorded; each shown window goes to the test's step.
#include "frame/base/window_fixture.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <functional>

class AdminFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CurAccountPath = data->ADOConnet.path();
        CurAccountName = QStringLiteral("测试");
        CurUserID = 1;
        CurMenuState() = TMenuState::FromItemTable();
        messages.setHandler([this](const ui::ShownMessage& m) {
            texts << m.text;
            return answer;
        });
        modal.setHandler([this](QDialog& d) {
            if (step)
                step(d);
        });
    }
    void TearDown() override
    {
        CurAccountPath.clear();
        CurAccountName.clear();
        CurUserID = 0;
        CurMenuState() = TMenuState();
        WindowFixture::TearDown();
    }
    static void setText(QDialog& d, const char* name, const QString& text)
    {
        auto* edit = d.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }

    QStringList texts;
    int answer = ui::msg::IdOk;
    std::function<void(QDialog&)> step;
    ui::MessageDriver messages;
    ui::ModalDriver modal;
};
