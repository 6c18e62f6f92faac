// Default layouts of the bill kinds' line grids.
#include "posting_fixture.h"

#include "trading/core/bill_setup_defaults.h"

using BillSetupDefaults = PostingTest;

TEST_F(BillSetupDefaults, EachKindGetsItsDefaultsOnce)
{
    int total = 0;
    // Every mode from 101 to 142 returns true on its first call and gets exactly its default row
    // count. That comes to 261 rows over the 26 modes that have any.
    for (int mode = 101; mode <= 142; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(InitBillSetup(connection, mode));
        EXPECT_EQ(rows(QString("SELECT count(*) FROM BillSetup WHERE \"Mode\" = %1").arg(mode)),
                  QStringList{QString::number(DefaultBillSetupRowCount(mode))});
        total += DefaultBillSetupRowCount(mode);
    }
    EXPECT_EQ(total, 261);
    EXPECT_EQ(rows("SELECT count(DISTINCT \"Mode\") FROM BillSetup"), QStringList{"26"});
    // the rows of a kind are kept as they are, customised or not
    sqlite("UPDATE BillSetup SET CustomName = '货号' WHERE \"Mode\" = 122 AND Field = 'WareCode'");
    // A mode that already has rows is left alone: the call returns false, and the customised name
    // survives.
    EXPECT_FALSE(InitBillSetup(connection, 122));
    EXPECT_EQ(rows("SELECT count(*) FROM BillSetup"), QStringList{"261"});
    EXPECT_EQ(rows("SELECT CustomName FROM BillSetup WHERE CustomName <> ''"), QStringList{"货号"});
}

TEST_F(BillSetupDefaults, RowsCarryTheKindsLayout)
{
    InitBillSetup(connection, 122);
    InitBillSetup(connection, 116);
    EXPECT_EQ(rows("SELECT DISTINCT BillName FROM BillSetup WHERE \"Mode\" = 122"), QStringList{"退料单"});
    // Rows for mode 116 carry each column's field, heading, width and flags, with no custom name.
    EXPECT_EQ(rows("SELECT UserID, Field, TopName, Width, \"Display\", \"Read\", Nodisplay, SysRead, "
                   "ifnull(CustomName, '') FROM BillSetup WHERE \"Mode\" = 116 AND UserID IN (1, 9, 12) ORDER BY UserID"),
              (QStringList{"1|WareID|商品ID|30|0|0|1|0|", "9|Price|单价|50|1|1|0|1|", "12|UnNumber|退货数量|60|0|0|0|0|"}));
}
