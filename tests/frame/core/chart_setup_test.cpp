/*
 * Checks how a report's chart setting, a text of the form type,first field,second field, is kept
 * as one ChartSetup row per BillMode on the fixture's freshly opened account set. SetChartSetup
 * splits the text into ChartType, ChartField1 and ChartField2, and GetChartSetup joins them back
 * from the row. The rows themselves are read straight through SQLite, so the stored columns are
 * checked and not only the round trip.
 */
#include "frame/core/chart_setup.h"
#include "frame/core/account_set_fixture.h"

using ChartSetup = AccountSetTest;

TEST_F(ChartSetup, StoresOneSettingPerReport)
{
    EXPECT_EQ(GetChartSetup(352), QString());
    EXPECT_TRUE(SetChartSetup(351, QStringLiteral("3,Dept,AllAbate")));
    EXPECT_TRUE(SetChartSetup(352, QStringLiteral("1,Name,Total")));
    EXPECT_EQ(rows(QStringLiteral("SELECT BillMode, ChartType, ChartField1, ChartField2 FROM ChartSetup ORDER BY BillMode")),
              (QStringList{"351|3|Dept|AllAbate", "352|1|Name|Total"}));
    // Storing again updates that report's row only.
    EXPECT_TRUE(SetChartSetup(352, QStringLiteral("10,WareName,Number")));
    EXPECT_EQ(GetChartSetup(352), QStringLiteral("10,WareName,Number"));
    EXPECT_EQ(GetChartSetup(351), QStringLiteral("3,Dept,AllAbate"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ChartSetup")), QStringList{"2"});
    // Field names are stored as they are, quotes included.
    EXPECT_TRUE(SetChartSetup(353, QStringLiteral("0,It's,Qty")));
    EXPECT_EQ(GetChartSetup(353), QStringLiteral("0,It's,Qty"));
}

TEST_F(ChartSetup, IncompleteOrNegativeSettingsReadAndStoreNothing)
{
    // Each setting lacks a field or leaves one empty: a trailing comma still counts as an empty
    // third field, and none of them may leave a row behind.
    for (const char* setting : {"3,Name,", "3,,", "", "3,Name"}) {
        SCOPED_TRACE(setting);
        EXPECT_FALSE(SetChartSetup(351, QString::fromUtf8(setting)));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ChartSetup")), QStringList{"0"});
    // A negative ChartType hides the row from GetChartSetup; once the type is 2, the padded ' Name
    // ' reads back trimmed as Name.
    sqlite(QStringLiteral("INSERT INTO ChartSetup (BillMode, ChartType, ChartField1, ChartField2) VALUES (351, -1, ' Name ', 'Qty')"));
    EXPECT_EQ(GetChartSetup(351), QString());
    sqlite(QStringLiteral("UPDATE ChartSetup SET ChartType=2"));
    EXPECT_EQ(GetChartSetup(351), QStringLiteral("2,Name,Qty"));
}
