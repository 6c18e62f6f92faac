#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "关于": the product name, the version and the maker's home page.
class TfrmAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void Label6Click();
};

// Shows the About box modally; always false.
bool ShowAboutForm();
