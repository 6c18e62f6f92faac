#pragma once

#include "frame/base/base_form.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
struct PickedCost;
class QGridLayout;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QToolBar;
class QVBoxLayout;
namespace db {
class DataSet;
}
namespace ui {
class ButtonEdit;
class DataGrid;
class GridColumn;
class DataSetSource;
}

// The common window of the two bill editors: a header panel the editor fills
// with its fields, the line grid laid out by the mode's rows of BillSetup, the
// toolbar (前单, 后单, 增加, 删除, 配置, 打印), OK and exit, the keyboard walk
// through the grid, the question on closing unsaved lines and the pickers that
// fill a line (goods, preset prices). Never shown by itself.
class TfrmBaseBillEdit : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBaseBillEdit(QWidget* parent = nullptr);
    ~TfrmBaseBillEdit() override;

    QWidget* Panel1 = nullptr;
    QLabel* lblCaption = nullptr;
    QWidget* pnlBillTop = nullptr;
    QGridLayout* topLayout = nullptr;  // the rows of the header fields
    QWidget* pnlBelowGrid = nullptr;   // what an editor shows under the grid
    QVBoxLayout* belowLayout = nullptr;
    ui::DataGrid* gridMain = nullptr;
    std::unique_ptr<db::DataSet> ADOSetMaster;
    std::unique_ptr<db::DataSet> ADOSetList;
    ui::DataSetSource* dsMaster = nullptr;
    ui::DataSetSource* dsList = nullptr;
    QToolBar* dxBarManager1 = nullptr;
    QAction* bbPrev = nullptr;
    QAction* bbNext = nullptr;
    QAction* bbIns = nullptr;
    QAction* bbDel = nullptr;
    QAction* bbEdit = nullptr;
    QAction* bbSetup = nullptr;
    QAction* bbPrint = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pbbPrint = nullptr;
    QAction* pbbPrintView = nullptr;
    QAction* pbbPrintCustom = nullptr;
    QAction* pbbPrintInit = nullptr;
    QMenu* GridPopMenu = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbExit = nullptr;

    qint64 CurBillID = 0;
    int CurMode = 0;
    bool UseBatch = false;
    bool IsPOS = false;
    bool FullGrid = false;
    int LoadedType = 0;  // the stored Type of the bill shown, 0 for a new one
    QString LineTable;   // the table the lines are written to

    // The layout rows of CurMode as comma lists (each item followed by ",").
    void ReadBillSetup(QString& Fields, QString& Captions, QString& ReadOnlyFields, QString& HiddenFields,
                       QString& Widths);
    // The grid column a layout row of the field built (never the key column
    // in front of them), null when none.
    ui::GridColumn* layoutColumn(const QString& field) const;
    void HideGridColumns(const QString& HiddenFields);
    void LockGridColumns(const QString& ReadOnlyFields);
    // Stores the grid's column widths into the layout rows (row i, column i).
    void SaveBillColumnWidths();
    // Footers computed over every line.
    void HookFooterTexts(ui::DataGrid* Grid);
    // The grid from the layout of CurMode: columns, hidden and locked ones.
    void BuildGridFromLayout();
    // Prices and amounts read as money whatever is stored (a moving-average
    // cost, an amount stored unrounded): prices with at most four decimals, a
    // line's amount in cents as a money column shows it; the amounts of
    // allocation lines (what a paid bill totals, paid, leaves open, is paid
    // now) in cents too, in their shortest form.
    void showMoneyColumns(bool allocation);

    // Makes the grid column of the field a button column whose click runs the
    // pick; Enter in it commits the typed text and walks on.
    void makeButtonColumn(const char* field, std::function<void()> pick);
    // The goods pick of a line's WareCode / WareName button.
    virtual void PickWareIntoLine();
    // The preset-price pick of a line's Price button.
    void PickPresetPrice();

    // A header label and its edit in the grid of header rows.
    void placeField(QLabel* label, QWidget* edit, int row, int column, int span = 1);
    // A header edit filled by a master-data pick: the ID goes to the header's
    // field, the record's Name into the edit; clearing the edit clears the ID.
    void addHeaderPick(ui::ButtonEdit* edit, const char* idField, const char* table);
    // False, with the message "<label>须从列表中选择！" for the first shown header
    // edit whose text names no picked record (typed, not picked); true when
    // every one is picked or empty.
    bool checkHeaderPicks() const;

public slots:
    // 确定: the editors check and save the bill
    virtual void bbOkClick() {}
    void bbExitClick();
    // Steps to the previous / next stored bill of the mode (a new bill comes
    // after the last one), asking first whether to save what was typed and not
    // stored: a new bill with lines, a stored draft or order that was changed.
    void bbPrevClick();
    void bbNextClick();
    void bbInsClick();
    void bbDelClick();
    void bbEditClick();
    // The layout setup of the mode; a change shows when the bill is next opened.
    void bbSetupClick();
    void pbbPrintClick();
    void pbbPrintViewClick();
    void pbbPrintCustomClick();
    void pbbPrintInitClick();

    void done(int result) override;

