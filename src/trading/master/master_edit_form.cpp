/*
 * Provides the shared dialog for editing a master-data row in place. The constructor sets up a tab
 * control above the 保存新增, 确定 and 取 消 buttons. Derived dialogs add labelled editors through place
 * and the typed helpers, which bind each one to daBase2Info. Pickers store their pick in
 * m_pickers, and Enter pickers record in m_typedPicks whether the shown text was typed; a row
 * change or reset clears that set. 确定 and 保存新增 both run Validate and WriteComputed, but only 保存新增
 * posts the row, inside a transaction, and then appends a new one.
 */
#include "trading/master/master_edit_form.h"

#include "frame/core/data_set_services.h"
#include "frame/core/db_services.h"
#include "frame/base/dispatch.h"
#include "frame/base/edit_services.h"
#include "frame/base/messages.h"
#include "frame/core/py_code.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "trading/core/master_rules.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmMasterEditForm::TfrmMasterEditForm(ui::DataSetSource* source, int mode, QWidget* parent)
    : TfrmEditForm(parent), Mode(mode), daBase2Info(source), DataSet(source->dataSet())
{
    NavDataSet = DataSet;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // With a single page the tab bar hides itself.
    PageControl->setTabBarAutoHide(true);
    bbAdd = dialogButton(this, QStringLiteral("保存新增"), "bbAdd");
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttonRow({bbAdd, bbOk, bbNo}));
    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmMasterEditForm::bbOkClick));
    connect(bbNo, &QPushButton::clicked, this, &TfrmMasterEditForm::bbNoClick);
    connect(bbAdd, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmMasterEditForm::bbAddClick));
    // Another row shows its own names: none of them typed.
    connect(daBase2Info, &ui::DataSource::currentRowChanged, this, [this] { m_typedPicks.clear(); });
    // A reset of the source clears the typed marks, just as a row change does.
    connect(daBase2Info, &ui::DataSource::dataReset, this, [this] { m_typedPicks.clear(); });
}

QWidget* TfrmMasterEditForm::addPage(const QString& caption)
{
    auto* page = new QWidget(PageControl);
    auto* grid = new QGridLayout(page);
    // Grid columns 1 and 3 hold editors and take the spare width, while columns 0 and 2 hold
    // labels at their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    PageControl->addTab(page, caption);
    // The tab bar of a single page is hidden, yet as the page control's focus
    // proxy it would still hold the Tab after the last field.
    PageControl->tabBar()->setFocusPolicy(PageControl->count() > 1 ? Qt::TabFocus : Qt::NoFocus);
    return page;
}

void TfrmMasterEditForm::spanRow(QWidget* page, QWidget* editor)
{
    auto* grid = static_cast<QGridLayout*>(page->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    // An editor that is not in this page's grid is left where it is.
    const int index = grid->indexOf(editor);
    if (index < 0)
        return;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(editor);
    // An editor placed in grid column 1 now spans columns 1 to 3, which covers the second label
    // and editor pair of that row.
    grid->addWidget(editor, row, column, 1, 3);
}

QLabel* TfrmMasterEditForm::place(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                                  QWidget* editor)
{
    auto* grid = static_cast<QGridLayout*>(page->layout());
    auto* label = new QLabel(caption, page);
    label->setObjectName(QLatin1String(labelName));
    ui::bindLabel(label, editor);
    // Logical column 0 maps to grid columns 0 and 1, and column 1 maps to 2 and 3. For example,
    // (row 2, column 1) puts the label at grid (2,2) and the editor at (2,3).
    grid->addWidget(label, row, column * 2);
    grid->addWidget(editor, row, column * 2 + 1);
    return label;
}

ui::DbLineEdit* TfrmMasterEditForm::lineEdit(QWidget* page, int row, int column, const char* labelName,
                                             const QString& caption, const char* editName, const QString& field)
{
    return bound(page, row, column, labelName, caption, editName, field, new ui::DbLineEdit(page));
}

ui::DbMoneyEdit* TfrmMasterEditForm::moneyEdit(QWidget* page, int row, int column, const char* labelName,
                                               const QString& caption, const char* editName, const QString& field)
{
    return bound(page, row, column, labelName, caption, editName, field, new ui::DbMoneyEdit(page));
}

ui::DbDateEdit* TfrmMasterEditForm::dateEdit(QWidget* page, int row, int column, const char* labelName,
                                             const QString& caption, const char* editName, const QString& field)
{
    return bound(page, row, column, labelName, caption, editName, field, new ui::DbDateEdit(page));
}

ui::DbComboBox* TfrmMasterEditForm::comboBox(QWidget* page, int row, int column, const char* labelName,
                                             const QString& caption, const char* editName, const QString& field,
                                             const QStringList& items)
{
    auto* box = new ui::DbComboBox(page);
    box->addItems(items);
    return bound(page, row, column, labelName, caption, editName, field, box);
}

ui::DbCheckBox* TfrmMasterEditForm::checkBox(QWidget* page, int row, int column, const char* name,
                                             const QString& caption, const QString& field, const QVariant& checked,
                                             const QVariant& unchecked)
{
    auto* box = new ui::DbCheckBox(caption, page);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption);
    box->setValues(checked, unchecked);
    box->bind(daBase2Info, field);
    // No separate label: the caption is the box's own text, and the box sits in the editor cell of
    // its column.
    static_cast<QGridLayout*>(page->layout())->addWidget(box, row, column * 2 + 1);
    return box;
}

