/*
 * Runs the account-set chooser. ShowLoginForm remembers the open set, builds a TfrmLoginForm, sets
 * Mode and calls Run. Run opens the Login list and then, by mode, shows the grid, opens a file
 * named on the command line, creates a set through ShowLoginFromEdit, or logs in again. The paths
 * that open a set go through bbOkClick. It opens the file on ADOConnet, adds missing indexes and
 * stock columns, and runs the operator login; only a successful login sets Result. When Result
 * stays false, the remembered set comes back.
 */
#include "frame/login/login_form.h"

#include "frame/core/account_admin.h"
#include "frame/core/account_file.h"
#include "frame/core/app_path.h"
#include "frame/core/bill_line_indexes.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/base/grid_services.h"
#include "frame/login/login_from_edit.h"
#include "frame/login/login_from_pass.h"
#include "frame/core/login_state.h"
#include "frame/core/stock_row_columns.h"
#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Set the first time the command-line file is used, so a later OPEN in the same run shows the list
// instead of reopening that file.
bool CmdLineUsed = false;

QStringList& ProgramArguments()
{
    // Drops the program name; the static list is read once, and callers change it through the
    // returned reference.
    static QStringList arguments = QCoreApplication::arguments().mid(1);
    return arguments;
}

QString CommandLineAccountFile()
{
    // Arguments starting with '-' are skipped; with none left the result is empty and Run shows
    // the list.
    for (const QString& argument : ProgramArguments())
        if (!argument.startsWith(QLatin1Char('-')))
            return argument;
    return {};
}

namespace {

// Mode values tested in OpenList and Run; any other Mode only opens the list in Run.
const QString kOpen = QStringLiteral("OPEN");
const QString kNew = QStringLiteral("NEW");
const QString kPass = QStringLiteral("PASS");

// The account set open before the chooser ran, put back when it ends without a login.
struct OpenAccountSet {
    // Members are captured when the object is constructed, so declaring it before the chooser runs
    // takes a snapshot of the login state.
    int id = CurAccountID;
    QString path = CurAccountPath;
    QString name = CurAccountName;
    bool open = frmData->ADOConnet.isOpen();
    QString file = frmData->ADOConnet.path();

    void restore() const
    {
        CurAccountID = id;
        SetCurAccount(path, name);
        db::Connection& conn = frmData->ADOConnet;
        // No set was open before, so whatever the chooser opened is closed.
        if (!open) {
            conn.close();
            return;
        }
        // The same file is still open, so nothing needs reopening.
        if (conn.isOpen() && conn.path() == file)
            return;
        // Reopens the earlier file through the same call bbOkClick uses.
        ui::runGuarded([&] { OpenAccountSetFile(conn, file); });
    }
};

}  // namespace

std::function<QString(QWidget*, const QString&)>& TfrmLoginForm::openFileDialogHook()
{
    // Default hook: an open dialog filtered to .RDB files and started in the given folder; a
    // cancel returns an empty string.
    static std::function<QString(QWidget*, const QString&)> hook = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QString(), folder, QStringLiteral("账套文件(*.RDB)"));
    };
    return hook;
}

TfrmLoginForm::TfrmLoginForm(QWidget* parent)
    : TfrmEditForm(parent), ADOSetLogin(std::make_unique<db::DataSet>(frmData->ADOConnetLogin))
{
    setObjectName(QStringLiteral("frmLoginForm"));
    setWindowTitle(QStringLiteral("请选择账套"));
    resize(430, 300);  // the two visible columns (170 each), the indicator and the scroll bar
    sbOpenFile = new QToolButton(this);
    sbOpenFile->setObjectName(QStringLiteral("sbOpenFile"));
    sbOpenFile->setToolTip(QStringLiteral("打开数据库文件"));
    sbOpenFile->setText(QStringLiteral("..."));
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbExit = dialogButton(this, QStringLiteral("退 出(&X)"), "bbExit");
    bbAdd = dialogButton(this, QStringLiteral("新 增"), "bbAdd");
    bbDel = dialogButton(this, QStringLiteral("删 除"), "bbDel");

    gridMain = new ui::DataGrid(this);
    gridMain->setObjectName(QStringLiteral("gridMain"));
    // The source is parented to the grid and reads ADOSetLogin, which is why the destructor
    // deletes the grid first.
    gridMain->setSource(new ui::DataSetSource(ADOSetLogin.get(), gridMain));
    gridMain->setReadOnly(true);
    // Comma-terminated lists of field names, captions and widths, one entry per column; the ID
    // column is hidden just below.
    SetGridColumns(gridMain, QStringLiteral("ID,Name,CoName,"), QStringLiteral("ID,账套名称,公司名称,"),
                   QStringLiteral("30,170,170,"));
    GridColumnsOf(gridMain)->at(0)->setVisible(false);
    gridMain->setAccessibleName(windowTitle());
    // Each row's background comes from GetRowColor for its row index.
    gridMain->setRowStyleHook([](int row, ui::CellStyle& style) { style.background = GetRowColor(row); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbOpenFile);
    buttons->addWidget(bbAdd);
    buttons->addWidget(bbDel);
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridMain, 1);
    layout->addLayout(buttons);
    // The grid comes first, so Enter at the start opens the chosen set; the
    // buttons follow as they stand.
    setTabOrder(gridMain, sbOpenFile);
    setTabOrder(sbOpenFile, bbAdd);
    setTabOrder(bbAdd, bbDel);
    setTabOrder(bbDel, bbOk);
    setTabOrder(bbOk, bbExit);

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmLoginForm::bbOkClick));
    connect(bbExit, &QPushButton::clicked, this, &TfrmLoginForm::bbExitClick);
    connect(bbAdd, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmLoginForm::bbAddClick));
    connect(bbDel, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmLoginForm::bbDelClick));
    connect(sbOpenFile, &QToolButton::clicked, this, ui::guardedSlot(this, &TfrmLoginForm::sbOpenFileClick));
    connect(gridMain, &QAbstractItemView::doubleClicked, this, ui::guardedSlot(this, &TfrmLoginForm::bbOkClick));

    // Read from the login database, not from an account set.
    FullGrid = TextToBool(GetSysIni(frmData->ADOConnetLogin, QStringLiteral("QDrawFullGrid")));
    gridMain->setRuledEmptyRows(FullGrid);
}

