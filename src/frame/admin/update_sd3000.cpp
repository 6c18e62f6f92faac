/*
 * Imports base data from another bookkeeping database into the open account set, through a
 * three-tab dialog. bbOkClick dispatches on the current tab. Tab 0 opens the given file with a
 * TFirebirdSource and runs the SD3000 steps. Tab 1 only shows a message. Tab 2 reuses the owned
 * ODBC source m_sql, which the connect button must first open on the Master catalog to fill the
 * database combo; the import then reopens it on the chosen catalog and runs the GJP steps. Both
 * imports run under a wait cursor and end in reportResult.
 */
#include "frame/admin/update_sd3000.h"

#include "frame/admin/choose_file.h"
#include "frame/core/data_module.h"
#include "frame/core/import/firebird_source.h"
#include "frame/core/import/import_map.h"
#include "frame/core/import/odbc_source.h"
#include "frame/base/messages.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/wait_cursor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// This message is shared by the connect button and the 管家婆 import.
const QString kSqlConnectError = QStringLiteral("连接SQLServer数据库出错，请重新输入服务器名、用户名、密码！");

// Adds one label per line at the top of the page and returns the layout, so each caller can append
// its own controls below the notes.
QVBoxLayout* notes(QWidget* page, std::initializer_list<const char*> lines)
{
    auto* layout = new QVBoxLayout(page);
    for (const char* line : lines)
        layout->addWidget(new QLabel(QString::fromUtf8(line), page));
    return layout;
}

void reportResult(const TImportResult& result)
{
    // There are three outcomes. A complete import reports success; otherwise the unreadable tables
    // are listed, joined with a full-width comma; failing that, the error text is shown. Both
    // failure messages say that nothing was imported.
    if (result.complete)
        ShowInfo(QStringLiteral("导入数据成功！"));
    else if (!result.skipped.isEmpty())
        ShowInfo({QStringLiteral("导入数据失败，没有导入任何数据。不能读取以下数据表：%1"),
                  {result.skipped.join(QStringLiteral("，"))}});
    else
        ShowInfo({QStringLiteral("导入数据失败，没有导入任何数据：%1"), {result.error}});
}

}  // namespace

