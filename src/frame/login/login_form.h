#pragma once

#include "frame/base/edit_form.h"
#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class QToolButton;

namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
}

// The first command-line argument has been used once (it opens only at the
// first "OPEN" of a run).
extern bool CmdLineUsed;

// The program's arguments after its name, read from the application at first
// use; tests set them. The first argument that is not an option ("-x") names an
// account-set file; options are ignored.
QStringList& ProgramArguments();
QString CommandLineAccountFile();

// The account-set chooser "请选择账套": the sets listed in the login database,
// a set file opened directly, new and deleted sets. OK opens the set and runs
// the operator login.
class TfrmLoginForm : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmLoginForm(QWidget* parent = nullptr);
    ~TfrmLoginForm() override;

    // Login rows (ID, Name, CoName, Path) on the login database; key ID.
    std::unique_ptr<db::DataSet> ADOSetLogin;
    ui::DataGrid* gridMain;
    QToolButton* sbOpenFile;
    QPushButton* bbOk;
    QPushButton* bbExit;
    QPushButton* bbAdd;
    QPushButton* bbDel;

    QString Mode;        // "OPEN", "NEW" or "PASS"
    QString ChosenFile;  // a set file opened directly; empty for the current row
    bool Result = false;
    bool FullGrid = false;

    // Opens the list (inserting the demonstration set into an empty list) and
    // acts by mode: runs the chooser, opens the command-line file, creates a set
    // or logs in again to the open set.
    void Run();

    // The file dialog of sbOpenFile: the chosen file, empty when cancelled.
    // Tests replace it.
    static std::function<QString(QWidget* parent, const QString& folder)>& openFileDialogHook();

    // In the grid: Enter opens the set, Insert adds one, Delete deletes it, Esc leaves.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

public slots:
    void bbOkClick();
    void bbExitClick();
    void bbAddClick();
    void bbDelClick();
    void sbOpenFileClick();

private:
    void OpenList();
    void InsertDemoSet();
    void PressOk();
};

// The chooser in Mode "OPEN", "NEW" or "PASS"; true when a set was opened and
// an operator logged in. When it ends without a login, the account set that was
// open before is open again with its login state (or none is open).
bool ShowLoginForm(const QString& Mode);
