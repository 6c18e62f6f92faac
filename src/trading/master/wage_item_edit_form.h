#pragma once

#include "trading/master/master_edit_form.h"

// Wage items, with the formula of a computed item.
class TfrmBase2InfoWageItem : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoWageItem(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);

    ui::DbComboBox* edtType = nullptr;
    ui::DbCheckBox* chk1 = nullptr;
    ui::DbCheckBox* chk2 = nullptr;
    ui::DbButtonEdit* edtExp = nullptr;
    // The names of the stored items, each followed by a carriage return.
    QString ItemNames;

    void PrepareItem();
    void edtExpButtonClick();

protected:
    bool ValidateExtra() override;
    void AfterNewRow() override { PrepareItem(); }
};

bool EditBase2InfoWageItem(ui::DataSetSource* source, int Mode);
