#pragma once

#include "frame/base/list_form.h"

#include <memory>

namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
class DataSetSource;
}

// The bill list: the saved bills of one kind or one group of kinds (list codes
// 151-186), where bills are opened, added, deleted, copied as drafts and
// reversed in red. In pick mode (the order lists 155 and 167) it returns the
// chosen bill's ID.
class TfrmBillQuery : public TfrmListForm {
    Q_OBJECT
public:
    // openCode: the code the list was opened with; listCode: the kind it shows
    // first; selectMode: 0 browse, 1 pick.
    TfrmBillQuery(int openCode, int listCode, int selectMode, QWidget* parent = nullptr);
    ~TfrmBillQuery() override;

    ui::DataGrid* MainGrid = nullptr;
    ui::DataSetSource* daBase2Info = nullptr;
    std::unique_ptr<db::DataSet> ADOSetBillQuery;

    const int OpenCode;
    int CurCode;
    const int SelectMode;
    QString Result;  // the chosen bill's ID, empty when none was chosen
    // The key of the column layout and print template: the caption at opening.
    const QString CaptionKey;

public slots:
    void bbSelectClick();
    void bbTypeClick();
    void bbAddClick();
    void bbEditClick();
    void bbCopyClick();
    void bbBlankoutClick();
    void bbDelClick();
    void bbRefreshClick();
    void bbFindClick();
    void bbFilterClick();
    void bbSetColClick();
    void MainGridDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openQuery();
    // Re-runs the query and makes the record current (kept in range).
    void reopenAt(int recNo);
    // Re-runs the query and makes the bill current again when it is listed.
    void reopenAtBill(qint64 billId);
    int rowInt(const char* field) const;
};

// The kind chooser "单据类型选择" for a group code: the chosen list code, 0
// when cancelled; any other code is its own answer.
int ChooseBillListCode(int code);

// Opens the bill list for a list code (a group code shows the kind chooser
// first; cancelling it shows nothing) in browse (0) or pick (1) mode. Returns
// the chosen bill's ID as text, "0" when 选择 was pressed on an empty list,
// empty when nothing was chosen. Flag has no effect.
QString ShowBillQuery(int Code, int Select, bool Flag);
