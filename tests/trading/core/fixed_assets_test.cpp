/*
 * Checks the fixed-asset depreciation rules in two layers. CalcMonthDepreciation,
 * SyncFixedAssetValues and LifeNotWholeYears are pure functions, checked against tables of worked
 * numbers. The DepreciationRun fixture works on a real account set: asset() inserts FixedAssets
 * rows, and RunDepreciation and UndoDepreciation then write or remove that period's
 * FixedDepreciate rows. rows() reads those rows back as text, so each case can compare them whole.
 * The fixture cases also cover result codes and their messages, keeping a run or reversal whole
 * when a statement fails, and asset numbers that must be unique among assets not marked deleted.
 */
#include "trading/core/fixed_assets.h"

#include "frame/core/account_set_fixture.h"

namespace {

TEST(CalcMonthDepreciation, WorkedNumbersOfEachMethod)
{
    // applies is the expected return value. rate and amount are the expected outputs, compared to
    // within 0.0001, so they are written to four decimals.
    struct Case {
        const char* method;
        double B, A, r, F, L, M, W;
        bool applies;
        double rate, amount;
    };
    const Case cases[] = {
        {"平均年限法(一)", 12000, 0, 5, 600, 60, 0, 0, true, 1.5833, 190},
        {"平均年限法(二)", 12000, 2000, 0, 600, 60, 20, 0, true, 2.0614, 235},
        {"双倍余额递减法", 10000, 0, 0, 0, 60, 0, 0, true, 3.3333, 333.3333},
        {"双倍余额递减法", 10000, 0, 0, 0, 60, 12, 0, true, 2.0, 200},
        {"双倍余额递减法", 10000, 0, 0, 0, 60, 24, 0, true, 1.2, 120},
        {"双倍余额递减法", 10000, 0, 0, 0, 60, 40, 0, true, 4.1667, 416.6667},
        {"年数总和法", 12000, 0, 5, 600, 60, 0, 0, true, 2.7778, 316.6667},
        {"年数总和法", 12000, 0, 5, 600, 60, 12, 0, true, 2.2222, 253.3333},
        {"年数总和法", 12000, 0, 5, 600, 12, 0, 0, true, 7.9167, 950},
        {"年数总和法", 12000, 0, 5, 600, 11, 0, 0, false, 0, 0},
        {"工作量法", 10000, 0, 5, 0, 1000, 0, 30, true, 0, 285},
        {"工作量法", 10000, 0, 5, 0, 1000, 0, 0, true, 0, 0},
        {"平均年限法(一)", 12000, 0, 5, 600, 60, 60, 0, false, 0, 0},
        {"平均年限法(一)", 0, 0, 5, 600, 60, 0, 0, false, 0, 0},
        {"平均年限法(一)", 12000, 0, 5, 600, 0, 0, 0, false, 0, 0},
        {"不计提折旧", 12000, 0, 5, 600, 60, 0, 0, false, 0, 0},
        {"其它", 12000, 0, 5, 600, 60, 0, 0, false, 0, 0},
        // Divisors of zero give a rate of 0.
        {"平均年限法(二)", 600, 0, 0, 600, 60, 20, 0, true, 0, 0},
        {"双倍余额递减法", 600, 0, 0, 600, 60, 40, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 L=%2 M=%3").arg(QString::fromUtf8(c.method)).arg(c.L).arg(c.M).toStdString());
        // Both outputs start at -1, so the cases that expect 0 prove the function also writes them
        // when it returns false.
        double rate = -1, amount = -1;
        // The argument between A and r is always 0 in this table.
        EXPECT_EQ(CalcMonthDepreciation(QString::fromUtf8(c.method), rate, amount, c.B, c.A, 0, c.r, c.F, c.L, c.M,
                                        c.W),
                  c.applies);
        EXPECT_NEAR(rate, c.rate, 0.0001);
        EXPECT_NEAR(amount, c.amount, 0.0001);
    }
}

TEST(FixedAssetCard, ValuesFollowEachOtherAndTheLifeNotice)
{
    // 'P' derives netValue and futuValue from the other fields. 'I' works the other way: a net
    // value of 9000 and 1200 give allAbate 3000 and futuPvalue 10.
    FixedAssetValues v{12000, 2000, 0, 5, 0};
    SyncFixedAssetValues('P', v);
    EXPECT_DOUBLE_EQ(v.netValue, 10000);
    EXPECT_DOUBLE_EQ(v.futuValue, 600);
    v.netValue = 9000;
    v.futuValue = 1200;
    SyncFixedAssetValues('I', v);
    EXPECT_DOUBLE_EQ(v.allAbate, 3000);
    EXPECT_DOUBLE_EQ(v.futuPvalue, 10);
    // With a first value of 0, 'P' zeroes netValue and futuPvalue but keeps futuValue at 4; 'I'
    // then zeroes allAbate and futuValue.
    FixedAssetValues none{0, 5, 7, 3, 4};
    SyncFixedAssetValues('P', none);
    EXPECT_EQ(none.netValue, 0);
    EXPECT_EQ(none.futuPvalue, 0);
    EXPECT_EQ(none.futuValue, 4);
    SyncFixedAssetValues('I', none);
    EXPECT_EQ(none.allAbate, 0);
    EXPECT_EQ(none.futuValue, 0);

    // The notice is raised only for the two methods tested true here, and only when the month
    // count is not a multiple of 12 (50, 13). Blank text gives no notice.
    EXPECT_TRUE(LifeNotWholeYears(QStringLiteral("双倍余额递减法"), QStringLiteral("50")));
    EXPECT_TRUE(LifeNotWholeYears(QStringLiteral("年数总和法"), QStringLiteral("13")));
    EXPECT_FALSE(LifeNotWholeYears(QStringLiteral("年数总和法"), QStringLiteral("60")));
    EXPECT_FALSE(LifeNotWholeYears(QStringLiteral("年数总和法"), QStringLiteral(" ")));
    EXPECT_FALSE(LifeNotWholeYears(QStringLiteral("平均年限法(一)"), QStringLiteral("50")));
}

class DepreciationRun : public AccountSetTest {
protected:
    // Every helper and run in this fixture goes through the account set's own connection.
    db::Connection& c() { return data->ADOConnet; }
    // The code text is stored as both UserCode and Name. "Delete" is quoted because it is an SQL
    // keyword; deleted is stored as 1 or 0.
    void asset(int id, const char* code, const char* method, double B, double A, double F, double L, double M,
               bool deleted = false)
    {
        c().exec(QStringLiteral("INSERT INTO FixedAssets(ID, UserCode, Name, AbateMode, BornValue, AllAbate, "
                                "FutuValue, UseMonth, CountMonth, \"Delete\") VALUES(?,?,?,?,?,?,?,?,?,?)"),
                 db::Dialect::Sqlite,
                 {id, QString::fromUtf8(code), QString::fromUtf8(code), QString::fromUtf8(method), B, A, F, L, M,
                  deleted ? 1 : 0});
    }
    // Rows come in FixID order, then rowid order, so two runs in one period list in insertion
    // order. QString::arg of a double drops trailing zeros, so 185.0 reads "185".
    QStringList rows(int period)
    {
        db::Statement st = c().prepare(QStringLiteral("SELECT FixID, MAbateMod, MAbateValue FROM FixedDepreciate "
                                                      "WHERE \"Period\"=? ORDER BY FixID, rowid"),
                                       db::Dialect::Sqlite);
        st.bind(1, period);
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1:%2:%3").arg(st.value(0).toInt()).arg(st.value(1).toDouble()).arg(
                       st.value(2).toDouble());
        return out;
    }
};

TEST_F(DepreciationRun, WritesOneRowPerActiveAssetFromTheBookValue)
{
    // With no assets, both calls return -1, the code whose message says there is no data for the
    // period.
    EXPECT_EQ(RunDepreciation(c(), 3), -1);
    EXPECT_EQ(UndoDepreciation(c(), 3), -1);
    asset(1, "A1", "平均年限法(二)", 12000, 2000, 600, 60, 20);
    asset(2, "A2", "不计提折旧", 5000, 0, 0, 60, 0);
    asset(3, "A3", "平均年限法(一)", 5000, 0, 0, 60, 0, true);
    // Asset 3 is deleted and gets no row. Assets 2 and 4 still get a row, each with 0 rate and 0
    // amount.
    asset(4, "A4", "平均年限法(一)", 5000, 0, 0, 60, 60);
    int max = 0, steps = 0;
    // The first callback receives the maximum and the second counts steps; for three active assets
    // both reach 6.
    const DepreciationProgress progress{[&](int m) { max = m; }, [&] { ++steps; }};
    EXPECT_EQ(RunDepreciation(c(), 3, progress), 1);
    EXPECT_EQ(max, 6);
    EXPECT_EQ(steps, 6);
    // (12000 - 2000 - 2000 - 600) / 40 = 185, 185 / 9400 = 1.9681 %.
    EXPECT_EQ(rows(3), QStringList({"1:1.9681:185", "2:0:0", "4:0:0"}));
    // Earlier periods lower the book value of later runs.
    EXPECT_EQ(RunDepreciation(c(), 4), 1);
    // The 185 of period 3 joins the 2000 already written off: (12000 - 2185 - 2000 - 600) / 40 =
    // 180.375, and 180.375 / 9215 = 1.9574 %.
    EXPECT_EQ(rows(4).first(), QStringLiteral("1:1.9574:180.375"));
    // A second run in one period writes again; the reversal removes both.
    EXPECT_EQ(RunDepreciation(c(), 3), 1);
    // Two runs of three rows each.
    EXPECT_EQ(rows(3).size(), 6);
    EXPECT_EQ(UndoDepreciation(c(), 3), 1);
    EXPECT_TRUE(rows(3).isEmpty());
    // The reversal touches only its own period; period 4 keeps its three rows.
    EXPECT_EQ(rows(4).size(), 3);
}

TEST_F(DepreciationRun, AFailingStatementLeavesNothingAndReportsIt)
{
    asset(1, "A1", "平均年限法(一)", 12000, 0, 600, 60, 0);
    asset(2, "A2", "平均年限法(一)", 12000, 0, 600, 60, 0);
    // The trigger refuses only asset 2's row. Since period 1 stays empty, asset 1's row, written
    // before, is rolled back too: a run is all or nothing.
    c().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FixedDepreciate WHEN NEW.FixID=2 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
             db::Dialect::Sqlite);
    EXPECT_EQ(RunDepreciation(c(), 1), 0);
    EXPECT_TRUE(rows(1).isEmpty());
    c().exec(QStringLiteral("DROP TRIGGER refuse"), db::Dialect::Sqlite);
    // ASSERT, because the reversal check below needs these rows in place.
    ASSERT_EQ(RunDepreciation(c(), 1), 1);
    c().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON FixedDepreciate WHEN OLD.FixID=2 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
             db::Dialect::Sqlite);
    // The refused delete leaves both rows in place, and the reversal reports 0 like a failed run.
    EXPECT_EQ(UndoDepreciation(c(), 1), 0);
    EXPECT_EQ(rows(1).size(), 2);

    EXPECT_EQ(DepreciationResultMessage('D', 0), QStringLiteral("计提折旧出错，请检查固定资产明细后重试！"));
    EXPECT_EQ(DepreciationResultMessage('U', -1), QStringLiteral("本期没有固定资产计提折旧数据！"));
}

TEST_F(DepreciationRun, AssetNumbersAreUniqueAmongActiveAssets)
{
    asset(1, "A1", "平均年限法(一)", 1, 0, 0, 12, 0);
    asset(2, "OLD", "平均年限法(一)", 1, 0, 0, 12, 0, true);
    // Matching ignores case ("a1" finds "A1"). The third argument excludes that ID's own row, and
    // deleted assets free their number.
    EXPECT_TRUE(FixedAssetNumberTaken(c(), QStringLiteral("a1"), 0));
    EXPECT_FALSE(FixedAssetNumberTaken(c(), QStringLiteral("A1"), 1));
    EXPECT_FALSE(FixedAssetNumberTaken(c(), QStringLiteral("OLD"), 0));
    EXPECT_TRUE(SetFixedAssetDeleted(QStringLiteral("1"), QStringLiteral("TRUE")));
    EXPECT_FALSE(FixedAssetNumberTaken(c(), QStringLiteral("A1"), 0));
    // An empty ID text is refused.
    EXPECT_FALSE(SetFixedAssetDeleted(QString(), QStringLiteral("TRUE")));
}

}  // namespace
