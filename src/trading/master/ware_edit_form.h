#pragma once

#include "trading/master/master_edit_form.h"

// Goods (Mode 44, or 112 from the goods of one warehouse).
class TfrmBase2InfoWare : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoWare(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);

    // The name is filled and no other ware has the code.
    bool CheckWareCode();

protected:
    bool ValidateExtra() override;
    void WriteComputed() override;
};

bool EditBase2InfoWare(ui::DataSetSource* source, int Mode);
