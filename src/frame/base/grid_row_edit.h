#pragma once

#include "frame/base/edit_form.h"

#include <array>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "表格行编辑": edits the current row of an editable report grid in a form of
// its own: up to six fields as labelled editors, more as a two-column list.
class TfrmGridRowEdit : public TfrmEditForm {
    Q_OBJECT
public:
    static constexpr int kFormFields = 6;

    explicit TfrmGridRowEdit(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;
    std::array<QLabel*, kFormFields> lbl{};
    std::array<QLineEdit*, kFormFields> edt{};
    std::array<QLineEdit*, kFormFields> edtType{};
    QTreeWidget* MainGrid = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;

    // Fills the dialog from the grid's visible, editable columns and the focused
    // row; false when there is no such column.
    bool Setup(QAbstractItemView* grid);
    // The edited fields, in column order, as a comma list.
    QString EditFields;
    bool Result = false;

public slots:
    void bbOkClick();
    void bbNoClick();

private:
    QAbstractItemView* m_grid = nullptr;
    QStringList m_fields;
};

// Edits the current row of the grid's dataset; true when the values were
// written (the row is left in edit state for the caller to post).
bool ShowGridRowEdit(QAbstractItemView* grid);
