#pragma once

#include "frame/base/edit_form.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPushButton;

// "请输入查询的时间段": asks a date range. The range last confirmed is
// remembered for the rest of the run and proposed to every later caller.
class TfrmDateForm : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmDateForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* edtStartDate = nullptr;
    QDateEdit* edtEndDate = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;

    QDate StartDate;
    QDate EndDate;
    bool Result = false;

    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

public slots:
    void bbOkClick();
    void bbNoClick();
};

// The range remembered for the run; a null date means "not set".
QDate& RememberedStartDate();
QDate& RememberedEndDate();

// Asks a date range. A null date passed in is replaced by the remembered one
// (at first the login date - 90 days to the login date + 1 day). True on
// 确 定; the two dates are written back in any case.
bool ShowDateForm(QDate& startDate, QDate& endDate);
