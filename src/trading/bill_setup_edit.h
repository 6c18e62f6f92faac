#pragma once

#include "frame/base/edit_form.h"

class QLabel;
class QPushButton;
namespace ui {
class DataSetSource;
class DbCheckBox;
class DbLineEdit;
}

// "修改单据格式": the custom caption and visibility of one layout row, edited
// in place in the layout window's rows.
class TfrmBillSetupEdit : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmBillSetupEdit(ui::DataSetSource* source, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    ui::DbLineEdit* dxDBEdit1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::DbLineEdit* dxDBEdit2 = nullptr;
    ui::DbCheckBox* edtDisplay = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;
    bool Result = false;

public slots:
    void bbOkClick();
    void bbNoClick();
};

// Opens the dialog on the current row of the layout window's rows; true after
// OK (the row is then left for the window to store).
bool ShowBillSetupEdit(ui::DataSetSource* source);
