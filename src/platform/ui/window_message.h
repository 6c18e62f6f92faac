#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

namespace ui {

// A message sent to a window and answered synchronously, the way a Windows
// window message is: the receiver handles the event (in event() or
// customEvent()), reads message(), wParam() and lParam(), and stores its
// answer with setResult().
class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(int message, qintptr wParam, qintptr lParam);

    static QEvent::Type eventType();

    int message() const { return m_message; }
    qintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }
    qintptr result() const { return m_result; }
    void setResult(qintptr result) { m_result = result; }

private:
    int m_message;
    qintptr m_wParam;
    qintptr m_lParam;
    qintptr m_result = 0;
};

// Sends the message to receiver at once and returns the answer it stored
// (0 when it stored none or receiver is null).
qintptr sendWindowMessage(QObject* receiver, int message, qintptr wParam, qintptr lParam);

}  // namespace ui
