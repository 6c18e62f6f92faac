#pragma once

#include "frame/base/edit_form.h"

#include <QString>

class QAbstractItemView;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

// The chart setup of a report ("图形显示设置"): one of the eleven chart styles
// and the grid columns of the names and of the values.
class TfrmPrintChartSetup : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmPrintChartSetup(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QToolButton* SB[11] = {};  // SB1 .. SB11: style n is SB[n]
    QButtonGroup* StyleGroup = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblValue = nullptr;
    QComboBox* cbxName = nullptr;
    QComboBox* cbxValue = nullptr;
    QComboBox* cbxField = nullptr;  // hidden: the field names of the captions
    QLabel* SeSkinLabel3 = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;

    bool Result = false;
    int Style = 0;
    QString NameField;
    QString ValueField;

    // Fills the dialog from the grid's visible columns and the setting passed in.
    void Setup(QAbstractItemView* grid, int style, const QString& nameField, const QString& valueField);

public slots:
    void bbOkClick();
    void bbNoClick();

private:
    void updateOk();
};

// The chart setup dialog over a grid: true when closed with 确 定; the style,
// name field and value field are written back (unchanged on 取 消).
bool ShowPrintChartSetup(QAbstractItemView* Grid, int& Style, QString& NameField, QString& ValueField);
