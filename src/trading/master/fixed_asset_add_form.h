#pragma once

#include "trading/master/master_edit_form.h"

class QComboBox;
namespace ui {
class DataGrid;
}

// 固定资产增加: the asset card of the complex list's current row, with the
// values that follow each other, its monthly depreciation and its equipment.
class TfrmBase2InfoFixAdd : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoFixAdd(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);

    ui::DbComboBox* edtAbateMode = nullptr;
    ui::DbLineEdit* edtUseMonth = nullptr;
    ui::DbLineEdit* edtUnit = nullptr;
    QLabel* lblUseMonth = nullptr;
    QLabel* lblCountMonth = nullptr;
    QLabel* lblUnit = nullptr;
    ui::DataGrid* gridPlus = nullptr;
    db::DataSet* ADOsetPlus = nullptr;

    // The values from the entry-value side ('P') or the net side ('I').
    void SyncValues(char Side);
    // The monthly rate and amount by the chosen method.
    void UpdateDepreciation();
    // Labels of the method, the life check and the depreciation.
    void AbateModeChange();

protected:
    bool ValidateExtra() override;
    void WriteComputed() override;
    void AfterNewRow() override;

private:
    void pickSubject();
    void loadEquipment();
    // After a save that rolled back: the list row as stored; a new card in insert state again with the typed values.
    void showStoredCard(bool newCard, const QVariantList& typed);
    QString method() const;
    ui::DbButtonEdit* m_subject = nullptr;
    ui::DataSetSource* m_plusSource = nullptr;
};

// Edits the list's current FixedAssets row; true when closed with 确定.
bool EditBase2InfoFixAdd(ui::DataSetSource* source, int Code);
