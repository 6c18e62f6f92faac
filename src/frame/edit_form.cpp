/*
 * Gives edit dialogs form-wide keys. Once the form is shown, it filters key presses of every
 * control in its own window and passes them to FormKeyDown. That method turns Enter into a focus
 * move and Esc into rejecting the dialog; unhandled keys go on to the control.
 */
#include "frame/edit_form.h"

#include <QEvent>
#include <QKeyEvent>

TfrmEditForm::TfrmEditForm(QWidget* parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("编辑窗口基类"));
}

void TfrmEditForm::FormShow()
{
    TfrmBaseForm::FormShow();
    // Only the controls that exist at show time are filtered; any added later keep their keys.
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
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true stops the control from seeing the key, so Enter in a line edit moves
        // focus instead of reaching the edit.
        if (widget && widget->window() == this && FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditForm::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyDown(event->key(), event->modifiers()))
        return;
    TfrmBaseForm::keyPressEvent(event);
}

bool TfrmEditForm::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}


