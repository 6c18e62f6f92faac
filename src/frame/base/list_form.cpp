/*
 * Builds the base list window: a fixed toolbar above a panel that takes the remaining height, plus
 * the print and chart menus. Every standard action is created up front but none is placed; item()
 * gives each a "category" property and an optional window shortcut. LinkItem later reads that
 * category to put the action on the toolbar or into a menu, and dropDown attaches a menu to a
 * toolbar button only while the menu holds items. Every print and chart handler funnels into
 * printForm, which passes an action code and either no chart or ChartSetting to DoPrintForm.
 */
#include "frame/base/list_form.h"

#include <QFrame>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "frame/base/forwarders.h"

TfrmListForm::TfrmListForm(QWidget* parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("列表窗口基类"));

    dxBarManager1 = new QToolBar(QStringLiteral("工具栏"), this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    dxBarManager1->setMovable(false);
    dxBarManager1->setFloatable(false);
    dxBarManager1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    dxBarManager1->setAccessibleName(QStringLiteral("工具栏"));

    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dxBarManager1);
    // Stretch 1 gives pnlForm all the height the toolbar does not use.
    layout->addWidget(pnlForm, 1);

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    ChartMenu = new QMenu(this);
    ChartMenu->setObjectName(QStringLiteral("ChartMenu"));

    // Creation order is the order Items() returns, so the menu items come last.
    bbSelect = item("bbSelect", QStringLiteral("选择"), "Default");
    bbAll = item("bbAll", QStringLiteral("全部"), "Default");
    bbAdd = item("bbAdd", QStringLiteral("增加"), "Default");
    bbSub = item("bbSub", QStringLiteral("分类"), "Default");
    bbEdit = item("bbEdit", QStringLiteral("修改"), "Default");
    bbDel = item("bbDel", QStringLiteral("删除"), "Default");
    bbCopy = item("bbCopy", QStringLiteral("复制"), "Default");
    bbBlankout = item("bbBlankout", QStringLiteral("红冲"), "Default");
    bbDetaled = item("bbDetaled", QStringLiteral("明细"), "Default");
    bbFind = item("bbFind", QStringLiteral("查找"), "Default", QKeySequence(Qt::Key_F3));
    bbFilter = item("bbFilter", QStringLiteral("过滤"), "Default", QKeySequence(Qt::Key_F4));
    bbSetCol = item("bbSetCol", QStringLiteral("配置列"), "Default", QKeySequence(Qt::Key_F11));
    bbBands = item("bbBands", QStringLiteral("双表头"), "Default");
    bbDate = item("bbDate", QStringLiteral("日期"), "Default");
    bbType = item("bbType", QStringLiteral("类型"), "Default");
    bbRefresh = item("bbRefresh", QStringLiteral("刷新"), "Default", QKeySequence(Qt::Key_F5));
    bbAllSelect = item("bbAllSelect", QStringLiteral("全选"), "Default");
    bbAlldel = item("bbAlldel", QStringLiteral("全删"), "Default");
    bbSaveAs = item("bbSaveAs", QStringLiteral("另存为"), "Default");
    bbSave = item("bbSave", QStringLiteral("保存"), "Default");
    bbPrint = item("bbPrint", QStringLiteral("打印"), "Default");
    bbChart = item("bbChart", QStringLiteral("图形"), "Default");
    bbExit = item("bbExit", QStringLiteral("退出"), "Default");
    // The category names the menu LinkItem puts the item into.
    pbbPrint = item("pbbPrint", QStringLiteral("报 表 打 印(&P)"), "PrintMenu");
    pbbPrintView = item("pbbPrintView", QStringLiteral("打 印 预 览(&V)"), "PrintMenu");
    pbbPrintCustom = item("pbbPrintCustom", QStringLiteral("自定义打印(&C)"), "PrintMenu");
    pbbPrintInit = item("pbbPrintInit", QStringLiteral("初始化报表(&I)"), "PrintMenu");
    pbbPrintChart = item("pbbPrintChart", QStringLiteral("打印图形(&P)"), "ChartMenu");
    pbbChartView = item("pbbChartView", QStringLiteral("图形预览(&V)"), "ChartMenu");
    pbbChartSetup = item("pbbChartSetup", QStringLiteral("样式设置(&S)"), "ChartMenu");
    // Never visible unless a derived window shows them.
    bbDel->setVisible(false);
    bbBlankout->setVisible(false);

    // dropDown later replaces these with no menu while a menu is still empty.
    bbPrint->setMenu(PrintMenu);
    bbChart->setMenu(ChartMenu);

    connect(bbPrint, &QAction::triggered, this, &TfrmListForm::bbPrintClick);
    connect(bbChart, &QAction::triggered, this, &TfrmListForm::bbChartClick);
    connect(bbExit, &QAction::triggered, this, &TfrmListForm::bbExitClick);
    connect(pbbPrint, &QAction::triggered, this, &TfrmListForm::pbbPrintClick);
    connect(pbbPrintView, &QAction::triggered, this, &TfrmListForm::pbbPrintViewClick);
    connect(pbbPrintCustom, &QAction::triggered, this, &TfrmListForm::pbbPrintCustomClick);
    connect(pbbPrintInit, &QAction::triggered, this, &TfrmListForm::pbbPrintInitClick);
    connect(pbbPrintChart, &QAction::triggered, this, &TfrmListForm::pbbPrintChartClick);
    connect(pbbChartView, &QAction::triggered, this, &TfrmListForm::pbbChartViewClick);

    // Read from the login connection; without frmData the flag stays false.
    if (frmData)
        ListFullGrid = TextToBool(GetSysIni(frmData->ADOConnetLogin, QStringLiteral("QDrawFullGrid")));
}

