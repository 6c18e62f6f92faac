#pragma once

#include "frame/list_form.h"

#include <memory>

class QKeyEvent;
namespace db { class DataSet; }
namespace ui {
class DataSetSource;
class DataTreeList;
}

// "简单资料维护": one kind of the short lists kept in BaseInfo (areas,
// departments, units, currencies, ...), to maintain it or to pick a name.
class TfrmBaseInfo : public TfrmListForm {
    Q_OBJECT
public:
    explicit TfrmBaseInfo(QWidget* parent = nullptr);
    ~TfrmBaseInfo() override;

    ui::DataTreeList* treeMain = nullptr;
    std::unique_ptr<db::DataSet> ADOSetBaseInfo;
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
    void bbRefreshClick();
    void bbFindClick();
    void bbFilterClick();
    void treeMainChangeNodeEx();
    void treeMainDblClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hasRow() const;
    bool rowHasChildren() const;
    void clearSearch();
    // Appends a row under the parent and saves it when its editor is confirmed.
    void addRow(int parent);
    bool editRow();
};

// Shows a simple list; in pick mode returns the chosen Name1, empty when none.
// Nothing is shown when the query, fields or captions are empty.
QString ShowBaseInfo(const QString& SQL, const QString& Fields, const QString& Captions, int SelectMode, int Code,
                     const QString& SearchText, const QString& Title, const QString& Choices);
