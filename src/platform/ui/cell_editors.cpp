/*
 * Supplies a grid column's in-cell editor by its editor kind: a filtered line edit for numbers, a
 * QDateEdit with a popup for dates, a ButtonEdit (line edit plus ellipsis button) for button
 * columns, a combo box for pick lists and a line edit otherwise. Check-box columns get none.
 * setEditorData and setModelData move edit-role values in and out of each editor type. A date
 * editor opened on an empty cell carries its start date, so an untouched editor writes nothing.
 * Ctrl+Enter in a ButtonEdit's line edit clicks its button, and paint lets a hook draw data rows.
 */
#include "platform/ui/cell_editors.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace ui {

namespace {

// A date editor opened on an empty cell shows today's date to start from; it
// stores nothing unless the user types, changes or picks a date. The date it
// started from is kept on it while none was chosen.
const char* const kStartDate = "qvEmptyCellStart";

// An invalid start date is how "a date was chosen" is recorded.
void markDateChosen(QObject* editor) { editor->setProperty(kStartDate, QDate()); }

bool leftEmpty(const QDateEdit* editor)
{
    const QDate start = editor->property(kStartDate).toDate();
    // A cell opened empty on today stays empty while the date is today. Spinning to another date
    // stores it, but spinning back to today counts as left empty again.
    return start.isValid() && editor->date() == start;
}

bool isButtonKey(const QKeyEvent& key)
{
    // Ctrl+Return and Ctrl+keypad Enter count; the keypad flag is masked out. Any other modifier
    // added, such as Shift, does not count.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("ellipsis"));
    m_button->setText(QStringLiteral("…"));
    m_button->setAccessibleName(QStringLiteral("…"));
    // The button takes no focus, so clicking it leaves the focus in the line edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to the editor by the view lands in the line edit.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &ButtonEdit::buttonClicked);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        // Plain Enter clicks the button only when the column asks for it.
        if (m_enterClicks) emit buttonClicked();
    });
    connect(m_edit, &QLineEdit::textEdited, this, &ButtonEdit::textEdited);
}

void ButtonEdit::setEnterClicksButton(bool on) { m_enterClicks = on; }

bool ButtonEdit::pressesButton(const QObject* receiver, const QKeyEvent& key)
{
    if (!isButtonKey(key)) return false;
    const auto* edit = qobject_cast<const QLineEdit*>(receiver);
    const auto* owner = edit ? qobject_cast<const ButtonEdit*>(edit->parentWidget()) : nullptr;
    // True only when the receiver is a ButtonEdit's own line edit, so code outside can tell the
    // key belongs to that button.
    return owner && owner->lineEdit() == edit;
}

