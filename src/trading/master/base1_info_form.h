#pragma once

#include "frame/base/edit_form.h"
#include "trading/master/master_tree_list.h"

#include <memory>

class QKeyEvent;
class QLabel;
class QPushButton;
namespace db { class DataSet; }
namespace ui {
class DataSetSource;
class DataTreeList;
class DbLineEdit;
}

// "库存商品批次选择": the stock batches of one ware, to pick the batch a bill
// issues from or to renumber a batch. Edits are held until the row editor is
// confirmed and then written to the unique table.
class TfrmBase1Info : public TfrmMasterTreeList {
    Q_OBJECT
public:
    explicit TfrmBase1Info(QWidget* parent = nullptr);

    ui::DataTreeList* treeMain = nullptr;
    db::DataSet* ADOSetBaseInfo = nullptr;
    ui::DataSetSource* dsBaseInfo = nullptr;

    QString SQL, Fields, Captions, Title, EditFields, UniqueTable;
    int SelectMode = 0;
    int Code = 0;
    QString Result;

    void OpenList();

public slots:
    void bbSelectClick();
    void bbEditClick();
    void bbSetColClick();
    void treeMainChangeNodeEx();
    void treeMainDblClick();

protected:
    void FormClose() override;
};

// "简单资料修改" over the batch picker's current row: the edit fields (one or two).
class TfrmBase1InfoEdit : public TfrmEditForm {
    Q_OBJECT
public:
    TfrmBase1InfoEdit(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& editFields,
                      const QString& caption, int code, QWidget* parent = nullptr);

    QLabel* lblName1 = nullptr;
    QLabel* lblName2 = nullptr;
    ui::DbLineEdit* edt1 = nullptr;
    ui::DbLineEdit* edt2 = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;
    bool Result = false;

    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

public slots:
    void bbOkClick();
    void bbNoClick();
};

QString ShowBase1Info(const QString& SQL, const QString& Fields, const QString& Captions, int SelectMode, int Code,
                      const QString& Title, const QString& EditFields, const QString& UniqueTable);
bool EditBase1Info(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& editFields,
                   const QString& caption, int code);
