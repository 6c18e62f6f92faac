// Bill numbers from the numbering settings, the login date and the counters.
#include "posting_fixture.h"

#include "frame/core/db_services.h"
#include "trading/core/bill_numbering.h"

using BillNumbering = PostingTest;

// Each case clears SysDef and optionally seeds the mode's stored counter, then builds the whole
// number for login.date from the settings. For example, counter 11 with pattern "0001" gives 12
// padded to 0012.
TEST_F(BillNumbering, NumbersFollowTheSettings)
{
    struct Case {
        const char* what;
        int mode;
        BillNumberSettings settings;
        // Without a row, the first counter is the pattern's own value: "00005" gives 00005, and an
        // empty pattern gives 1.
        int storedCounter;  // -1: no SysDef row
        QString number;
    };
    // Template tokens are joined with '+'. When the separator itself is '+', it disappears from
    // the number, as the "plus as separator vanishes" case shows.
    const QString tokens = "单据简拼+分割符+年+月+日+分割符+自增序号";
    const Case cases[] = {
        {"no template", 112, {"", "001", "", ""}, -1, "XS20060705001"},
        {"separator template", 102, {"-", "0001", "", tokens}, 11, "JH-20060705-0012"},
        {"mode without prefix", 123, {"", "001", "", "单据简拼+自增序号"}, -1, "001"},
        {"pattern value is the first counter", 112, {"", "00005", "", ""}, -1, "XS2006070500005"},
        {"never padded beyond 20", 112, {"", QString(25, '0'), "", "自增序号"}, 0, QString(19, '0') + "1"},
        {"never cut", 112, {"", "001", "", "自增序号"}, 999, "1000"},
        {"plus as separator vanishes", 102, {"+", "01", "", tokens}, -1, "JH2006070501"},
        {"empty pattern starts at 1", 140, {"", "", "", ""}, -1, "FY200607051"},
        {"custom text keeps its tokens", 142, {"/", "1", "年-自定义", "自定义+分割符+自增序号"}, -1, "年-自定义/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM SysDef");
        if (c.storedCounter >= 0)
            sqlite(QString("INSERT INTO SysDef (\"Mode\", \"Number\") VALUES (%1, %2)").arg(c.mode).arg(c.storedCounter));
        // Post 0 is a preview, so the stored counter is only read.
        EXPECT_EQ(BuildBillNumber(connection, login.date, c.mode, 0, c.settings), c.number);
    }
}

// Previews repeat the same number and create no SysDef row. A successful save stores 112|1, after
// which the preview moves on to 002.
TEST_F(BillNumbering, PreviewsReadAndSavesAdvanceTheCounter)
{
    SetSysIni(connection, "BillSerialNum", "001");
    EXPECT_EQ(GetBillNumber(connection, login.date, 112, 0), "XS20060705001");
    EXPECT_EQ(GetBillNumber(connection, login.date, 112, 0), "XS20060705001");
    EXPECT_EQ(rows("SELECT count(*) FROM SysDef"), QStringList{"0"});

    postNew(112, kBillPosted, {.unit = 7}, {{.number = 1, .price = 2}});
    EXPECT_EQ(rows("SELECT \"Mode\", \"Number\" FROM SysDef"), QStringList{"112|1"});
    EXPECT_EQ(GetBillNumber(connection, login.date, 112, 0), "XS20060705002");

    // a failed save leaves the counter
    newBill(112, {.unit = 0}, {{.number = 1, .price = 2}});
    EXPECT_ANY_THROW(post(112, kBillPosted));
    EXPECT_EQ(rows("SELECT \"Mode\", \"Number\" FROM SysDef"), QStringList{"112|1"});
}

// The counter stops at 2147483647, the largest 32-bit signed integer. 2146483646 stored still
// yields 2147483647, while a stored value at or beyond it, or a pattern above it, raises
// BillNumberError.
TEST_F(BillNumbering, ACounterThatCannotGoOnIsRefusedWithAMessageAndNothingStored)
{
    const QString full = "单据的自增序号已到最大值 2147483647，不能再编号！\r请在账套选项中重设这种单据的起始序号。";
    struct Case {
        const char* what;
        QString pattern;
        qint64 storedCounter;  // -1: no SysDef row
        QString message;       // empty: numbered
        QString number;
    };
    const Case cases[] = {
        {"last counter below the top", "001", 2147483646LL, "", "XS200607052147483647"},
        {"counter at the top", "001", 2147483647LL, full, ""},
        {"counter stored beyond the top", "001", 5000000000LL, full, ""},
        {"ten-digit pattern at the top", "2147483647", -1, "", "XS200607052147483647"},
        {"eleven-digit pattern", "99999999999", -1,
         "自增序号 99999999999 太大，序号最大为 2147483647！\r请在账套选项中改小自增序号。", ""},
        {"ten-digit pattern beyond the top", "9999999999", -1,
         "自增序号 9999999999 太大，序号最大为 2147483647！\r请在账套选项中改小自增序号。", ""},
    };
    for (const Case& c : cases)
        for (int post : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (post ? ", saved" : ", previewed"));
            sqlite("DELETE FROM SysDef");
            if (c.storedCounter >= 0)
                sqlite(QString("INSERT INTO SysDef (\"Mode\", \"Number\") VALUES (112, %1)").arg(c.storedCounter));
            const QStringList before = rows("SELECT \"Mode\", \"Number\" FROM SysDef");
            try {
                const QString number = BuildBillNumber(connection, login.date, 112, post, {"", c.pattern, "", ""});
                EXPECT_TRUE(c.message.isEmpty()) << number.toStdString();
                EXPECT_EQ(number, c.number);
            } catch (const BillNumberError& e) {
                EXPECT_EQ(e.message(), c.message);
                EXPECT_EQ(rows("SELECT \"Mode\", \"Number\" FROM SysDef"), before);
            }
        }

    // A save at the top keeps the bill out, with the message for the user.
    SetSysIni(connection, "BillSerialNum", "001");
    sqlite("DELETE FROM SysDef");
    sqlite("INSERT INTO SysDef (\"Mode\", \"Number\") VALUES (112, 2147483647)");
    newBill(112, {.unit = 7}, {{.number = 1, .price = 2}});
    try {
        post(112, kBillPosted);
        ADD_FAILURE() << "saved past the top of the counter";
    } catch (const BillNumberError& e) {
        EXPECT_EQ(e.message(), full);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT \"Mode\", \"Number\" FROM SysDef"), QStringList{"112|2147483647"});
}

// ZeroPad(width, n) pads n on the left with zeros and never cuts a longer number. A width of 30
// still gives 20 characters, and width 0 gives the bare number.
TEST(BillNumberParts, PrefixesAndPadding)
{
    EXPECT_EQ(GetBillPrefix(101), "JHD");
    EXPECT_EQ(GetBillPrefix(130), "DB");
    EXPECT_EQ(GetBillPrefix(131), "");
    EXPECT_EQ(GetBillPrefix(200), "");
    EXPECT_EQ(ZeroPad(3, 7), "007");
    EXPECT_EQ(ZeroPad(2, 1234), "1234");
    EXPECT_EQ(ZeroPad(30, 5), QString(19, '0') + "5");
    EXPECT_EQ(ZeroPad(0, 5), "5");
}
