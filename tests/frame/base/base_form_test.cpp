// The base windows: position store per caption, the operation-log row, the
// edit window's keys and the list window's toolbar and print items.

#include "frame/base/base_form.h"
#include "frame/base/edit_form.h"
#include "frame/base/forwarders.h"
#include "frame/base/list_form.h"
#include "frame/base/window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using ui::ModalDriver;

namespace {

// Runs a base window with the caption; the handler may change it before it closes.
void runWindow(const QString& caption, const std::function<void(TfrmBaseForm&)>& handler)
{
    // ModalDriver runs the callback once the dialog is up. The handler changes the form, then
    // close() ends it, which is when the position is stored.
    ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmBaseForm&>(dialog);
        if (handler)
            handler(form);
        form.close();
    });
    // The form lives on the stack, and runModal returns after the callback closes it.
    TfrmBaseForm form;
    form.setWindowTitle(caption);
    ui::runModal(&form);
}

}  // namespace

using BaseForm = WindowFixture;

TEST_F(BaseForm, PositionIsStoredPerCaptionWithItsState)
{
    const QString caption = QStringLiteral("商品'列表");  // a quote must not break the store
    // First close, maximised: the row is inserted with the current size.
    runWindow(caption, [](TfrmBaseForm& form) {
        form.setWindowState(Qt::WindowNoState);
        form.setGeometry(40, 30, 500, 300);
        form.move(40, 30);
        form.setWindowState(Qt::WindowMaximized);
    });
    // The query joins Top, Left, State, GridVBand and the row count. The caption's quote is
    // doubled in SQL, and a count of 1 shows one row per caption.
    const QString row = QStringLiteral("SELECT \"Top\"||','||\"Left\"||','||State||','||GridVBand||','||COUNT(*) "
                                       "FROM SaveForm WHERE Caption='商品''列表'");
    // The first close stores the normal position 30,40 (top, left) taken before maximising, state
    // wsMaximized, and GridVBand 1.
    EXPECT_EQ(loginValue(row).toString(), QStringLiteral("30,40,wsMaximized,1,1"));

    // Closed normal: geometry and state written.
    runWindow(caption, [](TfrmBaseForm& form) {
        // Reopening restores the maximised state and the stored position.
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(form.pos(), QPoint(40, 30));
        form.setWindowState(Qt::WindowNoState);
        form.move(70, 60);
        form.resize(420, 260);
        form.GridVBand = 0;
    });
    const QString size = QStringLiteral("SELECT \"Top\"||','||\"Left\"||','||Width||','||Height||','||State||','||"
                                        "GridVBand FROM SaveForm WHERE Caption='商品''列表'");
    // A normal close writes top 60, left 70, size 420×260, wWsNormal and GridVBand 0.
    EXPECT_EQ(loginValue(size).toString(), QStringLiteral("60,70,420,260,wWsNormal,0"));

    // Reopened normal with the stored size; closed minimised: only State and GridVBand change.
    runWindow(caption, [](TfrmBaseForm& form) {
        // The reopened form has the stored size and GridVBand.
        EXPECT_EQ(form.size(), QSize(420, 260));
        EXPECT_EQ(form.GridVBand, 0);
        form.move(5, 5);
        form.GridVBand = 1;
        form.setWindowState(Qt::WindowMinimized);
    });
    // The form was moved to 5,5 before minimising, yet the stored geometry stays 60,70,420,260 and
    // only State and GridVBand change; there is still a single row.
    EXPECT_EQ(loginValue(size).toString(), QStringLiteral("60,70,420,260,wsMinimized,1"));
    EXPECT_EQ(loginValue(QStringLiteral("SELECT COUNT(*) FROM SaveForm")).toInt(), 1);
}

// The position is a convenience: while another program writes the login
// database, a window closes at once and the stored position stays.
TEST_F(BaseForm, PositionIsLeftAtOnceWhileAnotherProgramWritesTheLoginDatabase)
{
    const QString caption = QStringLiteral("商品列表");
    const QString size = QStringLiteral("SELECT \"Top\"||','||\"Left\"||','||Width||','||Height||','||State||','||"
                                        "GridVBand FROM SaveForm WHERE Caption='商品列表'");
    // place gives a handler that leaves the form normal at x,60 with size 420×260.
    const auto place = [](int x) {
        return [x](TfrmBaseForm& form) {
            form.setWindowState(Qt::WindowNoState);
            form.move(x, 60);
            form.resize(420, 260);
        };
    };
    runWindow(caption, place(70));
    EXPECT_EQ(loginValue(size).toString(), QStringLiteral("60,70,420,260,wWsNormal,1"));

    db::Connection other;  // another program's connection to the login database
    other.open(data->ADOConnetLogin.path());
    // BEGIN IMMEDIATE takes the write lock on the login database, so the window's store cannot
    // write.
    other.exec(QStringLiteral("BEGIN IMMEDIATE"), db::Dialect::Sqlite);
    QElapsedTimer clock;
    clock.start();
    // Closing must not throw and must finish in under 1000 ms, well below the 2 s busy timeout, so
    // the store gives up at once.
    EXPECT_NO_THROW(runWindow(caption, place(90)));
    EXPECT_LT(clock.elapsed(), 1000);  // the busy timeout is 2 s
    other.exec(QStringLiteral("ROLLBACK"), db::Dialect::Sqlite);
    // After the rollback the row still says left 70; the 90 from the blocked close was never
    // written.
    EXPECT_EQ(loginValue(size).toString(), QStringLiteral("60,70,420,260,wWsNormal,1"));
}

