#include "frame/base/edit_services.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "frame/base/messages.h"
#include "frame/core/text_convert.h"
#include "platform/ui/cell_editors.h"

namespace {

// The text editors the checks look at: line edits, memos and the editors built
// on a line edit (date, number, drop-down and button editors).
bool isTextEditor(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const ui::ButtonEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget);
}

QString editorText(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* button = qobject_cast<const ui::ButtonEdit*>(widget))
        return button->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return memo->toPlainText();
    return QString();
}

// The memo's text with the insertion at the caret, which moves after it.
// Positions count UTF-16 characters, never bytes of a code page.
template <typename Memo>
bool insertAtCaret(Memo* memo, const QString& text)
{
    const int p = memo->textCursor().position();
    const QString whole = memo->toPlainText();
    memo->setPlainText(whole.left(p) + text + whole.mid(p));
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(int(p + text.size()));
    memo->setTextCursor(cursor);
    return true;
}

}  // namespace

bool SetEditsReadOnly(QWidget* window, bool readOnly)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            // The line edit inside a spin box, combo box or button editor follows its owner.
            QWidget* owner = line->parentWidget();
            if (!qobject_cast<QAbstractSpinBox*>(owner) && !qobject_cast<QComboBox*>(owner)
                && !qobject_cast<ui::ButtonEdit*>(owner))
                line->setReadOnly(readOnly);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            spin->setReadOnly(readOnly);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // A drop-down has no read-only state of its own: it stops taking input.
            combo->setEnabled(!readOnly);
        } else if (auto* button = qobject_cast<ui::ButtonEdit*>(widget)) {
            button->setReadOnly(readOnly);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            memo->setReadOnly(readOnly);
        }
    }
    return true;
}

bool CheckEditFields(int mode, QWidget* window, const QStringList& labelNames, const QStringList& editNames)
{
    const int pairs = int(qMin(labelNames.size(), editNames.size()));
    for (int i = 0; i < pairs; ++i) {
        if (IsBlank(labelNames[i]) || IsBlank(editNames[i]))
            continue;
        auto* label = window->findChild<QLabel*>(labelNames[i]);
        auto* edit = window->findChild<QWidget*>(editNames[i]);
        if (!label || !edit || !isTextEditor(edit) || !edit->isVisibleTo(window))
            continue;
        const bool blank = IsBlank(editorText(edit));
        if (mode > 0 && blank) {
            QString caption = label->text();
            int colon = caption.indexOf(QLatin1Char(':'));
            if (colon < 0)
                colon = caption.indexOf(QChar(0xFF1A));
            if (colon >= 0)
                caption.truncate(colon);
            ShowInfo(caption + QStringLiteral("不能为空！"));
            return false;
        }
        if (mode == 0 && !blank)
            return false;
    }
    return true;
}

QWidget* GetFocusedControl(QWidget* window)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->hasFocus())
            return widget;
    }
    return nullptr;
}

void FocusFirstControl(QWidget* window, QWidget* panel, QString& name)
{
    // Tab order 0 of the panel: the first of its controls in the window's tab chain.
    QWidget* start = window->nextInFocusChain();
    for (QWidget* w = start; w && w != window; w = w->nextInFocusChain()) {
        if (w->parentWidget() == panel && w->isEnabled() && w->isVisibleTo(window)
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            name = w->objectName();
            return;
        }
        if (w->nextInFocusChain() == start)
            break;
    }
}

bool InsertMemoText(QPlainTextEdit* memo, const QString& text) { return insertAtCaret(memo, text); }
bool InsertMemoText(QTextEdit* memo, const QString& text) { return insertAtCaret(memo, text); }
