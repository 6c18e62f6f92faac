#pragma once

#include "frame/base/list_form.h"

#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
class DataSetSource;
}

// The SQL console "万能查询-SQL执行器": runs one query on the account set,
// shows its rows, and keeps it as a DIY report under its window title.
class TfrmSQLExecuteForm : public TfrmListForm {
    Q_OBJECT
public:
    explicit TfrmSQLExecuteForm(QWidget* parent = nullptr);
    ~TfrmSQLExecuteForm() override;

    QWidget* pnlTop;
    QListWidget* listTableName;
    QStringList listTable;  // the table names at the indexes of listTableName
    QListWidget* ListField;
    QLineEdit* edtCaption;
    QLineEdit* edtFieldS;
    QLineEdit* edtSumField;
    QPlainTextEdit* memSQL;
    ui::DataGrid* MainGrid;
    std::unique_ptr<db::DataSet> dSetQuery;
    std::unique_ptr<db::DataSet> dSetField;
    QAction* bbExecute;
    QAction* bbBrowse;

    bool Ran = false;
    bool Saved = false;

    void Prepare();

public slots:
    void bbExecuteClick();
    void bbBrowseClick();
    void bbSelectClick();
    void bbSaveClick();
    void bbDelClick();
    void bbFindClick();
    void bbFilterClick();
    void listTableNameClick();
    void listTableNameDblClick();
    // Drops the field on the memo (inserted at the caret) or on the sum fields (appended).
    void DropField(QWidget* target, const QString& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();
    ui::DataSetSource* m_source = nullptr;
};

void ShowSQLExecuteForm();
