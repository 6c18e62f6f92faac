#include "frame/base/base_form.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pending_edits.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>

TfrmBaseForm::TfrmBaseForm(QWidget* parent) : QDialog(parent)
{
    // FormCreate
    setWindowTitle(QStringLiteral("窗口基类"));
    setFont(ui::designFont(QStringLiteral("宋体"), 12));
    LogOnClose = true;
    // Buttons, menus and shortcuts hand what is being typed to the data sets first.
    ui::installPendingEditsGuard();
    if (skinFormHook())
        skinFormHook()(this);
}

TfrmBaseForm::~TfrmBaseForm() = default;

std::function<void(QWidget*)>& TfrmBaseForm::skinFormHook()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

std::function<void(QWidget*)>& TfrmBaseForm::convertFormTextHook()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

void TfrmBaseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        FocusFirstField(this);
    }
}

void TfrmBaseForm::keyPressEvent(QKeyEvent* event)
{
    // A button without the focus-and-Enter behaviour of a default button
    // passes Enter on to its window.
    if (PressFocusedButton(this, event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void TfrmBaseForm::FocusNextField()
{
    QWidget* const start = focusWidget();
    while (focusNextChild())
        if (!qobject_cast<QToolButton*>(focusWidget()) || focusWidget() == start)
            break;
}

void TfrmBaseForm::FormShow()
{
    m_closing = false;
    FormCaption = windowTitle();
    GridVBand = 1;
    LoadFormPos(this);
    ui::applyAccessibleNames(this);
    if (convertFormTextHook())
        convertFormTextHook()(this);
}

void TfrmBaseForm::done(int result)
{
    // Whatever closes the window, a value still being typed is kept first; a
    // refused value keeps the window open.
    if (!m_closing && !ui::commitPendingEdits(this))
        return;
    if (!m_closing) {
        m_closing = true;
        FormCloseQuery();
        FormClose();
    }
    QDialog::done(result);
}

void TfrmBaseForm::FormCloseQuery()
{
    SaveFormPos(this);
    // The operation log is written only for an account set chosen from the
    // list in this run; the service itself checks the option "OperateLog".
    if (LogOnClose && CurAccountID > 0)
        WriteOperateLog(windowTitle());
}

void TfrmBaseForm::FormClose() {}

bool PressFocusedButton(QWidget* window, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget* focus = window->focusWidget();
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (!button || !(qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus)) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

namespace {

// Push and tool buttons take no typing and Enter presses them; a tab bar only
// turns pages.
bool isField(const QWidget* w)
{
    return !qobject_cast<const QPushButton*>(w) && !qobject_cast<const QToolButton*>(w) &&
           !qobject_cast<const QTabBar*>(w);
}

bool takesTabFocus(const QWidget* window, const QWidget* w)
{
    return w->window() == window && w->isEnabled() && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus) &&
           !w->focusProxy();
}

// The first control of the window's tab chain that can take the focus and,
// when fieldsOnly, is a field.
QWidget* firstInTabChain(QWidget* window, bool fieldsOnly)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (takesTabFocus(window, w) && (!fieldsOnly || isField(w)))
            return w;
    return nullptr;
}

}  // namespace

void FocusFirstField(QWidget* window)
{
    QWidget* first = window->focusWidget();
    if (!first || !takesTabFocus(window, first))
        first = firstInTabChain(window, false);
    if (first && isField(first))
        return;
    QWidget* field = firstInTabChain(window, true);
    // Tab enters an exclusive radio group at its checked button.
    if (auto* radio = qobject_cast<QRadioButton*>(field))
        if (QButtonGroup* group = radio->group(); group && group->exclusive() && group->checkedButton())
            field = group->checkedButton();
    if (field)
        field->setFocus(Qt::TabFocusReason);
}

QPushButton* dialogButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

namespace {

// The window's key is its caption, bound as a parameter so any caption,
// quotes included, keeps its row.
const QString kSelect = QStringLiteral("SELECT \"Top\", \"Left\", Width, Height, State, GridVBand "
                                       "FROM SaveForm WHERE Caption = ?");

QString stateText(const QWidget* form)
{
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized)
        return QStringLiteral("wsMinimized");
    if (state & Qt::WindowMaximized)
        return QStringLiteral("wsMaximized");
    if (state & Qt::WindowFullScreen)
        return QString();
    return QStringLiteral("wWsNormal");
}

// Brings a window's frame onto the available area of the screen it was stored
// on, or of its own screen when that one is gone (a second monitor taken
// away): no larger than the area, then moved inside it.
void keepOnScreen(QWidget* form)
{
    const QRect frame = form->frameGeometry();
    const QMargins margins(form->geometry().left() - frame.left(), form->geometry().top() - frame.top(),
                           frame.right() - form->geometry().right(), frame.bottom() - form->geometry().bottom());
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = form->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (!form->isMaximized() && !form->isMinimized())
        form->resize(form->size().boundedTo(area.size().shrunkBy(margins)));
    const QSize outer = form->size().grownBy(margins);
    const int left = qMax(area.left(), qMin(frame.left(), area.right() + 1 - outer.width()));
    const int top = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - outer.height()));
    form->move(left, top);
}

}  // namespace

