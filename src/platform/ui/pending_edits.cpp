#include "platform/ui/pending_edits.h"

#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace ui {

namespace {

const QString kCaption = QStringLiteral("提示");

// The open cell editor of a view, null when none. (The views here hold no
// persistent editors or index widgets, so a widget on the current cell is the
// editor the user types into.)
QWidget* openEditor(QAbstractItemView* view)
{
    const QModelIndex at = view->currentIndex();
    return at.isValid() ? view->indexWidget(at) : nullptr;
}

// Hands the open editor's value to the model and closes the editor; false
// (with the model's message) when the model refused it: the editor stays.
bool commitEditor(QAbstractItemView* view, QWidget* editor, QString* error)
{
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex());
    if (!delegate) return true;
    QString refused;
    bool failed = false;
    auto note = [&](const QString& message) {
        failed = true;
        refused = message;
    };
    QMetaObject::Connection link;
    if (auto* grid = qobject_cast<DataGrid*>(view)) link = QObject::connect(grid, &DataGrid::editFailed, view, note);
    else if (auto* tree = qobject_cast<DataTreeList*>(view))
        link = QObject::connect(tree, &DataTreeList::editFailed, view, note);
    emit delegate->commitData(editor);
    QObject::disconnect(link);
    if (failed) {
        *error = refused;
        return false;
    }
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// Enter in a cell editor queues the delegate's own commit and close of it,
// which would come after the editor was ended here (or close a refused one).
void dropQueuedCommit(QAbstractItemView* view)
{
    if (QAbstractItemDelegate* delegate = view->itemDelegate())
        QCoreApplication::removePostedEvents(delegate, QEvent::MetaCall);
}

void refuse(QWidget* editor, const QString& message)
{
    if (!message.isEmpty()) showMessage(message, kCaption, msg::Ok);
    if (editor) editor->setFocus(Qt::OtherFocusReason);
}

// The view that shows w as (part of) its cell editor or its own controls (a
// corner button, a calendar popup of a date editor), null when none.
QAbstractItemView* viewOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view;
    return nullptr;
}

// The window a widget acts for: a drop-down menu acts for the window that owns it.
QWidget* ownerWindow(QWidget* w)
{
    QWidget* window = w ? w->window() : nullptr;
    while (window && (window->windowType() == Qt::Popup || qobject_cast<QMenu*>(window)) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

QWidget* ownerWindow(QAction* action)
{
    if (auto* w = qobject_cast<QWidget*>(action->parent())) return ownerWindow(w);
    for (QObject* o : action->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) return ownerWindow(w);
    return nullptr;
}

bool isCommand(const QAction* action)
{
    return action && action->isEnabled() && !action->isSeparator() && !action->menu();
}

// Whether a key typed into w, part of an open cell editor, is the shortcut of
// a command of the window (增加 Ctrl+Ins, 删除 Ctrl+Del): the command acts on the
// grid then, not the editor on its text (which takes Ctrl+Ins as Copy).
bool isWindowCommandKey(QWidget* w, const QKeyEvent& key)
{
    QAbstractItemView* view = viewOf(w);
    QWidget* editor = view ? openEditor(view) : nullptr;
    if (!editor || (editor != w && !editor->isAncestorOf(w)))
        return false;
    QWidget* window = ownerWindow(w);
    if (!window)
        return false;
    const QKeySequence typed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    QList<QAction*> actions = window->actions();
    actions << window->findChildren<QAction*>();
    for (const QAction* action : std::as_const(actions))
        if (isCommand(action) && action->shortcutContext() != Qt::WidgetShortcut &&
            action->shortcuts().contains(typed))
            return true;
    return false;
}

// Commits a window's pending edits before a command of it acts; false stops the command.
class PendingEditsGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !button->isEnabled() ||
                    viewOf(button))
                    return false;
                return !commitPendingEdits(ownerWindow(button));
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (!isCommand(menu->actionAt(mouse->position().toPoint())) || viewOf(menu)) return false;
                return !commitPendingEdits(ownerWindow(menu));
            }
            return false;
        case QEvent::KeyPress:
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) ||
                    !isCommand(menu->activeAction()) || viewOf(menu))
                    return false;
                return !commitPendingEdits(ownerWindow(menu));
            }
            return false;
        case QEvent::ShortcutOverride: {
            // Left unclaimed, the key goes to the window's shortcut, which
            // commits the open cell before its command acts.
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || !isWindowCommandKey(w, *static_cast<QKeyEvent*>(event))) return false;
            event->ignore();
            return true;
        }
        case QEvent::Shortcut:
            if (auto* action = qobject_cast<QAction*>(watched)) {
                if (!isCommand(action)) return false;
                return !commitPendingEdits(ownerWindow(action));
            }
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                if (!button->isEnabled() || viewOf(button)) return false;
                return !commitPendingEdits(ownerWindow(button));
            }
            return false;
        case QEvent::FocusOut: {
            // A click on a button moves the focus before the button hears of the
            // press; the cell editor then stays open until the press commits it
            // (and a refused value keeps it open and stops the button).
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) return false;
            auto* target = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (!target || viewOf(target)) return false;
            QAbstractItemView* view = viewOf(w);
            QWidget* editor = view ? openEditor(view) : nullptr;
            return editor && (editor == w || editor->isAncestorOf(w)) && ownerWindow(target) == ownerWindow(w);
        }
        default:
            return false;
        }
    }
};

}  // namespace

bool commitPendingEdits(QWidget* window)
{
    if (!window) return true;
    QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
    if (auto* self = qobject_cast<QAbstractItemView*>(window)) views.prepend(self);
    for (const QPointer<QAbstractItemView> view : views) {
        if (!view) continue;
        if (!commitCellEditor(view)) return false;
    }
    for (QWidget* edit : window->findChildren<QWidget*>()) {
        QString error;
        if (!commitTypedText(edit, &error)) {
            refuse(edit, error);
            return false;
        }
    }
    return true;
}

bool commitCellEditor(QAbstractItemView* view)
{
    if (!view) return true;
    QWidget* editor = openEditor(view);
    QString error;
    const bool taken = !editor || commitEditor(view, editor, &error);
    dropQueuedCommit(view);
    if (!taken) refuse(editor, error);
    return taken;
}

void discardCellEditor(QAbstractItemView* view)
{
    if (!view) return;
    if (QWidget* editor = openEditor(view))
        if (QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex()))
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    dropQueuedCommit(view);
}

void installPendingEditsGuard()
{
    static QPointer<QObject> guard;
    if (guard || !qApp) return;
    guard = new PendingEditsGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace ui
