/*
 * Builds the shared master-data tree window: a read-only tree over a data set on the data module's
 * connection, reached through a DataSetSource. The constructor also wires the refresh, find and
 * filter actions. hasRow and rowHasChildren feed setRowButtons, pickOrEdit and enter, which route
 * a row to the select or edit action. saveOrCancel ends an editor's work on the current row, and
 * the destructor detaches the tree and the source before the rows are destroyed.
 */
#include "trading/master/master_tree_list.h"

#include "frame/core/data_module.h"
#include "frame/core/data_set_services.h"
#include "frame/base/filter_public.h"
#include "frame/base/find_public.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"

#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

TfrmMasterTreeList::TfrmMasterTreeList(const char* treeName, QWidget* parent) : TfrmListForm(parent)
{
    Tree = new ui::DataTreeList(pnlForm);
    Tree->setObjectName(QLatin1String(treeName));
    // Nodes are linked by ID to TreeParent, and -1 is passed as the root value.
    Tree->setKeyFields(QStringLiteral("ID"), QStringLiteral("TreeParent"), -1);
    Tree->setReadOnly(true);
    Tree->setNodeImages(style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Tree);

    // Rows is owned here through unique_ptr, while Source is a QObject child of this window, so
    // Source outlives Rows during destruction.
    Rows = std::make_unique<db::DataSet>(frmData->ADOConnet);
    Source = new ui::DataSetSource(Rows.get(), this);
    Tree->setSource(Source);
    connect(bbRefresh, &QAction::triggered, this, &TfrmMasterTreeList::bbRefreshClick);
    connect(bbFind, &QAction::triggered, this, &TfrmMasterTreeList::bbFindClick);
    connect(bbFilter, &QAction::triggered, this, &TfrmMasterTreeList::bbFilterClick);
}

TfrmMasterTreeList::~TfrmMasterTreeList()
{
    // The tree stops reading through the source before the rows it points at go away.
    Tree->setSource(nullptr);
    // The rows go after this body, and the source tells their end to whoever
    // listens: the windows built on this one are gone by then.
    QObject::disconnect(Source, nullptr, nullptr, nullptr);
}

bool TfrmMasterTreeList::hasRow() const { return Rows->isOpen() && !Rows->isEmpty(); }

bool TfrmMasterTreeList::rowHasChildren() const
{
    const int row = Source->currentRow();
    // currentRow is -1 when there is no current row; a row whose child list is not empty is a
    // category node.
    return row >= 0 && !Tree->treeModel()->childRows(row).isEmpty();
}

void TfrmMasterTreeList::setRowButtons()
{
    const bool row = hasRow();
    for (QAction* item : {bbSelect, bbSub, bbEdit, bbDel})
        item->setEnabled(row);
    // A category that still has children can be neither picked nor deleted from here, so Delete is
    // turned back off after the loop enabled it.
    if (row && rowHasChildren())
        bbDel->setEnabled(false);
}

void TfrmMasterTreeList::clearSearch()
{
    if (!Rows->isOpen())
        return;
    // Both the flag and the text are cleared, so every row shows again; a closed data set is left
    // as it is.
    Rows->setFiltered(false);
    Rows->setFilter(QString());
}

void TfrmMasterTreeList::saveOrCancel(bool confirmed, bool applyBatch)
{
    // Cancel is only called outside Browse, where the row has pending insert or edit changes to
    // drop.
    if (confirmed)
        SaveDataSet(*Rows, applyBatch);
    else if (Rows->state() != db::DataSetState::Browse)
        Rows->cancel();
}

void TfrmMasterTreeList::pickOrEdit(int selectMode)
{
    // A non-zero selectMode is pick mode: a leaf row then triggers bbSelect, a category row does
    // nothing.
    if (!hasRow() || rowHasChildren())
        return;
    (selectMode != 0 ? bbSelect : bbEdit)->trigger();
}

void TfrmMasterTreeList::enter(int selectMode)
{
    // Unlike pickOrEdit, this checks only whether bbSelect is enabled, which setRowButtons keeps
    // in step with the current row.
    if (selectMode == 0)
        bbEdit->trigger();
    else if (bbSelect->isEnabled())
        bbSelect->trigger();
}

void TfrmMasterTreeList::bbRefreshClick() { clearSearch(); }

void TfrmMasterTreeList::bbFindClick() { ShowFindPublic(Tree, FindText, FindColumn); }

void TfrmMasterTreeList::bbFilterClick() { ShowFilterPublic(Tree); }

void TfrmMasterTreeList::FormShow()
{
    TfrmListForm::FormShow();
    Tree->setFocus();
}

void TfrmMasterTreeList::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled before the base class sees it, so the window always leaves through bbExit.
    if (event->key() == Qt::Key_Escape) {
        bbExit->trigger();
        return;
    }
    TfrmListForm::keyPressEvent(event);
}