ui::DbMemo* TfrmMasterEditForm::memo(QWidget* page, int row, const char* labelName, const QString& caption,
                                     const char* editName, const QString& field)
{
    auto* edit = new ui::DbMemo(page);
    edit->setObjectName(QLatin1String(editName));
    edit->bind(daBase2Info, field);
    auto* grid = static_cast<QGridLayout*>(page->layout());
    auto* label = new QLabel(caption, page);
    label->setObjectName(QLatin1String(labelName));
    ui::bindLabel(label, edit);
    grid->addWidget(label, row, 0);
    // A memo always starts at the first column and spans to the last editor column.
    grid->addWidget(edit, row, 1, 1, 3);
    return edit;
}

ui::DbButtonEdit* TfrmMasterEditForm::picker(QWidget* page, int row, int column, const char* labelName,
                                             const QString& caption, const char* editName, const QString& field,
                                             int listCode, PickKeys keys, bool nonBlank)
{
    auto* edit = bound(page, row, column, labelName, caption, editName, field, new ui::DbButtonEdit(page));
    edit->lineEdit()->setAccessibleName(edit->accessibleName());
    // One closure serves the button, Enter and double click, capturing the editor, field and list
    // code by value.
    auto pick = [this, edit, field, listCode, nonBlank] {
        QString result;
        OpenBaseInfo(listCode, 1, edit->text(), 0, 0, QString(), result);
        // With nonBlank set, an answer of only blanks is dropped as well; otherwise only an empty
        // answer is dropped.
        if (nonBlank ? !IsBlank(result) : !result.isEmpty()) {
            setField(field, result);
            edit->link()->refresh();
            // A picked name counts as held rather than typed for the next Enter.
            m_typedPicks.remove(edit->lineEdit());
        }
    };
    connect(edit, &ui::ButtonEdit::buttonClicked, this, [pick] { ui::runGuarded(pick); });
    // PickKeys::Button installs no filter and registers nothing, so Enter and double click get no
    // pick behaviour.
    if (keys != PickKeys::Button) {
        edit->lineEdit()->installEventFilter(this);
        m_pickers.insert(edit->lineEdit(), pick);
        if (keys == PickKeys::EnterAndDoubleClick) {
            m_enterPickers.insert(edit->lineEdit());
            // Any user edit marks the text as typed until a pick, a row change or a reset clears
            // the mark.
            connect(edit, &ui::ButtonEdit::textEdited, this, [this, edit] { m_typedPicks.insert(edit->lineEdit()); });
        }
    }
    return edit;
}

bool TfrmMasterEditForm::holdsPick(QWidget* editor) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Only a non-blank line edit without a typed mark holds a pick. A blank field, or any widget
    // that is not a line edit, never does.
    return line && !IsBlank(line->text()) && !m_typedPicks.contains(editor);
}

void TfrmMasterEditForm::require(const char* labelName, const char* editName)
{
    // Labels and editors are kept in two parallel lists in call order, and CheckEditFields
    // receives them that way.
    m_requiredLabels << QLatin1String(labelName);
    m_requiredEdits << QLatin1String(editName);
}

bool TfrmMasterEditForm::Validate()
{
    if (!CheckEditFields(1, this, m_requiredLabels, m_requiredEdits))
        return false;
    // ValidateExtra runs only after every required pair has passed.
    return ValidateExtra();
}

void TfrmMasterEditForm::setField(const QString& field, const QVariant& value)
{
    // The write goes through the data source, not straight to DataSet.
    daBase2Info->setFieldValue(field, value);
}

QVariant TfrmMasterEditForm::fieldValue(const QString& field) const
{
    return DataSet->fieldByName(field).value();
}

