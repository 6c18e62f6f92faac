/*
 * Forwards the shared dialog calls either to the dialog functions directly or to services kept in
 * one hook registry. The registry is filled by other windows at run time. A call made before its
 * service is registered shows the not-built message or returns false.
 */
#include "frame/base/forwarders.h"

#include "frame/base/col_setup.h"
#include "frame/base/date_form.h"
#include "frame/base/dispatch.h"
#include "frame/base/filter_public.h"
#include "frame/base/find_public.h"
#include "frame/base/list_box_form.h"
#include "frame/base/radio_group_form.h"

TForwarderHooks& ForwarderHooks()
{
    // A function-local static, created on first use and shared by every caller and registrant.
    static TForwarderHooks hooks;
    return hooks;
}

bool OpenSysReset()
{
    // An empty std::function tests false, so the not-built message is shown instead of calling it.
    if (const auto& show = ForwarderHooks().ShowSysReset)
        return show();
    ShowWindowNotBuilt();
    return false;
}

bool SelectDateRange(QDate& StartDate, QDate& EndDate) { return ShowDateForm(StartDate, EndDate); }

bool DoPrintForm(QWidget* Form, int TitleMode, int Action, const QString& FileBaseName, const QString& ChartSetting)
{
    const auto& show = ForwarderHooks().ShowPrintForm;
    // Printing with no registered service returns false without any message.
    return show ? show(Form, TitleMode, Action, FileBaseName, ChartSetting) : false;
}

bool OpenFind(QAbstractItemView* Grid, QString& Text, int& ColumnIndex)
{
    return ShowFindPublic(Grid, Text, ColumnIndex);
}

bool OpenFilter(QAbstractItemView* Grid) { return ShowFilterPublic(Grid); }

bool OpenBillSetup(int Mode)
{
    if (const auto& show = ForwarderHooks().ShowBillSetupForm)
        return show(Mode);
    ShowWindowNotBuilt();
    return false;
}

int SelectRadio(const QString& ItemsText, int Current) { return ShowRadioGroupForm(ItemsText, Current); }

int SelectListItem(const QString& Caption, const QString& Items, int Current, const QString& Style)
{
    return ShowListBoxForm(Caption, Items, Current, Style);
}

bool OpenColSetup(const QString& CaptionKey, QAbstractItemView* Grid, int ApplyOnly)
{
    return ShowColSetupForm(CaptionKey, Grid, ApplyOnly);
}

int SaveGridColWidths(const QString& CaptionKey, QAbstractItemView* Grid)
{
    return SaveColSetupWidths(CaptionKey, Grid);
}