TEST_F(BaseForm, OperationLogOnlyForAListedSetWithTheOptionOn)
{
    struct Case {
        int accountId;
        QString option;
        bool logOnClose;
        int rows;
    };
    // Only the first case logs: a listed set (nonzero id), the option "-1", and LogOnClose left
    // true.
    const Case cases[] = {
        {1, QStringLiteral("-1"), true, 1},
        {0, QStringLiteral("-1"), true, 0},  // set opened from a file
        {1, QStringLiteral("0"), true, 0},   // option off
        {1, QStringLiteral("-1"), false, 0}, // the window switched it off
    };
    for (const Case& c : cases) {
        // OperateLog is emptied per case so each row count belongs to that case alone.
        data->ADOConnetLogin.exec(QStringLiteral("DELETE FROM OperateLog"), db::Dialect::Sqlite);
        setAccountIni(QStringLiteral("OperateLog"), c.option);
        CurAccountID = c.accountId;
        runWindow(QStringLiteral("销售单"), [&](TfrmBaseForm& form) { form.LogOnClose = c.logOnClose; });
        EXPECT_EQ(operateLogRows(), c.rows) << c.accountId << ' ' << c.option.toStdString() << c.logOnClose;
    }
    // The last case logged nothing, so the query finds no row and the value is empty.
    EXPECT_EQ(loginValue(QStringLiteral("SELECT Operate FROM OperateLog")).toString(), QString());
    CurAccountID = 1;
    setAccountIni(QStringLiteral("OperateLog"), QStringLiteral("-1"));
    // Default settings log one row with the caption and the employee name joined by a slash,
    // 销售单/张三.
    runWindow(QStringLiteral("销售单"), {});
    EXPECT_EQ(loginValue(QStringLiteral("SELECT Operate||'/'||Employee FROM OperateLog")).toString(),
              QStringLiteral("销售单/张三"));
}

using EditForm = WindowFixture;

TEST_F(EditForm, EnterMovesToTheNextControlAndEscCloses)
{
    ModalDriver runner([](QDialog& dialog) {
        auto& form = static_cast<TfrmEditForm&>(dialog);
        auto* first = form.findChild<QLineEdit*>(QStringLiteral("first"));
        auto* second = form.findChild<QLineEdit*>(QStringLiteral("second"));
        // Focus changes take effect only in the active window, so the form is activated first.
        QApplication::setActiveWindow(&form);
        first->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return in the first field moves focus to the second field instead of pressing a button.
        QApplication::sendEvent(first, &enter);
        EXPECT_EQ(QApplication::focusWidget(), second);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc rejects and hides the form, which runModal reports as Rejected.
        QApplication::sendEvent(second, &esc);
        EXPECT_FALSE(form.isVisible());
    });
    TfrmEditForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("编辑窗口基类"));
    auto* first = new QLineEdit(&form);
    first->setObjectName(QStringLiteral("first"));
    auto* second = new QLineEdit(&form);
    second->setObjectName(QStringLiteral("second"));
    second->move(0, 30);
    // Enter would otherwise press the dialog's default button.
    EXPECT_EQ(ui::runModal(&form), QDialog::Rejected);
}

