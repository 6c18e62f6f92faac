#pragma once

#include "frame/base/base_form.h"

// "数据库设置": created at start-up and never shown; it has no controls.
class TfrmSetDataServer : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetDataServer(QWidget* parent = nullptr);
    ~TfrmSetDataServer() override;
};

extern TfrmSetDataServer* frmSetDataServer;
