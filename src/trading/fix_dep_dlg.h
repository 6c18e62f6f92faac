#pragma once

#include "frame/base/edit_form.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The period depreciation ('D') or its reversal ('U'): an explanation, a
// progress bar, 确定 runs the action and shows its result, 取消 closes.
class TfrmFixDepDlg : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmFixDepDlg(QWidget* parent = nullptr);

    QProgressBar* ProgressBar = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* ListBoxDep = nullptr;
    QLabel* ListBoxUDep = nullptr;

    // 'D' the run, 'U' the reversal.
    void SetAction(char Action);
    char Action() const { return m_action; }

public slots:
    void btnOkClick();

private:
    char m_action = 'D';
};

// Opens the dialog for the action; always 0.
int ShowFixDepDlg(char Action);
