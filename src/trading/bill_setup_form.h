#pragma once

#include "frame/base/base_form.h"

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
class DataSetSource;
}

// "单据格式配置": the line-grid layout of the bill kinds. Opened with code 200
// it lists every kind in a tree and can reset all layouts; with a bill mode it
// shows that mode alone.
class TfrmBillSetup : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBillSetup(int code, QWidget* parent = nullptr);
    ~TfrmBillSetup() override;

    QWidget* pnlTop = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* pnlLeft = nullptr;
    QTreeWidget* tvLeft = nullptr;
    QSplitter* SplLeft = nullptr;
    QWidget* pnlClient = nullptr;
    ui::DataGrid* gdMain = nullptr;
    ui::DataSetSource* dsMain = nullptr;
    std::unique_ptr<db::DataSet> dstMain;
    QWidget* pnlBottom = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbEdit = nullptr;
    QPushButton* bbInit = nullptr;

    int Code = 0;
    int CurMode = 0;
    // A column row was changed through the edit dialog.
    bool Result = false;

public slots:
    void tvLeftChangeNode(QTreeWidgetItem* node);
    void bbEditClick();
    void gdMainDblClick();
    void bbOkClick();
    void bbInitClick();

protected:
    void FormShow() override;

private:
    void openRows();
    void saveRows();
};

// Shows the window modally; true when a column row was changed through the
// edit dialog.
bool ShowBillSetupForm(int code);
