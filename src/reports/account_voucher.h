#pragma once

#include "frame/base/base_form.h"

#include <QList>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class TsncCurrencyLabel;
class TsncDBCurrencyEdit;
namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
class DataSetSource;
class DbDateEdit;
class DbLineEdit;
}  // namespace ui

// The frame of a voucher: its toolbar (前一张 … 退出) and the grid's menu.
class TfrmBaseAccountVoucher : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBaseAccountVoucher(QWidget* parent = nullptr);

    QToolBar* dxBarManager1 = nullptr;
    QAction* bbPrior = nullptr;
    QAction* bbNext = nullptr;
    QAction* bbAdd = nullptr;
    QAction* bbEdit = nullptr;
    QAction* bbDel = nullptr;
    QAction* bbIns = nullptr;
    QAction* bbDelRow = nullptr;
    QAction* bbBalance = nullptr;
    QAction* bbCalc = nullptr;
    QAction* bbPrint = nullptr;
    QAction* bbSave = nullptr;
    QAction* bbExit = nullptr;
    QAction* pbbPrint = nullptr;
    QAction* pbbPrintView = nullptr;
    QAction* pbbPrintCustom = nullptr;
    QAction* pbbPrintInit = nullptr;
    QMenu* PrintMenu = nullptr;
    QMenu* GridPopMenu = nullptr;

protected:
    QAction* addItem(const QString& caption, const char* name);
};

// The voucher (记帐凭证): header editors over AccountIndex, the lines in a grid
// whose money cells are ledger digit cells edited with the amount editor.
class TfrmAccountVoucher : public TfrmBaseAccountVoucher {
    Q_OBJECT
public:
    explicit TfrmAccountVoucher(QWidget* parent = nullptr);
    ~TfrmAccountVoucher() override;

    int Mode = 0;
    int VoucherID = 0;
    int Flag = 0;
    bool Result = false;
    bool DrawFullGrid = false;

    QLabel* lblBillDate = nullptr;
    QLabel* lblUserCode = nullptr;
    QLabel* lblAccessory = nullptr;
    QLabel* lblMemo = nullptr;
    ui::DbDateEdit* edtDate = nullptr;
    ui::DbLineEdit* edtUserCode = nullptr;
    ui::DbLineEdit* edtAccessory = nullptr;
    ui::DbLineEdit* edtMemo = nullptr;
    ui::DataGrid* gridMain = nullptr;
    TsncDBCurrencyEdit* CurrencyEdit = nullptr;
    QLineEdit* edtE1 = nullptr;
    QLineEdit* dxEdit1 = nullptr;
    QLineEdit* dxEdit2 = nullptr;
    TsncCurrencyLabel* CurrencyLabel1 = nullptr;
    TsncCurrencyLabel* CurrencyLabel2 = nullptr;

    db::DataSet* ADOSetMaster = nullptr;
    db::DataSet* ADOSetList = nullptr;

    // Opens the voucher VoucherID (0: a new one dated the login date).
    void LoadVoucher();
    // Writes header and lines in one transaction; false (and nothing written)
    // when that failed.
    bool SaveVoucher();
    void AlignCurrencyLabels();
    void PlaceCurrencyEdit();

    // The master-data picker: (code, search text) -> the pick result. By
    // default OpenBaseInfo in pick mode; tests answer it themselves.
    static std::function<QString(int Code, const QString& Text)>& PickHook();

public slots:
    void bbSaveClick();
    void bbInsClick();
    void bbDelRowClick();
    void bbCalcClick();
    void bbExitClick();
    void PickSummary();
    void PickSubject();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void focusColumn(const QString& field);
    QString focusedField() const;
    void gridEnter();
    void printAction(int action);
    // Opens the lines of a header and remembers their IDs, so that saving
    // deletes the lines removed since.
    void openLines(int headerID);

    ui::DataSetSource* m_masterSource = nullptr;
    ui::DataSetSource* m_listSource = nullptr;
    int m_headerID = 0;
    QList<int> m_loadedLines;
};

// Opens the voucher window for a new voucher (VoucherID 0) or an existing one;
// the result is always false.
bool ShowAccountVoucher(int Mode, int VoucherID, int Flag);
