// The user's guide tells what the keys do: each keyboard claim it makes is
// checked against the real window it speaks of, and the toolbar buttons it
// sends to the mouse are exactly those of the window that no key reaches.

#include "frame/admin/sql_execute_form.h"
#include "frame/base/date_form.h"
#include "frame/base/list_box_form.h"
#include "frame/base/list_form.h"
#include "frame/base/window_fixture.h"
#include "frame/core/diy_report.h"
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
#include "reports/core/report_catalogue.h"
#include "reports/read_query.h"
#include "trading/base_info_kinds.h"
#include "trading/bill_edit.h"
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
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QSet>
#include <functional>
#include <map>

namespace {

// Reads the guide from the build's program folder. It returns an empty string when the file cannot
// be opened, and the test then stops at its first assertion instead of failing every claim.
QString guideText()
{
    QFile file(QDir(testsupport::ProgramFolder::buildProgramDir()).filePath(QStringLiteral("Tolvamar.htm")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guide's table of buttons used with the mouse: window -> buttons.
std::map<QString, QStringList> mouseButtonsInGuide(const QString& guide)
{
    std::map<QString, QStringList> rows;
    // The match is non-greedy and may cross line breaks, so only the first table with this id is
    // read. Without such a table the body is empty and the map stays empty.
    const QRegularExpression table(QStringLiteral("<table id=\"mouse-buttons\">(.*?)</table>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QString body = table.match(guide).captured(1);
    // A row must be exactly two plain-text cells with no spaces or tags between them; a row in any
    // other form is skipped. A repeated window name keeps its last row. For example,
    // <tr><td>W</td><td>A、B</td></tr> gives rows["W"] = {"A", "B"}.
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
    // The result keeps toolbar order, and listWindow compares it with the guide row as an ordered
    // list. An action with no button widget counts as mouse-only.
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

// A guide row against the windows it covers: every button one of them leaves
// to the mouse is in the row, and every button of the row is one of those.
QString coverage(const QString& row, const QStringList& inGuide, const std::vector<QStringList>& windows)
{
    // Takes the union of the windows' mouse-only buttons. For windows {A,B} and {B,C} with guide
    // row {A,B,D}, unlisted is C (first-seen order, no repeats), keyed is D, and the text names
    // both.
    QSet<QString> byMouse;
    QStringList unlisted;
    for (const QStringList& buttons : windows)
        for (const QString& button : buttons) {
            byMouse << button;
            if (!inGuide.contains(button) && !unlisted.contains(button))
                unlisted << button;
        }
    QStringList keyed;
    for (const QString& button : inGuide)
        if (!byMouse.contains(button))
            keyed << button;
    // An empty string means the row matches the windows exactly.
    if (unlisted.isEmpty() && keyed.isEmpty())
        return {};
    return QStringLiteral("%1: by mouse yet not listed: %2; listed yet keyed or absent: %3")
        .arg(row, unlisted.join(QStringLiteral("、")), keyed.join(QStringLiteral("、")));
}

// In a choose-one dialog: the key moves to the second item, then Enter is
// pressed until the dialog closes; the number of Enters (at most 6).
int entersToChooseSecond(QDialog& dialog, Qt::Key move)
{
    // The movement key goes to the dialog's first focused field. Each Enter goes to whatever holds
    // the focus at that moment. The cap of 6 ends the loop for a dialog that never closes, which
    // then returns 6.
    QTest::keyClick(testsupport::firstFocus(dialog), move);
    int enters = 0;
    while (dialog.isVisible() && enters < 6) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ++enters;
    }
    return enters;
}

// The sale editor with its post-or-draft question in reach.
class SaleWithQuestion : public TfrmBillEdit {
public:
    // 112 is the sale code used throughout this file. The using declaration makes the protected
    // question callable from the test.
    SaleWithQuestion() : TfrmBillEdit(112, 0) {}
    using TfrmBaseBillEdit::AskPostOrDraft;
};

// Esc closes the window, as 退出 does.
QString escapeCloses(QDialog& window)
{
    // Esc is pressed in the first field, as a user would type it, not sent to the dialog itself.
    QTest::keyClick(testsupport::firstFocus(window), Qt::Key_Escape);
    return window.isVisible() ? QStringLiteral("Esc leaves %1 open").arg(window.windowTitle()) : QString();
}

class GuideKeys : public WindowFixture {
protected:
    // The data gives every check what it needs. There are two regions so a pick can change 华东 to
    // 华南, customer 7 sits in 华东, and two sale bills give the bill list a second row for Down to
    // reach.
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
    // Clearing the menu state and the user keeps the full rights granted in SetUp out of later
    // tests.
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
        // Every message box is answered OK. A dialog with no step is rejected at once, so windows
        // opened along the way never block. A dialog still visible after its step is rejected, so
        // show() returns.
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

    // Opens every report of the catalogue in the grid, the date prompt
    // answered; check gets each report window.
    QString eachReport(const std::function<QString(TfrmReadQuery&)>& check)
    {
        // Each report code is opened in turn. Its date prompt is confirmed so the report window
        // itself appears, and each fault is prefixed with the report's code.
        QStringList faults;
        for (int code : ReportCodes()) {
            QString result;
            const QString fault = run([&] { ShowReadQuery(code, 0, QString(), result); },
                                      {{"TfrmDateForm",
                                        [](QDialog& d) {
                                            static_cast<TfrmDateForm&>(d).bbOkClick();
                                            return QString();
                                        }},
                                       {"TfrmReadQuery", [&](QDialog& d) { return check(static_cast<TfrmReadQuery&>(d)); }}});
            if (!fault.isEmpty())
                faults << QStringLiteral("%1: %2").arg(code).arg(fault);
        }
        return faults.join(QLatin1Char('\n'));
    }

    // The buttons each master-data list leaves to the mouse, browsing
    // (select 0) or picking (1): the simple kinds and the complex lists.
    std::vector<QStringList> masterListButtons(int select)
    {
        // These are the same complex lists and simple kinds the first-focus test opens, so both
        // tests cover one set of master-data windows.
        std::vector<int> codes{41, 42, 43, 44, 45, 46, 51, 52, 57, 58};
        for (const TBaseInfoKind* kind = BaseInfoKindsBegin(); kind != BaseInfoKindsEnd(); ++kind)
            codes.push_back(kind->code);
        // Insert adds, Delete deletes, Esc leaves; Enter edits, or picks when picking.
        const QStringList keyed = select ? QStringList{"选择", "增加", "删除", "退出"}
                                         : QStringList{"增加", "修改", "删除", "退出"};
        std::vector<QStringList> windows;
        for (int code : codes) {
            const auto list = [&](QDialog& d) {
                // The simple and the complex list class get the same step. Each list adds its
                // buttons, then has Esc checked.
                windows.push_back(mouseOnlyButtons(static_cast<TfrmListForm&>(d).dxBarManager1, keyed));
                return escapeCloses(d);
            };
            const QString fault = run([&] { OpenBaseInfo(code, select); }, {{"TfrmBaseInfo", list}, {"TfrmBase2Info", list}});
            if (!fault.isEmpty())
                windows.push_back({fault});
        }
        return windows;
    }
};

TEST_F(GuideKeys, EveryKeyboardClaimOfTheGuideHoldsInItsWindow)
{
    const QString guide = guideText();
    // Stopping here keeps a missing guide from turning into one failure per claim.
    ASSERT_FALSE(guide.isEmpty());
    const std::map<QString, QStringList> mouse = mouseButtonsInGuide(guide);
    // A window with no row in the table is expected to leave no button to the mouse, so the empty
    // list is compared.
    const auto guideSendsToTheMouse = [&](const QString& window) {
        const auto row = mouse.find(window);
        return row == mouse.end() ? QStringList() : row->second;
    };
    const QString billLists = QStringLiteral("单据列表（进货单查询、销售单查询、库存单据查询）");
    const QString masterLists = QStringLiteral("基础资料列表（地区、客户、商品、仓库等）");
    const QString pickLists = QStringLiteral("选择资料时的列表");
    const QString reports = QStringLiteral("报表窗口");
    // A list window whose mouse-only buttons are its row of the guide in
    // toolbar order; Esc closes it.
    const auto listWindow = [&](const std::function<void()>& show, const char* window, const QString& row,
                                const QStringList& keyed) {
        // Esc is checked only after the buttons match the row exactly, in order. A mismatch is
        // reported instead.
        return run(show, {{QLatin1String(window), [&](QDialog& d) {
                               const QStringList buttons =
                                   mouseOnlyButtons(static_cast<TfrmListForm&>(d).dxBarManager1, keyed);
                               if (buttons != guideSendsToTheMouse(row))
                                   return QStringLiteral("%1 by mouse: %2").arg(row, buttons.join("、"));
                               return escapeCloses(d);
                           }}});
    };

    // Each claim's text must appear verbatim in the guide, and its check returns "" when the
    // window behaves as written.
    const struct {
        const char* claim;  // as the guide writes it
        std::function<QString()> check;
    } claims[] = {
        {"有快捷键的按快捷键（见下表），没有快捷键的用鼠标点击",
         [&] { return listWindow([] { ShowBillQuery(162, 0, false); }, "TfrmBillQuery", billLists, {"退出", "查看"}); }},
        {"<tr><td>单据窗口</td>",
         [&] {
             QString result;
             return run([&] { OpenBill(112, 0, false, result); },
                        {{"TfrmBillEdit", [&](QDialog& d) {
                              auto& bill = static_cast<TfrmBaseBillEdit&>(d);
                              // No button of the bill editor is treated as keyed here, so every
                              // toolbar button without a shortcut or Tab focus must be in the
                              // guide's row.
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
                              // Up to 80 Tabs are pressed. The cap ends the walk if the Tab order
                              // cycles without ever reaching 确 定.
                              for (int i = 0; i < 80 && QApplication::focusWidget() != bill.bbOk; ++i)
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                              if (QApplication::focusWidget() != bill.bbOk)
                                  return QStringLiteral("Tab never reaches 确 定 in a new sale");
                              return QString();
                          }}});
         }},
        {"<tr><td>基础资料列表（地区、客户、商品、仓库等）</td>",
         [&] {
             // Browsing mode: Enter edits, so 修改 counts as keyed.
             return coverage(QStringLiteral("master lists"), guideSendsToTheMouse(masterLists), masterListButtons(0));
         }},
        {"<tr><td>选择资料时的列表</td>",
         [&] {
             // Picking mode: Enter picks, so 选择 counts as keyed and 修改 must appear in the guide if
             // no key reaches it.
             return coverage(QStringLiteral("pick lists"), guideSendsToTheMouse(pickLists), masterListButtons(1));
         }},
        {"<tr><td>报表窗口</td>",
         [&] {
             std::vector<QStringList> windows;
             const QString fault = eachReport([&](TfrmReadQuery& report) {
                 // 明细 is the Enter on a row (no report that edits its cells shows it)
                 windows.push_back(mouseOnlyButtons(report.dxBarManager1, {"退出", "明细"}));
                 return escapeCloses(report);
             });
             const QString covered = coverage(QStringLiteral("reports"), guideSendsToTheMouse(reports), windows);
             // The two texts are joined with no separator and trimmed, so the result is empty only
             // when both checks passed.
             return QStringList({fault, covered}).join(QString()).trimmed();
         }},
        {"窗口打开时焦点在上方的第一个框（日期或仓库）中，按 <kbd>Enter</kbd> 逐项移到表格",
         [&] {
             return eachReport([](TfrmReadQuery& report) {
                 QWidget* focus = testsupport::firstFocus(report);
                 // At most four Enters may carry the focus from the first field to the visible
                 // grid. A null focus also ends the walk and is reported.
                 for (int i = 0; i < 4 && focus && focus != report.VisibleView(); ++i) {
                     QTest::keyClick(focus, Qt::Key_Return);
                     focus = QApplication::focusWidget();
                 }
                 return focus == report.VisibleView()
                            ? QString()
                            : QStringLiteral("Enter stops at %1").arg(testsupport::describe(focus));
             });
         }},
        {"<tr><td>SQL执行器</td>",
         [&] { return listWindow([] { ShowSQLExecuteForm(); }, "TfrmSQLExecuteForm", QStringLiteral("SQL执行器"), {"退出"}); }},
        {"再按三次 <kbd>Enter</kbd>（与“单据类型选择”相同）",
         [&] {
             // Two reports are saved so the chooser has a second item. 商品 is expected because it
             // is saved second.
             for (const char* name : {"库存", "商品"})
                 SaveDiyReport(data->ADOConnet, {0, QString::fromUtf8(name), QString(), QString(),
                                                 QStringLiteral("SELECT Name FROM Ware")});
             int enters = 0;
             QString chosen;
             const QString fault = run([] { ShowSQLExecuteForm(); },
                                       {{"TfrmSQLExecuteForm",
                                         [&](QDialog& d) {
                                             auto& console = static_cast<TfrmSQLExecuteForm&>(d);
                                             // The chooser opens modally inside this trigger and
                                             // is handled by the step below. When trigger returns,
                                             // the caption already shows the chosen report.
                                             console.bbSelect->trigger();
                                             chosen = console.edtCaption->text();
                                             return QString();
                                         }},
                                        {"TfrmListBoxForm", [&](QDialog& d) {
                                             if (d.windowTitle() != QStringLiteral("自定义报表选择"))
                                                 return QStringLiteral("the list is %1").arg(d.windowTitle());
                                             enters = entersToChooseSecond(d, Qt::Key_Right);  // the icons
                                             return QString();
                                         }}});
             // Both the Enter count and the chosen name must match the guide's three Enters.
             if (enters != 3 || chosen != QStringLiteral("商品"))
                 return fault + QStringLiteral("%1 Enters chose %2").arg(enters).arg(chosen);
             return fault;
         }},
        {"按 <kbd>Enter</kbd> 是“是”；按 <kbd>Tab</kbd> 再按 <kbd>Enter</kbd> 是“否”；按 <kbd>Esc</kbd> 是“取消”",
         [&] {
             // The question as the sale editor asks it, answered in the real box.
             SaleWithQuestion sale;
             QStringList faults;
             const struct {
                 std::vector<Qt::Key> keys;
                 int answer;  // 2 posted, 3 draft, 0 cancelled
             } answers[] = {{{Qt::Key_Return}, 2}, {{Qt::Key_Tab, Qt::Key_Return}, 3}, {{Qt::Key_Escape}, 0}};
             for (const auto& a : answers) {
                 ui::MessageDriver realBox;
                 ui::ModalDriver keys([&](QDialog& d) {
                     if (!qobject_cast<QMessageBox*>(&d))
                         return;
                     for (Qt::Key key : a.keys)
                         QTest::keyClick(testsupport::firstFocus(d), key);
                 });
                 const int answer = sale.AskPostOrDraft();
                 if (answer != a.answer)
                     faults << QStringLiteral("%1 keys answer %2").arg(a.keys.size()).arg(answer);
             }
             return faults.join(QLatin1Char(' '));
         }},
        {"<tr><td>用户权限设置</td>",
         [&] { return listWindow([] { ShowUserLimit(); }, "TfrmUserLimit", QStringLiteral("用户权限设置"), {"退出"}); }},
        {"单据列表中在一行上按 <kbd>Enter</kbd> 等于“查看”",
         [&] {
             bool opened = false;
             const QString fault = run([] { ShowBillQuery(162, 0, false); },
                                       {{"TfrmBillQuery",
                                         [&](QDialog& d) {
                                             // Enter on the list's first field must open the
                                             // selected bill. The editor's step records that it
                                             // opened, and run then rejects it.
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
                              // Down must move to row 2, which exists because SetUp inserted two
                              // sales. The eight Tabs that follow must leave both the record and
                              // the current cell where they were.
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
             // 45 is a list whose add button opens the depot editor. The memo gets the focus
             // explicitly, because it is not the first field.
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
                              // Either the focus staying in the memo or a tab character typed into
                              // it breaks the claim.
                              if (QApplication::focusWidget() == memo || memo->toPlainText().contains(QLatin1Char('\t')))
                                  return QStringLiteral("Tab stays in the memo");
                              return QString();
                          }}});
         }},
        {"已经有内容时也一样，所以可以用键盘更换；选好后焦点移到下一项",
         [&] {
             int lists = 0;
             QString region;
             // Customer 7, inserted in SetUp with region 华东, is edited. Enter in its region field
             // must open the region list once, take 华南 from it, and move the focus on.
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
                              // The refresh lets the list show every region, so 华南 can be located.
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
             // Exactly one list must have opened, and the field must now hold the region picked
             // there.
             if (lists != 1 || region != QStringLiteral("华南"))
                 return fault + QStringLiteral("%1 lists, region %2").arg(lists).arg(region);
             return fault;
         }},
        {"再按三次 <kbd>Enter</kbd>",
         [&] {
             QStringList faults;
             // Both styles are checked: the empty style (icons) and LISTBOX. The trailing newline
             // in the items is part of what the chooser is given.
             for (const QString& style : {QString(), QStringLiteral("LISTBOX")}) {
                 int enters = 0;
                 // -2 stays if the chooser never returns, so a dialog that was never reached shows
                 // as a wrong choice.
                 int chosen = -2;
                 run([&] {
                     chosen = ShowListBoxForm(QStringLiteral("单据类型选择"), QStringLiteral("全部销售单\n销售单\n"), 0,
                                              style);
                 },
                     {{"TfrmListBoxForm", [&](QDialog& d) {
                           // the icons stand in a row, the list's items in a column
                           enters = entersToChooseSecond(d, style.isEmpty() ? Qt::Key_Right : Qt::Key_Down);
                           return QString();
                       }}});
                 // Three Enters must choose index 1, the second item.
                 if (enters != 3 || chosen != 1)
                     faults << QStringLiteral("%1: %2 Enters chose %3").arg(style).arg(enters).arg(chosen);
             }
             return faults.join(QLatin1Char(' '));
         }},
    };
    // Each claim is first looked up in the guide, then checked. A reworded guide fails the lookup
    // even when the window still behaves.
    for (const auto& c : claims) {
        SCOPED_TRACE(c.claim);
        EXPECT_TRUE(guide.contains(QString::fromUtf8(c.claim)));
        EXPECT_EQ(c.check().toStdString(), "");
    }
    // Nothing else is sent to the mouse: the table names the windows checked above.
    QStringList windows;
    for (const auto& [window, buttons] : mouse)
        windows << window;
    // Both lists are sorted so only their contents count. The table must name exactly the seven
    // windows checked above, no more and no fewer.
    windows.sort();
    QStringList checked{QStringLiteral("单据窗口"), billLists,    masterLists, pickLists,
                        reports,                   QStringLiteral("SQL执行器"), QStringLiteral("用户权限设置")};
    checked.sort();
    EXPECT_EQ(windows, checked);
    // The guide no longer says every window works by keyboard alone.
    EXPECT_FALSE(guide.contains(QStringLiteral("在所有控件（包括按钮）之间前后移动")));
    EXPECT_FALSE(guide.contains(QStringLiteral("所有窗口都可以只用键盘操作")));
}

}  // namespace