bool ButtonEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting the ShortcutOverride stops a window shortcut on Ctrl+Enter from taking the key.
    // The button is clicked only on the KeyPress, so once per key.
    if (watched == m_edit && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        isButtonKey(*static_cast<QKeyEvent*>(event))) {
        // the key is the edit's, not a shortcut of the window
        event->accept();
        if (event->type() == QEvent::KeyPress) m_button->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString ButtonEdit::text() const { return m_edit->text(); }
void ButtonEdit::setText(const QString& text) { m_edit->setText(text); }
void ButtonEdit::setReadOnly(bool readOnly) { m_edit->setReadOnly(readOnly); }

CellEditorDelegate::CellEditorDelegate(GridColumns* columns, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(columns)
{
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    GridColumn* column = m_columns->at(index.column());
    if (!column) return QStyledItemDelegate::createEditor(parent, option, index);
    switch (column->editorKind()) {
    case EditorKind::CheckBox: return nullptr;
    case EditorKind::Number:
    case EditorKind::Money: {
        auto* e = new QLineEdit(parent);
        // Allows an optional sign, digits and at most one dot: "-12.5" and "+.5" pass, and so do
        // "", "-" and ".". "1e3" and "1,000" are refused.
        static const QRegularExpression number(QStringLiteral("^[-+]?\\d*\\.?\\d*$"));
        e->setValidator(new QRegularExpressionValidator(number, e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    case EditorKind::Date: {
        auto* e = new QDateEdit(parent);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Clicking or activating a day in the popup marks it chosen, even when it is the start
        // date.
        connect(e->calendarWidget(), &QCalendarWidget::clicked, e, [e] { markDateChosen(e); });
        connect(e->calendarWidget(), &QCalendarWidget::activated, e, [e] { markDateChosen(e); });
        return e;
    }
    case EditorKind::Button: {
        auto* e = new ButtonEdit(parent);
        e->setEnterClicksButton(column->enterClicksButton());
        // In a narrow cell the text gives way, never the button; the editor is
        // opaque, so the cell's own text does not show through a skin's
        // transparent button.
        e->lineEdit()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        e->setBackgroundRole(QPalette::Base);
        e->setAutoFillBackground(true);
        // The guard detects an editor destroyed during the handler. The persistent index follows
        // the row if it moves.
        QPointer<ButtonEdit> guard(e);
        const QPersistentModelIndex at(index);
        connect(e, &ButtonEdit::buttonClicked, this, [this, guard, at, column] {
            if (!at.isValid()) return;
            const QVariant before = at.data(Qt::EditRole);
            // The handler gets the data-set row, not the view row.
            emit column->buttonClicked(at.data(SourceRowRole).toInt());
            // A handler that wrote the cell shows its value; a cancelled pick
            // keeps what was typed.
            if (guard && at.isValid() && at.data(Qt::EditRole) != before) setEditorData(guard, at);
        });
        return e;
    }
    case EditorKind::PickList: {
        auto* e = new QComboBox(parent);
        // The list is filled once, when the editor is created.
        e->addItems(column->pickItems());
        return e;
    }
    case EditorKind::Text: break;
    }
    return new QLineEdit(parent);
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant v = index.data(Qt::EditRole);
    if (auto* e = qobject_cast<QDateEdit*>(editor)) {
        const QDate d = v.toDate();
        // An empty or invalid cell opens on today and records today as the start date; a valid
        // date clears the start date.
        e->setDate(d.isValid() ? d : QDate::currentDate());
        e->setProperty(kStartDate, d.isValid() ? QDate() : e->date());
    } else if (auto* e = qobject_cast<ButtonEdit*>(editor)) {
        e->setText(v.toString());
    } else if (auto* e = qobject_cast<QComboBox*>(editor)) {
        int i = e->findText(v.toString());
        // A value missing from the list is added so it shows and is kept. An empty value gives
        // index -1, with nothing selected.
        if (i < 0 && !v.toString().isEmpty()) {
            e->addItem(v.toString());
            i = e->count() - 1;
        }
        e->setCurrentIndex(i);
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        e->setText(v.toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* e = qobject_cast<QDateEdit*>(editor)) {
        // An untouched editor over an empty cell writes nothing, so the row is not changed.
        if (!leftEmpty(e)) model->setData(index, e->date(), Qt::EditRole);
    }
    else if (auto* e = qobject_cast<ButtonEdit*>(editor)) model->setData(index, e->text(), Qt::EditRole);
    else if (auto* e = qobject_cast<QComboBox*>(editor)) model->setData(index, e->currentText(), Qt::EditRole);
    else if (auto* e = qobject_cast<QLineEdit*>(editor)) model->setData(index, e->text(), Qt::EditRole);
    else QStyledItemDelegate::setModelData(editor, model, index);
}

bool CellEditorDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // a date typed over the one shown is chosen, even when it is that same date
    if (event->type() == QEvent::KeyPress && qobject_cast<QDateEdit*>(editor) &&
        !static_cast<QKeyEvent*>(event)->text().trimmed().isEmpty())
        markDateChosen(editor);
    // The event then goes on to the base filter, so its commit and close key handling still run.
    return QStyledItemDelegate::eventFilter(editor, event);
}

void CellEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    GridColumn* column = m_columns->at(index.column());
    // Rows without a data-set row (group rows) are not the hook's.
    const QVariant row = index.data(SourceRowRole);
    // A hook that returns false falls back to the default painting.
    if (m_paintHook && column && row.isValid() && m_paintHook(painter, option, row.toInt(), *column)) return;
    QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace ui
