/*
 * A modal choice dialog of radio buttons, one per line of a text, shown in a group box with OK and
 * exit buttons. ShowRadioGroupForm fills and runs it, then returns the chosen position counted
 * from 1, or 0 on exit. Button ids are zero-based line positions, which ItemIndex and SetItemIndex
 * share.
 */
#include "frame/base/radio_group_form.h"

#include "platform/ui/modal_runner.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmRadioGroupForm::TfrmRadioGroupForm(QWidget* parent) : TfrmEditForm(parent)
{
    setWindowTitle(QStringLiteral("选择表格显示方式"));
    rgp1 = new QGroupBox(QStringLiteral("选择表格显示方式"), this);
    rgp1->setObjectName(QStringLiteral("rgp1"));
    m_itemsLayout = new QVBoxLayout(rgp1);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbExit = dialogButton(this, QStringLiteral("退 出(&N)"), "bbExit");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgp1);
    layout->addLayout(buttonRow({bbOk, bbExit}));

    connect(bbOk, &QPushButton::clicked, this, &TfrmRadioGroupForm::bbOkClick);
    connect(bbExit, &QPushButton::clicked, this, &TfrmRadioGroupForm::bbExitClick);
    SetItems(QStringLiteral("树状结构显示表格\n网格结构显示表格"), 0);
}

void TfrmRadioGroupForm::SetItems(const QString& itemsText, int current)
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // Any line-break style splits the text; e.g. 'A\r\nB\n' gives A, B and an empty last line that
    // is dropped, while an empty text still yields one blank item.
    const QStringList lines = itemsText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    int id = 0;
    for (const QString& line : lines) {
        if (line.isEmpty() && id == lines.size() - 1 && id > 0)
            break;  // the line break after the last item adds no item
        auto* button = new QRadioButton(line, rgp1);
        button->setObjectName(QStringLiteral("rgp1Item%1").arg(id));
        m_group->addButton(button, id++);
        m_itemsLayout->addWidget(button);
    }
    // current counts from 1; 0 or a number past the items leaves nothing checked.
    SetItemIndex(current - 1);
}

int TfrmRadioGroupForm::ItemIndex() const { return m_group->checkedId(); }

void TfrmRadioGroupForm::SetItemIndex(int index)
{
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // Nothing selected: an exclusive group keeps its checked button, so lift it.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        // Exclusivity is lifted only while the checked button is cleared, then restored.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QList<QRadioButton*> TfrmRadioGroupForm::Buttons() const
{
    QList<QRadioButton*> list;
    for (QAbstractButton* b : m_group->buttons())
        list.append(static_cast<QRadioButton*>(b));
    return list;
}

void TfrmRadioGroupForm::bbOkClick()
{
    // Result counts from 1, and is 0 when nothing is checked, since checkedId is then -1.
    Result = ItemIndex() + 1;
    accept();
}

void TfrmRadioGroupForm::bbExitClick()
{
    Result = 0;
    reject();
}

int ShowRadioGroupForm(const QString& items, int current)
{
    TfrmRadioGroupForm form;
    form.Result = 0;
    form.SetItems(items, current);
    form.setWindowTitle(QStringLiteral("选择表格显示方式"));
    ui::runModal(&form);
    return form.Result;
}
