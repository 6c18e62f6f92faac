#pragma once

#include "trading/master/master_tree_list.h"

// "简单资料维护": one kind of the short lists kept in BaseInfo (areas,
// departments, units, currencies, ...), to maintain it or to pick a name.
class TfrmBaseInfo : public TfrmMasterTreeList {
    Q_OBJECT
public:
    explicit TfrmBaseInfo(QWidget* parent = nullptr);

    ui::DataTreeList* treeMain = nullptr;
    db::DataSet* ADOSetBaseInfo = nullptr;
    ui::DataSetSource* dsBaseInfo = nullptr;

    QString SQL;
    QString Fields;
    QString Captions;
    QString Title;
    QString Choices;
    QString SearchText;
    int Code = 0;
    int SelectMode = 0;
    int NewParent = -1;
    QString Result;

    void OpenList();

public slots:
    void bbSelectClick();
    void bbAddClick();
    void bbSubClick();
    void bbEditClick();
    void bbDelClick();
    void treeMainChangeNodeEx();
    void treeMainDblClick();

protected:
    void FormClose() override;

private:
    // Appends a row under the parent and saves it when its editor is confirmed.
    void addRow(int parent);
    bool editRow();
};

// Shows a simple list; in pick mode returns the chosen Name1, empty when none.
// Nothing is shown when the query, fields or captions are empty.
QString ShowBaseInfo(const QString& SQL, const QString& Fields, const QString& Captions, int SelectMode, int Code,
                     const QString& SearchText, const QString& Title, const QString& Choices);
