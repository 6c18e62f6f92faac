/*
 * Runs the bill layout window: a grid over the BillSetup rows of one mode, plus, for code 200, a
 * tree of every kind marked for the setup tree. Switching kinds in the tree calls InitBillSetup
 * for the new mode, saves the rows still open from the previous kind, and reopens the set for
 * CurMode. The edit dialog writes the current row through the shared data source, and the row is
 * saved right after. OK saves and closes, and the reset button deletes every BillSetup row before
 * calling InitBillSetup for the current mode. ShowBillSetupForm returns Result, which is set only
 * when an edit dialog was accepted.
 */
#include "trading/bill_setup_form.h"

#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/bill_setup_edit.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_setup_defaults.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// This code shows every kind with the tree. Any other code is taken as the single mode to edit.
constexpr int kAllKinds = 200;

}  // namespace

TfrmBillSetup::TfrmBillSetup(int code, QWidget* parent) : TfrmBaseForm(parent), Code(code)
{
    setObjectName(QStringLiteral("frmBillSetup"));
    setWindowTitle(QStringLiteral("单据格式配置"));

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    Image1 = new QLabel(pnlTop);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("单据格式配置"), pnlTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The heading is 6 points larger than the window's font, which the base
    // window sizes in pixels (8 pixels at 96 dpi).
    QFont title = Label1->font();
    if (title.pixelSize() > 0)
        title.setPixelSize(title.pixelSize() + 8);
    else
        title.setPointSizeF(title.pointSizeF() + 6);
    title.setBold(true);
    Label1->setFont(title);
    auto* top = new QHBoxLayout(pnlTop);
    top->addWidget(Image1);
    top->addWidget(Label1, 1);

    SplLeft = new QSplitter(Qt::Horizontal, this);
    SplLeft->setObjectName(QStringLiteral("SplLeft"));
    pnlLeft = new QWidget(SplLeft);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    tvLeft = new QTreeWidget(pnlLeft);
    tvLeft->setObjectName(QStringLiteral("tvLeft"));
    tvLeft->setColumnCount(1);
    tvLeft->setHeaderLabels({QStringLiteral("单据名称")});
    tvLeft->setAccessibleName(QStringLiteral("单据名称"));
    tvLeft->setRootIsDecorated(false);
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(tvLeft);

    pnlClient = new QWidget(SplLeft);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    gdMain = new ui::DataGrid(pnlClient);
    gdMain->setObjectName(QStringLiteral("gdMain"));
    gdMain->setAccessibleName(Label1->text());
    gdMain->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(gdMain);
    SplLeft->addWidget(pnlLeft);
    SplLeft->addWidget(pnlClient);
    SplLeft->setStretchFactor(1, 1);
    SplLeft->setSizes({150, 400});

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    bbOk = dialogButton(pnlBottom, QStringLiteral("确 定(&Y)"), "bbOk");
    bbEdit = dialogButton(pnlBottom, QStringLiteral("编  辑"), "bbEdit");
    bbInit = dialogButton(pnlBottom, QStringLiteral("初始配置"), "bbInit");
    bbInit->setToolTip(QStringLiteral("初始所有单据回到系统默认配置"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addWidget(bbInit);
    bottom->addStretch();
    bottom->addWidget(bbEdit);
    bottom->addWidget(bbOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlTop);
    layout->addWidget(SplLeft, 1);
    layout->addWidget(pnlBottom);
    resize(560, 420);

    dstMain = std::make_unique<db::DataSet>(frmData->ADOConnet);
    dsMain = new ui::DataSetSource(dstMain.get(), this);

    // A single-kind window hides both the tree and the reset button, because the reset clears the
    // rows of all kinds.
    if (Code != kAllKinds) {
        pnlLeft->hide();
        bbInit->hide();
        CurMode = Code;
    } else {
        CurMode = 101;
        for (const BillKind& kind : BillKinds()) {
            if (!kind.inSetupTree)
                continue;
            auto* node = new QTreeWidgetItem(tvLeft, {QString::fromUtf8(kind.setupTreeName ? kind.setupTreeName
                                                                                           : kind.caption)});
            node->setData(0, Qt::UserRole, kind.mode);
            node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        }
        // The first node is made current before the change signal is connected, so the handler
        // does not run here. FormShow applies the node later, and until then the rows are those of
        // mode 101. An empty tree gives a null item, which tvLeftChangeNode ignores.
        tvLeft->setCurrentItem(tvLeft->topLevelItem(0));
    }

    // The check column stores the Yes/No column's values.
    SetGridColumns(gdMain, QStringLiteral("ID,UserID,TopName,CustomName,Field,Display"),
                   QStringLiteral("ID,序号,单据列名称,自定义名称,Field,显示"), QStringLiteral("30,50,110,110,30,60"));
    gdMain->columns()->byField(QStringLiteral("ID"))->setVisible(false);
    gdMain->columns()->byField(QStringLiteral("Field"))->setVisible(false);
    ui::GridColumn* display = ChangeColumnClass(gdMain->columns(), gdMain->columns()->byField(QStringLiteral("Display")),
                                                ui::EditorKind::CheckBox);
    display->setCheckValues(1, 0);
    // Only the Display column is edited in the grid. Names change through the edit dialog.
    SetEditColumns(gdMain, QStringLiteral("Display"));
    gdMain->setSource(dsMain);
    openRows();
    ui::applyAccessibleNames(this);

    connect(tvLeft, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) {
        // the focused kind shows the second picture
        if (previous)
            previous->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        if (node)
            node->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
        tvLeftChangeNode(node);
    });
    connect(gdMain, &QAbstractItemView::doubleClicked, this, &TfrmBillSetup::gdMainDblClick);
    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBillSetup::bbOkClick));
    connect(bbEdit, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBillSetup::bbEditClick));
    connect(bbInit, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBillSetup::bbInitClick));
}