TEST_F(EditForm, EnterOnAFocusedButtonPressesItInEveryWindow)
{
    // From the first field: the edit window walks to 确 定 by Enter, the plain
    // base window (no Enter walk) by Tab; Enter on the button presses it there.
    struct Case {
        const char* window;
        std::function<std::unique_ptr<TfrmBaseForm>()> make;
        int walkKey;
    };
    // From the first field, two walk keys go first → second → 确 定. The edit window walks with
    // Return, the base window with Tab.
    const Case cases[] = {
        {"edit window", [] { return std::make_unique<TfrmEditForm>(); }, Qt::Key_Return},
        {"base window", [] { return std::make_unique<TfrmBaseForm>(); }, Qt::Key_Tab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<TfrmBaseForm> form = c.make();
        auto* first = new QLineEdit(form.get());
        auto* second = new QLineEdit(form.get());
        second->move(0, 30);
        QPushButton* ok = dialogButton(form.get(), QStringLiteral("确 定(&Y)"), "bbOk");
        ok->move(0, 60);
        QObject::connect(ok, &QPushButton::clicked, form.get(), &QDialog::accept);
        QWidget* focusBeforeLastKey = nullptr;
        ModalDriver runner([&](QDialog& dialog) {
            QApplication::setActiveWindow(&dialog);
            first->setFocus();
            // Each key goes to the current focus widget, so it follows the focus as it moves.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.walkKey));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.walkKey));
            focusBeforeLastKey = QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(ui::runModal(form.get()), QDialog::Accepted);
        // Focus was on 确 定 before the final Return, and Accepted shows that Return pressed it.
        EXPECT_EQ(focusBeforeLastKey, ok);
    }
}

// A small button beside a field ("..." of a path) is a stop of Tab but not of
// the Enter walk: Enter from the field reaches 确 定, and the next Enter
// confirms without opening what the small button opens.
TEST_F(EditForm, TheEnterWalkPassesTheSmallButtonBesideAField)
{
    TfrmEditForm form;
    auto* path = new QLineEdit(&form);
    auto* browse = new QToolButton(&form);
    browse->setText(QStringLiteral("..."));
    browse->move(0, 30);
    int browsed = 0;
    QObject::connect(browse, &QToolButton::clicked, [&] { ++browsed; });
    QPushButton* ok = dialogButton(&form, QStringLiteral("确 定(&Y)"), "bbOk");
    ok->move(0, 60);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    ModalDriver runner([&](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        path->setFocus();
        // Tab from the path field stops on the small button.
        QTest::keyClick(path, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), browse);
        path->setFocus();
        // Return from the path field skips the small button and lands on 确 定; browsed stays 0, so
        // the button was never clicked.
        QTest::keyClick(path, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(ui::runModal(&form), QDialog::Accepted);
    EXPECT_EQ(browsed, 0);
}

TEST_F(EditForm, NavigatingFromAnUnsavedNewRowAsksFirst)
{
    addGoods(data->ADOConnet);
    db::DataSet set(data->ADOConnet);
    set.open(QStringLiteral("SELECT ID, Name FROM Ware ORDER BY ID"), db::Dialect::Sqlite);
    TfrmEditForm form;
    form.NavDataSet = &set;
    // sbbFirst is hidden on this form, so the navigation is driven through its click handlers.
    EXPECT_TRUE(form.sbbFirst->isHidden());

    // Going last with four goods gives record 4; appending then leaves an unsaved new row.
    form.sbbLastClick();
    EXPECT_EQ(set.recNo(), 4);
    set.append();
    set.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("新商品"));
    {
        // Cancel on the unsaved-data question keeps the dataset in Insert with the new row.
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdCancel));
        form.sbbFirstClick();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("你没有保存数据，确定要继续吗？"));
        EXPECT_EQ(set.state(), db::DataSetState::Insert);  // the new row stays
    }
    {
        // OK discards the new row, since the count stays 4, and moves to record 1. The next moves
        // (next, next, prior) reach record 2 and ask nothing because no row is unsaved.
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        form.sbbFirstClick();
        EXPECT_EQ(set.state(), db::DataSetState::Browse);
        EXPECT_EQ(set.recordCount(), 4);  // discarded, not posted
        EXPECT_EQ(set.recNo(), 1);
        EXPECT_EQ(messages.shown().size(), 1u);
        messages.clear();
        form.sbbNextClick();
        form.sbbNextClick();
        form.sbbPriorClick();
        EXPECT_EQ(set.recNo(), 2);
        EXPECT_TRUE(messages.shown().empty());
    }
    set.close();
    // Navigating a closed dataset does nothing and must not fail.
    form.sbbNextClick();  // a closed dataset: nothing
}

using ListForm = WindowFixture;

TEST_F(ListForm, ItemsAndPrintMenusCallThePrintService)
{
    struct Call {
        int titleMode, action;
        QString base, chart;
    };
    std::vector<Call> calls;
    // The hook records each print-service call and returns false.
    ForwarderHooks().ShowPrintForm = [&](QWidget*, int mode, int action, const QString& base, const QString& chart) {
        calls.push_back({mode, action, base, chart});
        return false;
    };
    ModalDriver runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmListForm&>(dialog);
        form.ChartSetting = QStringLiteral("1,Name,Total");
        // Print items go to PrintMenu while the others go on the toolbar. The three links give one
        // menu action and two toolbar actions.
        form.LinkItem(form.bbPrint);
        form.LinkItem(form.pbbPrintView);
        form.LinkItem(form.bbExit);
        EXPECT_EQ(form.PrintMenu->actions().size(), 1);
        EXPECT_EQ(form.dxBarManager1->actions().size(), 2);
        // Nine actions are triggered but eight calls are expected. In order, the print actions
        // give modes 1,1,2,3,4, the chart ones 1,1,2 with the chart setting, and pbbChartSetup
        // makes no call.
        for (QAction* a : {form.bbPrint, form.pbbPrintView, form.pbbPrint, form.pbbPrintCustom, form.pbbPrintInit,
                           form.bbChart, form.pbbChartView, form.pbbPrintChart, form.pbbChartSetup})
            a->trigger();
        // The title is changed only after every call, so each call carried the caption shown when
        // the window opened.
        form.setWindowTitle(QStringLiteral("改了标题"));
        form.bbExit->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    TfrmListForm form;
    form.setWindowTitle(QStringLiteral("商品明细"));
    EXPECT_EQ(form.dxBarManager1->windowTitle(), QStringLiteral("工具栏"));
    EXPECT_FALSE(form.bbDel->isVisible());
    EXPECT_FALSE(form.bbBlankout->isVisible());
    EXPECT_EQ(form.bbFind->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(form.bbSetCol->shortcut(), QKeySequence(Qt::Key_F11));
    // The list window exposes 30 items.
    EXPECT_EQ(form.Items().size(), 30);
    ui::runModal(&form);

    const QString chart = QStringLiteral("1,Name,Total");
    const std::vector<std::pair<int, QString>> expected{{1, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}},
                                                        {1, chart}, {1, chart}, {2, chart}};
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].titleMode, 1);
        EXPECT_EQ(calls[i].action, expected[i].first) << i;
        EXPECT_EQ(calls[i].chart, expected[i].second) << i;
        EXPECT_EQ(calls[i].base, QStringLiteral("商品明细"));  // the caption when shown
    }
}

