/*
 * Exercises the voucher store against an account set. SaveVoucher writes an AccountIndex header
 * and its AccountTable lines together, and a later save with the header's id updates, adds and
 * deletes lines. A line the database refuses leaves neither header nor lines behind. The query,
 * delete and SQL-text helpers are checked on rows inserted by hand. Every test goes through the
 * connection from c() and reads the tables back as '|'-joined rows.
 */
#include "reports/core/voucher_store.h"

#include "frame/core/account_set_fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/data_set.h"

namespace {

class VoucherStore : public AccountSetTest {
protected:
    // The fixture's account-set connection; the store's calls and the raw inserts in these tests
    // all go through it.
    db::Connection& c() { return data->ADOConnet; }
};

TEST_F(VoucherStore, SavesHeaderAndLinesTogether)
{
    VoucherHeader h;
    h.mode = 190;
    h.date = QDate(2026, 3, 5);
    h.userCode = QStringLiteral("记-1");
    h.makerId = 7;
    std::vector<VoucherLine> lines(2);
    lines[0].summary = QStringLiteral("购入设备");
    lines[0].subjectName = QStringLiteral("固定资产");
    lines[0].subjectId = 3;
    lines[0].debit = 1234.5;
    lines[1].credit = 1234.5;
    // A header with no id is inserted, and the returned id is what each line's IndexID must carry.
    // The second line was given only a credit, so it stores an empty summary and SubjectID 0.
    const int id = SaveVoucher(c(), h, lines, {});
    EXPECT_EQ(rows("SELECT Mode, Date, UserCode, EmployeID1 FROM AccountIndex"),
              QStringList({QStringLiteral("190|2026-03-05|记-1|7")}));
    EXPECT_EQ(rows("SELECT IndexID, Summary, SubjectID, DebitTotal, LenderTotal FROM AccountTable ORDER BY ID"),
              QStringList({QStringLiteral("%1|购入设备|3|1234.5|0").arg(id), QStringLiteral("%1||0|0|1234.5").arg(id)}));

    // A second save updates kept lines, adds new ones and removes deleted ones.
    const QStringList ids = rows("SELECT ID FROM AccountTable ORDER BY ID");
    // Giving the header its id makes the save an update. With changed false the header fields are
    // not written, so the new user code is never stored, as the check after the save shows.
    h.id = id;
    h.changed = false;
    h.userCode = QStringLiteral("ignored");
    std::vector<VoucherLine> again(2);
    // The kept line carries its stored ID, so it is updated in place; its summary comes back
    // empty, so the line is rewritten from the new values, not merged with the old.
    again[0].id = ids[0].toInt();
    again[0].debit = 99;
    // This line has no id, so it is added; ids[1] is passed as deleted, which removes the old
    // second line.
    again[1].summary = QStringLiteral("新行");
    EXPECT_EQ(SaveVoucher(c(), h, again, {ids[1].toInt()}), id);
    EXPECT_EQ(rows("SELECT UserCode FROM AccountIndex"), QStringList({QStringLiteral("记-1")}));
    EXPECT_EQ(rows("SELECT Summary, DebitTotal FROM AccountTable ORDER BY ID"),
              QStringList({QStringLiteral("|99"), QStringLiteral("新行|0")}));
}

TEST_F(VoucherStore, AFailedLineLeavesNoHeader)
{
    // The trigger aborts any insert of a line whose summary is 'bad', and only the second line has
    // it. The empty tables afterwards show that neither the header nor the first line survive the
    // error.
    c().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AccountTable WHEN NEW.Summary='bad' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
             db::Dialect::Sqlite);
    VoucherHeader h;
    h.mode = 190;
    std::vector<VoucherLine> lines(2);
    lines[1].summary = QStringLiteral("bad");
    // The database error reaches the caller as db::DbError.
    EXPECT_THROW(SaveVoucher(c(), h, lines, {}), db::DbError);
    EXPECT_TRUE(rows("SELECT ID FROM AccountIndex").isEmpty());
    EXPECT_TRUE(rows("SELECT ID FROM AccountTable").isEmpty());
}

TEST_F(VoucherStore, QueryListsTheRangeOfVouchersWithAMakerAndDeletes)
{
    c().exec(QStringLiteral("INSERT INTO Employe(ID, Name) VALUES (7, '张三')"), db::Dialect::Sqlite);
    // Vouchers 1, 2 and 4 are made by employee 7, who has an Employe row; voucher 3's maker 8 has
    // none.
    const char* vouchers[][3] = {{"1", "2026-03-04", "7"}, {"2", "2026-03-05", "7"},
                                 {"3", "2026-03-05", "8"}, {"4", "2026-03-06", "7"}};
    for (auto& v : vouchers)
        c().exec(QStringLiteral("INSERT INTO AccountIndex(ID, Date, UserCode, EmployeID1) VALUES (?, ?, ?, ?)"),
                 db::Dialect::Sqlite, {v[0], v[1], QStringLiteral("V") + v[0], v[2]});
    // Lines belong only to vouchers 2 and 4, so deleting 2 must take its two lines and leave
    // voucher 4's.
    c().exec(QStringLiteral("INSERT INTO AccountTable(IndexID) VALUES (2), (2), (4)"), db::Dialect::Sqlite);
    // Opens the query for the range and lists each row as user code/maker name.
    auto listed = [&](QDate from, QDate to) {
        db::DataSet set(c());
        set.open(AccountQuerySQL(from, to));
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.fieldByName(QStringLiteral("UserCode")).asString() + u'/'
                       + set.fieldByName(QStringLiteral("EName1")).asString();
        return out;
    };
    // V3 shares 5 March but its maker has no Employe row and is left out. Over 4 to 6 March the
    // same rule keeps V1, V2 and V4, which gives 3.
    EXPECT_EQ(listed(QDate(2026, 3, 5), QDate(2026, 3, 5)), QStringList({QStringLiteral("V2/张三")}));
    EXPECT_EQ(listed(QDate(2026, 3, 4), QDate(2026, 3, 6)).size(), 3);

    // Deleting voucher 2 removes its header and both its lines, leaving vouchers 1, 3 and 4 and
    // voucher 4's line.
    EXPECT_TRUE(DeleteVoucher(c(), 2));
    EXPECT_EQ(rows("SELECT IndexID FROM AccountTable"), QStringList({QStringLiteral("4")}));
    EXPECT_EQ(rows("SELECT ID FROM AccountIndex ORDER BY ID"),
              QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));

    // 'M' selects a voucher's header and 'L' its lines; any other letter gives an empty string.
    EXPECT_EQ(VoucherSQL(u'M', 5), QStringLiteral("Select * from AccountIndex Where ID=5"));
    EXPECT_EQ(VoucherSQL(u'L', 0), QStringLiteral("Select * from AccountTable Where IndexID=0"));
    EXPECT_TRUE(VoucherSQL(u'X', 1).isEmpty());
    EXPECT_TRUE(IsMoneyField(QStringLiteral("DebitTotal")));
    // The money-field check is case-sensitive.
    EXPECT_FALSE(IsMoneyField(QStringLiteral("debittotal")));
    // Query mode 191 maps back to voucher mode 190, the mode used when saving.
    EXPECT_EQ(VoucherModeOfQuery(191), 190);
}

}  // namespace