void SaveFormPos(TfrmBaseForm* form)
{
    if (!frmData)
        return;
    db::Connection& login = frmData->ADOConnetLogin;
    const QString caption = form->windowTitle();
    const QString state = stateText(form);
    try {
        db::Transaction transaction(login, db::Transaction::NoWait);  // never waits for another program
        db::Statement query = login.prepare(kSelect, db::Dialect::Sqlite, {caption});
        const bool found = query.step();
        query = db::Statement();
        if (!found) {
            login.exec(QStringLiteral("INSERT INTO SaveForm (Caption, \"Top\", \"Left\", Width, Height, State, "
                                      "GridVBand) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       db::Dialect::Sqlite,
                       {caption, form->y(), form->x(), form->width(), form->height(), state, form->GridVBand});
        } else if (state != QLatin1String("wWsNormal")) {
            // The stored geometry of the normal state stays as stored.
            login.exec(QStringLiteral("UPDATE SaveForm SET GridVBand = ?, State = ? WHERE Caption = ?"),
                       db::Dialect::Sqlite, {form->GridVBand, state, caption});
        } else {
            login.exec(QStringLiteral("UPDATE SaveForm SET \"Top\" = ?, \"Left\" = ?, Width = ?, Height = ?, "
                                      "GridVBand = ?, State = ? WHERE Caption = ?"),
                       db::Dialect::Sqlite,
                       {form->y(), form->x(), form->width(), form->height(), form->GridVBand, state, caption});
        }
        transaction.commit();
    } catch (const std::exception&) {
        // The position is a convenience: a failure to store it is ignored.
    }
}

void LoadFormPos(TfrmBaseForm* form)
{
    if (!frmData)
        return;
    int top = 0, left = 0, width = 0, height = 0, band = 0;
    QString state;
    try {
        db::Statement query = frmData->ADOConnetLogin.prepare(kSelect, db::Dialect::Sqlite, {form->windowTitle()});
        if (!query.step())
            return;
        top = query.value(0).toInt();
        left = query.value(1).toInt();
        width = query.value(2).toInt();
        height = query.value(3).toInt();
        state = query.value(4).toString().trimmed();
        band = query.value(5).toInt();  // an empty value reads 0
    } catch (const std::exception&) {
        return;
    }
    form->move(left, top);
    form->GridVBand = band;
    if (state == QLatin1String("wsMinimized")) {
        form->setWindowState(Qt::WindowMinimized);
    } else if (state == QLatin1String("wsMaximized")) {
        form->setWindowState(Qt::WindowMaximized);
    } else {
        form->setWindowState(Qt::WindowNoState);
        form->resize(width, height);
    }
    // The stored row stays as it is; the window's next close stores where it was.
    keepOnScreen(form);
}