TfrmBillSetup::~TfrmBillSetup()
{
    // the grid lets go of the rows before they go
    gdMain->setSource(nullptr);
}

void TfrmBillSetup::openRows()
{
    try {
        // A failed open leaves the set closed, and both saveRows and bbEditClick check for that
        // before touching it.
        dstMain->open(QStringLiteral(" SELECT * FROM BillSetup WHERE Nodisplay<>true and MODE=") +
                      QString::number(CurMode) + QStringLiteral(" ORDER BY UserID"));
    } catch (const std::exception&) {
        dstMain->close();
    }
}

void TfrmBillSetup::saveRows()
{
    try {
        // A failed save cancels the pending change instead of raising the error.
        if (dstMain->isOpen())
            SaveDataSet(*dstMain, false);
    } catch (const std::exception&) {
        dstMain->cancel();
    }
}

void TfrmBillSetup::FormShow()
{
    TfrmBaseForm::FormShow();
    // The tree's current node is applied once the window shows, because the first selection was
    // made before the signal was connected.
    if (Code == kAllKinds)
        tvLeftChangeNode(tvLeft->currentItem());
}

void TfrmBillSetup::tvLeftChangeNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    CurMode = node->data(0, Qt::UserRole).toInt();
    // Painting is held off while the set is closed and reopened. saveRows still writes the rows of
    // the previous kind, and only then does openRows load the new CurMode.
    setUpdatesEnabled(false);
    InitBillSetup(CurMode);
    saveRows();
    openRows();
    setUpdatesEnabled(true);
}

void TfrmBillSetup::bbEditClick()
{
    // There is nothing to edit without an open set whose current row has an ID.
    if (!dstMain->isOpen() || dstMain->isEmpty() || dstMain->fieldByName(QStringLiteral("ID")).isNull())
        return;
    // A cancelled dialog discards whatever the bound edits wrote into the row.
    if (!ShowBillSetupEdit(dsMain)) {
        dstMain->cancel();
        return;
    }
    try {
        // Mode is set to the current kind only while the row is in edit or insert state, so an
        // untouched row is saved as it is.
        if (dstMain->state() == db::DataSetState::Edit || dstMain->state() == db::DataSetState::Insert)
            dstMain->fieldByName(QStringLiteral("Mode")).setValue(CurMode);
        SaveDataSet(*dstMain, false);
    } catch (const std::exception&) {
        dstMain->cancel();
    }
    // Result becomes true after any accepted edit, even when the save above failed and was
    // cancelled.
    Result = true;
}

void TfrmBillSetup::gdMainDblClick() { bbEditClick(); }

void TfrmBillSetup::bbOkClick()
{
    saveRows();
    accept();
}

void TfrmBillSetup::bbInitClick()
{
    // ExecSQL's result decides only whether the message is shown. The current mode is initialised
    // and reopened either way.
    if (ExecSQL(QStringLiteral("DELETE FROM BillSetup ")))
        ShowInfo(QStringLiteral("成功初始化单据配置，单据配置已回到系统默认配置！"));
    InitBillSetup(CurMode);
    openRows();
}

bool ShowBillSetupForm(int code)
{
    // Without the data module there is no connection, so no window is shown.
    if (!frmData)
        return false;
    TfrmBillSetup form(code);
    ui::runModal(&form);
    return form.Result;
}
