#include "trading/core/base2_info_kinds.h"
#include "trading/core/master_rules.h"

#include "frame/core/account_set_fixture.h"
#include "platform/db/db_error.h"

namespace {

using MasterRules = AccountSetTest;

TEST(ShortName, FirstEightGbkBytesNeverHalfACharacter)
{
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"北京市朝阳区公司", "北京市朝"},
        {"ab北京市朝阳", "ab北京市"},
        {"abc北京市朝阳", "abc北京"},  // the fourth character would need bytes 8 and 9
        {"Short", "Short"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortNameOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.shortName));
    }
}

TEST_F(MasterRules, UsageByBillsStockAndVouchers)
{
    sqlite("INSERT INTO BillIndex (UnitID, EmployeID, DepotID, DepotID2) VALUES (7, 8, 9, 10)");
    sqlite("INSERT INTO BillSale (WareID) VALUES (11)");
    sqlite("INSERT INTO AccountTable (SubjectID) VALUES (13)");
    sqlite("INSERT INTO BillMoney (WareID) VALUES (31)");  // a money bill's line names its subject
    // a stock bill alone: a 产品进仓 of ware 12 into warehouse 20, an assembly of ware 14
    sqlite("INSERT INTO ExistIndex (\"Mode\", UnitID, EmployeID, DepotID, DepotID2, WareID) VALUES"
           " (127, 21, 22, 20, 0, 0), (132, 0, 0, 23, 24, 14)");
    sqlite("INSERT INTO ExistList (WareID) VALUES (12)");
    // stock rows: holding stock, holding only value, emptied, and opening stock before the start
    sqlite("INSERT INTO WareStock (WareID, DepotID, \"Number\", Total) VALUES (15, 25, 3, 30), (16, 26, 0, 0.5),"
           " (17, 27, 0, 0), (18, 28, 1e-12, 1e-12)");
    sqlite("INSERT INTO WareStock0 (WareID, DepotID, \"Number\", Total) VALUES (19, 29, 2, 8)");
    const struct {
        int code, id;
        bool used;
    } cases[] = {
        {41, 7, true},   {42, 7, true},   {41, 70, false}, {43, 8, true},   {45, 9, true},   {45, 10, true},
        {44, 11, true},  {112, 11, true}, {46, 13, true},  {41, 0, false},  {57, 7, false},  {58, 13, false},
        {44, 12, true},  {45, 20, true},  {41, 21, true},  {43, 22, true},  {45, 23, true},  {45, 24, true},
        {44, 14, true},  {44, 15, true},  {45, 25, true},  {44, 16, true},  {45, 26, true},  {44, 19, true},
        {45, 29, true},  {46, 31, true},  {44, 31, false},
        {44, 17, false}, {45, 27, false}, {44, 18, false}, {45, 28, false},  // an emptied stock row holds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << "/" << c.id);
        EXPECT_EQ(IsBaseInfoUsed(data->ADOConnet, c.code, c.id), c.used);
    }
}

TEST_F(MasterRules, WareCodeCheckBindsTheCodeAndSkipsTheOwnRow)
{
    sqlite("INSERT INTO Ware (ID, UserCode, Name) VALUES (1, 'O''Neil', 'a'), (2, 'B01', 'b')");
    EXPECT_TRUE(WareCodeTaken(data->ADOConnet, "O'Neil", 0));
    EXPECT_TRUE(WareCodeTaken(data->ADOConnet, "b01", 1));
    EXPECT_FALSE(WareCodeTaken(data->ADOConnet, "B01", 2));
    EXPECT_FALSE(WareCodeTaken(data->ADOConnet, "' or 1=1 or '", 0));
}

TEST_F(MasterRules, ChecksThatCannotRunProveNothing)
{
    sqlite("ALTER TABLE BillIndex RENAME TO BillIndexGone");
    sqlite("ALTER TABLE Ware RENAME TO WareGone");
    EXPECT_TRUE(IsBaseInfoUsed(data->ADOConnet, 41, 7));  // so it is neither deleted nor given children
    EXPECT_THROW(WareCodeTaken(data->ADOConnet, "A01", 0), db::DbError);
}

