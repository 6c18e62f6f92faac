#pragma once

#include "frame/base/list_form.h"

#include <QDate>

namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
class DataSetSource;
}  // namespace ui

// 凭证查询: the vouchers of a date range; adds, changes and deletes vouchers
// through the voucher window.
class TfrmAccountQuery : public TfrmListForm {
    Q_OBJECT
public:
    explicit TfrmAccountQuery(QWidget* parent = nullptr);

    int Mode = 0;
    int SelectMode = 0;
    int Flag = 0;
    int Result = 0;
    QDate StartDate;
    QDate EndDate;

    ui::DataGrid* MainGrid = nullptr;
    db::DataSet* ADOSetBillQuery = nullptr;

    // Runs the query for the date range.
    void OpenBillQuery();

public slots:
    void bbSelectClick();
    void bbAddClick();
    void bbEditClick();
    void bbDelClick();
    void bbRefreshClick();
    void bbDateClick();
    void bbFindClick();
    void bbFilterClick();
    void bbSetColClick();

private:
    // Opens the voucher window and returns to the row afterwards.
    void openVoucher(int id);
    int currentID() const;

    ui::DataSetSource* m_source = nullptr;
};

// Asks the date range and shows the query; the ID chosen with 选择, 0 when none.
int ShowAccountQuery(int Mode, int SelectMode, int Flag);
