#pragma once

#include "frame/base/list_form.h"

#include <QList>
#include <memory>

class QCheckBox;
class QTabWidget;

namespace db {
class DataSet;
}
namespace ui {
class DataTreeList;
}

// The rights editor "用户权限设置": the operators who are not administrators,
// and one check box per main-menu button on a page per menu category. The
// boxes show the rights string of one operator at a time.
class TfrmUserLimit : public TfrmListForm {
    Q_OBJECT
public:
    explicit TfrmUserLimit(QWidget* parent = nullptr);
    ~TfrmUserLimit() override;

    std::unique_ptr<db::DataSet> DataSet;  // ID, TreeParent, Name; read-only
    ui::DataTreeList* treeMain = nullptr;
    QTabWidget* PageControl = nullptr;
    QAction* bbPassword = nullptr;
    // Every check box; its "Tag" property is the button's position.
    QList<QCheckBox*> Boxes;
    // The operator whose rights the boxes show, 0 when none.
    int ShownUserID = 0;

    // Builds the tree columns and the pages, opens the operator list and shows
    // the first operator's rights.
    void Prepare();

    void LimitStrToBoxes(const QString& LimitStr);
    QString BoxesToLimitStr() const;

    // The ID of the operator selected in the list, 0 when the list is empty.
    int SelectedUserID() const;

public slots:
    void bbRefreshClick();
    void bbSelectClick();
    void bbDelClick();
    void bbAllSelectClick();
    void bbAlldelClick();
    void bbPasswordClick();
    void bbSaveClick();

private:
    void focusChanged(QWidget* old, QWidget* now);
    void BuildPages();
    void SelectionChanged();
    void TickCategory(int category, bool ticked);

    bool showingRights_ = false;  // LimitStrToBoxes is setting the boxes
};

// Opens the rights editor when the operator has the right to code 364;
// otherwise says so.
void ShowUserLimit();
