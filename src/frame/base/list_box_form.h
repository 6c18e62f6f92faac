#pragma once

#include "frame/base/edit_form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The choose-one dialog: the items either as a plain list box or as large
// icons; the style last chosen becomes the default of every later call.
class TfrmListBoxForm : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmListBoxForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* ListBox = nullptr;
    QListWidget* ListView = nullptr;
    QCheckBox* cbx1 = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;

    QString ItemsText;   // one item per line
    QString ListStyle;   // "LISTBOX" or empty
    int ChosenIndex = -1;

    // Fills the visible list from ItemsText and shows the list box or the
    // list view as cbx1 says.
    void FillItems();

public slots:
    void cbx1Click();
    void bbOkClick();
    void bbNoClick();

protected:
    void FormShow() override;
    void FormCloseQuery() override;
};

// Runs the choose-one dialog: the chosen index from 0, -1 when nothing was
// chosen. Current is not used: the list always starts on its first item.
int ShowListBoxForm(const QString& caption, const QString& items, int current, const QString& style);