TEST_F(ListForm, PrintAndChartDropDownOnlyWhenTheirMenusHoldItems)
{
    // The master lists link 打印 without any print item: an arrow there would
    // open an empty menu that shows nothing and holds the mouse until Esc.
    const struct {
        const char* order;
        bool printDrops, chartDrops;
    } cases[] = {
        {"bbPrint", false, false},
        {"bbPrint pbbPrintView", true, false},
        {"pbbPrintView bbPrint", true, false},
        {"bbPrint bbChart pbbChartView", false, true},
        {"bbChart pbbPrintChart bbPrint pbbPrint", true, true},
    };
    for (const auto& c : cases) {
        TfrmListForm form;
        for (const QString& name : QString::fromLatin1(c.order).split(QLatin1Char(' ')))
            form.LinkItem(form.findChild<QAction*>(name));
        // bbPrint and bbChart get a menu and MenuButtonPopup only when an item of their own kind
        // was linked, whichever order the links came in.
        for (const auto& [action, drops] : {std::pair{form.bbPrint, c.printDrops}, std::pair{form.bbChart, c.chartDrops}}) {
            const std::string label = std::string(c.order) + ", " + action->objectName().toStdString();
            auto* button = qobject_cast<QToolButton*>(form.dxBarManager1->widgetForAction(action));
            if (!button)
                continue;  // not on the toolbar
            EXPECT_EQ(action->menu() != nullptr, drops) << label;
            EXPECT_EQ(button->popupMode() == QToolButton::MenuButtonPopup, drops) << label;
        }
    }

    // Without print items, a click anywhere on 打印 prints.
    int printed = 0;
    ForwarderHooks().ShowPrintForm = [&](QWidget*, int, int, const QString&, const QString&) {
        ++printed;
        return false;
    };
    TfrmListForm form;
    form.LinkItem(form.bbPrint);
    auto* button = qobject_cast<QToolButton*>(form.dxBarManager1->widgetForAction(form.bbPrint));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(form.bbPrint->menu(), nullptr);
    // The click lands near the right edge where an arrow would sit, and it still prints once.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
    EXPECT_EQ(printed, 1);
}

TEST_F(ListForm, FullGridFollowsTheLoginSetting)
{
    // ListFullGrid follows QDrawFullGrid in SystemIni when the form is built: -1 gives true and 0
    // gives false. Each form sees the setting as it was when it was constructed.
    data->ADOConnetLogin.exec(QStringLiteral("INSERT INTO SystemIni(sName,sValue) VALUES('QDrawFullGrid','-1')"),
                              db::Dialect::Sqlite);
    TfrmListForm on;
    EXPECT_TRUE(on.ListFullGrid);
    data->ADOConnetLogin.exec(QStringLiteral("UPDATE SystemIni SET sValue='0' WHERE sName='QDrawFullGrid'"),
                              db::Dialect::Sqlite);
    TfrmListForm off;
    EXPECT_FALSE(off.ListFullGrid);
}
