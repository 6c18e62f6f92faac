#pragma once

#include "trading/master/master_edit_form.h"

#include <QVariant>

class QComboBox;
class QLabel;
namespace ui { class DataTreeList; }

// "简单资料修改": the row editor of the simple lists. It shows one editor per
// list column (up to three); the third, or the second of two, is a choice
// list when the kind has choices.
class TfrmBaseInfoEdit : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBaseInfoEdit(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& choices,
                     const QString& caption, int code, QWidget* parent = nullptr);

    QLabel* lblName1 = nullptr;
    QLabel* lblName2 = nullptr;
    QLabel* lblSelect1 = nullptr;
    ui::DbLineEdit* edt1 = nullptr;
    ui::DbLineEdit* edt2 = nullptr;
    ui::DbLineEdit* edt3 = nullptr;
    ui::DbComboBox* cbx1 = nullptr;

protected:
    void WriteComputed() override;
    void AfterNewRow() override;

private:
    QVariant m_savedParent;
};

// Edits the simple list's current row; true when confirmed with OK.
bool EditBaseInfo(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& choices, const QString& caption,
                  int code);
