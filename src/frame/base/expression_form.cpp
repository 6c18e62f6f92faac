/*
 * Builds the formula dialog. Item names from a list and the operator buttons are inserted at the
 * memo's caret, and 确定 accepts the text only after ValidateFormula passes. EditFormula fills the
 * list and the memo, sets the mode, runs the dialog modally and reads ResultText back.
 * PrepareControls must run before the dialog shows, since it clears ResultText and hides the
 * operators that mode 1 does not offer; ShowEditor does both, in that order.
 */
#include "frame/base/expression_form.h"

#include "frame/base/edit_services.h"
#include "frame/core/formula_check.h"
#include "frame/base/messages.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

TfrmExpression::TfrmExpression(QWidget* parent) : TfrmEditForm(parent)
{
    setObjectName(QStringLiteral("frmExpression"));
    setWindowTitle(QStringLiteral("公式编辑器"));
    resize(449, 290);

    GroupBox2 = new QGroupBox(QStringLiteral("可用项目"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ListBox = new QListWidget(GroupBox2);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setAccessibleName(QStringLiteral("可用项目"));
    (new QVBoxLayout(GroupBox2))->addWidget(ListBox);

    SeSkinPanel1 = new QGroupBox(QStringLiteral("公式编辑框"), this);
    SeSkinPanel1->setObjectName(QStringLiteral("SeSkinPanel1"));
    Memo1 = new QPlainTextEdit(SeSkinPanel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("公式编辑框"));
    (new QVBoxLayout(SeSkinPanel1))->addWidget(Memo1);

    GroupBox3 = new QGroupBox(QStringLiteral("运算符"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* operators = new QHBoxLayout(GroupBox3);
    sbAdd = operatorButton("sbAdd", QStringLiteral("+"));
    sbEec = operatorButton("sbEec", QStringLiteral("-"));
    sbMul = operatorButton("sbMul", QStringLiteral("*"));
    sbDiv = operatorButton("sbDiv", QStringLiteral("/"));
    sbLeft = operatorButton("sbLeft", QStringLiteral("("));
    sbRight = operatorButton("sbRight", QStringLiteral(")"));
    for (QToolButton* button : {sbAdd, sbEec, sbMul, sbDiv, sbLeft, sbRight})
        operators->addWidget(button);
    operators->addStretch();

    bbClear = dialogButton(this, QStringLiteral("清空公式"), "bbClear");
    sbCheck = dialogButton(this, QStringLiteral("公式检查"), "sbCheck");
    bbYes = dialogButton(this, QStringLiteral("确　定"), "bbYes");
    bbExit = dialogButton(this, QStringLiteral("取  消"), "bbExit");

    auto* grid = new QGridLayout(this);
    grid->addWidget(GroupBox2, 0, 0, 2, 1);
    grid->addWidget(SeSkinPanel1, 0, 1);
    grid->addWidget(GroupBox3, 1, 1);
    // Row 2 spans both columns, so the four buttons sit under the list and the memo together.
    grid->addLayout(buttonRow({bbClear, sbCheck, bbYes, bbExit}), 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // ListBoxDblClick takes no argument and inserts the list's current item, so the lambda drops
    // the clicked item.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
    connect(bbYes, &QPushButton::clicked, this, &TfrmExpression::bbYesClick);
    connect(sbCheck, &QPushButton::clicked, this, &TfrmExpression::sbCheckClick);
    connect(bbClear, &QPushButton::clicked, this, &TfrmExpression::bbClearClick);
    connect(bbExit, &QPushButton::clicked, this, &TfrmExpression::bbExitClick);
}

QToolButton* TfrmExpression::operatorButton(const char* name, const QString& text)
{
    auto* button = new QToolButton(GroupBox3);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setAccessibleName(text);
    button->setStyleSheet(QStringLiteral("color: blue"));
    // Each button captures its own text, so a click inserts exactly that operator at the caret;
    // for example, sbMul inserts "*".
    connect(button, &QToolButton::clicked, this, [this, text] { InsertMemoText(Memo1, text); });
    return button;
}

QStringList TfrmExpression::Items() const
{
    QStringList items;
    for (int i = 0; i < ListBox->count(); ++i)
        items << ListBox->item(i)->text();
    return items;
}

void TfrmExpression::PrepareControls()
{
    // Cleared here and set only just before accept, so any close other than 确定 leaves ResultText
    // empty and EditFormula returns an empty text.
    ResultText.clear();
    // Mode 1 keeps only sbAdd; any other mode leaves all six operators shown.
    if (EditMode == 1)
        for (QToolButton* button : {sbEec, sbMul, sbDiv, sbLeft, sbRight})
            button->hide();
}

void TfrmExpression::ShowEditor()
{
    // Set before the modal run so that closing the dialog writes no operation-log row.
    LogOnClose = false;
    PrepareControls();
    ui::runModal(this);
}

void TfrmExpression::bbYesClick()
{
    const QString text = Memo1->toPlainText();
    // A memo of only spaces or line breaks counts as empty and is refused with a message, without
    // calling the check.
    if (text.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入公式。"));
        return;
    }
    // The item list is read fresh each time, so the check sees exactly the names on offer.
    if (ValidateFormula(text, Items())) {
        ResultText = text;
        accept();
    }
}

void TfrmExpression::sbCheckClick()
{
    if (ValidateFormula(Memo1->toPlainText(), Items()))
        ShowInfo(QStringLiteral("公式正确。"));
}

void TfrmExpression::ListBoxDblClick()
{
    if (QListWidgetItem* item = ListBox->currentItem())
        InsertMemoText(Memo1, item->text());
}

void TfrmExpression::bbClearClick() { Memo1->clear(); }

void TfrmExpression::bbExitClick()
{
    // Esc also ends here through FormKeyDown, so both ways out clear the result before rejecting.
    ResultText.clear();
    reject();
}

bool TfrmExpression::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Handled before the base class sees the key, so Esc cancels through bbExitClick rather than
    // the base handling.
    if (key == Qt::Key_Escape) {
        bbExitClick();
        return true;
    }
    // Enter on the item list inserts the item, so the list works from the keyboard.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == ListBox) {
        ListBoxDblClick();
        return true;
    }
    // Other keys, and Enter on any other control, go to the base handling of Enter and Esc.
    return TfrmEditForm::FormKeyDown(key, modifiers);
}

bool ValidateFormula(const QString& text, const QStringList& items)
{
    const FormulaCheck check = CheckFormula(text, items);
    // The message and the validity are separate: a valid formula may still carry an informational
    // message, an invalid one may carry none, and an error shows in the 错误 box with a single Ok
    // button.
    if (!check.message.isEmpty()) {
        if (check.messageIsError)
            ShowMsg(check.message, QStringLiteral("错误"), ui::msg::Ok);
        else
            ShowInfo(check.message);
    }
    return check.valid;
}

QString EditFormula(const QString& Items, const QString& Formula, int Mode)
{
    TfrmExpression form;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // SkipEmptyParts drops empty lines; for example, "a\r\n\r\nb" gives the two items a and b. A
    // line of spaces stays an item.
    for (const QString& item : Items.split(lineBreak, Qt::SkipEmptyParts))
        form.ListBox->addItem(item);
    form.Memo1->setPlainText(Formula);
    form.EditMode = Mode;
    // Blocks until the dialog closes; the form lives on the stack, so ResultText is read before it
    // is destroyed.
    form.ShowEditor();
    return form.ResultText;
}