TfrmLoginForm::~TfrmLoginForm()
{
    // The grid reads the data set until it goes.
    delete gridMain;
    gridMain = nullptr;
}

bool TfrmLoginForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The shortcuts act only while the grid has focus; elsewhere the keys keep TfrmEditForm's
    // handling.
    if (focusWidget() == gridMain) {
        void (TfrmLoginForm::*handler)() = nullptr;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            handler = &TfrmLoginForm::bbOkClick;
            break;
        case Qt::Key_Insert:
            handler = &TfrmLoginForm::bbAddClick;
            break;
        case Qt::Key_Delete:
            handler = &TfrmLoginForm::bbDelClick;
            break;
        case Qt::Key_Escape:
            handler = &TfrmLoginForm::bbExitClick;
            break;
        default:
            break;
        }
        if (handler) {
            // Runs through guardedSlot like the button clicks, and the key counts as handled.
            ui::guardedSlot(this, handler)();
            return true;
        }
    }
    return TfrmEditForm::FormKeyDown(key, modifiers);
}

void TfrmLoginForm::OpenList()
{
    QString sql = QStringLiteral("SELECT * FROM Login l");
    // In PASS mode only the current set's row is listed.
    if (Mode == kPass)
        sql += QStringLiteral(" WHERE ID=") + QString::number(CurAccountID);
    ADOSetLogin->open(sql);
    // Logging in again never adds a set: the open one is used, listed or not.
    if (ADOSetLogin->isEmpty() && Mode != kPass)
        InsertDemoSet();
}

void TfrmLoginForm::InsertDemoSet()
{
    // The demo row points into the Data folder. The template is copied there only when the file is
    // missing, so an existing demo file is kept.
    const QString path = GetAppPath() + QStringLiteral("Data/演示帐套.RDB");
    ADOSetLogin->append();
    ADOSetLogin->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("演示帐套"));
    ADOSetLogin->fieldByName(QStringLiteral("CoName")).setValue(QStringLiteral("Qarvelo进销存2006"));
    ADOSetLogin->fieldByName(QStringLiteral("Path")).setValue(path);
    ADOSetLogin->post();
    if (!QFile::exists(path))
        CopyAccountTemplate(GetAppPath() + QStringLiteral("Data/"), path);
}

void TfrmLoginForm::PressOk()
{
    ui::runGuarded([this] { bbOkClick(); });
}

void TfrmLoginForm::Run()
{
    OpenList();
    if (Mode == kOpen) {
        // After the first use the argument is ignored, so file stays empty.
        const QString file = CmdLineUsed ? QString() : CommandLineAccountFile();
        if (!file.isEmpty() && QFile::exists(file)) {
            ChosenFile = file;
            CmdLineUsed = true;
            PressOk();
            return;
        }
        // A named file that does not exist is reported, and the list is shown anyway.
        if (!file.isEmpty())
            ShowInfo(QStringLiteral("系统找不到指定的文件！"));
        ui::runModal(this);
    } else if (Mode == kNew) {
        // Appends after the last row; ShowLoginFromEdit either posts the row or cancels the
        // insert.
        ADOSetLogin->last();
        ADOSetLogin->append();
        if (ShowLoginFromEdit(*ADOSetLogin))
            PressOk();
    } else if (Mode == kPass) {
        // When the current set has no row in the list, its path is used as a chosen file.
        if (ADOSetLogin->isEmpty())
            ChosenFile = CurAccountPath;
        PressOk();
    }
}

