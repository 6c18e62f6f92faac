/*
 * Shows message boxes described by a numeric style, the sum of a button set and an icon, and
 * returns the code of the pressed button. When a MessageDriver with a handler is active, the
 * handler answers instead of a real box and its answer is checked against the offered buttons.
 * Drivers stack through activeDriver and m_previous, and each message is recorded on the innermost
 * one. runGuarded turns an escaping std::exception into the standard error box.
 */
#include "platform/ui/message_service.h"

#include "platform/ui/modal_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

// The innermost live driver, or null when no driver exists.
MessageDriver* activeDriver = nullptr;

QString buttonText(int code, ButtonWords words)
{
    // Only 确定 is written otherwise in traditional characters.
    switch (code) {
    case msg::IdOk: return words == ButtonWords::Traditional ? QStringLiteral("確定") : QStringLiteral("确定");
    case msg::IdCancel: return QStringLiteral("取消");
    case msg::IdYes: return QStringLiteral("是");
    case msg::IdNo: return QStringLiteral("否");
    }
    return {};
}

// Cancel and any unknown code get RejectRole.
QMessageBox::ButtonRole buttonRole(int code)
{
    switch (code) {
    case msg::IdOk: return QMessageBox::AcceptRole;
    case msg::IdYes: return QMessageBox::YesRole;
    case msg::IdNo: return QMessageBox::NoRole;
    }
    return QMessageBox::RejectRole;
}

QMessageBox::Icon boxIcon(int icon)
{
    switch (icon) {
    case msg::IconError: return QMessageBox::Critical;
    case msg::IconQuestion: return QMessageBox::Question;
    case msg::IconWarning: return QMessageBox::Warning;
    }
    return QMessageBox::Information;
}

// The code Esc or the close button gives: Cancel when offered, OK on an OK-only
// box, No on a Yes/No box.
int escapeCode(int buttons)
{
    // Example: YesNo gives {IdYes, IdNo}, which has no Cancel and more than one button, so the
    // result is IdNo; Ok gives {IdOk}, so the result is IdOk.
    const std::vector<int> codes = buttonCodes(buttons);
    if (std::find(codes.begin(), codes.end(), msg::IdCancel) != codes.end())
        return msg::IdCancel;
    if (codes.size() == 1)
        return codes.front();
    return msg::IdNo;
}

// Texts use "\r" for line breaks; the box wants "\n".
QString displayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the "\r\n" pass, so a pair becomes one break, not two.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int showBox(const ShownMessage& message, ButtonWords words)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(displayText(message.caption));
    // Plain text, so markup-like characters in messages are shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message.text));
    box.setIcon(boxIcon(message.icon));

    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int code : buttonCodes(message.buttons)) {
        QPushButton* button = box.addButton(buttonText(code, words), buttonRole(code));
        buttons.emplace_back(button, code);
        // The first button, OK or Yes, is the default.
        if (buttons.size() == 1)
            box.setDefaultButton(button);
        // Exactly one offered button matches escapeCode, so one escape button is set.
        if (code == escapeCode(message.buttons))
            box.setEscapeButton(button);
    }
    runModal(&box);

    QAbstractButton* clicked = box.clickedButton();
    // Maps the clicked button back to its code.
    for (const auto& [button, code] : buttons) {
        if (button == clicked)
            return code;
    }
    // Closed without a button (rejected directly).
    return escapeCode(message.buttons);
}

}  // namespace

int messageButtons(int style)
{
    // Example: style 52 (YesNo 4 + IconWarning 48) gives 52 & 0x0F = 4, so YesNo. An unlisted set
    // such as 2 falls to Ok.
    switch (style & msg::ButtonMask) {
    case msg::OkCancel: return msg::OkCancel;
    case msg::YesNoCancel: return msg::YesNoCancel;
    case msg::YesNo: return msg::YesNo;
    }
    return msg::Ok;
}

int messageIcon(int style)
{
    switch (style & msg::IconMask) {
    case msg::IconError: return msg::IconError;
    case msg::IconQuestion: return msg::IconQuestion;
    case msg::IconWarning: return msg::IconWarning;
    }
    return msg::IconInformation;
}

std::vector<int> buttonCodes(int buttons)
{
    switch (messageButtons(buttons)) {
    case msg::OkCancel: return {msg::IdOk, msg::IdCancel};
    case msg::YesNoCancel: return {msg::IdYes, msg::IdNo, msg::IdCancel};
    case msg::YesNo: return {msg::IdYes, msg::IdNo};
    }
    return {msg::IdOk};
}

int showMessage(const QString& text, const QString& caption, int style, ButtonWords words)
{
    ShownMessage message;
    message.text = text;
    message.caption = caption;
    message.buttons = messageButtons(style);
    message.icon = messageIcon(style);

    MessageDriver* driver = activeDriver;
    // Copied, so a handler that calls setHandler while it runs does not destroy the function being
    // executed.
    const MessageDriver::Handler handler = driver ? driver->m_handler : MessageDriver::Handler();
    if (handler) {
        message.result = handler(message);
        const std::vector<int> codes = buttonCodes(message.buttons);
        // An answer outside the offered buttons throws instead of returning a code the caller
        // could never get from a real box.
        if (std::find(codes.begin(), codes.end(), message.result) == codes.end())
            throw std::logic_error("message handler answered with a button the box does not show");
    } else {
        message.result = showBox(message, words);
    }
    // Recorded in both paths, with the result already filled in.
    if (driver)
        driver->m_shown.push_back(message);
    return message.result;
}

void showErrorBox(const QString& text)
{
    // Ok + IconError equals 16: an OK-only box with the error icon.
    showMessage(text, QGuiApplication::applicationDisplayName(), msg::Ok + msg::IconError);
}

void showErrorBox(const std::exception& error) { showErrorBox(QString::fromUtf8(error.what())); }

bool runGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        showErrorBox(error);
    }
    return false;
}

// Pushes this driver on the stack; the destructor pops it, so drivers must be destroyed in reverse
// order of creation.
MessageDriver::MessageDriver(Handler handler) : m_handler(std::move(handler)), m_previous(activeDriver)
{
    activeDriver = this;
}

MessageDriver::~MessageDriver() { activeDriver = m_previous; }

MessageDriver::Handler MessageDriver::answer(int code)
{
    return [code](const ShownMessage& message) {
        const std::vector<int> codes = buttonCodes(message.buttons);
        // Falls back to the first button; for example, answer(IdCancel) on a Yes/No box presses
        // IdYes.
        return std::find(codes.begin(), codes.end(), code) != codes.end() ? code : codes.front();
    };
}

}  // namespace ui