// The dialog owns m_sql and deletes it in the destructor. Its connection outlives a single click,
// so the combo filled by bbLinkServerClick and the later import use the same source.
TfrmUpdateSD3000::TfrmUpdateSD3000(QWidget* parent) : TfrmEditForm(parent), m_sql(new TOdbcSource)
{
    setObjectName(QStringLiteral("frmUpdateSD3000"));
    setWindowTitle(QStringLiteral("导入数据库"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    auto* sdPage = new QWidget;
    sdPage->setObjectName(QStringLiteral("TabSD3000"));
    edtSDData = NewPathEdit(sdPage, "edtSDData");
    auto* sdLabel = new QLabel(QStringLiteral("数据库路径："), sdPage);
    ui::bindLabel(sdLabel, edtSDData->lineEdit());
    auto* sdLayout = notes(sdPage, {"此功能将<速达3000>、<速达3000Pro>等多种速达版本", "的基础数据升级到本系统中,数据库路径必需为速达目",
                                    "录里的DATA目录下的速达账套文件。"});
    sdLayout->addWidget(sdLabel);
    sdLayout->addWidget(edtSDData);
    sdLayout->addStretch();

    auto* yyPage = new QWidget;
    edtYYData = NewPathEdit(yyPage, "edtYYData");
    auto* yyLabel = new QLabel(QStringLiteral("数据库路径："), yyPage);
    ui::bindLabel(yyLabel, edtYYData->lineEdit());
    auto* yyLayout = notes(yyPage, {"此功能将用友财务UFERP-M8系列的基础数据，", "升级到本系统中。", "数据路径必须为用友目录下ZT？目录下的",
                                    "UFData.mdb文件。"});
    yyLayout->addWidget(yyLabel);
    yyLayout->addWidget(edtYYData);
    yyLayout->addStretch();

    auto* gjpPage = new QWidget;
    auto* gjpGrid = new QGridLayout;
    // Each row puts a bound label in column 0 and its control in column 1; the connect button sits
    // in column 2 beside the password.
    const auto row = [&](int r, const char* caption, QWidget* control) {
        auto* label = new QLabel(QString::fromUtf8(caption), gjpPage);
        ui::bindLabel(label, control);
        gjpGrid->addWidget(label, r, 0);
        gjpGrid->addWidget(control, r, 1);
    };
    edtServeName = new QLineEdit(gjpPage);
    edtServeName->setObjectName(QStringLiteral("edtServeName"));
    edtLoginName = new QLineEdit(gjpPage);
    edtLoginName->setObjectName(QStringLiteral("edtLoginName"));
    edtLoginPass = new QLineEdit(gjpPage);
    edtLoginPass->setObjectName(QStringLiteral("edtLoginPass"));
    edtLoginPass->setEchoMode(QLineEdit::Password);
    cbxSQLDB = new QComboBox(gjpPage);
    cbxSQLDB->setObjectName(QStringLiteral("cbxSQLDB"));
    bbLinkServer = dialogButton(gjpPage, QStringLiteral("连 接"), "bbLinkServer");
    row(0, "服务器名：", edtServeName);
    row(1, "SQL用户名：", edtLoginName);
    row(2, "SQL密码：", edtLoginPass);
    gjpGrid->addWidget(bbLinkServer, 2, 2);
    row(3, "数据库名：", cbxSQLDB);
    auto* gjpLayout = notes(gjpPage, {"此功能将管家婆辉煌版8.X、标准版3.X的基础数据", "升级到本系统中。",
                                      "请填入连接SQLServer数据库所必需的参数，点击连接。"});
    gjpLayout->addLayout(gjpGrid);
    gjpLayout->addStretch();

    // addTab reparents the pages created without a parent, so they are deleted with the dialog.
    PageControl->addTab(sdPage, QStringLiteral("导入速达数据"));
    PageControl->addTab(yyPage, QStringLiteral("导入用友数据"));
    PageControl->addTab(gjpPage, QStringLiteral("导入管家婆数据"));

    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("退 出(&X)"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttonRow({bbOk, bbNo}));
    resize(460, 320);

    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmUpdateSD3000::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmUpdateSD3000::bbNoClick);
    connect(bbLinkServer, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmUpdateSD3000::bbLinkServerClick));
    connect(edtSDData, &ui::ButtonEdit::buttonClicked, this, &TfrmUpdateSD3000::edtSDDataButtonClick);
    connect(edtYYData, &ui::ButtonEdit::buttonClicked, this, &TfrmUpdateSD3000::edtYYDataButtonClick);
    ui::applyAccessibleNames(this);
}

TfrmUpdateSD3000::~TfrmUpdateSD3000() { delete m_sql; }

QString TfrmUpdateSD3000::ServerName() const
{
    const QString name = edtServeName->text().trimmed();
    // A blank server name falls back to "LocalHost"; LoginName falls back to "sa" the same way.
    return name.isEmpty() ? QStringLiteral("LocalHost") : name;
}

QString TfrmUpdateSD3000::LoginName() const
{
    const QString name = edtLoginName->text().trimmed();
    return name.isEmpty() ? QStringLiteral("sa") : name;
}

bool TfrmUpdateSD3000::ConnectSQLServer(const QString& Catalog)
{
    // Closing first means each call opens a fresh connection with the current edits, switching the
    // catalog, for example from Master to the chosen database.
    m_sql->close();
    return m_sql->open(ServerName(), Catalog, LoginName(), edtLoginPass->text());
}

