/*
 * Edits and applies a grid's stored column layout, kept as rows of ColSetup keyed by a caption.
 * Callers set CaptionKey and Columns, then call OpenSetup, which loads that caption's rows into a
 * batch-locked data set shown in gridMain. The tool buttons change those rows in memory, and save
 * posts any open edit before sending the cached changes. ApplyColSetup copies each row's name,
 * width, visibility and position onto the grid column with the same field name, first rebuilding
 * the rows from the grid when their count disagrees. The free functions either run this silently
 * or show it as a modal dialog, and they store column widths in a short transaction of their own.
 */
#include "frame/base/col_setup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/core/data_module.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

namespace {

// The caption and the field names are bound as parameters, so a caption with a
// quote keeps its layout.
const QString kSelect = QStringLiteral("SELECT * FROM ColSetup WHERE Caption = ? ORDER BY ColOrder");
// Removes every stored row of one caption in a single statement on the connection, bypassing the
// data set's cache; RebuildColSetup and sbRevertClick use it.
const QString kDelete = QStringLiteral("DELETE FROM ColSetup WHERE Caption = ?");

// Builds one toolbar button whose tooltip and accessible name are the same hint, with an icon from
// the parent's style; parent must not be null because its style is read.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

// Sets field of every row to change(row), then goes back to the row that was current.
void setInEveryRow(db::DataSet& rows, const QString& field, const std::function<QVariant(db::DataSet&)>& change)
{
    // An empty set has no current record to return to, so nothing is edited.
    if (rows.isEmpty())
        return;
    // The record number is saved so that the grid's cursor ends on the same row; the edits are
    // posted into the batch cache and reach the table only when save runs.
    const int row = rows.recNo();
    rows.first();
    while (!rows.eof()) {
        rows.edit();
        rows.fieldByName(field).setValue(change(rows));
        rows.post();
        rows.next();
    }
    rows.setRecNo(row);
}

}  // namespace

// Builds the dialog: a grid bound to the stored fields SysName, UserName and Visible, five row
// tools, and OK and cancel buttons in one row beneath it.
TfrmColSetup::TfrmColSetup(QWidget* parent) : TfrmEditForm(parent)
{
    setWindowTitle(QStringLiteral("通用表格列设置"));
    SeSkinPanel1 = new QGroupBox(QStringLiteral("表格配置"), this);
    SeSkinPanel1->setObjectName(QStringLiteral("SeSkinPanel1"));
    sbRevert = toolButton(this, "sbRevert", QStringLiteral("恢复所用改变"), QStyle::SP_BrowserReload);
    sbUnName = toolButton(this, "sbUnName", QStringLiteral("恢复名称"), QStyle::SP_DialogResetButton);
    sbVisible = toolButton(this, "sbVisible", QStringLiteral("全部显示"), QStyle::SP_DialogApplyButton);
    sbUp = toolButton(this, "sbUp", QStringLiteral("上移一行"), QStyle::SP_ArrowUp);
    sbDown = toolButton(this, "sbDown", QStringLiteral("下移一行"), QStyle::SP_ArrowDown);
    bbOk = dialogButton(this, QStringLiteral("确  定"), "bbOk");
    bbOk->setToolTip(QStringLiteral("保   存"));
    bbExit = dialogButton(this, QStringLiteral("取  消"), "bbExit");

    // The stored rows: 原列名 as made, 新列名 and 是否显示 to edit.
    gridMain = new ui::DataGrid(SeSkinPanel1);
    gridMain->setObjectName(QStringLiteral("gridMain"));
    gridMain->setAccessibleName(SeSkinPanel1->title());
    gridMain->setLook(ui::HeaderLook::Flat);
    gridMain->setIndicatorVisible(true);
    gridMain->setEditTriggers(QAbstractItemView::AllEditTriggers);
    ui::GridColumn* sysName = gridMain->columns()->add(QStringLiteral("SysName"));
    sysName->setCaption(QStringLiteral("原列名"));
    sysName->setWidth(112);
    // SysName holds the caption the column had when the rows were built, and sbUnNameClick copies
    // it back into UserName, so it cannot be edited here.
    sysName->setReadOnly(true);
    ui::GridColumn* userName = gridMain->columns()->add(QStringLiteral("UserName"));
    userName->setCaption(QStringLiteral("新列名"));
    userName->setWidth(141);
    ui::GridColumn* visible = gridMain->columns()->add(QStringLiteral("Visible"));
    visible->setCaption(QStringLiteral("是否显示"));
    visible->setWidth(54);
    visible->setEditorKind(ui::EditorKind::CheckBox);
    // The check box writes 1 or -1, which fall on either side of ApplyColSetup's Visible >= 0
    // test; RebuildColSetup and sbVisibleClick write 1.
    visible->setCheckValues(1, -1);
    auto* panel = new QVBoxLayout(SeSkinPanel1);
    panel->addWidget(gridMain);
    auto* tools = new QHBoxLayout;
    for (QToolButton* b : {sbRevert, sbUnName, sbVisible, sbUp, sbDown})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(bbOk);
    tools->addWidget(bbExit);
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives all extra height to the grid's group box, so the button row keeps its
    // size.
    layout->addWidget(SeSkinPanel1, 1);
    layout->addLayout(tools);
    resize(420, 380);

    connect(bbOk, &QPushButton::clicked, this, &TfrmColSetup::bbOkClick);
    connect(bbExit, &QPushButton::clicked, this, &TfrmColSetup::bbExitClick);
    connect(sbRevert, &QToolButton::clicked, this, &TfrmColSetup::sbRevertClick);
    connect(sbUnName, &QToolButton::clicked, this, &TfrmColSetup::sbUnNameClick);
    connect(sbVisible, &QToolButton::clicked, this, &TfrmColSetup::sbVisibleClick);
    connect(sbUp, &QToolButton::clicked, this, &TfrmColSetup::sbUpClick);
    connect(sbDown, &QToolButton::clicked, this, &TfrmColSetup::sbDownClick);
}

