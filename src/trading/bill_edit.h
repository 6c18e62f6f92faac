#pragma once

#include "trading/base_bill_edit.h"

class QComboBox;
class QLabel;
class QLineEdit;
struct PurchaseSaleEntry;
namespace ui {
class ButtonEdit;
class DbButtonEdit;
class DbComboBox;
class DbDateEdit;
class DbLineEdit;
class DbMoneyEdit;
}

// The editor of the purchase and sales bills (101-116): the header fields of
// the mode, the lines, validation, the post-or-draft question, saving through
// the posting service, stepping through the stored bills of the mode, filling
// a bill from an order, the allocation lines of payments and the point-of-sale
// panel.
class TfrmBillEdit : public TfrmBaseBillEdit {
    Q_OBJECT
public:
    explicit TfrmBillEdit(int mode, qint64 billId, QWidget* parent = nullptr);

    QLabel* lblBillDate = nullptr;
    ui::DbDateEdit* edtBillDate = nullptr;
    QLabel* lblUserCode = nullptr;
    ui::DbLineEdit* edtUserCode = nullptr;
    QLabel* lblUnit = nullptr;
    ui::ButtonEdit* edtUnit = nullptr;
    QLabel* lblEmploye = nullptr;
    ui::ButtonEdit* edtEmploye = nullptr;
    QLabel* lblDepot = nullptr;
    ui::ButtonEdit* edtDepot = nullptr;
    QLabel* lblToDate = nullptr;
    ui::DbDateEdit* edtToDate = nullptr;
    QLabel* lblAddress = nullptr;
    ui::DbLineEdit* edtAddress = nullptr;
    QLabel* lblPayment = nullptr;
    ui::DbButtonEdit* edtPayment = nullptr;
    QLabel* lblInvoice = nullptr;
    ui::DbComboBox* edtInvoice = nullptr;
    QLabel* lblBillNum = nullptr;
    ui::DbLineEdit* edtBillNum = nullptr;
    QLabel* lblMoney = nullptr;
    ui::DbMoneyEdit* edtMoney = nullptr;
    QLabel* lblMemo = nullptr;
    ui::DbLineEdit* edtMemo = nullptr;
    QPushButton* bbSelect = nullptr;
    QWidget* pnlPOS = nullptr;
    QLineEdit* edtPosAll1 = nullptr;
    QLineEdit* edtPosDime = nullptr;
    QLineEdit* edtPosAll2 = nullptr;
    QLineEdit* edtReceipt = nullptr;
    QLineEdit* edtGive = nullptr;

    QString OrderID;
    bool SaveBeforePrint = false;
    bool PriceCanBeZero = false;
    bool MinusStockAllowed = false;
    const PurchaseSaleEntry* Entry = nullptr;

    void InitBillEdit();
    void SetupBillHeader();
    void LoadBill();
    void ShowHeaderNames();
    void ApplyBillLock();
    bool CheckBill();
    bool MustSaveBeforePrint();
    // Saves the bill as Type; the stored ID, 0 when the save failed (the
    // error was shown). CurBillID is 0 after it: a new blank bill follows.
    qint64 PostBill(int Type);
    int LoadOrder(qint64 orderId);
    void LoadOpenBills(int UnitID, int Mode);

public slots:
    void bbOkClick() override;
    void bbSelectClick();
    void edtUnitButtonClick();
    void edtEmployeButtonClick();
    void edtDepotButtonClick();
    void edtPaymentButtonClick();
    void edtPosDimeChange();
    void edtReceiptChange();
    void edtPosAll1Change();

protected:
    void calcCurrentLine() override;
    bool checkShownBill() override;
    qint64 saveShownBill(int type) override;
    void reloadBill() override;
    QString headersSql() const override;
    QString linesSql(QString* table) const override;
    void fillNewBill() override;
    bool mayPrint() override { return !MustSaveBeforePrint(); }
    bool takeField(QWidget* field) override;

private:
    void updatePosTotal();
};

// Shows the editor of the mode for a bill (0 = a new bill). Result is ''.
void ShowBillEdit(int Mode, qint64 BillID, QString& Result);
