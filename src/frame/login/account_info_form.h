#pragma once

#include "frame/base/edit_form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace db { class DataSet; }
namespace ui {
class ButtonEdit;
class DataSetSource;
}

// "账套信息": the company data of the account set and its options: business
// options that lock once the set is started, start-up alerts, the bill-number
// format and the retail defaults.
class TfrmAccountInfo : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmAccountInfo(QWidget* parent = nullptr);
    ~TfrmAccountInfo() override;

    QTabWidget* PageControl = nullptr;
    QComboBox* edtOutOrder = nullptr;
    QCheckBox* cbxLog = nullptr;
    QCheckBox* cbxPrintSave = nullptr;
    QCheckBox* cbxTwoUnit = nullptr;
    QCheckBox* cbxRepGroup = nullptr;
    QCheckBox* cbxPriceCan0 = nullptr;
    QCheckBox* cbxMinusWare = nullptr;
    QCheckBox* cbxStock = nullptr;
    QCheckBox* cbxAR = nullptr;
    QCheckBox* cbxAP = nullptr;
    QComboBox* pkBillName = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QLineEdit* edtBillSerialSp = nullptr;
    QLineEdit* edtBillSerialNum = nullptr;
    QLineEdit* edtBillSerialUser = nullptr;
    ui::ButtonEdit* edtBillSerialExp = nullptr;
    QLabel* lblBillAutoDemo = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    ui::ButtonEdit* edtUnit = nullptr;
    ui::ButtonEdit* edtDepot = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;
    std::unique_ptr<db::DataSet> DataSet;
    ui::DataSetSource* dsSource = nullptr;

    int UnitID = 0;
    int DepotID = 0;
    bool Result = false;

    // The seven options that a started set keeps as they are.
    QList<QWidget*> LockedControls() const;
    void LoadOptions();
    // The bill mode of the chosen kind; -1 when none is chosen.
    int ChosenBillMode() const;

public slots:
    void bbOkClick();
    void bbNoClick();
    void edtUnitButtonClick();
    void edtDepotButtonClick();
    void edtBillSerialExpButtonClick();
    void edtBillSerialExpChange();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;
};

// The account options; true when saved. Needs the right of code 362.
bool ShowAccountInfo();
