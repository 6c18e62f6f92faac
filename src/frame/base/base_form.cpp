#include "frame/base/base_form.h"

#include "frame/core/db_services.h"
#include "frame/base/form_position.h"
#include "frame/core/login_state.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pending_edits.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>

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
    if (!event->spontaneous())
        FormShow();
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
