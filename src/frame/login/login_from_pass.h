#pragma once

#include "frame/base/edit_form.h"
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The operator login "请输入密码" for the open account set.
class TfrmLoginFromPass : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmLoginFromPass(QWidget* parent = nullptr);

    QComboBox* edtName;  // the operators, in query order
    QLineEdit* edtPass;
    QDateEdit* edtDate;
    QPushButton* bbOk;
    QPushButton* bbNo;
    // Parallel to edtName: each operator's stored (scrambled) password and ID.
    QStringList edtPassword;
    QStringList edtID;

    // Fills the operator list from the account set; inserts an administrator
    // "系统管理员" without password when nobody may log in.
    void LoadOperators();

public slots:
    void bbOkClick();
    void bbNoClick();
};

// The operator login for the open account set; true when an operator logged in
// (the login state then holds the operator, the date and the set's settings).
bool ShowLoginFromPass();
