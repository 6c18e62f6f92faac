/*
 * Tests the data-bound edit controls, the accessible names labels give their controls, and font
 * substitution. A MemorySource of two customer rows feeds each control through bind(). Moving the
 * source's current row refreshes every control, and user edits go to the row's edit buffer until
 * post(). Between disableControls() and enableControls() the controls hold still. A write the
 * source refuses raises writeFailed and puts the stored value back. Further tests cover Tab
 * leaving a memo, names taken from label and button captions, and design font families resolving
 * to installed families.
 */
#include "memory_source.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {
// Builds a two-row source owned by owner. Row 2 holds nulls in Memo, BillDate and Total so that
// each control's empty display can be checked. Only ID, BillDate and Total get a field kind; the
// other fields keep the default.
MemorySource* customer(QObject* owner)
{
    auto* s = new MemorySource({"ID", "Name", "Memo", "BillDate", "Total", "Use", "Sort"},
                               {{1, "甲公司", "第一行\n第二行", "2024-03-01", 12.5, "是", "批发"},
                                {2, "乙公司", QVariant(), QVariant(), QVariant(), "否", "零售"}},
                               {{"ID", FieldKind::Integer}, {"BillDate", FieldKind::Date}, {"Total", FieldKind::Money}});
    s->setParent(owner);
    return s;
}
}  // namespace

TEST(DataAwareEdits, ShowTheCurrentRowAndWriteToItsEditBuffer)
{
    QWidget dialog;
    MemorySource* s = customer(&dialog);
    auto* name = new DbLineEdit(&dialog);
    auto* memo = new DbMemo(&dialog);
    auto* date = new DbDateEdit(&dialog);
    auto* pick = new DbButtonEdit(&dialog);
    auto* sort = new DbComboBox(&dialog);
    sort->addItems({"批发", "零售"});
    auto* use = new DbCheckBox("停用", &dialog);
    // The box is checked when the field holds "是" and unchecked for "否", so row 1 shows checked
    // and row 2 unchecked, and checking writes "是".
    use->setValues("是", "否");
    auto* total = new DbMoneyEdit(&dialog);
    name->bind(s, "Name");
    memo->bind(s, "Memo");
    date->bind(s, "BillDate");
    pick->bind(s, "ID");
    sort->bind(s, "Sort");
    use->bind(s, "Use");
    total->bind(s, "Total");

    EXPECT_EQ(name->text(), "甲公司");
    EXPECT_EQ(memo->toPlainText(), "第一行\n第二行");
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));
    EXPECT_EQ(pick->text(), "1");
    EXPECT_EQ(sort->currentText(), "批发");
    EXPECT_TRUE(use->isChecked());
    // Money is shown with two decimals, so 12.5 reads "12.50".
    EXPECT_EQ(total->text(), "12.50");

    s->setCurrentRow(1);
    EXPECT_EQ(name->text(), "乙公司");
    EXPECT_EQ(memo->toPlainText(), "");
    EXPECT_TRUE(date->isNull());
    EXPECT_EQ(sort->currentText(), "零售");
    EXPECT_FALSE(use->isChecked());
    EXPECT_EQ(total->text(), "");

    // User input goes to the current row's edit buffer; the caller posts.
    name->setText("乙公司（新）");
    // The line edits are driven with setText plus an emitted textEdited, acting as typing; the
    // memo, date, combo and check box are set directly.
    emit name->textEdited(name->text());
    memo->setPlainText("备注");
    date->setDate(QDate(2025, 1, 31));
    sort->setCurrentIndex(0);
    use->setChecked(true);
    total->setText("99.5");
    emit total->textEdited(total->text());
    EXPECT_EQ(s->stored(1, "Name").toString(), "乙公司");  // not posted yet
    s->post();
    EXPECT_EQ(s->stored(1, "Name").toString(), "乙公司（新）");
    EXPECT_EQ(s->stored(1, "Memo").toString(), "备注");
    EXPECT_EQ(s->stored(1, "BillDate").toDate(), QDate(2025, 1, 31));
    EXPECT_EQ(s->stored(1, "Sort").toString(), "批发");
    EXPECT_EQ(s->stored(1, "Use").toString(), "是");
    EXPECT_EQ(s->stored(1, "Total").toDouble(), 99.5);

    // Disabled controls hold still; enabling shows the data set's row.
    s->disableControls();
    // With controls disabled, the move to row 0 leaves the name control showing row 2's newly
    // posted text.
    s->setCurrentRow(0);
    EXPECT_EQ(name->text(), "乙公司（新）");
    s->enableControls();
    EXPECT_EQ(name->text(), "甲公司");

    // A refused write is reported and the control shows the stored value again.
    QStringList failures;
    QObject::connect(name->link(), &FieldLink::writeFailed, [&](const QString& m) { failures << m; });
    // The source now refuses writes to Name, reporting "rejected".
    s->rejectField("Name");
    name->setText("x");
    emit name->textEdited("x");
    EXPECT_EQ(failures, QStringList{"rejected"});
    // After the refusal the control shows row 1's stored name again instead of the typed "x".
    EXPECT_EQ(name->text(), "甲公司");
}