protected:
    // How many lines the grid shows at least when the window opens.
    static constexpr int kOpeningLines = 6;
    // Grows the window so that the grid shows every column and kOpeningLines lines.
    void fitOpeningSize();
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // What each editor supplies to the shared saving and stepping: its checks,
    // its save (the stored ID, 0 when it failed), the reload of the bill shown
    // and its queries.
    virtual bool checkShownBill() { return true; }
    virtual qint64 saveShownBill(int) { return 0; }
    virtual void reloadBill() {}
    virtual QString headersSql() const { return {}; }
    virtual QString linesSql(QString*) const { return {}; }
    // Saves the shown bill through the posting service; the error is shown
    // when it fails. CurBillID is 0 after it: a new blank bill follows.
    qint64 saveBill(int type, bool assembly, const QString& changeDirection, const QString& orderId);
    // After a save: the new blank bill, with the focus in its first field.
    void showNewBill();

    // The line's value before the line dataset moves and when the focused
    // column changes; the editors put their line calculation here.
    virtual void calcCurrentLine() {}
    // Enter on the last column: next line, or a new one on the last line.
    void gridEnter();
    // Whether the open editor of the cell holds other text than the cell's value.
    bool typedOver(const QModelIndex& cell) const;
    // The table a line's WareID names ("Ware"; accounting subjects for money bills).
    virtual const char* lineGoodsTable() const { return "Ware"; }
    // Puts the code and name of the line's ware back into its goods cells when
    // other text was typed over them without a pick: the line shows what it stores.
    void keepLineGoods();
    // The value typed into a field is taken before Enter or Tab leaves it: a
    // number field refuses what is no number ("'abc' 不是有效的数值"), as a line's
    // cell does, and keeps the focus. The editors add their own fields.
    virtual bool takeField(QWidget* field);
    // Enter outside the lines moves to the next field the user types into, in
    // the tab order; the lines are entered at their first cell. Buttons and
    // read-only fields are passed over (Tab still reaches them).
    void enterNext(QWidget* from);
    bool isEnterStop(QWidget* w) const;
    // Row and column of the header field holding w.
    std::pair<int, int> headerPlace(QWidget* w) const;
    // The tab order: the header fields, the lines, the fields under them (the
    // till's discount and cash), the buttons.
    void arrangeTabOrder();
    // The controls of that order; with takingFocusNow those that take the focus
    // now (shown, enabled; of an exclusive radio group the checked button).
    QList<QWidget*> tabStops(bool takingFocusNow = true) const;
    // Tab and Shift+Tab move through tabStops, after the last stop to the
    // first; the lines are entered at their first cell (their last with
    // Shift+Tab).
    bool focusNextPrevChild(bool next) override;
    void tabFrom(QWidget* from, bool forward);
    void focusStop(QWidget* to, bool forward);
    // Tab in the lines: cell by cell, line by line; after the last cell of the
    // last line (before the first of the first) on out of the grid. The value
    // of an open cell editor is taken first; a refused one keeps the cell.
    void gridTab(bool forward);
    // Prints the window through the print service with an action (1 preview, 2 print, 3 design, 4 rebuild).
    void printBill(int action);
    // False keeps the bill from printing (an editor's own condition, told to the user).
    virtual bool mayPrint() { return true; }
    // The cost and price of a picked ware as the mode takes it.
    virtual void fillPickedPrices(int wareId, int batch);
    // The cost and batch of a ware (picked or copied) into the current line.
    void setLineCost(const PickedCost& picked);
    void setLineText(const char* field, const QString& value);
    // Opens the lines' data set over the query, writing to the table.
    void openLines(const QString& sql, const QString& table);
    // Opens the headers on CurBillID (0 when it is gone: a new bill) and its
    // lines, the bound controls following once at the end. A stored bill is
    // put in edit, then showStoredBill; a new one gets the login date, the
    // next number and the mode's name, then fillNewBill and one empty line.
    void openBill();
    virtual void showStoredBill() {}
    virtual void fillNewBill() {}
    // Starts a new empty line at the end; the line left is posted, or dropped
    // when it is a new line nobody touched.
    void appendLine();
    // Leaves the current line: an untouched new line is cancelled, any other posted.
    void leaveLine();
    // Puts the header back as it was typed after a save that failed; a stored
    // bill keeps what was read of it as the state its next save is checked
    // against (a header the failed save wrote and rolled back is read again).
    void restoreHeader(const QVariantList& typed);
    // The master-data pick of a header edit (search text: its text): the ID
    // goes to the header's field and the name into the edit; 0 when nothing
    // was chosen or the edit is locked.
    int pickHeader(ui::ButtonEdit* edit, int code, const char* idField, const char* table);
    // The post-or-draft question: 2 posted, 3 draft, 0 cancelled.
    int AskPostOrDraft();
    // The name of the header's ID field in the table, '' for none.
    QString headerName(const char* table, const char* idField) const;

    // A named header label and a named header edit of the panel.
    QLabel* fieldLabel(const char* name, const QString& text = {});
    template <typename Edit>
    Edit* fieldEdit(const char* name)
    {
        auto* edit = new Edit(pnlBillTop);
        edit->setObjectName(QLatin1String(name));
        return edit;
    }

    // Whether a stored bill of this Type opens read-only (posted, reversed, reversing).
    static bool isLockedType(int type);

private:
    struct HeaderPick {
        ui::ButtonEdit* edit;
        const char* idField;
        const char* table;
    };
    std::vector<HeaderPick> headerPicks;
    bool headerPicked(const HeaderPick& pick) const;
    // Before another bill is shown: what was typed and not stored (see
    // holdsUnsavedWork) asks "你没有保存数据，确定保存？"; Yes checks and saves
    // the bill (stepSaveType), No drops it. False when the user stays (Cancel,
    // or the save was refused: the bill stays as typed).
    bool leaveShownBill();
    // The Type a bill is saved as when the user steps away and says Yes: an
    // order as an order, a new bill posted, a stored draft as a draft.
    int stepSaveType() const;
    // Whether closing would lose what was typed: a new bill with lines, or a
    // stored bill that can be edited whose lines or header changed since it
    // was read or saved.
    bool holdsUnsavedWork() const;
    void stepBill(bool forward);
};
