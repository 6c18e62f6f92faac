/*
 * Builds the chart setup dialog: eleven exclusive checkable style buttons in a four-column grid,
 * two combo boxes of visible column captions and a hidden combo of the matching field names. Setup
 * fills them from the grid and marks the incoming style and fields. OK stays enabled only while
 * both combos have a choice, and bbOkClick maps the chosen caption positions back to field names
 * through the hidden combo. ShowPrintChartSetup runs the dialog modally and copies the values
 * back.
 */
#include "frame/base/print_chart_setup.h"

#include "frame/core/comma_list.h"
#include "frame/base/grid_services.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/modal_runner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Position i is button SB[i] and its group id, so this order fixes the stored style numbers.
const char* const kStyleNames[11] = {"柱形图", "条形图", "折线图", "饼图", "面积图", "散点图",
                                     "曲线图", "堆积柱形图", "百分比柱形图", "圆环图", "阶梯图"};

// Drops one trailing empty item, so an empty joined text gives no items instead of one empty
// caption.
QStringList lines(const QString& text)
{
    QStringList list = text.split(QLatin1Char('\n'));
    if (!list.isEmpty() && list.back().isEmpty())
        list.removeLast();
    return list;
}

}  // namespace

TfrmPrintChartSetup::TfrmPrintChartSetup(QWidget* parent) : TfrmEditForm(parent)
{
    setWindowTitle(QStringLiteral("图形显示设置"));
    GroupBox1 = new QGroupBox(QStringLiteral("图形样式"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StyleGroup = new QButtonGroup(this);
    StyleGroup->setExclusive(true);
    auto* styles = new QGridLayout(GroupBox1);
    // i / 4 and i % 4 lay the buttons out four to a row: style 5 goes to row 1, column 1, and the
    // last row holds three.
    for (int i = 0; i < 11; ++i) {
        SB[i] = new QToolButton(GroupBox1);
        SB[i]->setObjectName(QStringLiteral("SB%1").arg(i + 1));
        SB[i]->setText(QString::fromUtf8(kStyleNames[i]));
        SB[i]->setAccessibleName(QString::fromUtf8(kStyleNames[i]));
        SB[i]->setCheckable(true);
        SB[i]->setFocusPolicy(Qt::StrongFocus);
        SB[i]->setToolButtonStyle(Qt::ToolButtonTextOnly);
        SB[i]->setMinimumWidth(90);
        // The id equals the style number, so checkedId gives the style directly.
        StyleGroup->addButton(SB[i], i);
        styles->addWidget(SB[i], i / 4, i % 4);
    }

    GroupBox2 = new QGroupBox(QStringLiteral("图形字段"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    lblName = new QLabel(QStringLiteral("名称字段"), GroupBox2);
    lblValue = new QLabel(QStringLiteral("数值字段"), GroupBox2);
    cbxName = new QComboBox(GroupBox2);
    cbxName->setObjectName(QStringLiteral("cbxName"));
    cbxValue = new QComboBox(GroupBox2);
    cbxValue->setObjectName(QStringLiteral("cbxValue"));
    // Never shown; its items line up by index with those of cbxName and cbxValue.
    cbxField = new QComboBox(this);
    cbxField->setObjectName(QStringLiteral("cbxField"));
    cbxField->hide();
    ui::bindLabel(lblName, cbxName);
    ui::bindLabel(lblValue, cbxValue);
    auto* fields = new QGridLayout(GroupBox2);
    fields->addWidget(lblName, 0, 0);
    fields->addWidget(cbxName, 0, 1);
    fields->addWidget(lblValue, 1, 0);
    fields->addWidget(cbxValue, 1, 1);

    // The setting is read when a chart is printed or previewed.
    SeSkinLabel3 = new QLabel(QStringLiteral("提示：改变设置后，选择图形预览或打印图形即按新设置显示。"), this);
    SeSkinLabel3->setObjectName(QStringLiteral("SeSkinLabel3"));
    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(SeSkinLabel3);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(bbOk, &QPushButton::clicked, this, &TfrmPrintChartSetup::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmPrintChartSetup::bbNoClick);
    // Clearing and refilling the combos in Setup also fires these, so the OK state follows each
    // step.
    connect(cbxName, &QComboBox::currentIndexChanged, this, &TfrmPrintChartSetup::updateOk);
    connect(cbxValue, &QComboBox::currentIndexChanged, this, &TfrmPrintChartSetup::updateOk);
    // The combos are empty at this point, so OK starts disabled.
    updateOk();
}

void TfrmPrintChartSetup::Setup(QAbstractItemView* grid, int style, const QString& nameField, const QString& valueField)
{
    // Any close other than OK leaves Result false.
    Result = false;
    Style = style;
    NameField = nameField;
    ValueField = valueField;
    // A style outside 0..10 marks SB[0], e.g. -1 or 11 shows the first style, while Style keeps
    // the value passed in.
    SB[style >= 0 && style <= 10 ? style : 0]->setChecked(true);
    const QStringList captions = lines(GetGridCaptions(grid, QStringLiteral("\n")));
    const QStringList names = lines(GetGridFieldNames(grid, QStringLiteral("\n")));
    cbxName->clear();
    cbxValue->clear();
    cbxField->clear();
    // The index mapping holds only when both lists have the same length; otherwise all three
    // combos stay empty and OK stays disabled.
    if (captions.size() == names.size()) {
        cbxName->addItems(captions);
        cbxValue->addItems(captions);
        cbxField->addItems(names);
        cbxName->setCurrentIndex(IndexOfItem(names, nameField));
        cbxValue->setCurrentIndex(IndexOfItem(names, valueField));
    }
    updateOk();
}

void TfrmPrintChartSetup::updateOk()
{
    // Both fields must be chosen before the setting can be taken.
    bbOk->setEnabled(cbxName->currentIndex() >= 0 && cbxValue->currentIndex() >= 0);
}

void TfrmPrintChartSetup::bbOkClick()
{
    // Repeats the updateOk test, so an item at index -1 is never read.
    if (cbxName->currentIndex() < 0 || cbxValue->currentIndex() < 0)
        return;
    Result = true;
    // checkedId is -1 when no button is checked; max turns that into style 0.
    Style = std::max(0, StyleGroup->checkedId());
    // Caption position n is field position n: choosing the third caption takes the third field
    // name.
    NameField = cbxField->itemText(cbxName->currentIndex());
    ValueField = cbxField->itemText(cbxValue->currentIndex());
    accept();
}

void TfrmPrintChartSetup::bbNoClick() { reject(); }

bool ShowPrintChartSetup(QAbstractItemView* Grid, int& Style, QString& NameField, QString& ValueField)
{
    TfrmPrintChartSetup form;
    form.Setup(Grid, Style, NameField, ValueField);
    // The values are copied back whatever the outcome; after 取 消 they are the ones Setup stored,
    // i.e. those passed in.
    ui::runModal(&form);
    Style = form.Style;
    NameField = form.NameField;
    ValueField = form.ValueField;
    return form.Result;
}
