#pragma once

#include "frame/base/base_form.h"

class QPushButton;
class QToolButton;
namespace db { class DataSet; }

// Base of every edit dialog: Enter moves to the next control (on a button it
// presses the button), Esc closes, and
// the hidden navigation buttons move through NavDataSet, asking before they
// leave an unsaved new row.
class TfrmEditForm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditForm(QWidget* parent = nullptr);

    QToolButton* sbbFirst = nullptr;
    QToolButton* sbbPrior = nullptr;
    QToolButton* sbbNext = nullptr;
    QToolButton* sbbLast = nullptr;
    // The dataset the navigation buttons move through; set by the derived window.
    db::DataSet* NavDataSet = nullptr;

    // The window sees keys before its controls. Returns true when the key was
    // handled. Derived windows that act on Enter or Esc call this first.
    virtual bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

public slots:
    void sbbFirstClick();
    void sbbPriorClick();
    void sbbNextClick();
    void sbbLastClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Move { First, Prior, Next, Last };
    void navigate(Move move);
    void previewKeysOf(QWidget* widget);
};
