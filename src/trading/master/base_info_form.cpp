/*
 * Maintains or picks from one of the short BaseInfo lists. The query, columns, title and choices
 * all come from the caller through ShowBaseInfo. OpenList opens the query and optionally filters
 * Name1 by the search text. Add and child actions set NewParent, append a row, which onNewRecord
 * stamps with that parent, and run EditBaseInfo; saveOrCancel keeps the row only when the editor
 * is confirmed. In pick mode the Name1 of the chosen row is returned, not its ID.
 */
#include "trading/master/base_info_form.h"

#include "frame/core/data_set_services.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/master/base_info_edit_form.h"
#include "trading/master/tree_list_keys.h"


TfrmBaseInfo::TfrmBaseInfo(QWidget* parent) : TfrmMasterTreeList("treeMain", parent)
{
    setObjectName(QStringLiteral("frmBaseInfo"));
    setWindowTitle(QStringLiteral("简单资料维护"));
    resize(480, 360);
    treeMain = Tree;
    ADOSetBaseInfo = Rows.get();
    dsBaseInfo = Source;
    treeMain->setAccessibleName(QStringLiteral("基础资料"));
    // Every appended row takes NewParent as its TreeParent. That is why addRow sets NewParent
    // before append.
    ADOSetBaseInfo->onNewRecord = [this](db::DataSet& set) {
        set.fieldByName(QStringLiteral("TreeParent")).setValue(NewParent);
    };

    for (QAction* item : {bbSelect, bbAdd, bbSub, bbEdit, bbDel, bbRefresh, bbFind, bbFilter, bbPrint, bbExit})
        LinkItem(item);
    connect(bbSelect, &QAction::triggered, this, &TfrmBaseInfo::bbSelectClick);
    connect(bbAdd, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbAddClick));
    connect(bbSub, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbSubClick));
    connect(bbEdit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbEditClick));
    connect(bbDel, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseInfo::bbDelClick));
    connect(dsBaseInfo, &ui::DataSource::currentRowChanged, this, &TfrmBaseInfo::treeMainChangeNodeEx);
    connect(dsBaseInfo, &ui::DataSource::dataReset, this, &TfrmBaseInfo::treeMainChangeNodeEx);
    connect(treeMain, &QAbstractItemView::doubleClicked, this, &TfrmBaseInfo::treeMainDblClick);
    new TreeListKeys(treeMain, {[this] { enter(SelectMode); }, [this] { bbExitClick(); }, [this] { bbAddClick(); },
                                [this] { bbDelClick(); }});
}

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
            // Matches Name1 containing the search text anywhere, using * wildcards. Quotes and
            // LIKE specials in the text are escaped first. A filter that fails leaves the list
            // unfiltered.
            ADOSetBaseInfo->setFilter(QStringLiteral("Name1 Like '*") + db::escapeQuotes(db::filterLikeLiteral(SearchText)) +
                                      QStringLiteral("*'"));
            ADOSetBaseInfo->setFiltered(true);
        } catch (const db::DbError&) {
            // A filter that cannot be applied is ignored.
        }
    }
    treeMainChangeNodeEx();
}

void TfrmBaseInfo::treeMainChangeNodeEx() { setRowButtons(); }

void TfrmBaseInfo::FormClose()
{
    TfrmMasterTreeList::FormClose();
    // The data set is closed after the base form's own close handling.
    ADOSetBaseInfo->close();
}

void TfrmBaseInfo::bbSelectClick()
{
    // The visibility check limits selection to pick mode, whatever path triggers it.
    if (!bbSelect->isVisible() || !hasRow())
        return;
    Result = ADOSetBaseInfo->fieldByName(QStringLiteral("Name1")).asString();
    accept();
}

bool TfrmBaseInfo::editRow() { return EditBaseInfo(treeMain, dsBaseInfo, Choices, windowTitle(), Code); }

void TfrmBaseInfo::addRow(int parent)
{
    NewParent = parent;
    ADOSetBaseInfo->last();
    ADOSetBaseInfo->append();
    saveOrCancel(editRow());
}

void TfrmBaseInfo::bbAddClick()
{
    if (!ADOSetBaseInfo->isOpen())
        return;
    const db::Field* parent = hasRow() ? &ADOSetBaseInfo->fieldByName(QStringLiteral("TreeParent")) : nullptr;
    // A new row becomes a sibling of the current one. With no row, or a null parent, it gets -1,
    // the value NewParent starts with.
    const int newParent = parent && !parent->isNull() ? int(parent->asInteger()) : -1;
    clearSearch();
    addRow(newParent);
}

void TfrmBaseInfo::bbSubClick()
{
    if (!hasRow())
        return;
    // A child row takes the current row's ID as its parent.
    addRow(int(ADOSetBaseInfo->fieldByName(QStringLiteral("ID")).asInteger()));
}

void TfrmBaseInfo::bbEditClick()
{
    if (!hasRow())
        return;
    ADOSetBaseInfo->edit();
    saveOrCancel(editRow());
}

void TfrmBaseInfo::bbDelClick()
{
    if (!hasRow())
        return;
    // Unlike the ID-keyed lists, a category here gets a message instead of being skipped without
    // one.
    if (rowHasChildren()) {
        ShowMsg(QStringLiteral("此节点是分类不能删除，请先删除分类里的数据。"), QStringLiteral("提示"), ui::msg::Ok);
        return;
    }
    if (ShowMsg(QStringLiteral("数据删除后不可恢复，确认要删除？"), QStringLiteral("提示"), ui::msg::OkCancel)
        == ui::msg::IdOk)
        ADOSetBaseInfo->deleteRecord();
}

void TfrmBaseInfo::treeMainDblClick() { pickOrEdit(SelectMode); }

QString ShowBaseInfo(const QString& SQL, const QString& Fields, const QString& Captions, int SelectMode, int Code,
                     const QString& SearchText, const QString& Title, const QString& Choices)
{
    // Nothing is shown when any of these is empty, and the caller gets an empty string.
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
