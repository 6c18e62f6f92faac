/*
 * Declares the customer and supplier editor, with the labels it looks up, the balance edit the
 * constructor may disable and the area picker, plus EditBase2InfoUnit, which opens it on a data
 * source.
 */
#pragma once

#include "trading/master/master_edit_form.h"

class QLabel;

// Customers (Mode 41) and suppliers (Mode 42).
class TfrmBase2InfoUnit : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoUnit(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);

    QLabel* lblCode = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblARTotal = nullptr;
    QLineEdit* edtARTotal = nullptr;
    ui::DbButtonEdit* edtAreaName = nullptr;

protected:
    void WriteComputed() override;
};

bool EditBase2InfoUnit(ui::DataSetSource* source, int Mode);
