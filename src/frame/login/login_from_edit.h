#pragma once

#include "frame/base/edit_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class DataSet;
}

// The new-account-set dialog "新建账套" on the chooser's inserted Login row:
// checks the entries, copies the account-set template to the path and posts
// the row.
class TfrmLoginFromEdit : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmLoginFromEdit(db::DataSet& login, QWidget* parent = nullptr);

    QLineEdit* edtName;
    QLineEdit* edtCoName;
    QLabel* lblPath;
    QLineEdit* edtPath;
    QToolButton* edtPathButton;  // the path edit's button: the save dialog
    QLabel* lblServer;           // the server entry stays hidden
    QLineEdit* edtServer;
    QPushButton* bbOk;
    QPushButton* bbNo;

    // The file dialog of the path button; returns the chosen file name, empty
    // when cancelled. Tests replace it.
    static std::function<QString(QWidget* parent, const QString& start)>& saveFileDialogHook();

public slots:
    void edtNameExit();
    void edtPathButtonClick();
    void bbOkClick();
    void bbNoClick();

private:
    db::DataSet& m_login;
};

// Runs the dialog on the chooser's current (inserted) Login row of login. True
// when the template was copied and the row posted; otherwise the insertion is
// cancelled.
bool ShowLoginFromEdit(db::DataSet& login);
