#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QAbstractItemView;
class QWidget;

// Thin forwarders to the shared dialogs. None checks a right of its own; each
// passes its arguments unchanged and returns the dialog's result.

// The system rebuild; true when it ran.
bool OpenSysReset();
// The date range dialog; true on OK. Both dates are written back.
bool SelectDateRange(QDate& StartDate, QDate& EndDate);
// The print service: Action 1 preview, 2 print, 3 design, 4 rebuild. Always false.
bool DoPrintForm(QWidget* Form, int TitleMode, int Action, const QString& FileBaseName,
                 const QString& ChartSetting);
// A grid is a data grid or a tree list (frame/base/grid_services.h).
// The find dialog over a grid; the search text and column are written back.
// Always false.
bool OpenFind(QAbstractItemView* Grid, QString& Text, int& ColumnIndex);
// The filter dialog over a grid. Always false.
bool OpenFilter(QAbstractItemView* Grid);
// The bill layout setup (200 = all kinds); true when a column row was edited.
bool OpenBillSetup(int Mode);
// The choice dialog: the chosen index from 1, 0 for none.
int SelectRadio(const QString& ItemsText, int Current);
// The choose-one list: the chosen index from 0, -1 for none.
int SelectListItem(const QString& Caption, const QString& Items, int Current, const QString& Style);
// The column setup of a grid; with ApplyOnly not 0 the stored layout is
// applied without a dialog. Always false.
bool OpenColSetup(const QString& CaptionKey, QAbstractItemView* Grid, int ApplyOnly);
// Stores the grid's column widths.
int SaveGridColWidths(const QString& CaptionKey, QAbstractItemView* Grid);

// The services behind OpenSysReset, DoPrintForm and OpenBillSetup, registered
// by the administration, printing and bill-layout windows, and the sample
// number the account options show for a bill-number format, registered by
// the bill-numbering service. While one is not
// registered its forwarder returns false: the system rebuild and the bill
// layout setup are refused as not built ("内部参数出错,请与开发商联系！"), printing
// does nothing.
struct TForwarderHooks {
    std::function<bool()> ShowSysReset;
    std::function<bool(QWidget*, int, int, const QString&, const QString&)> ShowPrintForm;
    std::function<bool(int)> ShowBillSetupForm;
    // (bill mode, separator, counter pattern, custom text, template) -> the
    // sample number; empty shows none.
    std::function<QString(int, const QString&, const QString&, const QString&, const QString&)> BillNumberSample;
};
TForwarderHooks& ForwarderHooks();
