#pragma once

#include "frame/base/base_form.h"

#include <QList>

class QCheckBox;
class QPushButton;

// The system rebuild "系统重建": empties the base data and stock bills of the
// ticked boxes, after a warning, with a safety copy of the set at hand.
class TfrmSysReset : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSysReset(QWidget* parent = nullptr);

    // CheckBox1..CheckBox19 at indexes 0..18.
    QList<QCheckBox*> CheckBoxes;
    QPushButton* sbAllBase;
    QPushButton* sbUnAllBase;
    QPushButton* sbAllBill;
    QPushButton* sbUnAllBill;
    QPushButton* bbOk;
    QPushButton* bbExit;
    QPushButton* bbBak;

    bool Result = false;

public slots:
    void bbOkClick();
    void bbExitClick();
    void bbBakClick();

private:
    void tick(int first, int last, bool on);
};

// Needs the right of code 365; true when the rebuild ran.
bool ShowSysReset();
