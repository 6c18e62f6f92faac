#pragma once

#include "trading/master/master_tree_list.h"

class QTabBar;

// "复杂基础信息维护": the list of one kind of master data referenced by ID
// (customers, suppliers, employees, goods, warehouses, subjects, fixed assets,
// processes, wage items), to maintain it (select mode 0) or to pick a row
// (select mode 1). Adding, editing and children go through the kind's editor.
class TfrmBase2Info : public TfrmMasterTreeList {
    Q_OBJECT
public:
    explicit TfrmBase2Info(QWidget* parent = nullptr);

    QTabBar* tabCtrl = nullptr;
    ui::DataTreeList* gridMain = nullptr;
    db::DataSet* ADOSetBase2Info = nullptr;
    ui::DataSetSource* daBase2Info = nullptr;

    int Mode = 0;
    int SelectMode = 0;
    QString SearchText;
    QString ExtraWhere;
    int AutoPickSingle = 0;
    int WithBatch = 0;
    QString Result;
    QString KindTable;
    int NewParent = 0;
    int RootID = 0;
    int ClassID = 0;

    // Sets the kind up and opens its rows; false when the window is not to be
    // shown (no kind, or a single row picked at once).
    bool OpenKind();

public slots:
    void bbSelectClick();
    void bbAllClick();
    void bbAddClick();
    void bbSubClick();
    void bbEditClick();
    void bbDelClick();
    void bbExitClick();
    void bbSetColClick();
    void tabCtrlChange();
    void gridMainChangeNodeEx();
    void gridMainDblClick();

private:
    int currentInt(const QString& field) const;
    int subjectClass() const;
    // Applies the search filter (pick mode); the number of rows it leaves.
    int applySearch();
    // The result of the select action; false when the window is to stay open.
    bool chooseCurrent();
    // Opens the kind's editor on the current row; false when not confirmed or the kind has none.
    bool editRow();
    void ADOSetBase2InfoAfterInsert();
};

// Shows the list of a kind; in pick mode returns the chosen ID (with ",batch"
// for goods picked with their batch), "0" for 全部, empty when left.
QString ShowBase2Info(int Mode, int SelectMode, const QString& SearchText, int WithBatch, int AutoPickSingle,
                      const QString& ExtraWhere);
