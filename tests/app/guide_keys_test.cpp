// The user's guide tells what the keys do: each keyboard claim it makes is
// checked against the real window it speaks of, and the toolbar buttons it
// sends to the mouse are exactly those of the window that no key reaches.

#include "frame/base/list_box_form.h"
#include "frame/base/list_form.h"
#include "frame/base/window_fixture.h"
#include "frame/core/login_state.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "frame/login/user_limit_form.h"
#include "platform/db/data_set.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/first_focus.h"
#include "support/program_folder.h"
#include "frame/base/dispatch.h"
#include "trading/base_bill_edit.h"
#include "trading/bill_query_form.h"
#include "trading/master/base2_info_form.h"
#include "trading/master/base_info_form.h"
#include "trading/master/master_edit_form.h"
#include "trading/trading_windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <map>

namespace {

QString guideText()
{
    QFile file(QDir(testsupport::ProgramFolder::buildProgramDir()).filePath(QStringLiteral("Tolvamar.htm")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guide's table of buttons used with the mouse: window -> buttons.
std::map<QString, QStringList> mouseButtonsInGuide(const QString& guide)
{
    std::map<QString, QStringList> rows;
    const QRegularExpression table(QStringLiteral("<table id=\"mouse-buttons\">(.*?)</table>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QString body = table.match(guide).captured(1);
    const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><td>([^<]*)</td></tr>"));
    for (auto it = row.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        rows[m.captured(1)] = m.captured(2).split(QStringLiteral("、"));
    }
    return rows;
}

// The toolbar buttons of a window that no key reaches: shown, without a
// shortcut, and never taking the focus, so Tab passes them. 退出 (Esc) and the
// grid's Enter command are keyed by the window itself and checked apart.
QStringList mouseOnlyButtons(QToolBar* toolbar, const QStringList& keyed = {})
{
    QStringList buttons;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->shortcut().isEmpty() ||
            keyed.contains(action->text()))
            continue;
        QWidget* button = toolbar->widgetForAction(action);
        if (button && (button->focusPolicy() & Qt::TabFocus))
            continue;  // Tab would reach it
        buttons << action->text();
    }
    return buttons;
}

// Esc closes the window, as 退出 does.
QString escapeCloses(QDialog& window)
{
    QTest::keyClick(testsupport::firstFocus(window), Qt::Key_Escape);
    return window.isVisible() ? QStringLiteral("Esc leaves %1 open").arg(window.windowTitle()) : QString();
}

class GuideKeys : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        WindowRegistry().clear();
        RegisterTradingWindows(WindowRegistry());
        CurMenuState() = TMenuState::FromItemTable();
        ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('1')));  // every item of the menu
        CurUserID = 1;
        LoginDate = QDate(2006, 8, 1);
        exec("INSERT INTO Employe (ID, TreeParent, Name) VALUES (2, -1, '李四')");
        exec("INSERT INTO BaseInfo (TreeParent, Name1, Mode) VALUES (-1, '华东', 11), (-1, '华南', 11)");
        exec("INSERT INTO Unit (ID, TreeParent, Mode, Name, AreaName) VALUES (7, -1, 41, '客户甲', '华东')");
        for (const char* name : {"销售单(草稿)", "销售单"})
            exec(QStringLiteral("INSERT INTO BillIndex (\"Mode\", \"Type\", Name, EmployeID, UnitID, UserCode) "
                                "VALUES (112, 3, '%1', 2, 7, 'N1')")
                     .arg(QString::fromUtf8(name)));
    }
    void TearDown() override
    {
        CurMenuState() = TMenuState();
        CurUserID = 0;
        WindowFixture::TearDown();
    }
    void exec(const QString& sql) { data->ADOConnet.exec(sql, db::Dialect::Sqlite); }

    // Runs show; step gets each window it shows, by class name.
    QString run(const std::function<void()>& show, std::map<QString, std::function<QString(QDialog&)>> steps)
    {
        QStringList faults;
        ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
        ui::ModalDriver driver([&](QDialog& d) {
            const auto step = steps.find(QLatin1String(d.metaObject()->className()));
            if (step == steps.end()) {
                d.reject();
                return;
            }
            const QString fault = step->second(d);
            if (!fault.isEmpty())
                faults << fault;
            if (d.isVisible())
                d.reject();
        });
        show();
        return faults.join(QLatin1Char('\n'));
    }
};

