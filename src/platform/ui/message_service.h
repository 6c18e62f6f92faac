#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

// Message box styles: one button set plus one icon, added together.
namespace msg {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int ButtonMask = 0x0F;

inline constexpr int IconError = 16;
inline constexpr int IconQuestion = 32;
inline constexpr int IconWarning = 48;
inline constexpr int IconInformation = 64;
inline constexpr int IconMask = 0xF0;

// The codes of the pressed button.
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
}  // namespace msg

// A message as the service shows it: the button set and icon are decoded from
// the style (an unknown button set shows OK only, an unknown icon the
// information icon).
struct ShownMessage {
    QString text;
    QString caption;
    int buttons = msg::Ok;
    int icon = msg::IconInformation;
    int result = 0;
};

// The button set of a style (msg::Ok when unknown) and its icon
// (msg::IconInformation unless the style names another one).
int messageButtons(int style);
int messageIcon(int style);
// The codes of the buttons a button set shows, in their order on the box.
std::vector<int> buttonCodes(int buttons);

// The characters of a box's button texts: 确定 or 確定.
enum class ButtonWords { Simplified, Traditional };

// Shows a message box with the given text, caption and style and returns the
// code of the pressed button (msg::IdOk, IdCancel, IdYes, IdNo). The box is a
// QMessageBox with Chinese button texts, run through the modal runner. Closing
// it by Esc or its close button gives Cancel, OK on a box with OK only, No on
// a Yes/No box.
int showMessage(const QString& text, const QString& caption, int style,
                ButtonWords words = ButtonWords::Simplified);

// The standard error box: an error that escaped an action, shown with its text
// under the application's name, with OK and the error icon.
void showErrorBox(const QString& text);
// The same for an exception (its what() is taken as UTF-8).
void showErrorBox(const std::exception& error);
// Runs action; an exception that escapes it is shown in the standard error box
// and the program goes on. False when that happened.
bool runGuarded(const std::function<void()>& action);
// A slot that runs a member handler of object through runGuarded.
template <typename Object>
auto guardedSlot(Object* object, void (Object::*handler)())
{
    return [object, handler] { runGuarded([object, handler] { (object->*handler)(); }); };
}

// Test driver of the message service. While it lives, every message is
// recorded; with a handler the handler answers it instead of a box (it gets
// the message and returns the code of the button to press; a code the box does
// not offer is an error). Without a handler the real box is shown through the
// modal runner. Drivers nest like ui::ModalDriver.
class MessageDriver {
public:
    using Handler = std::function<int(const ShownMessage&)>;

    explicit MessageDriver(Handler handler = {});
    ~MessageDriver();
    MessageDriver(const MessageDriver&) = delete;
    MessageDriver& operator=(const MessageDriver&) = delete;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const std::vector<ShownMessage>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

    // A handler that answers every message with the given button code when the
    // box offers it, else with the box's first button.
    static Handler answer(int code);

private:
    friend int showMessage(const QString&, const QString&, int, ButtonWords);
    Handler m_handler;
    std::vector<ShownMessage> m_shown;
    MessageDriver* m_previous;
};

}  // namespace ui
