/*
 * Declares the piece-work process editor, which adds no members of its own, and the function that
 * opens it.
 */
#pragma once

#include "trading/master/master_edit_form.h"

// Piece-work processes.
class TfrmBase2InfoWageProcedure : public TfrmMasterEditForm {
    Q_OBJECT
public:
    TfrmBase2InfoWageProcedure(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);
};

bool EditBase2InfoWageProcedure(ui::DataSetSource* source, int Mode);