TfrmColSetup::~TfrmColSetup()
{
    // The grid lets go of the rows before they go.
    gridMain->setSource(nullptr);
}

// Needs frmData for the connection. The data set is created once with a batch lock, so edits stay
// cached until applyUpdates, and each later call reopens it with the trimmed key. The grid's
// source is also bound only once and follows the reopened rows. Any exception, such as a failing
// query, yields false and leaves the form unchanged.
bool TfrmColSetup::OpenSetup()
{
    if (!frmData)
        return false;
    try {
        if (!DataSet) {
            DataSet = std::make_unique<db::DataSet>(frmData->ADOConnet);
            DataSet->setLockType(db::LockType::Batch);
        }
        DataSet->open(kSelect, db::Dialect::Sqlite, {CaptionKey.trimmed()});
        if (!m_source) {
            m_source = new ui::DataSetSource(DataSet.get(), this);
            gridMain->setSource(m_source);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmColSetup::save()
{
    // A row still being edited in the grid is posted first, so it is part of the batch that
    // applyUpdates sends; exceptions reach the caller, and bbOkClick shows them.
    if (DataSet->state() == db::DataSetState::Edit || DataSet->state() == db::DataSetState::Insert)
        DataSet->post();
    DataSet->applyUpdates();
}

void TfrmColSetup::deleteRows()
{
    // The key is trimmed in the same way as the Caption values that RebuildColSetup writes, so
    // both sides match.
    frmData->ADOConnet.exec(kDelete, db::Dialect::Sqlite, {CaptionKey.trimmed()});
}

void TfrmColSetup::RebuildColSetup()
{
    // The old rows go only when the new ones are stored.
    db::Transaction transaction(frmData->ADOConnet);
    // The delete and the appended rows share the transaction; when OpenSetup fails the method
    // returns before commit.
    deleteRows();
    if (!OpenSetup())
        return;
    // Index 0 is the hidden ID column, so rows start at 1 and ColOrder takes the grid index. For
    // example, a grid of ID, A, B gives rows A with order 1 and B with order 2, both visible, each
    // named after its current caption.
    for (int i = 1; i < Columns->count(); ++i) {
        const ui::GridColumn* column = Columns->at(i);
        DataSet->append();
        DataSet->fieldByName(QStringLiteral("Caption")).setValue(CaptionKey.trimmed());
        DataSet->fieldByName(QStringLiteral("FieldName")).setValue(column->fieldName().trimmed());
        DataSet->fieldByName(QStringLiteral("SysName")).setValue(column->caption().trimmed());
        DataSet->fieldByName(QStringLiteral("UserName")).setValue(column->caption());
        DataSet->fieldByName(QStringLiteral("Width")).setValue(column->width());
        DataSet->fieldByName(QStringLiteral("Visible")).setValue(1);
        DataSet->fieldByName(QStringLiteral("ColOrder")).setValue(i);
        DataSet->post();
    }
    // The appended rows reach the table before the commit that also makes the delete final.
    save();
    transaction.commit();
    DataSet->first();
}

void TfrmColSetup::ApplyColSetup()
{
    if (!Columns || !DataSet || !DataSet->isOpen())
        return;
    try {
        // The grid should have one column more than there are rows, for the ID column. A grid of 5
        // columns with 4 rows is used as stored. Any other count, such as 0 rows on first use,
        // rebuilds the rows from the grid's current columns.
        if (Columns->count() != DataSet->recordCount() + 1)
            RebuildColSetup();
        DataSet->first();
        while (!DataSet->eof()) {
            const QString field = DataSet->fieldByName(QStringLiteral("FieldName")).asString().trimmed();
            // A row is matched to the column with the same trimmed field name; a row whose field
            // no column has changes nothing.
            for (int i = 1; i < Columns->count(); ++i) {
                ui::GridColumn* column = Columns->at(i);
                if (column->fieldName().trimmed() != field)
                    continue;
                column->setCaption(DataSet->fieldByName(QStringLiteral("UserName")).asString());
                column->setWidth(int(DataSet->fieldByName(QStringLiteral("Width")).asInteger()));
                column->setVisible(DataSet->fieldByName(QStringLiteral("Visible")).asInteger() >= 0);
                const int order = int(DataSet->fieldByName(QStringLiteral("ColOrder")).asInteger());
                // Because the rows arrive sorted by ColOrder, the moves build the order from the
                // left. For stored orders C=1, A=2, B=3 on a grid of ID, A, B, C, moving C to 1
                // gives ID, C, A, B, and A and B are already at 2 and 3. An order outside the
                // grid's indexes leaves the column where it is.
                if (order >= 0 && order < Columns->count())
                    Columns->move(i, order);
                break;
            }
            DataSet->next();
        }
        DataSet->first();
    } catch (const std::exception&) {
        // The grid keeps what was applied so far.
    }
}

void TfrmColSetup::MoveColSetupRow(bool up)
{
    if (!DataSet || DataSet->isEmpty())
        return;
    // Record numbers start at 1, so the first row cannot move up and the last row cannot move
    // down.
    const int row = DataSet->recNo();
    const int neighbour = up ? row - 1 : row + 1;
    if (neighbour < 1 || neighbour > DataSet->recordCount())
        return;
    // The field reference follows the current record, so the same reference reads the neighbour's
    // value after setRecNo.
    db::Field& order = DataSet->fieldByName(QStringLiteral("ColOrder"));
    // Swap example: moving row 2 (ColOrder 2) up reads p=2 and then q=1 from row 1, writes 2 into
    // row 1 and 1 into row 2.
    const qlonglong p = order.asInteger();
    DataSet->setRecNo(neighbour);
    const qlonglong q = order.asInteger();
    DataSet->edit();
    order.setValue(p);
    DataSet->post();
    DataSet->setRecNo(row);
    DataSet->edit();
    order.setValue(q);
    DataSet->post();
    // Stored at once: every pending change of the dialog reaches the table now.
    save();
    // Reopening sorts the rows by ColOrder again, so the moved row now sits at the neighbour's
    // position, and the cursor follows it there.
    if (!OpenSetup())
        return;
    DataSet->setRecNo(neighbour);
}

// When storing fails the error is shown and the dialog stays open with its edits. Otherwise the
// stored layout is applied to the grid and the dialog closes.
void TfrmColSetup::bbOkClick()
{
    try {
        save();
    } catch (const std::exception& e) {
        ui::showErrorBox(e);
        return;
    }
    ApplyColSetup();
    accept();
}

void TfrmColSetup::bbExitClick()
{
    // Drops the row being edited and every cached change; rows already stored by MoveColSetupRow
    // stay stored.
    if (DataSet && DataSet->isOpen()) {
        if (DataSet->state() != db::DataSetState::Browse)
            DataSet->cancel();
        DataSet->cancelUpdates();
    }
    reject();
}

void TfrmColSetup::sbRevertClick()
{
    // Only an OK answer goes on to discard the changes.
    if (ShowMsg(QStringLiteral("你确定要恢复所有改变,回到原始设置吗?？"), QStringLiteral("提示"), ui::msg::OkCancel)
        != ui::msg::IdOk)
        return;
    // Cached edits are dropped and every stored row of the caption is deleted, so the next
    // ApplyColSetup finds the row count off and rebuilds from the grid's columns as they are then.
    DataSet->cancelUpdates();
    deleteRows();
    accept();
}

// Puts each row's original name back as its shown name, in memory until OK.
void TfrmColSetup::sbUnNameClick()
{
    if (DataSet)
        setInEveryRow(*DataSet, QStringLiteral("UserName"),
                      [](db::DataSet& rows) { return rows.fieldByName(QStringLiteral("SysName")).value(); });
}

// Marks every row visible, in memory until OK.
void TfrmColSetup::sbVisibleClick()
{
    if (DataSet)
        setInEveryRow(*DataSet, QStringLiteral("Visible"), [](db::DataSet&) { return QVariant(1); });
}

void TfrmColSetup::sbUpClick() { MoveColSetupRow(true); }
void TfrmColSetup::sbDownClick() { MoveColSetupRow(false); }

// A nonzero applyFlag applies the stored layout without showing anything. Otherwise the dialog
// runs modally and applies the layout only through its OK button. The set is closed in both cases,
// and the result is false on every path.
bool ShowColSetupForm(const QString& caption, ui::GridColumns* columns, int applyFlag)
{
    TfrmColSetup form;
    form.CaptionKey = caption;
    form.Columns = columns;
    form.ApplyFlag = applyFlag;
    form.setWindowTitle(QStringLiteral("通用表格列设置"));
    if (!form.OpenSetup())
        return false;
    if (applyFlag != 0)
        form.ApplyColSetup();
    else
        ui::runModal(&form);
    if (form.DataSet)
        form.DataSet->close();
    return false;
}

int SaveColSetupWidths(const QString& caption, const ui::GridColumns* columns)
{
    if (!frmData || !columns)
        return 1;
    // The widths are a convenience: they never hold the user up. While another
    // program writes (or the file fails) the stored widths stay as they were.
    try {
        db::Transaction transaction(frmData->ADOConnet, db::Transaction::NoWait);
        // Every column is tried, column 0 included; a column with no stored row for this caption
        // and field matches nothing and changes nothing.
        for (const ui::GridColumn* column : columns->all())
            frmData->ADOConnet.exec(QStringLiteral("UPDATE ColSetup SET Width = ? WHERE Caption = ? AND FieldName = ?"),
                                    db::Dialect::Sqlite,
                                    {column->width(), caption.trimmed(), column->fieldName().trimmed()});
        transaction.commit();
    } catch (const std::exception&) {
    }
    // The result is 1 whether the widths were stored or not.
    return 1;
}

bool ShowColSetupForm(const QString& caption, QAbstractItemView* grid, int applyFlag)
{
    // Maps a view to its column collection and runs the same setup.
    return ShowColSetupForm(caption, GridColumnsOf(grid), applyFlag);
}

int SaveColSetupWidths(const QString& caption, QAbstractItemView* grid)
{
    return SaveColSetupWidths(caption, GridColumnsOf(grid));
}
