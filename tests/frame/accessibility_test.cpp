// Every window of the frame names its controls for assistive tools: each edit,
// combo box, date edit, grid, tree, tab bar and button carries the text of its
// label (or caption) as its accessible name, also in the traditional interface.

#include "support/accessible_names.h"
#include "frame/look/about_form.h"
#include "frame/look/agent_dialog.h"
#include "frame/login/change_pass_form.h"
#include "frame/base/col_setup.h"
#include "frame/base/convert_form_text.h"
#include "frame/base/date_form.h"
#include "frame/base/filter_public.h"
#include "frame/base/find_public.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/base/grid_row_edit.h"
#include "frame/core/interface_state.h"
#include "frame/base/list_box_form.h"
#include "frame/base/list_form.h"
#include "frame/login/login_form.h"
#include "frame/login/login_from_edit.h"
#include "frame/login/login_from_pass.h"
#include "frame/core/user_limit.h"
#include "frame/main_window/main_window.h"
#include "frame/base/radio_group_form.h"
#include "frame/look/set_form_style.h"
#include "frame/look/splash_form.h"
#include "frame/login/user_limit_form.h"
#include "frame/base/window_fixture.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/modal_runner.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

namespace {

using testsupport::accessibleName;
using testsupport::unnamedControls;

// Fixture for the accessible-name audits: it adds to GoodsGrid the two checks below and a count of
// the dialogs the modal check has seen.
class Accessibility : public GoodsGrid {
protected:
    // Audits every window shown while `show` runs.
    void audit(const std::function<void()>& show)
    {
        // The driver is local, so it exists only for this call. Each dialog that `show` opens
        // reaches the handler, which fails the test with the dialog's class name and its
        // comma-joined unnamed controls, then counts the dialog.
        ui::ModalDriver driver([this](QDialog& d) {
            const QStringList unnamed = unnamedControls(&d);
            EXPECT_TRUE(unnamed.isEmpty()) << d.metaObject()->className() << ": "
                                           << unnamed.join(QStringLiteral(", ")).toStdString();
            // The count lets a test prove that every dialog it expected really appeared; a Show
            // call that opened nothing would otherwise pass silently.
            ++audited;
        });
        show();
    }
    // Shows a window that is not modal, audits it and hides it again.
    void auditWidget(QWidget& w)
    {
        // The window is shown before the check and hidden after it, so it is audited in its shown
        // state and is not left on screen while the next window is audited.
        w.show();
        const QStringList unnamed = unnamedControls(&w);
        EXPECT_TRUE(unnamed.isEmpty()) << w.metaObject()->className() << ": "
                                       << unnamed.join(QStringLiteral(", ")).toStdString();
        w.hide();
    }
    // Starts at zero in each test, because gtest builds a new fixture for every test.
    int audited = 0;
};

TEST_F(Accessibility, EveryControlOfEveryWindowHasAName)
{
    // TfrmLoginFromEdit is built over a Login data set; appending a row first gives the window a
    // fresh record to edit.
    db::DataSet logins(data->ADOConnetLogin);
    logins.open(QStringLiteral("SELECT * FROM Login"));
    logins.append();
    TfrmLoginFromEdit newSet(logins);
    auditWidget(newSet);
    TfrmLoginFromPass pass;
    auditWidget(pass);
    TfrmLoginForm chooser;
    auditWidget(chooser);
    TfrmChangePass changePass;
    auditWidget(changePass);
    TfrmSetFormStyle style;
    auditWidget(style);
    TfrmAboutForm about;
    auditWidget(about);
    TfrmAgentDialog balloon;
    auditWidget(balloon);
    Tfrm_Splash splash;
    auditWidget(splash);
    TfrmListForm list;
    auditWidget(list);
    TfrmMainWindow main;
    auditWidget(main);

    CurMenuState() = TMenuState::FromItemTable();  // the rights editor needs the right 364
    // ShowFindPublic and ShowDateForm receive named variables here, not temporaries; start and end
    // give the date form a range of 2006-01-01 to 2006-01-31.
    QString text;
    int column = 0;
    QDate start(2006, 1, 1), end(2006, 1, 31);
    // All nine Show calls run inside one audit, so one driver checks every dialog they open.
    audit([&] {
        ShowFindPublic(grid, text, column);
        ShowFilterPublic(grid);
        ShowColSetupForm(QStringLiteral("商品"), grid, 0);
        ShowGridRowEdit(grid);
        ShowDateForm(start, end);
        ShowRadioGroupForm(QStringLiteral("甲\n乙"), 1);
        ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral("进货单\n销售单"), 0, QString());
        // The same list form is opened twice, once with an empty last argument and once with
        // "LISTBOX", so both variants are audited.
        ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral("进货单\n销售单"), 0, QStringLiteral("LISTBOX"));
        ShowUserLimit();
    });
    // 9 is one dialog per call above: find, filter, column setup, row edit, date, radio group, the
    // two list forms and the rights editor.
    EXPECT_EQ(audited, 9);
}

}  // namespace

namespace {

TEST_F(Accessibility, NamesFollowTheTraditionalCaptions)
{
    // The hooks and Big5Mode = 1 are set before any window is built, so every caption below is
    // made in the traditional interface.
    InstallFrameHooks();
    Big5Mode = 1;
    CurMenuState() = TMenuState::FromItemTable();
    // The static_cast takes the first dialog to be the rights editor; the assertion after
    // ShowUserLimit checks that exactly one dialog was shown.
    ui::ModalDriver driver([](QDialog& d) {
        auto& rights = static_cast<TfrmUserLimit&>(d);
        EXPECT_EQ(accessibleName(rights.treeMain), QStringLiteral("員工名稱"));
        // The tab bar's own accessibleName() is read directly, not through the helper used for the
        // other controls.
        EXPECT_EQ(rights.PageControl->tabBar()->accessibleName(), QStringLiteral("權限"));
        EXPECT_EQ(accessibleName(rights.findChild<QAbstractButton*>(QStringLiteral("Chx11"))),
                  QStringLiteral("新建賬套"));
    });
    ShowUserLimit();
    ASSERT_EQ(driver.shown().size(), 1u);

    // A skin label's control follows the converted label; a standard label stays.
    driver.setHandler([](QDialog& d) {
        // A new handler replaces the first one for the next dialog, which is the style form.
        auto& style = static_cast<TfrmSetFormStyle&>(d);
        EXPECT_EQ(accessibleName(style.lbxList1), QStringLiteral("界面方案"));
        EXPECT_EQ(accessibleName(style.MainTree), QStringLiteral("表格預覽"));
    });
    QString mode = QStringLiteral("PIC");
    ShowSetFormStyle(mode);
    // shown() is cumulative: 2 is the rights editor plus the style form.
    EXPECT_EQ(driver.shown().size(), 2u);
    TfrmChangePass pass;
    pass.show();
    // Although Big5Mode is still 1, the expected name keeps the simplified 户, so this label's text
    // is expected unconverted.
    EXPECT_EQ(accessibleName(pass.edtNew1), QStringLiteral("用户密码"));
}

}  // namespace
