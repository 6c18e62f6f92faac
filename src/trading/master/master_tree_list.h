#pragma once

#include "frame/base/list_form.h"

#include <memory>

class QKeyEvent;
namespace db { class DataSet; }
namespace ui {
class DataSetSource;
class DataTreeList;
}

// What the master-data list windows share: a read-only tree list (key ID,
// parent TreeParent, root -1) over a data set of the account set, the focus on
// the tree when shown, Esc leaving through 退出, the find, filter and refresh
// commands, and saving or cancelling the row an editor worked on.
class TfrmMasterTreeList : public TfrmListForm {
    Q_OBJECT
public:
    TfrmMasterTreeList(const char* treeName, QWidget* parent = nullptr);
    ~TfrmMasterTreeList() override;

    ui::DataTreeList* Tree = nullptr;
    std::unique_ptr<db::DataSet> Rows;
    ui::DataSetSource* Source = nullptr;

public slots:
    void bbRefreshClick();
    void bbFindClick();
    void bbFilterClick();

protected:
    bool hasRow() const;
    bool rowHasChildren() const;
    // 选择, 分类, 修改 and 删除 need a row; 删除 also a row without children.
    void setRowButtons();
    void clearSearch();
    // Saves the row the editor worked on when it was confirmed, else drops its changes.
    void saveOrCancel(bool confirmed, bool applyBatch = false);
    // The double click: nothing on no row or a category, else pick (pick mode) or edit.
    void pickOrEdit(int selectMode);
    // Enter: pick (pick mode, while 选择 is enabled) or edit.
    void enter(int selectMode);

    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
};
