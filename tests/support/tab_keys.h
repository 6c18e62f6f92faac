#pragma once

// The pages of a tab widget a user reaches by keys, shared by the tests of
// windows with hidden pages.

#include <QApplication>
#include <QList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

namespace testsupport {

// From the focused field: Ctrl+Tab and Ctrl+Shift+Tab twice round the pages,
// then Tab on to the tab bar and its arrow keys, Home and End there. The pages
// shown on the way, ascending.
inline QList<int> pagesReachedByKeys(QTabWidget* tabs)
{
    QList<int> reached{tabs->currentIndex()};
    auto focus = [tabs] { return QApplication::focusWidget() ? QApplication::focusWidget() : tabs; };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), key, modifiers);
        if (!reached.contains(tabs->currentIndex()))
            reached << tabs->currentIndex();
    };
    for (int i = 0; i < 2 * tabs->count(); ++i)
        press(Qt::Key_Tab, Qt::ControlModifier);
    for (int i = 0; i < 2 * tabs->count(); ++i)
        press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    for (int i = 0; i < 80 && focus() != tabs->tabBar(); ++i)
        QTest::keyClick(focus(), Qt::Key_Tab);
    if (focus() == tabs->tabBar())
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_End})
            for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Left}) {
                press(key);
                for (int i = 0; i < tabs->count(); ++i)
                    press(arrow);
            }
    std::sort(reached.begin(), reached.end());
    return reached;
}

}  // namespace testsupport