TEST_F(GuideKeys, EveryKeyboardClaimOfTheGuideHoldsInItsWindow)
{
    const QString guide = guideText();
    ASSERT_FALSE(guide.isEmpty());
    const std::map<QString, QStringList> mouse = mouseButtonsInGuide(guide);
    const auto guideSendsToTheMouse = [&](const QString& window) {
        const auto row = mouse.find(window);
        return row == mouse.end() ? QStringList() : row->second;
    };
    const QString billLists = QStringLiteral("单据列表（进货单查询、销售单查询、库存单据查询）");

    const struct {
        const char* claim;  // as the guide writes it
        std::function<QString()> check;
    } claims[] = {
        {"有快捷键的按快捷键（见下表），没有快捷键的用鼠标点击",
         [&] {
             return run([] { ShowBillQuery(162, 0, false); },
                        {{"TfrmBillQuery", [&](QDialog& d) {
                              auto& list = static_cast<TfrmListForm&>(d);
                              const QStringList buttons = mouseOnlyButtons(list.dxBarManager1, {"退出", "查看"});
                              if (buttons != guideSendsToTheMouse(billLists))
                                  return QStringLiteral("bill list by mouse: %1").arg(buttons.join("、"));
                              return escapeCloses(d);
                          }}});
         }},
        {"<tr><td>单据窗口</td>",
         [&] {
             QString result;
             return run([&] { OpenBill(112, 0, false, result); },
                        {{"TfrmBillEdit", [&](QDialog& d) {
                              auto& bill = static_cast<TfrmBaseBillEdit&>(d);
                              const QStringList buttons = mouseOnlyButtons(bill.dxBarManager1);
                              if (buttons != guideSendsToTheMouse(QStringLiteral("单据窗口")))
                                  return QStringLiteral("bill by mouse: %1").arg(buttons.join("、"));
                              return QString();
                          }}});
         }},
        {"或用 <kbd>Tab</kbd> 移到“确 定”后按 <kbd>Enter</kbd>",
         [&] {
             QString result;
             return run([&] { OpenBill(112, 0, false, result); },
                        {{"TfrmBillEdit", [&](QDialog& d) {
                              auto& bill = static_cast<TfrmBaseBillEdit&>(d);
                              testsupport::firstFocus(d);
                              for (int i = 0; i < 80 && QApplication::focusWidget() != bill.bbOk; ++i)
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                              if (QApplication::focusWidget() != bill.bbOk)
                                  return QStringLiteral("Tab never reaches 确 定 in a new sale");
                              return QString();
                          }}});
         }},
        {"<tr><td>用户权限设置</td>",
         [&] {
             return run([] { ShowUserLimit(); },
                        {{"TfrmUserLimit", [&](QDialog& d) {
                              auto& list = static_cast<TfrmListForm&>(d);
                              const QStringList buttons = mouseOnlyButtons(list.dxBarManager1, {"退出"});
                              if (buttons != guideSendsToTheMouse(QStringLiteral("用户权限设置")))
                                  return QStringLiteral("rights by mouse: %1").arg(buttons.join("、"));
                              return escapeCloses(d);
                          }}});
         }},
        {"单据列表中在一行上按 <kbd>Enter</kbd> 等于“查看”",
         [&] {
             bool opened = false;
             const QString fault = run([] { ShowBillQuery(162, 0, false); },
                                       {{"TfrmBillQuery",
                                         [&](QDialog& d) {
                                             QTest::keyClick(testsupport::firstFocus(d), Qt::Key_Return);
                                             return QString();
                                         }},
                                        {"TfrmBillEdit", [&](QDialog&) {
                                             opened = true;
                                             return QString();
                                         }}});
             return opened ? fault : QStringLiteral("Enter in the bill list opens no bill");
         }},
        {"在只能选择、不能输入的列表（账套列表、单据列表等）中按 <kbd>Tab</kbd> 不会换行",
         [&] {
             return run([] { ShowBillQuery(162, 0, false); },
                        {{"TfrmBillQuery", [&](QDialog& d) {
                              auto& list = static_cast<TfrmBillQuery&>(d);
                              QTest::keyClick(testsupport::firstFocus(d), Qt::Key_Down);
                              const int row = list.ADOSetBillQuery->recNo();
                              const QModelIndex cell = list.MainGrid->currentIndex();
                              for (int i = 0; i < 8; ++i)
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                              if (row != 2 || list.ADOSetBillQuery->recNo() != row ||
                                  list.MainGrid->currentIndex() != cell)
                                  return QStringLiteral("Tab walks the bill list from row %1 to row %2")
                                      .arg(row)
                                      .arg(list.ADOSetBillQuery->recNo());
                              return QString();
                          }}});
         }},
        {"在备注框中按 <kbd>Tab</kbd> 也移到下一项，不输入制表符",
         [&] {
             return run([] { ShowBase2Info(45, 0, QString(), 0, 0, QString()); },
                        {{"TfrmBase2Info",
                          [&](QDialog& d) {
                              static_cast<TfrmBase2Info&>(d).bbAdd->trigger();
                              return QString();
                          }},
                         {"TfrmBase2InfoDepot", [&](QDialog& d) {
                              auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("edtMemo"));
                              testsupport::firstFocus(d);
                              memo->setFocus();
                              QTest::keyClick(memo, Qt::Key_Tab);
                              if (QApplication::focusWidget() == memo || memo->toPlainText().contains(QLatin1Char('\t')))
                                  return QStringLiteral("Tab stays in the memo");
                              return QString();
                          }}});
         }},
        {"已经有内容时也一样，所以可以用键盘更换；选好后焦点移到下一项",
         [&] {
             int lists = 0;
             QString region;
             const QString fault = run([] { ShowBase2Info(41, 0, QString(), 0, 0, QString()); },
                        {{"TfrmBase2Info",
                          [&](QDialog& d) {
                              auto& list = static_cast<TfrmBase2Info&>(d);
                              list.ADOSetBase2Info->locate(QStringLiteral("ID"), 7);
                              list.bbEdit->trigger();
                              return QString();
                          }},
                         {"TfrmBaseInfo",
                          [&](QDialog& d) {
                              ++lists;
                              auto& list = static_cast<TfrmBaseInfo&>(d);
                              list.bbRefreshClick();  // the list opens on the name shown
                              list.ADOSetBaseInfo->locate(QStringLiteral("Name1"), QStringLiteral("华南"));
                              list.bbSelectClick();
                              return QString();
                          }},
                         {"TfrmBase2InfoUnit", [&](QDialog& d) {
                              auto* edit = d.findChild<ui::ButtonEdit*>(QStringLiteral("edtAreaName"));
                              testsupport::firstFocus(d);
                              edit->lineEdit()->setFocus();
                              QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
                              region = edit->text();
                              if (QApplication::focusWidget() == edit->lineEdit())
                                  return QStringLiteral("Enter stays in a picked region");
                              return QString();
                          }}});
             if (lists != 1 || region != QStringLiteral("华南"))
                 return fault + QStringLiteral("%1 lists, region %2").arg(lists).arg(region);
             return fault;
         }},
        {"再按三次 <kbd>Enter</kbd>",
         [&] {
             QStringList faults;
             for (const QString& style : {QString(), QStringLiteral("LISTBOX")}) {
                 int enters = 0;
                 int chosen = -2;
                 run([&] {
                     chosen = ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral("全部销售单\n销售单\n"), 0,
                                              style);
                 },
                     {{"TfrmListBoxForm", [&](QDialog& d) {
                           // the icons stand in a row, the list's items in a column
                           QTest::keyClick(testsupport::firstFocus(d), style.isEmpty() ? Qt::Key_Right : Qt::Key_Down);
                           while (d.isVisible() && enters < 6) {
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                               ++enters;
                           }
                           return QString();
                       }}});
                 if (enters != 3 || chosen != 1)
                     faults << QStringLiteral("%1: %2 Enters chose %3").arg(style).arg(enters).arg(chosen);
             }
             return faults.join(QLatin1Char(' '));
         }},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.claim);
        EXPECT_TRUE(guide.contains(QString::fromUtf8(c.claim)));
        EXPECT_EQ(c.check().toStdString(), "");
    }
    // Nothing else is sent to the mouse: the table names the two windows checked above.
    QStringList windows;
    for (const auto& [window, buttons] : mouse)
        windows << window;
    windows.sort();
    QStringList checked{QStringLiteral("单据窗口"), billLists, QStringLiteral("用户权限设置")};
    checked.sort();
    EXPECT_EQ(windows, checked);
    // The guide no longer says every window works by keyboard alone.
    EXPECT_FALSE(guide.contains(QStringLiteral("在所有控件（包括按钮）之间前后移动")));
    EXPECT_FALSE(guide.contains(QStringLiteral("所有窗口都可以只用键盘操作")));
}

}  // namespace
