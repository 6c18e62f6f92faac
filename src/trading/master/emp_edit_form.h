/*
 * Declares the employee row editor and its entry point, EditBase2InfoEmp.
 */
#pragma once

#include "trading/master/master_edit_form.h"

// Employees.
class TfrmBase2InfoEmp : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoEmp(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);
};

bool EditBase2InfoEmp(ui::DataSetSource* source, int Mode);
