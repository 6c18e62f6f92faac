/*
 * Every dialog goes through runModal. Without a ModalDriver it is plain exec(). With one, the
 * dialog is shown without blocking, the handler may act on it (for example through clickButton),
 * and a dialog still open afterwards is rejected. The class name, object name, title and result
 * are then recorded on the driver. Drivers stack through activeDriver and m_previous, like
 * MessageDriver.
 */
#include "platform/ui/modal_runner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>

namespace ui {

namespace {

ModalDriver* activeDriver = nullptr;

QString plainButtonText(const QString& text)
{
    // "确 定(&Y)" -> "确 定", "&Save" -> "Save", "&&" -> "&".
    static const QRegularExpression shortcutSuffix(QStringLiteral("\\(&[^&]\\)\\s*$"));
    static const QRegularExpression shortcutMark(QStringLiteral("&(.)"));
    QString plain = text;
    plain.remove(shortcutSuffix);
    plain.replace(shortcutMark, QStringLiteral("\\1"));
    return plain.trimmed();
}

}  // namespace

ModalDriver::ModalDriver(Handler handler) : m_handler(std::move(handler)), m_previous(activeDriver)
{
    activeDriver = this;
}

ModalDriver::~ModalDriver() { activeDriver = m_previous; }

int runModal(QDialog* dialog)
{
    if (!activeDriver)
        return dialog->exec();

    ModalDriver* driver = activeDriver;
    ShownDialog record;
    record.className = QString::fromLatin1(dialog->metaObject()->className());
    record.objectName = dialog->objectName();

    // As exec() does: modal, result reset, and no deletion on close until the
    // result has been read.
    const bool deleteOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool wasShowModal = dialog->testAttribute(Qt::WA_ShowModal);
    dialog->setAttribute(Qt::WA_ShowModal, true);
    dialog->setResult(0);

    // Tracks deletion, since the handler may destroy the dialog.
    QPointer<QDialog> guard(dialog);
    dialog->show();
    record.title = dialog->windowTitle();
    if (guard && dialog->isVisible()) {
        // A copy: the handler may install another handler while it runs.
        const ModalDriver::Handler handler = driver->m_handler;
        if (handler)
            handler(*dialog);
    }
    // A dialog the handler left open is rejected, so runModal always returns.
    if (guard && dialog->isVisible())
        dialog->reject();

    // A dialog deleted during the handler counts as Rejected.
    int result = QDialog::Rejected;
    if (guard) {
        result = dialog->result();
        dialog->setAttribute(Qt::WA_ShowModal, wasShowModal);
        // Deleted here, only when the caller had asked for deletion on close, and only after its
        // result was read.
        if (deleteOnClose)
            delete dialog;
    }
    record.result = result;
    // Recorded on the driver that was active when the call began.
    driver->m_shown.push_back(record);
    return result;
}

bool clickButton(QWidget* root, const QString& text)
{
    const QString wanted = plainButtonText(text);
    const auto buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        // Hidden and disabled buttons are skipped, and the first match in findChildren order is
        // clicked.
        if (button->isVisible() && button->isEnabled() && plainButtonText(button->text()) == wanted) {
            button->click();
            return true;
        }
    }
    return false;
}

}  // namespace ui
