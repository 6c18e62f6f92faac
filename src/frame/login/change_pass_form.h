#pragma once

#include "frame/base/edit_form.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}

// The password dialog "用户修改密码": an operator changes the own password
// (old password and confirmation asked), or the administrator sets an
// operator's password (the password shown in clear, nothing else asked).
class TfrmChangePass : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmChangePass(QWidget* parent = nullptr);
    ~TfrmChangePass() override;

    QLabel* lblSou;
    QLineEdit* edtSou;
    QLabel* lblNew1;
    QLineEdit* edtNew1;
    QLabel* lblNew2;
    QLineEdit* edtNew2;
    QPushButton* bbOk;
    QPushButton* bbNo;
    // The operator's row (ID, Password) on the account set.
    std::unique_ptr<db::DataSet> DataSet;
    // The operator's password in clear, read when the dialog was prepared.
    QString CurrentPassword;
    int AdminMode = 0;

    void SetAdminMode(int adminMode);

public slots:
    void bbOkClick();
    void bbNoClick();
};

// AdminMode 0: the operator changes the own password; 1: the administrator sets
// it. Needs the right to code 360. True when the password was saved.
bool ShowChangePass(int UserID, int AdminMode);
