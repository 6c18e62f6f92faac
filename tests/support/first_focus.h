#pragma once

// Where typing starts when a window opens: the audit of a shown window's first
// focus shared by the tests of every folder's windows.

#include <QPushButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace testsupport {

// A control that takes no typing: Enter on a push or tool button presses it,
// a tab bar only turns pages. Check and radio boxes are choices.
inline bool isButtonLike(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

inline QString describe(const QWidget* w)
{
    return w ? QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName())
             : QStringLiteral("nothing");
}

// Activates a shown window as the desktop does and returns what holds the
// focus then.
inline QWidget* firstFocus(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    return QApplication::focusWidget();
}

// What is wrong with the first focus of a shown window, empty when nothing: it
// must be in a field (an edit, combo box, date, grid or tree list); a window
// without a field that can take the focus may hold it on a button or nowhere.
inline QString firstFocusFault(QWidget& window)
{
    QWidget* focus = firstFocus(window);
    if (focus && focus->window() == &window && !isButtonLike(focus))
        return {};
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() == &window && w->isVisibleTo(&window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !isButtonLike(w) && !w->focusProxy())
            return QStringLiteral("%1: focus on %2 while %3 takes typing")
                .arg(QLatin1String(window.metaObject()->className()), describe(focus), describe(w));
    }
    return {};
}

// Tabs from where the focus is, as a user does, until target holds the focus
// (at most limit keys), typing text into each memo on the way. The names of
// the fields passed, in order; a memo is marked "(memo)".
inline QStringList tabToTypingInMemos(QWidget* target, const char* text, int limit = 60)
{
    QStringList walk;
    for (int i = 0; i < limit && QApplication::focusWidget() && QApplication::focusWidget() != target; ++i) {
        QWidget* focus = QApplication::focusWidget();
        walk << focus->objectName();
        if (qobject_cast<QPlainTextEdit*>(focus)) {
            walk.last() += QStringLiteral("(memo)");
            QTest::keyClicks(focus, text);
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return walk;
}

}  // namespace testsupport
