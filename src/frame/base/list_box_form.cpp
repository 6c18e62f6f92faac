/*
 * Shows a modal choose-one dialog whose items come from a multi-line text, either as a plain list
 * or as an icon view switched by a check box. ShowListBoxForm puts the caption, items and style on
 * a form on the stack, runs it and returns ChosenIndex. FormShow resets the choice, takes the
 * style from the "ListBoxStyle" setting when none was passed, and fills the lists. OK or a
 * double-click stores the current row of the visible list, and the close query writes the check
 * box state back to the setting.
 */
#include "frame/base/list_box_form.h"

#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"

namespace {

QStringList linesOf(const QString& text)
{
    // CRLF is tried first, so a Windows line break gives no empty item between lines; "a\r\nb\n"
    // gives "a" and "b" once the trailing empty item is dropped.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line break after the last item adds no item
    return lines;
}

}  // namespace

TfrmListBoxForm::TfrmListBoxForm(QWidget* parent) : TfrmEditForm(parent)
{
    setWindowTitle(QStringLiteral("单据类型选择"));
    resize(336, 231);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 320, 18);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(8, 28, 320, 160);
    // ListView sits exactly over ListBox, and FillItems keeps only one of the two visible.
    ListView = new QListWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setGeometry(8, 28, 320, 160);
    ListView->setViewMode(QListView::IconMode);
    ListView->setIconSize(QSize(32, 32));
    ListView->setResizeMode(QListView::Adjust);
    ListView->setMovement(QListView::Static);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    Label1->setBuddy(ListBox);
    cbx1 = new QCheckBox(QStringLiteral("列表风格"), this);
    cbx1->setObjectName(QStringLiteral("cbx1"));
    cbx1->setGeometry(8, 198, 100, 22);
    bbOk = dialogButton(this, QStringLiteral("确  定"), "bbOk");
    bbOk->setGeometry(168, 196, 75, 25);
    bbNo = dialogButton(this, QStringLiteral("取  消"), "bbNo");
    bbNo->setGeometry(253, 196, 75, 25);

    // clicked fires only on a user click, not on setChecked, so FormShow must call FillItems
    // itself.
    connect(cbx1, &QCheckBox::clicked, this, &TfrmListBoxForm::cbx1Click);
    connect(bbOk, &QPushButton::clicked, this, &TfrmListBoxForm::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmListBoxForm::bbNoClick);
    // A double-click on either list acts as OK.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TfrmListBoxForm::bbOkClick);
    connect(ListView, &QListWidget::itemDoubleClicked, this, &TfrmListBoxForm::bbOkClick);
}

void TfrmListBoxForm::FormShow()
{
    TfrmEditForm::FormShow();
    // Reset on each show, so closing without OK returns -1.
    ChosenIndex = -1;
    Label1->setText(windowTitle());
    ListBox->setAccessibleName(windowTitle());
    ListView->setAccessibleName(windowTitle());
    LogOnClose = false;
    // A style passed in wins; only an empty style falls back to the stored setting, and with no
    // frmData it stays empty.
    if (ListStyle.isEmpty() && frmData)
        ListStyle = GetSysIni(frmData->ADOConnet, QStringLiteral("ListBoxStyle"));
    // Only the exact text "LISTBOX" picks the plain list; any other value, empty included, shows
    // icons.
    cbx1->setChecked(ListStyle == QLatin1String("LISTBOX"));
    FillItems();
}

void TfrmListBoxForm::FillItems()
{
    // Both lists take the items in the same order, so a row number means the same item in either
    // view.
    const QStringList items = linesOf(ItemsText);
    ListBox->clear();
    // ListBox is filled even while hidden, untrimmed; ListView gets trimmed texts and is filled
    // only in icon mode.
    ListBox->addItems(items);
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(0);
    ListView->clear();
    const bool listBox = cbx1->isChecked();
    ListBox->setVisible(listBox);
    ListView->setVisible(!listBox);
    if (!listBox) {
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const QString& item : items)
            ListView->addItem(new QListWidgetItem(icon, item.trimmed()));
        if (ListView->count() > 0)
            ListView->setCurrentRow(0);
    }
}

void TfrmListBoxForm::cbx1Click() { FillItems(); }

void TfrmListBoxForm::bbOkClick()
{
    // Picks the list the same way FillItems does; an empty list gives row -1.
    QListWidget* visible = cbx1->isChecked() ? ListBox : ListView;
    ChosenIndex = visible->currentRow();
    accept();
}

void TfrmListBoxForm::bbNoClick() { reject(); }

void TfrmListBoxForm::FormCloseQuery()
{
    TfrmEditForm::FormCloseQuery();
    // An unchecked box stores an empty style, which means the icon view next time.
    ListStyle = cbx1->isChecked() ? QStringLiteral("LISTBOX") : QString();
    if (frmData)
        SetSysIni(frmData->ADOConnet, QStringLiteral("ListBoxStyle"), ListStyle);
}

int ShowListBoxForm(const QString& caption, const QString& items, int /*current*/, const QString& style)
{
    TfrmListBoxForm form;
    form.setWindowTitle(caption);
    form.ItemsText = items;
    form.ListStyle = style;
    ui::runModal(&form);
    return form.ChosenIndex;
}
