#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>

class QCloseEvent;
class QKeyEvent;
class QHBoxLayout;
class QPushButton;
class QShowEvent;

// Base of every window except the main window, the splash window, the About
// box, the message balloon and the print holder. It restores and stores the
// window's position per caption, skins the window, converts its captions in
// the traditional-character interface and writes the operation log on close.
//
// The handlers are named after the control and event they serve (FormShow,
// bbExitClick). A derived window that declares a handler of the same name
// calls the base one first.
class TfrmBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaseForm(QWidget* parent = nullptr);
    ~TfrmBaseForm() override;

    // The caption at the moment the window was shown; print templates use it
    // as their file base name.
    QString FormCaption;
    // Write an operation-log row when the window closes.
    bool LogOnClose = true;
    // Whether the window's grid bands are shown (1) or hidden (0); stored with the position.
    int GridVBand = 1;

    // Closing goes through here whatever closes the window (accept, reject,
    // the close button): pending cell and field edits are committed (a refused
    // value keeps the window open), then the close request runs once before
    // the window hides.
    void done(int result) override;

    // Hooks that the look-and-feel layer fills: attach the skin and the common
    // grid look to a window's controls, and convert its captions to traditional
    // characters when that interface is on. Empty hooks do nothing.
    static std::function<void(QWidget*)>& skinFormHook();
    static std::function<void(QWidget*)>& convertFormTextHook();

protected:
    virtual void FormShow();
    // The close is always allowed.
    virtual void FormCloseQuery();
    virtual void FormClose();

    void showEvent(QShowEvent* event) override;
    // The Enter walk between fields: the focus moves to the next control of
    // the tab chain, passing the small buttons beside a field ("...", 今天),
    // which Tab reaches but the walk would press on the next Enter.
    void FocusNextField();
    // Enter on a focused push or tool button presses it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_closing = false;
};

// The position store of the base window: table SaveForm of the login
// database, one row per window caption, holding the geometry of the normal
// state, the frame state ("wWsNormal", "wsMinimized", "wsMaximized") and
// GridVBand. Database failures are ignored: a window without a stored
// position opens at its design position. Kept with the window it serves, so
// the two do not include each other.
void SaveFormPos(TfrmBaseForm* form);
void LoadFormPos(TfrmBaseForm* form);

// Presses the window's focused push or tool button when key is Enter; true
// when it did. Between fields Enter moves on; on a button it presses it.
bool PressFocusedButton(QWidget* window, int key);

// Where typing starts when a window opens: when what would take the focus
// first is a push or tool button, a tab bar or nothing, the first field of the
// tab chain (an edit, combo box, date, grid, tree list, check or radio box)
// takes it. A window without a field keeps the focus on its button. The base
// window does this after its show handlers, so a first focus they chose stays.
void FocusFirstField(QWidget* window);

// A push button of these windows: named, and never the dialog's default
// button (Enter in a field does not press it; Enter on the button itself does).
QPushButton* dialogButton(QWidget* parent, const QString& caption, const char* name);
// The row of a window's buttons, on the right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
