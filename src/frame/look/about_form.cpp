/*
 * Shows a fixed-size About dialog with the product name, a version line and a clickable link to
 * the maker's home page. Label6 displays the address as a rich-text link. On activation,
 * Label6Click opens kMakerHomePage through os::openDocument, not the activated link text. The
 * version text is written again on every show, replacing the caption set in the constructor.
 */
#include "frame/look/about_form.h"

#include "frame/look/maker.h"
#include "platform/os/desktop.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_runner.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TfrmAboutForm::TfrmAboutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutForm"));
    setWindowTitle(QStringLiteral("关于"));
    setFont(ui::designFont(QStringLiteral("宋体"), 12));
    // Every child is placed by fixed geometry that fits only this 272 by 254 size.
    setFixedSize(272, 254);

    Label1 = new QLabel(QStringLiteral("Qarvelo进销存2006"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = Label1->font();
    title.setPixelSize(19);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 40, 272, 30);
    Label2 = new QLabel(QStringLiteral("版本号："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(40, 96, 200, 20);
    Label5 = new QLabel(QStringLiteral("公司主页："), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(40, 126, 70, 20);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kMakerHomePage)));
    Label6->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->setGeometry(110, 126, 160, 20);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(98, 200, 75, 25);
    // 确定 rejects, so the dialog has no accepted outcome; ShowAboutForm ignores the result either
    // way.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Label6, &QLabel::linkActivated, this, &TfrmAboutForm::Label6Click);
}

void TfrmAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Label2->setText(QStringLiteral("版本号：2006.07.05"));
}

void TfrmAboutForm::Label6Click() { os::openDocument(QString::fromLatin1(kMakerHomePage)); }

bool ShowAboutForm()
{
    TfrmAboutForm form;
    ui::runModal(&form);
    return false;
}