// Tab in a memo moves on like in every other field, Shift+Tab back; the memo
// keeps what was typed and no tab character.
TEST(DataAwareEdits, TabLeavesAMemoWithoutTypingATab)
{
    QWidget dialog;
    MemorySource* s = customer(&dialog);
    auto* name = new DbLineEdit(&dialog);
    auto* memo = new DbMemo(&dialog);
    auto* next = new DbLineEdit(&dialog);
    name->bind(s, "Name");
    memo->bind(s, "Memo");
    next->bind(s, "Sort");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    s->setCurrentRow(1);
    // Row 2's Memo is null, so after typing the memo holds exactly "ab".
    memo->setFocus();
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);
    // Nothing is posted, so value() is read instead of stored(). It must be "ab", with no tab
    // character added by the Tab presses.
    EXPECT_EQ(s->value(1, "Memo").toString(), "ab");
}

TEST(Accessibility, LabelsNameTheirControlsAndButtonsTheirCaptions)
{
    // Each pair is a caption and the expected name. A trailing full-width or ASCII colon and a
    // mnemonic such as (&C) or the & of &Name are dropped, and "&&" gives a literal "&".
    const std::pair<const char*, const char*> cases[] = {
        {"录单日期：", "录单日期"}, {"客户名称(&C):", "客户名称"}, {"&Name", "Name"}, {"A && B", "A & B"},
    };
    for (const auto& [label, name] : cases) EXPECT_EQ(labelAccessibleName(label), name) << label;

    QWidget dialog;
    auto* label = new QLabel("录单日期：", &dialog);
    auto* edit = new DbDateEdit(&dialog);
    auto* other = new QLabel("备注:", &dialog);
    auto* memo = new DbMemo(&dialog);
    other->setBuddy(memo);
    auto* ok = new QPushButton("确 定(&Y)", &dialog);
    auto* gridLabel = new QLabel("商品明细(&G):", &dialog);
    auto* grid = new DataGrid(&dialog);
    gridLabel->setBuddy(grid);
    // bindLabel sets this label's buddy. The other two buddies come from setBuddy, and
    // applyAccessibleNames then names each buddied control and the push button from their
    // captions.
    bindLabel(label, edit);
    applyAccessibleNames(&dialog);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->accessibleName(), "录单日期");
    EXPECT_EQ(memo->accessibleName(), "备注");
    // A button caption loses its mnemonic as well: "确 定(&Y)" gives "确 定".
    EXPECT_EQ(ok->accessibleName(), "确 定");
    EXPECT_EQ(grid->accessibleName(), "商品明细");
}

TEST(Fonts, DesignFontsMapToInstalledCjkFonts)
{
    // Substitutions are installed before any lookup so that plain QFont and QFontInfo resolution
    // of a design family lands on the installed family. Arial has no substitution and maps to
    // itself.
    installFontSubstitutions();
    EXPECT_EQ(installedFamily("宋体"), "Noto Sans CJK SC");
    EXPECT_EQ(installedFamily("楷体_GB2312"), "Noto Serif CJK SC");
    EXPECT_EQ(installedFamily("Arial"), "Arial");
    QFont song("宋体");
    song.setPixelSize(12);
    EXPECT_EQ(QFontInfo(song).family(), "Noto Sans CJK SC");
    EXPECT_EQ(QFontInfo(designFont("楷体_GB2312", 12)).family(), "Noto Serif CJK SC");
    // designFont keeps the requested size in pixels.
    EXPECT_EQ(designFont("宋体", 12).pixelSize(), 12);
}
