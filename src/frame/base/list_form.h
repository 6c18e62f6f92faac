#pragma once

#include "frame/base/base_form.h"

#include <QAction>
#include <functional>

class QFrame;
class QMenu;
class QToolBar;
class QToolButton;

// Base of every list, query and report window: the toolbar "工具栏" with the
// standard items, the print and chart menus, and the panel pnlForm below the
// toolbar where derived windows put their grids. The toolbar holds no items in
// the base; a derived window links the items it needs with LinkItem.
class TfrmListForm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmListForm(QWidget* parent = nullptr);

    QToolBar* dxBarManager1 = nullptr;  // the toolbar "工具栏"
    QFrame* pnlForm = nullptr;
    QMenu* PrintMenu = nullptr;
    QMenu* ChartMenu = nullptr;

    QAction* bbSelect = nullptr;
    QAction* bbAll = nullptr;
    QAction* bbAdd = nullptr;
    QAction* bbSub = nullptr;
    QAction* bbEdit = nullptr;
    QAction* bbDel = nullptr;
    QAction* bbCopy = nullptr;
    QAction* bbBlankout = nullptr;
    QAction* bbDetaled = nullptr;
    QAction* bbFind = nullptr;
    QAction* bbFilter = nullptr;
    QAction* bbSetCol = nullptr;
    QAction* bbBands = nullptr;
    QAction* bbDate = nullptr;
    QAction* bbType = nullptr;
    QAction* bbRefresh = nullptr;
    QAction* bbAllSelect = nullptr;
    QAction* bbAlldel = nullptr;
    QAction* bbSaveAs = nullptr;
    QAction* bbSave = nullptr;
    QAction* bbPrint = nullptr;
    QAction* bbChart = nullptr;
    QAction* bbExit = nullptr;
    QAction* pbbPrint = nullptr;
    QAction* pbbPrintView = nullptr;
    QAction* pbbPrintCustom = nullptr;
    QAction* pbbPrintInit = nullptr;
    QAction* pbbPrintChart = nullptr;
    QAction* pbbChartView = nullptr;
    QAction* pbbChartSetup = nullptr;

    // The last search text and column of the find dialog.
    QString FindText;
    int FindColumn = 0;
    // Chart type, name field and value field joined by commas; empty when none.
    QString ChartSetting;
    // Rule empty rows below the last grid row (login setting "QDrawFullGrid").
    bool ListFullGrid = false;

    // Every item the base declares, in toolbar order, the menu items last.
    QList<QAction*> Items() const;
    // Puts an item on the toolbar ("Default") or into its menu ("PrintMenu",
    // "ChartMenu"). bbPrint and bbChart drop their menus down once these hold
    // a linked item; until then they are plain buttons.
    void LinkItem(QAction* item);
    // Puts a separator on the toolbar before the next linked item.
    void LinkSeparator();

public slots:
    void bbPrintClick();
    void bbChartClick();
    void bbExitClick();
    void pbbPrintClick();
    void pbbPrintViewClick();
    void pbbPrintCustomClick();
    void pbbPrintInitClick();
    void pbbPrintChartClick();
    void pbbChartViewClick();

private:
    // Gives a linked toolbar item its menu as a drop-down, or none while the menu is empty.
    void dropDown(QAction* item, QMenu* menu);
    QAction* item(const char* name, const QString& caption, const char* category,
                  const QKeySequence& key = {});
    void printForm(int action, const QString& chart);
    QList<QAction*> m_items;
};
