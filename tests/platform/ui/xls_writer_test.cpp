/*
 * Writes workbooks through ui::writeXlsWorkbook and reads them back with readXlsBack, which runs
 * xlrd in a Python process and returns each sheet's cells as JSON. The tests cover several things
 * in turn. One checks how each kind of value is stored. Others check how a sheet name is cut, and
 * how strings and streams large enough to cross record and sector boundaries are handled. The last
 * checks that a sheet with too many rows is refused.
 */
#include "platform/ui/xls_writer.h"
#include "xls_test_support.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(XlsWriter, XlrdReadsBackTextsNumbersDatesAndBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("商品明细.xls");
    // The rows need not be the same length. The second row has a seventh value, a QTime, which has
    // no cell type of its own and comes back as its text.
    QList<QVariantList> rows = {
        {"商品编号", "商品名称", "存货数量", "总金额", "录单日期", "停用"},
        {"A001", "螺丝钉（大）", 12, 1234.5, QDate(2024, 2, 29), true, QTime(8, 30)},
        {"A002", QVariant(), qlonglong(-3), 0.125, QVariant(), false},
        {"A001", "", 1e15, -0.0001, QDate(1900, 3, 1), QVariant()},
    };
    QString error;
    // Only the first three column widths are given. The slash in the sheet name comes back as an
    // underscore.
    ASSERT_TRUE(ui::writeXlsWorkbook(path, "商品/明细", rows, {30, 80, 120}, &error)) << error.toStdString();

    QJsonArray book = readXlsBack(path, &error);
    ASSERT_EQ(book.size(), 1) << error.toStdString();
    EXPECT_EQ(book[0][0].toString(), "商品_明细");
    QJsonArray cells = book[0][1].toArray();
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0][1].toString(), "商品名称");
    EXPECT_EQ(cells[1][1].toString(), "螺丝钉（大）");
    EXPECT_EQ(cells[1][2].toDouble(), 12);
    EXPECT_EQ(cells[1][3].toDouble(), 1234.5);
    // Dates are stored as 1900-system serials, so 2024-02-29 reads back as 45351.
    EXPECT_EQ(cells[1][4].toString(), "date:45351");
    EXPECT_EQ(cells[1][5].toString(), "bool:1");
    EXPECT_EQ(cells[1][6].toString(), "08:30:00.000");  // any other value as its text
    EXPECT_TRUE(cells[2][1].isNull());
    EXPECT_EQ(cells[2][2].toDouble(), -3);
    EXPECT_EQ(cells[2][3].toDouble(), 0.125);
    EXPECT_TRUE(cells[2][4].isNull());
    EXPECT_EQ(cells[2][5].toString(), "bool:0");
    EXPECT_EQ(cells[3][0].toString(), "A001");
    // An empty string is written as a blank cell, the same as an invalid QVariant two rows up.
    EXPECT_TRUE(cells[3][1].isNull());
    EXPECT_EQ(cells[3][2].toDouble(), 1e15);
    EXPECT_EQ(cells[3][3].toDouble(), -0.0001);
    // 1900-03-01 reads as 61, one past the serial 60 that the 1900 date system gives to a
    // nonexistent February 29, 1900.
    EXPECT_EQ(cells[3][4].toString(), "date:61");
}

TEST(XlsWriter, SheetNameIsCutWithoutSplittingACharacter)
{
    const QString emoji = QString::fromUtf8("😀");
    struct Case { QString name, shown; };
    // The emoji is two UTF-16 units. Thirty A's plus the emoji make 32 units, and cutting at 31
    // would split the pair, so the whole emoji goes. Twenty-nine A's plus the emoji fill exactly
    // 31, so only the trailing B goes. Forty plain B's are cut to 31.
    const Case cases[] = {
        {QString(30, 'A') + emoji, QString(30, 'A')},
        {QString(29, 'A') + emoji + "B", QString(29, 'A') + emoji},
        {QString(40, 'B'), QString(31, 'B')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("name.xls");
        QString error;
        ASSERT_TRUE(ui::writeXlsWorkbook(path, c.name, {{1}}, {}, &error));
        QJsonArray book = readXlsBack(path, &error);
        ASSERT_EQ(book.size(), 1) << error.toStdString();
        EXPECT_EQ(book[0][0].toString(), c.shown);
    }
}

TEST(XlsWriter, LongAndManyStringsCrossRecordBoundaries)
{
    // Texts that overflow the shared-string record into CONTINUE records (one cut
    // mid-string) and a stream large enough for several allocation sectors.
    QList<QVariantList> rows;
    // This is 15000 characters in one cell, one string much longer than a single record holds.
    const QString longText = QString("进销存").repeated(5000);
    rows.append({longText, "尾"});
    // The remark column repeats every 700 rows, so the shared-string table receives duplicate
    // texts, while the name column stays unique.
    for (int i = 0; i < 3000; ++i) rows.append({QString("名称%1").arg(i), i, QString("备注%1备注").arg(i % 700)});
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xls");
    QString error;
    ASSERT_TRUE(ui::writeXlsWorkbook(path, "Sheet", rows, {}, &error));
    QJsonArray book = readXlsBack(path, &error);
    ASSERT_EQ(book.size(), 1) << error.toStdString();
    QJsonArray cells = book[0][1].toArray();
    // There are 3001 rows: the long-text row plus the 3000 numbered ones.
    ASSERT_EQ(cells.size(), 3001);
    EXPECT_EQ(cells[0][0].toString(), longText);
    EXPECT_EQ(cells[0][1].toString(), "尾");
    for (int i : {0, 1, 777, 2999}) {
        EXPECT_EQ(cells[i + 1][0].toString(), QString("名称%1").arg(i));
        EXPECT_EQ(cells[i + 1][1].toDouble(), i);
        EXPECT_EQ(cells[i + 1][2].toString(), QString("备注%1备注").arg(i % 700));
    }
}

TEST(XlsWriter, WorkbookBeyondTheHeaderAllocationTable)
{
    // Past about 7 MB the compound file's allocation table needs extra DIFAT sectors.
    QList<QVariantList> rows;
    // Each first cell begins with its index padded to five digits, for example 00007, so that all
    // 260 long strings differ.
    for (int i = 0; i < 260; ++i) rows.append({QString("%1").arg(i, 5, 10, QChar('0')) + QString("长").repeated(15000), i});
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.xls");
    QString error;
    ASSERT_TRUE(ui::writeXlsWorkbook(path, "Sheet", rows, {}, &error));
    // The size check makes sure the file really passes 7.5 MiB, so the extra-DIFAT path is
    // exercised rather than assumed.
    EXPECT_GT(QFileInfo(path).size(), 7 * 1024 * 1024 + 512 * 1024);
    QJsonArray book = readXlsBack(path, &error);
    ASSERT_EQ(book.size(), 1) << error.toStdString();
    QJsonArray cells = book[0][1].toArray();
    ASSERT_EQ(cells.size(), 260);
    for (int i : {0, 130, 259}) {
        EXPECT_EQ(cells[i][0].toString(), rows[i][0].toString());
        EXPECT_EQ(cells[i][1].toDouble(), i);
    }
}

TEST(XlsWriter, RefusesRowsBeyondASheetAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("too_many.xls");
    // 65537 rows is one more than the 65536 rows an .xls sheet can hold.
    QList<QVariantList> rows(65537, QVariantList{1});
    QString error;
    EXPECT_FALSE(ui::writeXlsWorkbook(path, "S", rows, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A refused write leaves nothing at the target path, not even a partial file.
    EXPECT_FALSE(QFile::exists(path));
}
