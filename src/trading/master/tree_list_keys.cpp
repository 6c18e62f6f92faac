/*
 * Filters key presses on an item view. Enter or Return, Escape, Insert and Delete each map to one
 * of four callbacks, which is run through ui::runGuarded, and the key is consumed so the view
 * never handles it; every other event passes on.
 */
#include "trading/master/tree_list_keys.h"

#include "platform/ui/message_service.h"

#include <QAbstractItemView>
#include <QKeyEvent>

// The filter is a child of the view, so it is deleted together with the view it watches.
TreeListKeys::TreeListKeys(QAbstractItemView* view, Actions actions) : QObject(view), m_actions(std::move(actions))
{
    view->installEventFilter(this);
}

bool TreeListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const std::function<void()>* action = nullptr;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: action = &m_actions.enter; break;
    case Qt::Key_Escape: action = &m_actions.escape; break;
    case Qt::Key_Insert: action = &m_actions.insert; break;
    case Qt::Key_Delete: action = &m_actions.remove; break;
    default: return QObject::eventFilter(watched, event);
    }
    // An empty callback is skipped, but the key is still swallowed.
    if (*action)
        ui::runGuarded(*action);
    return true;
}
