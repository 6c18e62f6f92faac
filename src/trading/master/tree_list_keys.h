#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

// The keys of the master-data tree lists: Enter picks or edits, Esc leaves,
// Insert adds, Delete deletes. Each action runs guarded (an error is shown).
class TreeListKeys : public QObject {
public:
    struct Actions {
        std::function<void()> enter, escape, insert, remove;
    };
    TreeListKeys(QAbstractItemView* view, Actions actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions m_actions;
};