bool TfrmMasterEditForm::inserting() const { return DataSet->state() == db::DataSetState::Insert; }

void TfrmMasterEditForm::bbOkClick()
{
    if (!Validate())
        return;
    // Result is set only after WriteComputed returns, so a throw leaves the dialog open with
    // Result still false.
    WriteComputed();
    Result = true;
    accept();
}

void TfrmMasterEditForm::bbNoClick() { reject(); }

void TfrmMasterEditForm::bbAddClick()
{
    if (!Validate())
        return;
    // A row in browse state is put into edit state before the computed columns are written and
    // posted.
    if (DataSet->state() == db::DataSetState::Browse)
        DataSet->edit();
    WriteComputed();
    {
        db::Transaction transaction(DataSet->connection());
        SaveDataSet(*DataSet, false);
        // The parent's count is updated only when a tree table is set, using the row's TreeParent
        // as the parent.
        if (!TreeTable.isEmpty())
            UpdateSeedCount(TreeTable, int(DataSet->fieldByName(QStringLiteral("TreeParent")).asInteger()));
        transaction.commit();
    }
    DataSet->last();
    DataSet->append();
    // AfterNewRow runs on the freshly appended row, before the name field takes focus.
    AfterNewRow();
    if (edtName)
        edtName->setFocus();
}

void TfrmMasterEditForm::edtNameExit()
{
    // Nothing happens without a name editor or with DerivePinYin off; the short name is then left
    // alone as well.
    if (!edtName || !DerivePinYin)
        return;
    const QString name = edtName->text();
    setField(QStringLiteral("PinYin"), GetPYCode(name));
    // A short name that is already filled in is never overwritten.
    if (!ShortNameField.isEmpty() && IsBlank(fieldValue(ShortNameField).toString()))
        setField(ShortNameField, ShortNameOf(name));
}

bool TfrmMasterEditForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = focusWidget();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterPickers.contains(focus)) {
        // Enter opens the list whatever the field holds, so a stored or picked
        // name can be changed by keys. A pick moves on in the same Enter, as
        // does a list declined on an empty field or on a name shown from the
        // row or picked; a typed name whose pick was declined stays to be
        // corrected.
        ui::runGuarded(m_pickers.value(focus));
        if (!holdsPick(focus) && !IsBlank(static_cast<QLineEdit*>(focus)->text()))
            return true;
    }
    if (key == Qt::Key_Down) {
        // The walk goes up from the focused child, so Down also works while focus is inside the
        // date edit's inner field.
        for (QWidget* w = focus; w && w != this; w = w->parentWidget())
            if (auto* date = qobject_cast<ui::DbDateEdit*>(w)) {
                // The date edit opens its calendar from its drop-down arrow only.
                const QPointF arrow(date->width() - 4, date->height() / 2);
                // The press lands 4 pixels inside the right edge at mid height; for example, a
                // 120×24 edit gets it at (116, 12).
                QMouseEvent press(QEvent::MouseButtonPress, arrow, date->mapToGlobal(arrow), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(date, &press);
                return true;
            }
    }
    // Other keys, and an Enter that was not swallowed, go on to the base form's handling.
    return TfrmEditForm::FormKeyDown(key, modifiers);
}

bool TfrmMasterEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only line edits registered by picker match here, since only those had this filter
        // installed.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && m_pickers.contains(widget)) {
            ui::runGuarded(m_pickers.value(widget));
            // The double click is consumed, so the line edit does not also handle it.
            return true;
        }
    }
    return TfrmEditForm::eventFilter(watched, event);
}

void TfrmMasterEditForm::done(int result)
{
    // The question is asked only when the row was not accepted, is being inserted and has a
    // non-blank name. Answering anything but OK keeps the dialog open on every path that ends in
    // done.
    if (!Result && inserting() && edtName && !IsBlank(edtName->text())
        && ShowMsg(QStringLiteral("你没有保存数据，确定要退出吗？"), QStringLiteral("提示"), ui::msg::OkCancel)
               != ui::msg::IdOk)
        return;
    TfrmEditForm::done(result);
}

bool RunMasterEdit(TfrmMasterEditForm& form)
{
    // This is connected here rather than in the constructor, so it covers an edtName that the
    // derived constructor set.
    if (form.edtName)
        QObject::connect(form.edtName, &QLineEdit::editingFinished, &form, &TfrmMasterEditForm::edtNameExit);
    ui::runModal(&form);
    // Result is read after the modal run ends, and it is true only if bbOkClick got past
    // WriteComputed.
    return form.Result;
}
