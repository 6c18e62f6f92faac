#include "trading/master/base_info_form.h"

#include "frame/data_module.h"
#include "frame/data_set_services.h"
#include "frame/filter_public.h"
#include "frame/find_public.h"
#include "frame/grid_services.h"
#include "frame/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/master/base_info_edit_form.h"
#include "trading/master/tree_list_keys.h"

#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

TfrmBaseInfo::TfrmBaseInfo(QWidget* parent) : TfrmListForm(parent)
{
    setObjectName(QStringLiteral("frmBaseInfo"));
    setWindowTitle(QStringLiteral("简单资料维护"));
    resize(480, 360);
    treeMain = new ui::DataTreeList(pnlForm);
    treeMain->setObjectName(QStringLiteral("treeMain"));
    treeMain->setAccessibleName(QStringLiteral("基础资料"));
    treeMain->setKeyFields(QStringLiteral("ID"), QStringLiteral("TreeParent"), -1);
    treeMain->setReadOnly(true);
    treeMain->setNodeImages(style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(treeMain);

    ADOSetBaseInfo = std::make_unique<db::DataSet>(frmData->ADOConnet);
    ADOSetBaseInfo->onNewRecord = [this](db::DataSet& set) {
        set.fieldByName(QStringLiteral("TreeParent")).setValue(NewParent);
    };
    dsBaseInfo = new ui::DataSetSource(ADOSetBaseInfo.get(), this);
    treeMain->setSource(dsBaseInfo);

    for (QAction* item : {bbSelect, bbAdd, bbSub, bbEdit, bbDel, bbRefresh, bbFind, bbFilter, bbPrint, bbExit})
        LinkItem(item);
    connect(bbSelect, &QAction::triggered, this, &TfrmBaseInfo::bbSelectClick);
    connect(bbAdd, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbAddClick));
    connect(bbSub, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbSubClick));
    connect(bbEdit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbEditClick));
    connect(bbDel, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbDelClick));
    connect(bbRefresh, &QAction::triggered, this, &TfrmBaseInfo::bbRefreshClick);
    connect(bbFind, &QAction::triggered, this, &TfrmBaseInfo::bbFindClick);
    connect(bbFilter, &QAction::triggered, this, &TfrmBaseInfo::bbFilterClick);
    connect(dsBaseInfo, &ui::DataSource::currentRowChanged, this, &TfrmBaseInfo::treeMainChangeNodeEx);
    connect(dsBaseInfo, &ui::DataSource::dataReset, this, &TfrmBaseInfo::treeMainChangeNodeEx);
    connect(treeMain, &QAbstractItemView::doubleClicked, this, ui::guardedSlot(this, &TfrmBaseInfo::treeMainDblClick));
    new TreeListKeys(treeMain, {[this] {
                                    if (SelectMode == 0)
                                        bbEditClick();
                                    else if (bbSelect->isEnabled())
                                        bbSelectClick();
                                },
                                [this] { bbExitClick(); }, [this] { bbAddClick(); }, [this] { bbDelClick(); }});
}

TfrmBaseInfo::~TfrmBaseInfo() { treeMain->setSource(nullptr); }

void TfrmBaseInfo::OpenList()
{
    setWindowTitle(Title);
    const bool pick = SelectMode != 0;
    bbSelect->setVisible(pick);
    bbDel->setVisible(!pick);
    SetTreeColumns(treeMain, Fields, Captions);
    OpenQuery(*ADOSetBaseInfo, SQL);
    if (ADOSetBaseInfo->isOpen() && !SearchText.isEmpty()) {
        try {
            ADOSetBaseInfo->setFilter(QStringLiteral("Name1 Like '*") + db::escapeQuotes(SearchText) +
                                      QStringLiteral("*'"));
            ADOSetBaseInfo->setFiltered(true);
        } catch (const db::DbError&) {
            // A filter that cannot be applied is ignored.
        }
    }
    treeMainChangeNodeEx();
}

bool TfrmBaseInfo::hasRow() const { return ADOSetBaseInfo->isOpen() && !ADOSetBaseInfo->isEmpty(); }

bool TfrmBaseInfo::rowHasChildren() const
{
    const int row = dsBaseInfo->currentRow();
    return row >= 0 && !treeMain->treeModel()->childRows(row).isEmpty();
}

