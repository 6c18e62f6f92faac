/*
 * Base dialog for edit windows. It gives child controls a shared key handling and offers four
 * hidden record-navigation buttons. When the form is shown, an event filter is installed on each
 * child in the same window, so key presses reach the overridable FormKeyDown before the child sees
 * them. The navigation slots move NavDataSet and ask before dropping an unsaved new record.
 */
#include "frame/base/edit_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/message_service.h"

namespace {

// Buttons are 19 by 19 pixels, placed side by side at fixed x positions (0, 19, 38, 57) and hidden
// until a subclass shows them.
QToolButton* navButton(QWidget* parent, const char* name, Qt::ArrowType arrow, int x)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setArrowType(arrow);
    button->setGeometry(x, 0, 19, 19);
    button->hide();
    return button;
}

}  // namespace

TfrmEditForm::TfrmEditForm(QWidget* parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("编辑窗口基类"));
    sbbFirst = navButton(this, "sbbFirst", Qt::UpArrow, 0);
    sbbPrior = navButton(this, "sbbPrior", Qt::LeftArrow, 19);
    sbbNext = navButton(this, "sbbNext", Qt::RightArrow, 38);
    sbbLast = navButton(this, "sbbLast", Qt::DownArrow, 57);
    sbbFirst->setAccessibleName(QStringLiteral("第一条"));
    sbbPrior->setAccessibleName(QStringLiteral("上一条"));
    sbbNext->setAccessibleName(QStringLiteral("下一条"));
    sbbLast->setAccessibleName(QStringLiteral("最后一条"));
    connect(sbbFirst, &QToolButton::clicked, this, &TfrmEditForm::sbbFirstClick);
    connect(sbbPrior, &QToolButton::clicked, this, &TfrmEditForm::sbbPriorClick);
    connect(sbbNext, &QToolButton::clicked, this, &TfrmEditForm::sbbNextClick);
    connect(sbbLast, &QToolButton::clicked, this, &TfrmEditForm::sbbLastClick);
}

// Filters are installed at show time, so only children that exist at that moment get them.
void TfrmEditForm::FormShow()
{
    TfrmBaseForm::FormShow();
    previewKeysOf(this);
}

void TfrmEditForm::previewKeysOf(QWidget* widget)
{
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        // Popups (drop-down lists, calendars) are windows of their own and keep their keys.
        if (child->window() == this)
            child->installEventFilter(this);
    }
}

bool TfrmEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key, so the child never sees Enter or Escape when FormKeyDown
    // handles them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Ctrl+Enter in a button edit is the edit's own: it presses its button
        if (widget && widget->window() == this && !ui::ButtonEdit::pressesButton(watched, *key) &&
            FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Handles keys that reach the form itself rather than a filtered child.
void TfrmEditForm::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyDown(event->key(), event->modifiers()))
        return;
    TfrmBaseForm::keyPressEvent(event);
}

// Subclasses override this and call it first. The order matters: a focused button press comes
// before Enter, so Enter on a button presses it instead of moving focus. Enter moves to the next
// field instead of closing the dialog, and Escape cancels.
bool TfrmEditForm::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (PressFocusedButton(this, key))
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FocusNextField();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void TfrmEditForm::sbbFirstClick() { navigate(Move::First); }
void TfrmEditForm::sbbPriorClick() { navigate(Move::Prior); }
void TfrmEditForm::sbbNextClick() { navigate(Move::Next); }
void TfrmEditForm::sbbLastClick() { navigate(Move::Last); }

void TfrmEditForm::navigate(Move move)
{
    if (!NavDataSet || !NavDataSet->isOpen())
        return;
    // Only a new, unsaved record asks for confirmation and is cancelled before the move; a record
    // in edit state moves without asking.
    if (NavDataSet->state() == db::DataSetState::Insert) {
        if (ShowMsg(QStringLiteral("你没有保存数据，确定要继续吗？"), QStringLiteral("提示"), ui::msg::OkCancel)
            != ui::msg::IdOk)
            return;
        NavDataSet->cancel();
    }
    switch (move) {
    case Move::First: NavDataSet->first(); break;
    case Move::Prior: NavDataSet->prior(); break;
    case Move::Next: NavDataSet->next(); break;
    case Move::Last: NavDataSet->last(); break;
    }
}
