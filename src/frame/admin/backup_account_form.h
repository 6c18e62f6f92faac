#pragma once

#include "frame/base/edit_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace ui {
class ButtonEdit;
}

// The account administration window "帐套管理": backup of the open set, restore
// of a backup under a new name, and the upgrade of an older set's base data.
class TfrmBackupAccount : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmBackupAccount(QWidget* parent = nullptr);

    QTabWidget* PageControl;
    ui::ButtonEdit* edtBackup;
    ui::ButtonEdit* edtRestore;
    QLabel* lblName;
    QLineEdit* edtName;
    QLabel* lblCoName;
    QLineEdit* edtCoName;
    ui::ButtonEdit* edtUpdate;
    QLabel* lblName_u;
    QLineEdit* edtName_u;
    QLabel* lblCoName_u;
    QLineEdit* edtCoName_u;
    QPushButton* bbOk;
    QPushButton* bbNo;

    bool Result = false;

public slots:
    void bbOkClick();
    void bbNoClick();
    void edtBackupButtonClick();
    void edtRestoreButtonClick();
    void edtUpdateButtonClick();

private:
    bool Backup();
    bool Restore();
    bool Upgrade();
    // The checks shared by restore and upgrade; false after showing the message.
    bool CheckNewAccount(const QString& nameLabel, const QString& coNameLabel, const QString& path,
                         const QString& name);
    QString OpenSetFile(const QString& start);
};

// Page 1 restore, 2 upgrade, any other value backup; true when the action succeeded.
bool ShowBackupAccount(int Page);