void TfrmBaseInfo::treeMainChangeNodeEx()
{
    const bool row = hasRow();
    for (QAction* item : {bbSelect, bbSub, bbEdit, bbDel})
        item->setEnabled(row);
    if (row && rowHasChildren())
        bbDel->setEnabled(false);
}

void TfrmBaseInfo::FormShow()
{
    TfrmListForm::FormShow();
    treeMain->setFocus();
}

void TfrmBaseInfo::FormClose()
{
    TfrmListForm::FormClose();
    ADOSetBaseInfo->close();
}

void TfrmBaseInfo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        bbExitClick();
        return;
    }
    TfrmListForm::keyPressEvent(event);
}

void TfrmBaseInfo::bbSelectClick()
{
    if (!bbSelect->isVisible() || !hasRow())
        return;
    Result = ADOSetBaseInfo->fieldByName(QStringLiteral("Name1")).asString();
    accept();
}

void TfrmBaseInfo::clearSearch()
{
    ADOSetBaseInfo->setFiltered(false);
    ADOSetBaseInfo->setFilter(QString());
}

bool TfrmBaseInfo::editRow() { return EditBaseInfo(treeMain, dsBaseInfo, Choices, windowTitle(), Code); }

void TfrmBaseInfo::addRow(int parent)
{
    NewParent = parent;
    ADOSetBaseInfo->last();
    ADOSetBaseInfo->append();
    if (editRow())
        SaveDataSet(*ADOSetBaseInfo, false);
    else if (ADOSetBaseInfo->state() != db::DataSetState::Browse)
        ADOSetBaseInfo->cancel();
}

void TfrmBaseInfo::bbAddClick()
{
    if (!ADOSetBaseInfo->isOpen())
        return;
    const db::Field* parent = hasRow() ? &ADOSetBaseInfo->fieldByName(QStringLiteral("TreeParent")) : nullptr;
    const int newParent = parent && !parent->isNull() ? int(parent->asInteger()) : -1;
    clearSearch();
    addRow(newParent);
}

void TfrmBaseInfo::bbSubClick()
{
    if (!hasRow())
        return;
    addRow(int(ADOSetBaseInfo->fieldByName(QStringLiteral("ID")).asInteger()));
}

void TfrmBaseInfo::bbEditClick()
{
    if (!hasRow())
        return;
    ADOSetBaseInfo->edit();
    if (editRow())
        SaveDataSet(*ADOSetBaseInfo, false);
    else if (ADOSetBaseInfo->state() != db::DataSetState::Browse)
        ADOSetBaseInfo->cancel();
}

void TfrmBaseInfo::bbDelClick()
{
    if (!hasRow())
        return;
    if (rowHasChildren()) {
        ShowMsg(QStringLiteral("此节点是分类不能删除，请先删除分类里的数据。"), QStringLiteral("提示"), ui::msg::Ok);
        return;
    }
    if (ShowMsg(QStringLiteral("数据删除后不可恢复，确认要删除？"), QStringLiteral("提示"), ui::msg::OkCancel)
        == ui::msg::IdOk)
        ADOSetBaseInfo->deleteRecord();
}

void TfrmBaseInfo::bbRefreshClick() { clearSearch(); }

void TfrmBaseInfo::bbFindClick() { ShowFindPublic(treeMain, FindText, FindColumn); }

void TfrmBaseInfo::bbFilterClick() { ShowFilterPublic(treeMain); }

void TfrmBaseInfo::treeMainDblClick()
{
    if (!hasRow() || rowHasChildren())
        return;
    if (SelectMode != 0)
        bbSelectClick();
    else
        bbEditClick();
}

QString ShowBaseInfo(const QString& SQL, const QString& Fields, const QString& Captions, int SelectMode, int Code,
                     const QString& SearchText, const QString& Title, const QString& Choices)
{
    if (SQL.isEmpty() || Fields.isEmpty() || Captions.isEmpty())
        return QString();
    TfrmBaseInfo form;
    form.SQL = SQL;
    form.Fields = Fields;
    form.Captions = Captions;
    form.SelectMode = SelectMode;
    form.Code = Code;
    form.SearchText = SearchText;
    form.Title = Title;
    form.Choices = Choices;
    form.OpenList();
    ui::runModal(&form);
    return form.Result;
}
