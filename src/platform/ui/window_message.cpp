/*
 * Wraps a message and two parameters in a custom Qt event, delivers it synchronously and returns
 * the answer the receiver stored.
 */
#include "platform/ui/window_message.h"

#include <QCoreApplication>

namespace ui {

WindowMessageEvent::WindowMessageEvent(int message, qintptr wParam, qintptr lParam)
    : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type WindowMessageEvent::eventType()
{
    // Registered on the first call only, so every such event shares one type.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

qintptr sendWindowMessage(QObject* receiver, int message, qintptr wParam, qintptr lParam)
{
    if (!receiver)
        return 0;
    WindowMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}

}  // namespace ui
