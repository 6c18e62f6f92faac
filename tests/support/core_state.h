#pragma once

// Saves the globals of the frame's widget-free core that a test may change and
// puts them back when the scope ends: the login and interface state, the menu
// state the right checks read and its view, and the data module's hooks. Core tests hold
// one; window tests hold a FrameStateScope (support/frame_state.h), which
// holds one of these.

#include "frame/core/data_module.h"
#include "frame/core/interface_state.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"

#include <tuple>

namespace testsupport {

class CoreStateScope {
public:
    CoreStateScope() = default;
    CoreStateScope(const CoreStateScope&) = delete;
    CoreStateScope& operator=(const CoreStateScope&) = delete;
    ~CoreStateScope() { restore(); }

    // Puts the saved state back now (the destructor does it again).
    void restore() const
    {
        std::tie(CurAccountID, CurAccountPath, CurAccountName, CurUserID, CurUserName, LoginDate, AccountStarted,
                 TwoUnitMode) = m_login;
        std::tie(Big5Mode, DefLookAndFeel, DefBandColor, DefHeaderColor, DefGridColor) = m_look;
        CurMenuState() = m_menu;
        MenuStateView() = m_menuView;
        TfrmData::hooks() = m_dataModule;
    }

private:
    std::tuple<int, QString, QString, int, QString, QDate, bool, bool> m_login{
        CurAccountID, CurAccountPath, CurAccountName, CurUserID, CurUserName, LoginDate, AccountStarted, TwoUnitMode};
    std::tuple<int, int, qint32, qint32, qint32> m_look{Big5Mode, DefLookAndFeel, DefBandColor, DefHeaderColor,
                                                        DefGridColor};
    TMenuState m_menu = CurMenuState();
    std::function<void(const TMenuState&)> m_menuView = MenuStateView();
    TfrmData::Hooks m_dataModule = TfrmData::hooks();
};

}  // namespace testsupport