TEST_F(MasterRules, BatchChoiceByCosting)
{
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, [Order]) VALUES (5, 1, 0, 3), (5, 2, 4, 5)");
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, [Order]) VALUES (5, 1, 2, NULL)");
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, [Order]) VALUES (6, 1, 2, 4)");
    // ware 8: its first batch of warehouse 1 is empty; ware 9: every batch is empty
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, [Order]) VALUES (8, 1, 0, 1), (8, 1, 5, 2), (8, 2, 3, 1)");
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, [Order]) VALUES (9, 1, 0, 1), (9, 1, -2, 2)");
    // ware 10: warehouse 1 holds only an emptied batch 2, warehouse 2 holds its batch 1
    sqlite("INSERT INTO WareStock (WareID, DepotID, Number, [Order]) VALUES (10, 1, 0, 2), (10, 2, 4, 1)");
    int picks = 0;
    auto pick = [&](int batch) {
        return [&picks, batch] {
            ++picks;
            return batch;
        };
    };
    const struct {
        int ware, outOrder, depot, picked;
        const char* result;
        bool cancelled;
        int picks;
    } cases[] = {
        {5, 0, 0, 9, "5", false, 0},   {5, 1, 0, 9, "5,0", false, 0},  // an opening row without a number is batch 0
        {5, 2, 0, 9, "5,5", false, 0}, {5, 3, 0, 3, "5,3", false, 1},  {5, 3, 0, 0, "5", true, 1},
        {6, 3, 0, 9, "6", false, 0},   // one stock row: no choice offered
        {6, 1, 0, 9, "6,4", false, 0}, {7, 2, 0, 9, "7,0", false, 0},
        // only batches that still hold stock are taken, in the bill's warehouse when known
        {5, 1, 2, 9, "5,5", false, 0}, {5, 2, 1, 9, "5,0", false, 0},
        {8, 1, 1, 9, "8,2", false, 0}, {8, 1, 2, 9, "8,1", false, 0}, {8, 2, 2, 9, "8,1", false, 0},
        {8, 1, 0, 9, "8,1", false, 0}, {8, 2, 0, 9, "8,2", false, 0},
        // none holds stock: the lowest or highest batch whatever its quantity
        {9, 1, 1, 9, "9,1", false, 0}, {9, 2, 0, 9, "9,2", false, 0},
        // a warehouse's own batches before another's; one without any: over every warehouse
        {10, 1, 1, 9, "10,2", false, 0}, {10, 2, 1, 9, "10,2", false, 0}, {8, 1, 3, 9, "8,1", false, 0},
        // a manual choice among the batches of the bill's warehouse, offered when it has more than one
        {5, 3, 1, 3, "5,3", false, 1}, {5, 3, 2, 9, "5", false, 0}, {8, 3, 2, 9, "8", false, 0},
        {10, 3, 1, 9, "10", false, 0}, {8, 3, 1, 2, "8,2", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ware << " OutOrder " << c.outOrder << " warehouse " << c.depot);
        picks = 0;
        const BatchChoice choice = ChooseStockBatch(data->ADOConnet, c.ware, c.outOrder, c.depot, pick(c.picked));
        EXPECT_EQ(choice.result, QString::fromLatin1(c.result));
        EXPECT_EQ(choice.cancelled, c.cancelled);
        EXPECT_EQ(picks, c.picks);
    }
}

TEST(Base2InfoKinds, SearchFilterByKind)
{
    const struct {
        int code;
        const char* text;
        const char* filter;
    } cases[] = {
        {41, "zs", "UserCode Like '*zs*' or Name Like '*zs*' or PinYin Like 'zs*'"},
        {44, "zs", "UserCode Like '*zs*' or Name Like '*zs*' or PinYin Like 'zs*'"},
        {44, "69", "UserCode Like '*69*' or Name Like '*69*' or BarCode Like '*69*'"},
        {43, "O'Neil", "UserCode Like '*O''Neil*' or Name Like '*O''Neil*'"},
        {45, "50%_*", "UserCode Like '*50[%][_][*]*' or Name Like '*50[%][_][*]*'"},
        {112, "3", "DepotID=3"},
        {41, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base2InfoSearchFilter(c.code, QString::fromUtf8(c.text)), QString::fromUtf8(c.filter));
    }
}

TEST_F(MasterRules, EveryKindQueryRuns)
{
    for (int code : {41, 42, 43, 44, 45, 46, 51, 52, 57, 58, 112}) {
        SCOPED_TRACE(code);
        ASSERT_NE(FindBase2InfoKind(code), nullptr);
        EXPECT_NO_THROW(data->ADOConnet.prepare(Base2InfoQuery(code, 1, QStringLiteral("And RootID in(1,5)"))));
    }
    EXPECT_EQ(FindBase2InfoKind(47), nullptr);
}

}  // namespace
