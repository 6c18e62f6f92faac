#pragma once

// Scripted steps for the windows a test flow shows: each window class has a
// queue of steps, and the next shown window of the class runs the next one
// (a window without a step is closed by the modal driver).
#include "platform/ui/cell_editors.h"

#include <QDialog>
#include <QLineEdit>
#include <QHash>
#include <QString>
#include <deque>
#include <gtest/gtest.h>
#include <functional>

namespace testsupport {

class WindowSteps {
public:
    using Step = std::function<void(QDialog&)>;

    void on(const QString& className, Step step) { m_steps[className].push_back(std::move(step)); }
    void play(QDialog& dialog)
    {
        auto& queue = m_steps[QString::fromLatin1(dialog.metaObject()->className())];
        if (queue.empty())
            return;
        Step step = std::move(queue.front());
        queue.pop_front();
        step(dialog);
    }

    // Steps whose window was never shown.
    int pending() const
    {
        int n = 0;
        for (const auto& queue : m_steps)
            n += int(queue.size());
        return n;
    }

private:
    QHash<QString, std::deque<Step>> m_steps;
};

// Types into a line edit of the dialog (or the edit of a button edit) as the
// user would, and leaves it: the bound field follows.
inline void typeInto(QWidget& dialog, const char* name, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        if (auto* button = dialog.findChild<ui::ButtonEdit*>(QLatin1String(name)))
            edit = button->lineEdit();
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
}

}  // namespace testsupport
