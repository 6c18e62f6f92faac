/*
 * Keeps the global frmSetDataServer pointing at the live form. The destructor clears it only while
 * it still points at this one.
 */
#include "frame/login/set_data_server.h"

TfrmSetDataServer* frmSetDataServer = nullptr;

TfrmSetDataServer::TfrmSetDataServer(QWidget* parent) : TfrmBaseForm(parent)
{
    frmSetDataServer = this;
    setObjectName(QStringLiteral("frmSetDataServer"));
    setWindowTitle(QStringLiteral("数据库设置"));
}

TfrmSetDataServer::~TfrmSetDataServer()
{
    if (frmSetDataServer == this)
        frmSetDataServer = nullptr;
}
