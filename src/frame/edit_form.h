#pragma once

#include "frame/base_form.h"

// Base of every edit dialog: Enter moves to the next control, Esc closes.
class TfrmEditForm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditForm(QWidget* parent = nullptr);

    // The window sees keys before its controls. Returns true when the key was
    // handled. Derived windows that act on Enter or Esc call this first.
    virtual bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void previewKeysOf(QWidget* widget);
};
