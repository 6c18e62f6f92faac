/*
 * Edits one accounting subject row. The constructor builds the page with the base helpers, adds
 * radio groups for direction and currency mode, and sets them from the stored Direction and
 * Currency. WriteComputed writes the radio choices back together with the ClassID and RootID the
 * caller passed. EditBase2InfoSubject builds the form and returns the result of RunMasterEdit.
 */
#include "trading/master/subject_edit_form.h"

#include "frame/core/text_convert.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

// Reparenting every button into one group makes them siblings, so Qt's auto-exclusive radio
// buttons allow one checked button per group.
QGroupBox* radioGroup(QWidget* page, const QString& caption, std::initializer_list<QRadioButton*> buttons)
{
    auto* group = new QGroupBox(caption, page);
    auto* row = new QHBoxLayout(group);
    for (QRadioButton* button : buttons) {
        button->setParent(group);
        row->addWidget(button);
    }
    return group;
}

QRadioButton* radio(const char* name, const QString& caption)
{
    // The button is created without a parent; radioGroup gives it one.
    auto* button = new QRadioButton(caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

TfrmBase2InfoSubject::TfrmBase2InfoSubject(ui::DataSetSource* source, int mode, int classId, int rootId,
                                           QWidget* parent)
    : TfrmMasterEditForm(source, mode, parent), ClassID(classId), RootID(rootId)
{
    setObjectName(QStringLiteral("frmBase2InfoSubject"));
    setWindowTitle(QStringLiteral("会计科目信息编辑"));
    QWidget* page = addPage(QStringLiteral("基本信息"));
    lineEdit(page, 0, 0, "lblCode", QStringLiteral("科目编号："), "edtUserCode", QStringLiteral("UserCode"));
    edtName = lineEdit(page, 0, 1, "lblName", QStringLiteral("科目名称："), "edtName", QStringLiteral("Name"));
    lineEdit(page, 1, 0, "lblShortName", QStringLiteral("简    称："), "edtShortName", QStringLiteral("ShortName"));
    lineEdit(page, 1, 1, "lblPinYin", QStringLiteral("拼音编码："), "edtPinYin", QStringLiteral("PinYin"));
    picker(page, 2, 0, "lblCurrency", QStringLiteral("外币种类："), "edtCurrency", QStringLiteral("CurrencyName"), 19,
           PickKeys::Button);
    checkBox(page, 2, 1, "chkCashFlow", QStringLiteral("核算现金流量"), QStringLiteral("CashFlow"),
             QStringLiteral("是"), QStringLiteral("否"));

    srbJ = radio("srbJ", QStringLiteral("借方"));
    srbD = radio("srbD", QStringLiteral("贷方"));
    srbNoCurrency = radio("srbNoCurrency", QStringLiteral("不核算外币"));
    srbAllCurrency = radio("srbAllCurrency", QStringLiteral("核算所有外币"));
    srbOneCurrency = radio("srbOneCurrency", QStringLiteral("核算单一外币"));
    // The page's layout is used as the grid the helpers filled; the two groups take rows 3 and 4
    // across four columns.
    auto* grid = static_cast<QGridLayout*>(page->layout());
    grid->addWidget(radioGroup(page, QStringLiteral("借贷方向"), {srbJ, srbD}), 3, 0, 1, 4);
    grid->addWidget(radioGroup(page, QStringLiteral("核算外币"), {srbNoCurrency, srbAllCurrency, srbOneCurrency}), 4, 0,
                    1, 4);
    memo(page, 5, "lblMemo", QStringLiteral("备    注："), "edtMemo", QStringLiteral("Memo"));

    // edtJD and edtWB bind Direction and Currency but stay hidden: the user sees the radio
    // buttons, and WriteComputed writes those fields.
    edtJD = new ui::DbLineEdit(page);
    edtJD->setObjectName(QStringLiteral("edtJD"));
    edtJD->bind(daBase2Info, QStringLiteral("Direction"));
    edtJD->hide();
    edtWB = new ui::DbLineEdit(page);
    edtWB->setObjectName(QStringLiteral("edtWB"));
    edtWB->bind(daBase2Info, QStringLiteral("Currency"));
    edtWB->hide();

    // The stored direction and currency mode; a new subject starts on 贷方 and no foreign currency.
    (fieldValue(QStringLiteral("Direction")).toString() == QStringLiteral("借方") ? srbJ : srbD)->setChecked(true);
    // Currency 1 selects all foreign currencies and 2 a single one; any other value, such as 0,
    // selects 不核算外币.
    const int currency = TextToInt(fieldValue(QStringLiteral("Currency")).toString());
    (currency == 1 ? srbAllCurrency : currency == 2 ? srbOneCurrency : srbNoCurrency)->setChecked(true);

    require("lblName", "edtName");
    TreeTable = QStringLiteral("Subject");
    ShortNameField = QStringLiteral("ShortName");
}

void TfrmBase2InfoSubject::WriteComputed()
{
    // Direction is stored as the button caption, 借方 or 贷方, which is the same text the constructor
    // compares against.
    setField(QStringLiteral("Direction"), srbJ->isChecked() ? srbJ->text() : srbD->text());
    // This uses the same 1, 2 or 0 mapping that the constructor reads.
    setField(QStringLiteral("Currency"), srbAllCurrency->isChecked() ? 1 : srbOneCurrency->isChecked() ? 2 : 0);
    // These values come from the constructor, not from any widget, so every saved row gets the
    // class and root of the list that opened the form.
    setField(QStringLiteral("ClassID"), ClassID);
    setField(QStringLiteral("RootID"), RootID);
}

bool EditBase2InfoSubject(ui::DataSetSource* source, int Mode, int ClassID, int RootID)
{
    // The form lives on the stack only for the duration of RunMasterEdit.
    TfrmBase2InfoSubject form(source, Mode, ClassID, RootID);
    return RunMasterEdit(form);
}
