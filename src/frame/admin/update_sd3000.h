#pragma once

#include "frame/base/edit_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TOdbcSource;
namespace ui {
class ButtonEdit;
}

// The importer "导入数据库": appends the base data of a 速达 (Firebird/InterBase
// file) or 管家婆 (SQL Server) database to the open account set.
class TfrmUpdateSD3000 : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmUpdateSD3000(QWidget* parent = nullptr);
    ~TfrmUpdateSD3000() override;

    QTabWidget* PageControl;
    ui::ButtonEdit* edtSDData;
    ui::ButtonEdit* edtYYData;
    QLineEdit* edtServeName;
    QLineEdit* edtLoginName;
    QLineEdit* edtLoginPass;
    QPushButton* bbLinkServer;
    QComboBox* cbxSQLDB;
    QPushButton* bbOk;
    QPushButton* bbNo;

    // Connects to the SQL Server with the edits' parameters and the catalog.
    bool ConnectSQLServer(const QString& Catalog);
    // The server and user the connection uses: "LocalHost" and "sa" when blank.
    QString ServerName() const;
    QString LoginName() const;

public slots:
    void bbOkClick();
    void bbNoClick();
    void bbLinkServerClick();
    void edtSDDataButtonClick();
    void edtYYDataButtonClick();

private:
    void ImportSD3000();
    void ImportGJP();
    TOdbcSource* m_sql;
};

void ShowUpdateSD3000();
