/*
 * Lists the rows of one query in a tree, to pick a row's Order value or to edit a row in place.
 * ShowBase1Info copies its settings into the form, and OpenList applies them and runs the query.
 * Editing puts the current row into edit and opens TfrmBase1InfoEdit on the same data source; its
 * answer decides whether the row is saved or cancelled.
 */
#include "trading/master/base1_info_form.h"

#include "frame/base/col_setup.h"
#include "frame/core/comma_list.h"
#include "frame/core/data_set_services.h"
#include "frame/base/grid_services.h"
#include "platform/db/data_set.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/master/tree_list_keys.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBase1Info::TfrmBase1Info(QWidget* parent) : TfrmMasterTreeList("treeMain", parent)
{
    setObjectName(QStringLiteral("frmBase1Info"));
    setWindowTitle(QStringLiteral("简单资料维护"));
    resize(560, 320);
    // These names refer to the tree, rows and source the base list owns.
    treeMain = Tree;
    ADOSetBaseInfo = Rows.get();
    dsBaseInfo = Source;
    treeMain->setAccessibleName(QStringLiteral("库存批次"));
    // With batch locking, changes are held in the data set and written together later.
    ADOSetBaseInfo->setLockType(db::LockType::Batch);

    for (QAction* item : {bbSelect, bbEdit, bbRefresh, bbFind, bbFilter, bbSetCol, bbPrint, bbExit})
        LinkItem(item);
    connect(bbSelect, &QAction::triggered, this, &TfrmBase1Info::bbSelectClick);
    connect(bbEdit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBase1Info::bbEditClick));
    connect(bbSetCol, &QAction::triggered, this, &TfrmBase1Info::bbSetColClick);
    connect(dsBaseInfo, &ui::DataSource::currentRowChanged, this, &TfrmBase1Info::treeMainChangeNodeEx);
    connect(dsBaseInfo, &ui::DataSource::dataReset, this, &TfrmBase1Info::treeMainChangeNodeEx);
    connect(treeMain, &QAbstractItemView::doubleClicked, this, &TfrmBase1Info::treeMainDblClick);
    new TreeListKeys(treeMain, {[this] { enter(SelectMode); }, [this] { bbExitClick(); }, {}, {}});
}

void TfrmBase1Info::OpenList()
{
    setWindowTitle(Title);
    // In select mode the select button is shown and delete is hidden; otherwise the reverse.
    const bool pick = SelectMode != 0;
    bbSelect->setVisible(pick);
    bbDel->setVisible(!pick);
    SetTreeColumns(treeMain, Fields, Captions);
    ShowColSetupForm(Title, treeMain, 1);
    // When a unique table is given, updates are written to that table; an empty name leaves the
    // data set's own.
    if (!UniqueTable.isEmpty())
        ADOSetBaseInfo->setUpdateTable(UniqueTable);
    OpenQuery(*ADOSetBaseInfo, SQL);
    // Called once after the query opens so that the buttons match whether there is a row.
    treeMainChangeNodeEx();
}

void TfrmBase1Info::treeMainChangeNodeEx()
{
    bbSelect->setEnabled(hasRow());
    bbEdit->setEnabled(hasRow());
}

void TfrmBase1Info::FormClose()
{
    TfrmMasterTreeList::FormClose();
    ADOSetBaseInfo->close();
}

void TfrmBase1Info::bbSelectClick()
{
    // Only in select mode with a current row; the row's Order column becomes the result and the
    // window closes.
    if (!bbSelect->isVisible() || !hasRow())
        return;
    Result = ADOSetBaseInfo->fieldByName(QStringLiteral("Order")).asString();
    accept();
}

void TfrmBase1Info::bbEditClick()
{
    if (!hasRow())
        return;
    // The row enters edit before the editor opens, so its bound edits change the row. A confirmed
    // editor saves and a cancelled one cancels.
    ADOSetBaseInfo->edit();
    saveOrCancel(EditBase1Info(treeMain, dsBaseInfo, EditFields, windowTitle(), Code), true);
}

void TfrmBase1Info::bbSetColClick() { ShowColSetupForm(windowTitle(), treeMain, 0); }

void TfrmBase1Info::treeMainDblClick() { pickOrEdit(SelectMode); }

TfrmBase1InfoEdit::TfrmBase1InfoEdit(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& editFields,
                                     const QString& caption, int, QWidget* parent)
    : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmBase1InfoEdit"));
    setWindowTitle(caption + QStringLiteral("编辑"));
    // The first, prior, next and last buttons move through the picker's own data set.
    NavDataSet = source->dataSet();
    for (QToolButton* button : {sbbFirst, sbbPrior, sbbNext, sbbLast})
        button->show();
    auto* form = new QFormLayout;
    auto addField = [&](int n, const char* labelName, const char* editName) -> std::pair<QLabel*, ui::DbLineEdit*> {
        // Items 1 and 2 of the edit field list each give a row captioned like the tree's column. A
        // blank or missing item adds nothing and leaves that label and edit null.
        const QString field = GetListItem(editFields, n).trimmed();
        if (field.isEmpty())
            return {nullptr, nullptr};
        auto* label = new QLabel(GetTreeFieldCaption(tree, field), this);
        label->setObjectName(QLatin1String(labelName));
        auto* edit = new ui::DbLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->bind(source, field);
        ui::bindLabel(label, edit);
        form->addRow(label, edit);
        return {label, edit};
    };
    std::tie(lblName1, edt1) = addField(1, "lblName1", "edt1");
    std::tie(lblName2, edt2) = addField(2, "lblName2", "edt2");
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(20);
    layout->addLayout(form);
    layout->addLayout(buttonRow({bbOk, bbNo}));
    connect(bbOk, &QPushButton::clicked, this, &TfrmBase1InfoEdit::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmBase1InfoEdit::bbNoClick);
}

void TfrmBase1InfoEdit::bbOkClick()
{
    // Result becomes true only here, by the button or by Enter.
    Result = true;
    accept();
}

void TfrmBase1InfoEdit::bbNoClick() { reject(); }

bool TfrmBase1InfoEdit::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    // Enter and Return confirm and Escape cancels; false passes any other key on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bbOkClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        bbNoClick();
        return true;
    }
    return false;
}

QString ShowBase1Info(const QString& SQL, const QString& Fields, const QString& Captions, int SelectMode, int Code,
                      const QString& Title, const QString& EditFields, const QString& UniqueTable)
{
    // Without a query, fields or captions, no window opens and the result is empty.
    if (SQL.isEmpty() || Fields.isEmpty() || Captions.isEmpty())
        return QString();
    TfrmBase1Info form;
    form.SQL = SQL;
    form.Fields = Fields;
    form.Captions = Captions;
    form.SelectMode = SelectMode;
    form.Code = Code;
    form.Title = Title;
    form.EditFields = EditFields;
    form.UniqueTable = UniqueTable;
    form.OpenList();
    ui::runModal(&form);
    // Column widths are saved under the window title, which OpenList set to Title.
    SaveColSetupWidths(form.windowTitle(), form.treeMain);
    return form.Result;
}

bool EditBase1Info(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& editFields,
                   const QString& caption, int code)
{
    TfrmBase1InfoEdit form(tree, source, editFields, caption, code);
    ui::runModal(&form);
    // True only when the editor was confirmed.
    return form.Result;
}
