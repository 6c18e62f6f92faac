// Tab and Shift+Tab leave a date edit for the next and previous field, whether
// it shows a date or is blank; the parts of a date are not Tab stops.
#include "memory_source.h"
#include "platform/ui/data_aware_edits.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

TEST(DateEditKeys, TabLeavesADateEditBlankOrNot)
{
    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank ? "blank" : "2024-03-01");
        QDialog dialog;
        auto* source = new MemorySource({"BillDate"}, {{blank ? QVariant() : QVariant("2024-03-01")}},
                                        {{"BillDate", FieldKind::Date}});
        source->setParent(&dialog);
        auto* before = new QLineEdit(&dialog);
        auto* date = new DbDateEdit(&dialog);
        auto* after = new QLineEdit(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(date), static_cast<QWidget*>(after)})
            layout->addWidget(w);
        date->bind(source, "BillDate");
        ASSERT_EQ(date->isNull(), blank);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        date->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(date, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), before);
        EXPECT_EQ(date->isNull(), blank);  // passing through changes nothing
    }
}
