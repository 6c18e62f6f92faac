#pragma once

#include "trading/master/master_edit_form.h"

// Warehouses. Their short name is kept in PinYin.
class TfrmBase2InfoDepot : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoDepot(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);
};

bool EditBase2InfoDepot(ui::DataSetSource* source, int Mode);
