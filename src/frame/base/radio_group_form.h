#pragma once

#include "frame/base/edit_form.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// "选择表格显示方式": one of a few options shown as radio buttons.
class TfrmRadioGroupForm : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmRadioGroupForm(QWidget* parent = nullptr);

    QGroupBox* rgp1 = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbExit = nullptr;

    // Replaces the radio items (one per line) and selects current (1-based;
    // 0 selects nothing).
    void SetItems(const QString& itemsText, int current);
    // The 0-based index of the selected item, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QList<QRadioButton*> Buttons() const;

    // 1-based index chosen with 确 定, 0 when none.
    int Result = 0;

public slots:
    void bbOkClick();
    void bbExitClick();

private:
    QButtonGroup* m_group = nullptr;
    QVBoxLayout* m_itemsLayout = nullptr;
};

// Runs the choice dialog: the 1-based index chosen with 确 定, or 0 when the
// dialog was left with 退 出 or closed.
int ShowRadioGroupForm(const QString& items, int current);
