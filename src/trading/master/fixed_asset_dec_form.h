#pragma once

#include "trading/master/master_edit_form.h"

// 固定资产减少: a decrease of the complex list's current row; saving it marks
// the picked asset decreased.
class TfrmBase2InfoFixDec : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoFixDec(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);

    ui::DbButtonEdit* edtUserCode = nullptr;

    // Picks the asset (list 51) and fills its ID, number and name.
    void PickAsset();

    // The asset picker: (search text) -> the chosen asset's ID. By default
    // OpenBaseInfo(51) in pick mode, which the rights refuse like the menu
    // does; tests answer it themselves.
    static std::function<QString(const QString& Text)>& PickHook();

protected:
    bool ValidateExtra() override;
    void WriteComputed() override;
};

// Edits the list's current FixedAssetsDec row; true when closed with 确定.
bool EditBase2InfoFixDec(ui::DataSetSource* source, int Code);
