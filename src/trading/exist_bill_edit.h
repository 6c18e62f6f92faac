#pragma once

#include "trading/base_bill_edit.h"

class QGroupBox;
class QLabel;
class QRadioButton;
struct StockMoneyEntry;
namespace ui {
class ButtonEdit;
class DbComboBox;
class DbDateEdit;
class DbLineEdit;
class DbMoneyEdit;
}

// The editor of the stock bills (121-133) and the money bills (140-142): the
// header fields of the mode, lines valued by the mode's calculation, the
// checks, the post-or-draft question, saving through the posting service and
// stepping through the stored bills of the mode in ID order.
class TfrmExistBillEdit : public TfrmBaseBillEdit {
    Q_OBJECT
public:
    explicit TfrmExistBillEdit(int mode, qint64 billId, QWidget* parent = nullptr);
    ~TfrmExistBillEdit() override;

    QLabel* lblBillDate = nullptr;
    ui::DbDateEdit* edtBillDate = nullptr;
    QLabel* lblUserCode = nullptr;
    ui::DbLineEdit* edtUserCode = nullptr;
    QLabel* lblDepot = nullptr;
    ui::ButtonEdit* edtDepot = nullptr;
    QLabel* lblDepot2 = nullptr;
    ui::ButtonEdit* edtDepot2 = nullptr;
    QLabel* lblUnit = nullptr;
    ui::ButtonEdit* edtUnit = nullptr;
    QLabel* lblEmploye = nullptr;
    ui::ButtonEdit* edtEmploye = nullptr;
    QLabel* lblWare = nullptr;
    ui::ButtonEdit* edtWare = nullptr;
    QLabel* lblPrice = nullptr;
    ui::DbLineEdit* edtPrice = nullptr;
    QLabel* lblNumber = nullptr;
    ui::DbLineEdit* edtNumber = nullptr;
    QLabel* lblTotal = nullptr;
    ui::DbMoneyEdit* edtTotal = nullptr;
    QLabel* lblBillNum = nullptr;
    ui::DbLineEdit* edtBillNum = nullptr;
    QLabel* lblInvoice = nullptr;
    ui::DbComboBox* edtInvoice = nullptr;
    QLabel* lblAddress = nullptr;
    ui::DbLineEdit* edtAddress = nullptr;
    QLabel* lblMemo = nullptr;
    ui::DbLineEdit* edtMemo = nullptr;
    QGroupBox* boxCombin = nullptr;
    QRadioButton* rbZh = nullptr;
    QRadioButton* rbCx = nullptr;
    QLabel* lblMessage = nullptr;

    const StockMoneyEntry* Entry = nullptr;

    void InitExistBillEdit();
    void SetupExistBillHeader();
    void LoadExistBill();
    void ShowExistHeaderNames();
    void ApplyExistBillLock();
    bool CheckExistBill();
    void CalcAssemblyTotal();
    // Saves the bill as Type; the stored ID, 0 when the save failed.
    qint64 PostExistBill(int Type);
    // Goods for stock lines, an accounting subject (code 46) for money lines.
    void PickWareIntoLine() override;

public slots:
    void bbOkClick() override;
    void edtUnitButtonClick();
    void edtEmployeButtonClick();
    void edtDepotButtonClick();
    void edtDepot2ButtonClick();
    void edtWareButtonClick();

protected:
    void calcCurrentLine() override;
    bool checkShownBill() override;
    qint64 saveShownBill(int type) override;
    void reloadBill() override;
    QString headersSql() const override;
    QString linesSql(QString* table) const override;
    void showStoredBill() override;
    void fillNewBill() override;
    const char* lineGoodsTable() const override;

private:
    void pickDepot(ui::ButtonEdit* edit, const char* field, const char* otherField);
};

// Shows the editor of the mode for a bill (0 = a new bill). Result is ''.
void ShowExistBillEdit(int Mode, qint64 BillID, QString& Result);
