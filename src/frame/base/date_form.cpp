/*
 * Asks the user for a query date range and remembers the confirmed range for the rest of the run.
 * ShowDateForm fills in any null date from the remembered pair, which is first set from the login
 * date. It then runs the dialog modally and writes the form's dates back. Only bbOkClick changes
 * the form's dates and the remembered pair, so on cancel the caller gets back the dates it started
 * with, with nulls filled in.
 */
#include "frame/base/date_form.h"
#include "frame/core/login_state.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/modal_runner.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// A function-local static that stays a null QDate until ShowDateForm or bbOkClick sets it, then
// keeps its value for the rest of the run.
QDate& RememberedStartDate()
{
    static QDate date;
    return date;
}

QDate& RememberedEndDate()
{
    static QDate date;
    return date;
}

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

// Opens the calendar drop-down of a date editor as a click on its arrow does.
void openCalendar(QDateEdit* edit)
{
    // The press lands 6 pixels inside the right edge, at half the height; only a press is sent.
    const QPointF arrow(edit->width() - 6, edit->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, edit->mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}

}  // namespace

TfrmDateForm::TfrmDateForm(QWidget* parent) : TfrmEditForm(parent)
{
    // The base form's LogOnClose is switched off for this dialog.
    LogOnClose = false;
    setWindowTitle(QStringLiteral("请输入查询的时间段"));
    Label1 = new QLabel(QStringLiteral("请输入起始日期："), this);
    Label2 = new QLabel(QStringLiteral("请输入结束日期："), this);
    edtStartDate = dateEdit(this, "edtStartDate");
    edtEndDate = dateEdit(this, "edtEndDate");
    ui::bindLabel(Label1, edtStartDate);
    ui::bindLabel(Label2, edtEndDate);
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtStartDate, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(edtEndDate, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(bbOk, &QPushButton::clicked, this, &TfrmDateForm::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmDateForm::bbNoClick);
}

// The base handling runs first: a focused button press, Enter moving to the next field, and Escape
// cancelling. Down is tested only when none of these took the key.
bool TfrmDateForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (TfrmEditForm::FormKeyDown(key, modifiers))
        return true;
    // Down arrow in a date editor opens its calendar.
    if (key == Qt::Key_Down) {
        QWidget* focus = QApplication::focusWidget();
        for (QDateEdit* edit : {edtStartDate, edtEndDate}) {
            // Focus may sit on a child inside the date editor rather than on the editor itself, so
            // an ancestor match also counts.
            if (focus == edit || (focus && edit->isAncestorOf(focus))) {
                openCalendar(edit);
                return true;
            }
        }
    }
    return false;
}

// Only this path sets Result and updates the remembered range.
void TfrmDateForm::bbOkClick()
{
    Result = true;
    StartDate = edtStartDate->date();
    EndDate = edtEndDate->date();
    RememberedStartDate() = StartDate;
    RememberedEndDate() = EndDate;
    accept();
}

void TfrmDateForm::bbNoClick() { reject(); }

// For a login date D, the first call proposes D-90 to D+1. Later calls propose the last range
// confirmed with OK.
bool ShowDateForm(QDate& startDate, QDate& endDate)
{
    TfrmDateForm form;
    form.Result = false;
    if (!RememberedStartDate().isValid())
        RememberedStartDate() = LoginDate.addDays(-90);
    if (!RememberedEndDate().isValid())
        RememberedEndDate() = LoginDate.addDays(1);
    if (!startDate.isValid())
        startDate = RememberedStartDate();
    if (!endDate.isValid())
        endDate = RememberedEndDate();
    form.StartDate = startDate;
    form.EndDate = endDate;
    form.edtStartDate->setDate(startDate);
    form.edtEndDate->setDate(endDate);
    form.setWindowTitle(QStringLiteral("请输入查询的时间段"));
    ui::runModal(&form);
    // On cancel these are the dates passed in, with nulls already replaced by the remembered
    // range.
    startDate = form.StartDate;
    endDate = form.EndDate;
    return form.Result;
}