void TfrmLoginForm::bbOkClick()
{
    QString path;
    QString name;
    // A chosen file goes before the grid row. In that case name stays empty and CurAccountID keeps
    // its earlier value.
    if (!IsBlank(ChosenFile)) {
        path = ChosenFile;
        // Used once: a later OK opens the chosen row.
        ChosenFile.clear();
    } else {
        if (ADOSetLogin->isEmpty()) {
            ShowMsg(QStringLiteral("登录帐套出错,请新建一个帐套再试!"), QStringLiteral("提示"), 32);
            return;
        }
        path = ADOSetLogin->fieldByName(QStringLiteral("Path")).asString();
        name = ADOSetLogin->fieldByName(QStringLiteral("Name")).asString();
        // Set before the path check. When the check fails, the chooser stays open, and
        // ShowLoginForm restores the id if it ends without a login.
        CurAccountID = int(ADOSetLogin->fieldByName(QStringLiteral("ID")).asInteger());
        if (path.isEmpty() || !QFile::exists(path)) {
            ShowMsg(QStringLiteral("登录帐套出错,请新建一个帐套再试!"), QStringLiteral("提示"), 32);
            return;
        }
    }
    SetCurAccount(path, name);
    db::Connection& conn = frmData->ADOConnet;
    // A file that is no set (an empty one, another tool's database) is refused
    // like a damaged one, and nothing stays open.
    OpenAccountSetFile(conn, CurAccountPath);
    try {
        EnsureBillLineIndexes(conn);  // sets made before the line indexes get them once
    } catch (const db::DbError&) {
        // a set that cannot be written still opens; its bills only load slower
    }
    try {
        EnsureStockRowColumns(conn);  // a set restored from a backup made before them
    } catch (const db::DbError& e) {
        // Without them every save of a stock bill fails: a set that another
        // program keeps busy, or that cannot be written, is not opened for work.
        conn.close();
        // An error naming no file gets the general message; one naming a file is shown through
        // DbErrorText.
        if (e.file().isEmpty())
            ShowMsg(QStringLiteral("登录帐套出错,请新建一个帐套再试!"), QStringLiteral("提示"), 32);
        else
            ShowInfo(DbErrorText(e));
        return;
    }
    // Only the operator login decides Result. A cancelled login leaves this set open here, and
    // ShowLoginForm brings back the earlier one.
    if (ShowLoginFromPass()) {
        Result = true;
        // NEW, PASS and command-line opening never run the form modally, so accept is only needed
        // when the chooser is on screen.
        if (isVisible())
            accept();
    }
}

void TfrmLoginForm::bbExitClick()
{
    Result = false;
    reject();
}

void TfrmLoginForm::bbAddClick()
{
    // Moves to the end so the new row is appended after the others; the editor posts it or cancels
    // it.
    ADOSetLogin->last();
    ADOSetLogin->append();
    ShowLoginFromEdit(*ADOSetLogin);
}

void TfrmLoginForm::bbDelClick()
{
    // With no rows there is nothing to delete, and no question is asked.
    if (ADOSetLogin->isEmpty())
        return;
    if (ShowMsg(QStringLiteral("数据删除后不可恢复，请先做好备份。确认要删除？"), QStringLiteral("提示"),
                ui::msg::OkCancel) != ui::msg::IdOk)
        return;
    const QString path = ADOSetLogin->fieldByName(QStringLiteral("Path")).asString();
    // A row with an empty path or a missing file is only removed from the list.
    if (!path.isEmpty() && QFile::exists(path)) {
        switch (DeleteAccountSetFile(path, ADOSetLogin->fieldByName(QStringLiteral("Name")).asString())) {
        case TDeleteResult::InUse:
            // another program working in the set keeps it, and its row
            ShowInfo(AccountInUseMessage());
            return;
        case TDeleteResult::Failed:
            ShowInfo(QStringLiteral("删除账套出错，请手动删除？"));
            // After this message the row is still removed below.
            break;
        case TDeleteResult::Deleted:
            break;
        }
    }
    // Removes the current row from the Login list.
    ADOSetLogin->deleteRecord();
}

void TfrmLoginForm::sbOpenFileClick()
{
    // The dialog starts in the application's Data folder.
    const QString file = openFileDialogHook()(this, GetAppPath() + QStringLiteral("Data"));
    if (file.isEmpty())
        return;
    if (!QFile::exists(file)) {
        ShowInfo(QStringLiteral("系统找不到指定的文件！"));
        return;
    }
    ChosenFile = file;
    // Opens the file at once, without waiting for OK.
    bbOkClick();
}

bool ShowLoginForm(const QString& Mode)
{
    // Taken before the form exists, so restore sees the state from before the chooser.
    const OpenAccountSet before;
    bool result = false;
    {
        TfrmLoginForm form;
        form.Mode = Mode;
        ui::runGuarded([&form] { form.Run(); });
        result = form.Result;
    }
    if (!result)
        before.restore();
    return result;
}