QAction* TfrmListForm::item(const char* name, const QString& caption, const char* category,
                            const QKeySequence& key)
{
    // Parented to the form, which therefore owns every item, linked or not.
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QString::fromLatin1(category));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // Window context limits the key to this window, so each open list window handles its own
        // F3, F4, F5 and F11.
        action->setShortcutContext(Qt::WindowShortcut);
        // The key works whether or not the item is on the toolbar.
        addAction(action);
    }
    // m_items records every item in creation order.
    m_items.append(action);
    return action;
}

QList<QAction*> TfrmListForm::Items() const { return m_items; }

void TfrmListForm::LinkItem(QAction* item)
{
    // The category comes from item(); any value other than the two menu names puts the item on the
    // toolbar.
    const QString category = item->property("category").toString();
    if (category == QLatin1String("PrintMenu")) {
        PrintMenu->addAction(item);
        // Re-run on every menu item linked, so bbPrint gains its drop-down as soon as the first
        // print item arrives; if bbPrint is not yet on the toolbar, only its menu is set, and
        // linking it later sets the popup mode.
        dropDown(bbPrint, PrintMenu);
    } else if (category == QLatin1String("ChartMenu")) {
        ChartMenu->addAction(item);
        dropDown(bbChart, ChartMenu);
    } else {
        dxBarManager1->addAction(item);
        // bbPrint and bbChart keep their menus while these are still empty.
        if (QMenu* menu = item == bbPrint ? PrintMenu : item == bbChart ? ChartMenu : item->menu())
            dropDown(item, menu);
    }
}

void TfrmListForm::dropDown(QAction* item, QMenu* menu)
{
    // An empty menu opens nothing and holds the mouse until Esc: the item
    // carries its menu only once the menu holds an item.
    item->setMenu(menu->isEmpty() ? static_cast<QMenu*>(nullptr) : menu);
    // widgetForAction gives no button for an item not on the toolbar, leaving only the menu set.
    // With MenuButtonPopup the button part still triggers the action and the arrow opens the menu.
    if (auto* button = qobject_cast<QToolButton*>(dxBarManager1->widgetForAction(item)))
        button->setPopupMode(item->menu() ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// Added at the toolbar's current end, so the order of LinkItem and LinkSeparator calls is the
// order shown.
void TfrmListForm::LinkSeparator() { dxBarManager1->addSeparator(); }

void TfrmListForm::printForm(int action, const QString& chart)
{
    // Action codes here: 1 for the buttons and the previews, 2 print, 3 custom print, 4
    // initialise; an empty chart means the report, ChartSetting means the chart.
    DoPrintForm(this, 1, action, FormCaption, chart);
}

// The toolbar button does the same as the preview item.
void TfrmListForm::bbPrintClick() { printForm(1, QString()); }
void TfrmListForm::pbbPrintViewClick() { printForm(1, QString()); }
void TfrmListForm::pbbPrintClick() { printForm(2, QString()); }
void TfrmListForm::pbbPrintCustomClick() { printForm(3, QString()); }
void TfrmListForm::pbbPrintInitClick() { printForm(4, QString()); }
// The chart button and chart preview both use code 1 with the current ChartSetting, which may be
// empty.
void TfrmListForm::bbChartClick() { printForm(1, ChartSetting); }
void TfrmListForm::pbbChartViewClick() { printForm(1, ChartSetting); }
void TfrmListForm::pbbPrintChartClick() { printForm(2, ChartSetting); }
// Goes through the normal close path, so the form's close handling still runs.
void TfrmListForm::bbExitClick() { close(); }