void TfrmUpdateSD3000::bbOkClick()
{
    // The indexes follow the addTab order: 0 is 速达, 1 is 用友, 2 is 管家婆. The 用友 tab imports nothing
    // and only shows its message.
    switch (PageControl->currentIndex()) {
    case 0:
        ImportSD3000();
        break;
    case 1:
        ShowInfo(QStringLiteral("请选择正确的用友财务UFERP-M8系列的数据库文件！"));
        break;
    case 2:
        ImportGJP();
        break;
    }
}

void TfrmUpdateSD3000::bbNoClick() { reject(); }

void TfrmUpdateSD3000::bbLinkServerClick()
{
    if (!ConnectSQLServer(QStringLiteral("Master"))) {
        ShowInfo(kSqlConnectError);
        return;
    }
    // The combo is cleared before the query, so a failed query leaves it empty, and ImportGJP then
    // does nothing.
    cbxSQLDB->clear();
    TImportRows rows;
    if (m_sql->query(QStringLiteral("SELECT * FROM sysdatabases WHERE (dbid > 5)"), rows)) {
        // The name column is looked up by header. QList::value gives an empty QVariant for an
        // index out of range, so a missing column adds empty items.
        const int name = rows.indexOf(QStringLiteral("Name"));
        for (const QVariantList& row : rows.rows)
            cbxSQLDB->addItem(row.value(name).toString());
    }
    // Selecting the first database means ImportGJP has a catalog without the user choosing one.
    if (cbxSQLDB->count() > 0)
        cbxSQLDB->setCurrentIndex(0);
}

void TfrmUpdateSD3000::edtSDDataButtonClick()
{
    const QString chosen = ChooseFile(this, false, QString(), edtSDData->text());
    // An empty result, such as a cancelled choice, keeps the path already typed.
    if (!chosen.isEmpty())
        edtSDData->setText(chosen);
}

void TfrmUpdateSD3000::edtYYDataButtonClick()
{
    const QString chosen = ChooseFile(this, false, QString(), edtYYData->text());
    if (!chosen.isEmpty())
        edtYYData->setText(chosen);
}

void TfrmUpdateSD3000::ImportSD3000()
{
    // The checks run from cheapest to costliest: a blank path, a path that is not a file, then a
    // file that will not open.
    const QString path = edtSDData->text().trimmed();
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("请输入数据库路径！"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ShowInfo(QStringLiteral("数据库路径不正确，系统找不到指定的文件！"));
        return;
    }
    TFirebirdSource source;
    if (!source.open(path, QStringLiteral("sysdba"), QStringLiteral("lanternob"))) {
        ShowInfo(QStringLiteral("连接数据库出错，请输入正确的速达数据库文件！"));
        return;
    }
    TImportResult result;
    {
        // The wait cursor is scoped so it is restored before reportResult shows its message.
        ui::WaitCursor wait;
        result = RunImport(source, frmData->ADOConnet, SD3000Steps());
    }
    reportResult(result);
}

void TfrmUpdateSD3000::ImportGJP()
{
    // With no item in the combo the click does nothing; an item with empty text gets the message
    // below.
    if (cbxSQLDB->currentIndex() < 0)
        return;
    const QString catalog = cbxSQLDB->currentText();
    if (catalog.isEmpty()) {
        ShowInfo(QStringLiteral("请先连接SQLServer数据库！"));
        return;
    }
    // This replaces the Master connection made by the connect button with one on the chosen
    // catalog.
    if (!ConnectSQLServer(catalog)) {
        ShowInfo(kSqlConnectError);
        return;
    }
    TImportResult result;
    {
        ui::WaitCursor wait;
        result = RunImport(*m_sql, frmData->ADOConnet, GJPSteps());
    }
    reportResult(result);
}

void ShowUpdateSD3000()
{
    TfrmUpdateSD3000 form;
    // The 速达 install's data folder lived in the Windows registry; there is
    // none here, so the paths start empty.
    form.PageControl->setCurrentIndex(0);
    ui::runModal(&form);
}
