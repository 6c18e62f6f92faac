/*
 * Declares the subject editor: the class and root IDs it writes into each saved row, the five
 * direction and currency radio buttons, and the two hidden edits bound to those fields, plus
 * EditBase2InfoSubject, which opens it on a list's data source.
 */
#pragma once

#include "trading/master/master_edit_form.h"

class QRadioButton;

// Accounting subjects of one class (the list's tab).
class TfrmBase2InfoSubject : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoSubject(ui::DataSetSource* source, int mode, int classId, int rootId, QWidget* parent = nullptr);

    int ClassID = 0;
    int RootID = 0;
    QRadioButton* srbJ = nullptr;
    QRadioButton* srbD = nullptr;
    QRadioButton* srbNoCurrency = nullptr;
    QRadioButton* srbAllCurrency = nullptr;
    QRadioButton* srbOneCurrency = nullptr;
    ui::DbLineEdit* edtJD = nullptr;
    ui::DbLineEdit* edtWB = nullptr;

protected:
    void WriteComputed() override;
};

bool EditBase2InfoSubject(ui::DataSetSource* source, int Mode, int ClassID, int RootID);
