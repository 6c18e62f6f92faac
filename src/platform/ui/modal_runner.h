#pragma once

#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace ui {

// Runs a dialog modally and returns its result (QDialog::Accepted, Rejected or
// the code passed to done()). Normally this is QDialog::exec(). While a
// ModalDriver is installed the dialog is shown without an event loop, handed to
// the driver's handler, and its result is returned once the handler is done.
int runModal(QDialog* dialog);

// What the modal runner showed while a driver was installed.
struct ShownDialog {
    QString className;   // the dialog's class, e.g. "QMessageBox" or "TfrmLogin"
    QString objectName;
    QString title;       // the window title when it was shown
    int result = 0;
};

// Test driver of the modal runner. While it lives, every dialog passed to
// runModal is shown (show events run), then given to the handler, which may
// fill edits, press buttons, accept or reject it. A dialog still open when the
// handler returns (or when there is no handler) is rejected, as if the user
// closed it. Drivers nest: the newest one answers, the previous one is back
// when it is destroyed.
class ModalDriver {
public:
    using Handler = std::function<void(QDialog&)>;

    explicit ModalDriver(Handler handler = {});
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const std::vector<ShownDialog>& shown() const { return m_shown; }

private:
    friend int runModal(QDialog* dialog);
    Handler m_handler;
    std::vector<ShownDialog> m_shown;
    ModalDriver* m_previous;
};

// Clicks the first visible, enabled button under root whose text equals text
// when both are taken without their shortcut marks ("确 定(&Y)" and "确 定"
// match, so do "&Save" and "Save") and surrounding blanks. False when there is none.
bool clickButton(QWidget* root, const QString& text);

}  // namespace ui
